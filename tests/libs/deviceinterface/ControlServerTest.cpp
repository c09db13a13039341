#include "libs/deviceinterface/ControlServer.h"

#include "tests/libs/deviceinterface/SimulatorTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using DeviceSim::ControlServer;

namespace
{

ControlServer::Handler Echo(std::string prefix)
{
    return [prefix](std::string_view line) { return prefix + std::string(line) + "\nok\n"; };
}

int Connect(const std::string& path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    {
        close(fd);
        return -1;
    }
    return fd;
}

} // namespace

TEST(ControlServerTest, TricklingClientNeitherStarvesOthersNorOutstaysItsTime)
{
    const SimulatorTest::TemporaryFolder folder;
    const std::string path = folder.Path() + "/control.sock";
    ControlServer server(path, Echo(""));
    ASSERT_TRUE(server.Start());

    // One byte every 200 ms and never a whole line, for up to 6 seconds.
    constexpr int Bytes = 30;
    const int trickler = Connect(path);
    ASSERT_GE(trickler, 0);
    std::atomic<int> sent{0};
    std::thread trickle(
        [&]
        {
            while (sent < Bytes && send(trickler, "x", 1, MSG_NOSIGNAL) == 1)
            {
                ++sent;
                usleep(200000);
            }
        });
    usleep(300000);
    EXPECT_EQ(SimulatorTest::SendRaw(path, "hello\n"), "hello\nok\n");
    EXPECT_LT(sent, Bytes);
    trickle.join();
    close(trickler);
    // Cut off by the server's deadline for the whole connection, not by the end of its bytes.
    EXPECT_LT(sent, Bytes);
}

TEST(ControlServerTest, CommandsOfClientsThatHungUpAreNotCarriedOut)
{
    const SimulatorTest::TemporaryFolder folder;
    const std::string path = folder.Path() + "/control.sock";
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> executed;
    bool released = false;
    ControlServer server(path,
                         [&](std::string_view line)
                         {
                             std::unique_lock lock(mutex);
                             executed.emplace_back(line);
                             changed.notify_all();
                             changed.wait(lock, [&] { return released || line != "block"; });
                             return std::string("ok\n");
                         });
    ASSERT_TRUE(server.Start());

    // The first client keeps the server busy while the second sends its command and leaves.
    const int busy = Connect(path);
    ASSERT_EQ(send(busy, "block\n", 6, MSG_NOSIGNAL), 6);
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, SimulatorTest::WaitTimeout, [&] { return !executed.empty(); }));
    }
    const int gone = Connect(path);
    ASSERT_EQ(send(gone, "unplug\n", 7, MSG_NOSIGNAL), 7);
    close(gone);
    {
        const std::lock_guard lock(mutex);
        released = true;
    }
    changed.notify_all();
    EXPECT_EQ(SimulatorTest::SendRaw(path, "state\n"), "ok\n");
    close(busy);
    const std::lock_guard lock(mutex);
    EXPECT_EQ(executed, (std::vector<std::string>{"block", "state"}));
}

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

TEST(ControlServerTest, PeersOfAnotherUserAreTurnedAway)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    const SimulatorTest::TemporaryFolder folder;
    const std::string path = folder.Path() + "/control.sock";
    ControlServer server(path, Echo(""));
    ASSERT_TRUE(server.Start());
    // Open the way on purpose, so that only the peer check stands between the stranger and the device.
    ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(2);
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            _exit(3);
        const char request[] = "state\n";
        send(fd, request, sizeof request - 1, MSG_NOSIGNAL);
        pollfd wait{fd, POLLIN, 0};
        if (poll(&wait, 1, 5000) <= 0)
            _exit(4);
        // Closed, or reset because the request was never read: either way, no answer.
        char reply[64];
        _exit(recv(fd, reply, sizeof reply, 0) <= 0 ? 0 : 1);
    }
    int status = -1;
    const auto deadline = std::chrono::steady_clock::now() + SimulatorTest::WaitTimeout;
    while (waitpid(child, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < deadline)
        usleep(5000);
    if (!WIFEXITED(status))
        kill(child, SIGKILL);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the stranger got an answer; 2-4: the stranger could not try";
}
