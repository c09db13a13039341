/*
 * Starts ControlServer on a Unix socket in a temporary folder and talks to it as raw clients. The
 * server hands each newline-ended line to a Handler and sends back the handler's string. The tests
 * check that a slow client neither blocks others nor outlasts its deadline, and that whole lines
 * from clients that close at once still run while trailing part lines never do. They also cover
 * how a second server, a stale socket file and a non-socket file at the path are treated, and that
 * a peer of another user gets no answer. Executed records the handled lines and can hold the
 * server on a "block" line until Release.
 */
#include "libs/deviceinterface/ControlServer.h"

#include "tests/libs/deviceinterface/SimulatorTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <mutex>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using DeviceSim::ControlServer;

namespace
{

// The line reaches the handler without its newline, so "hello\n" with an empty prefix comes back
// as "hello\nok\n". The prefix shows which server answered.
ControlServer::Handler Echo(std::string prefix)
{
    return [prefix](std::string_view line) { return prefix + std::string(line) + "\nok\n"; };
}

// Closes the socket and returns -1 when connect fails. The path, with its terminating zero, has to
// fit in sun_path.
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

// The lines the server carried out; a line "block" holds the server until Release.
class Executed
{
public:
    // The line is recorded and waiters are woken before the handler blocks. This lets a test's
    // WaitFor("block") see the line while the server is still held.
    ControlServer::Handler Handler()
    {
        return [this](std::string_view line)
        {
            std::unique_lock lock(m_mutex);
            m_lines.emplace_back(line);
            m_changed.notify_all();
            // Only a "block" line waits here. Once Release has set m_released, every later "block"
            // line passes straight through as well.
            m_changed.wait(lock, [&] { return m_released || line != "block"; });
            return std::string("ok\n");
        };
    }

    // Returns false if the line has not been recorded within WaitTimeout. Because the whole list
    // is searched, arrival order does not matter.
    bool WaitFor(const std::string& line)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(
            lock, SimulatorTest::WaitTimeout,
            [&] { return std::find(m_lines.begin(), m_lines.end(), line) != m_lines.end(); });
    }

    void Release()
    {
        const std::lock_guard lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }

    // Returns a copy taken under the lock, so the caller can sort it freely.
    std::vector<std::string> Lines()
    {
        const std::lock_guard lock(m_mutex);
        return m_lines;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_lines;
    bool m_released = false;
};

// Connects, sends and closes at once, without waiting for any reply.
void SendAndClose(const std::string& path, const std::string& bytes)
{
    // An ASSERT failing here returns only from this helper. The calling test is marked failed but
    // keeps running.
    const int fd = Connect(path);
    ASSERT_GE(fd, 0);
    // MSG_NOSIGNAL makes a connection the server has already closed give an error instead of
    // raising SIGPIPE.
    const ssize_t sent = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    // The socket is closed before the size check, so a failed assertion does not leak it.
    close(fd);
    ASSERT_EQ(sent, static_cast<ssize_t>(bytes.size()));
}

} // namespace

TEST(ControlServerTest, TricklingClientNeitherStarvesOthersNorOutstaysItsTime)
{
    const SimulatorTest::TemporaryFolder folder;
    const std::string path = folder.GetPath() + "/control.sock";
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
            // The loop ends after Bytes bytes or at the first failed send, which is what happens
            // once the server has dropped the connection.
            while (sent < Bytes && send(trickler, "x", 1, MSG_NOSIGNAL) == 1)
            {
                ++sent;
                usleep(200000);
            }
        });
    // The 300 ms pause lets the trickler's connection exist and hold part of a line before the
    // second client connects.
    usleep(300000);
    EXPECT_EQ(SimulatorTest::SendRaw(path, "hello\n"), "hello\nok\n");
    // Sending 30 bytes at 200 ms each takes 6 s. Finding fewer than 30 sent means the server cut
    // the connection first.
    EXPECT_LT(sent, Bytes);
    trickle.join();
    close(trickler);
    // Cut off by the server's deadline for the whole connection, not by the end of its bytes.
    EXPECT_LT(sent, Bytes);
}

// Whether the server reads a line before or after its client's close arrives is a matter of
// timing; the outcome must not be: whole lines are carried out, a part line never.
TEST(ControlServerTest, ClientsThatCloseAtOnceHaveTheirWholeLinesCarriedOutAndNoPartLine)
{
    const SimulatorTest::TemporaryFolder folder;
    const std::string path = folder.GetPath() + "/control.sock";
    Executed executed;
    ControlServer server(path, executed.Handler());
    ASSERT_TRUE(server.Start());

    std::vector<std::string> expected;
    // Each round opens three clients. One sends only a part line, one sends a whole line, and one
    // sends two whole lines followed by a part line; all three close at once.
    for (int i = 0; i < 50; ++i)
    {
        const std::string number = std::to_string(i);
        SendAndClose(path, "part " + number);
        SendAndClose(path, "whole " + number + "\n");
        SendAndClose(path, "first " + number + "\nsecond " + number + "\nthird " + number);
        expected.insert(expected.end(), {"whole " + number, "first " + number, "second " + number});
        // Each round waits for its own whole lines, so a lost line fails the test at that round
        // within WaitTimeout.
        ASSERT_TRUE(executed.WaitFor("whole " + number)) << i;
        ASSERT_TRUE(executed.WaitFor("second " + number)) << i;
    }
    // This handler replies "ok\n" without echoing the line.
    EXPECT_EQ(SimulatorTest::SendRaw(path, "state\n"), "ok\n");
    expected.push_back("state");
    std::vector<std::string> lines = executed.Lines();
    // Clients are served side by side, so only the lines of one client keep their order.
    std::sort(lines.begin(), lines.end());
    std::sort(expected.begin(), expected.end());
    // Any "part" or "third" entry, or a missing whole line, makes the sorted lists differ.
    EXPECT_EQ(lines, expected);
}

TEST(ControlServerTest, ALineSentWhileTheServerIsBusyIsCarriedOutAfterItsClientHasGone)
{
    const SimulatorTest::TemporaryFolder folder;
    const std::string path = folder.GetPath() + "/control.sock";
    Executed executed;
    ControlServer server(path, executed.Handler());
    ASSERT_TRUE(server.Start());

    // The first client keeps the server busy while the others send and leave.
    const int busy = Connect(path);
    // The handler holds on "block", so the server stays busy until Release.
    ASSERT_EQ(send(busy, "block\n", 6, MSG_NOSIGNAL), 6);
    // Waiting until "block" has been recorded guarantees the next two clients connect while the
    // server is held.
    ASSERT_TRUE(executed.WaitFor("block"));
    SendAndClose(path, "unplug\n");
    // This line has no newline, so it must never run.
    SendAndClose(path, "plug");
    executed.Release();
    EXPECT_EQ(SimulatorTest::SendRaw(path, "state\n"), "ok\n");
    close(busy);
    // The lists are compared in order, not sorted. "unplug" was queued while "block" held the
    // handler, and "state" was sent only after Release.
    EXPECT_EQ(executed.Lines(), (std::vector<std::string>{"block", "unplug", "state"}));
}

TEST(ControlServerTest, SecondServerLeavesTheLiveOneAlone)
{
    const SimulatorTest::TemporaryFolder folder;
    const std::string path = folder.GetPath() + "/control.sock";
    ControlServer first(path, Echo("first "));
    ControlServer second(path, Echo("second "));
    ASSERT_TRUE(first.Start());
    // Start fails while the first server still listens, and the first server goes on answering.
    EXPECT_FALSE(second.Start());
    EXPECT_EQ(SimulatorTest::SendRaw(path, "hello\n"), "first hello\nok\n");
    first.Stop();
    // Stop removes the socket file.
    EXPECT_NE(access(path.c_str(), F_OK), 0);
}

TEST(ControlServerTest, ClaimsASocketLeftByASimulatorThatIsGone)
{
    const SimulatorTest::TemporaryFolder folder;
    const std::string path = folder.GetPath() + "/control.sock";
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
    // Start has to take over this path despite the file already being there.
    ASSERT_TRUE(server.Start());
    EXPECT_EQ(SimulatorTest::SendRaw(path, "state\n"), "state\nok\n");
}

TEST(ControlServerTest, NeverReplacesAFileThatIsNotASocket)
{
    const SimulatorTest::TemporaryFolder folder;
    const std::string path = folder.GetPath() + "/control.sock";
    // A symbolic link sits at the socket path.
    ASSERT_EQ(symlink("/etc/passwd", path.c_str()), 0);
    ControlServer server(path, Echo(""));
    EXPECT_FALSE(server.Start());
    char target[64] = {};
    // The link is still readable after Start fails, so it was left in place.
    EXPECT_GT(readlink(path.c_str(), target, sizeof target - 1), 0);
}

TEST(ControlServerTest, PeersOfAnotherUserAreTurnedAway)
{
    // Acting as another user needs the setgid and setuid calls below, which need root.
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    const SimulatorTest::TemporaryFolder folder;
    const std::string path = folder.GetPath() + "/control.sock";
    ControlServer server(path, Echo(""));
    ASSERT_TRUE(server.Start());
    // Open the way on purpose, so that only the peer check stands between the stranger and the device.
    ASSERT_EQ(chmod(folder.GetPath().c_str(), 0755), 0);
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // The group is dropped before the user, since after setuid the process could no longer
        // change its group.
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
        // Waits up to 5 s for the socket to become readable. This happens for data, for a close
        // and for a reset.
        if (poll(&wait, 1, 5000) <= 0)
            _exit(4);
        // Closed, or reset because the request was never read: either way, no answer.
        char reply[64];
        // Exits 0 when recv returns 0 or an error, meaning the peer got no answer, and exits 1
        // when bytes arrived.
        _exit(recv(fd, reply, sizeof reply, 0) <= 0 ? 0 : 1);
    }
    int status = -1;
    const auto deadline = std::chrono::steady_clock::now() + SimulatorTest::WaitTimeout;
    // Polls without blocking until the child exits or WaitTimeout runs out. A child still running
    // is then killed.
    while (waitpid(child, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < deadline)
        usleep(5000);
    if (!WIFEXITED(status))
        kill(child, SIGKILL);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the stranger got an answer; 2-4: the stranger could not try";
}
