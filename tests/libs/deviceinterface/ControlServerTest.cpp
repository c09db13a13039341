#include "libs/deviceinterface/ControlServer.h"

#include "tests/libs/deviceinterface/SimulatorTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using DeviceSim::ControlServer;

namespace
{

ControlServer::Handler Echo(std::string prefix)
{
    return [prefix](std::string_view line) { return prefix + std::string(line) + "\nok\n"; };
}

} // namespace

TEST(ControlServerTest, SecondServerLeavesTheLiveOneAlone)
{
    const SimulatorTest::TemporaryFolder folder;
    const std::string path = folder.Path() + "/control.sock";
    ControlServer first(path, Echo("first "));
    ControlServer second(path, Echo("second "));
    ASSERT_TRUE(first.Start());
    EXPECT_FALSE(second.Start());
    EXPECT_EQ(SimulatorTest::SendRaw(path, "hello\n"), "first hello\nok\n");
    first.Stop();
    EXPECT_NE(access(path.c_str(), F_OK), 0);
}

TEST(ControlServerTest, ClaimsASocketLeftByASimulatorThatIsGone)
{
    const SimulatorTest::TemporaryFolder folder;
    const std::string path = folder.Path() + "/control.sock";
    {
        // A socket file nobody listens on, as a crashed simulator leaves it.
        const int stale = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        ASSERT_EQ(bind(stale, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        close(stale);
    }
    ControlServer server(path, Echo(""));
    ASSERT_TRUE(server.Start());
    EXPECT_EQ(SimulatorTest::SendRaw(path, "state\n"), "state\nok\n");
}

TEST(ControlServerTest, NeverReplacesAFileThatIsNotASocket)
{
    const SimulatorTest::TemporaryFolder folder;
    const std::string path = folder.Path() + "/control.sock";
    ASSERT_EQ(symlink("/etc/passwd", path.c_str()), 0);
    ControlServer server(path, Echo(""));
    EXPECT_FALSE(server.Start());
    char target[64] = {};
    EXPECT_GT(readlink(path.c_str(), target, sizeof target - 1), 0);
}
