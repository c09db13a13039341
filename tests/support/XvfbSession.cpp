/*
 * Starts a private Xvfb server and points DISPLAY at it. The constructor tries random display
 * numbers through TryDisplay, which spawns the server with descriptor 3 writing into a pipe and
 * reads until a full line arrives or the server exits. A number the server does not confirm is
 * stopped, and another is tried. Stop ends the server with SIGTERM, then SIGKILL, reaping it
 * through WaitForExit; the destructor stops it and restores the previous DISPLAY.
 */
#include "tests/support/XvfbSession.h"

#include "framework/platform/UniqueFd.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

extern char** environ;

namespace Orvo::Test
{
namespace
{

using Clock = std::chrono::steady_clock;
constexpr auto StartTimeout = std::chrono::seconds(10);
constexpr auto StopTimeout = std::chrono::seconds(3);

// The descriptor number the server writes its display number to.
constexpr int DisplayFd = 3;

// Display numbers are drawn at random from a wide range: test programs in other sandboxes share
// the abstract X socket names but not the lock files, so a server there on the same number would
// silently take this one's clients.
constexpr int FirstDisplay = 1000;
constexpr int LastDisplay = 30000;
constexpr int Attempts = 20;

bool WaitForExit(pid_t child, Clock::duration timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline)
    {
        int status = 0;
        const pid_t done = waitpid(child, &status, WNOHANG);
        // A wait error other than EINTR, such as ECHILD when the child was already reaped, also
        // counts as exited.
        if (done == child || (done < 0 && errno != EINTR))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

} // namespace

XvfbSession::XvfbSession()
{
    std::random_device seed;
    std::mt19937 generator(seed());
    std::uniform_int_distribution<int> number(FirstDisplay, LastDisplay);
    // At most 20 attempts; the loop ends at the first number TryDisplay confirms, since that sets
    // m_display.
    for (int attempt = 0; attempt < Attempts && m_display.empty(); ++attempt)
        TryDisplay(number(generator));
    if (m_display.empty())
        return;
    // Earlier failed attempts left their error message behind.
    m_error.clear();
    // Saved before it is overwritten, so the destructor can restore it, or unset DISPLAY when
    // there was none.
    if (const char* previous = std::getenv("DISPLAY"))
        m_previousDisplay = previous;
    setenv("DISPLAY", m_display.c_str(), 1);
}

void XvfbSession::TryDisplay(int number)
{
    int ends[2];
    // O_CLOEXEC keeps both pipe ends out of the server. Only the copy on descriptor 3 reaches it,
    // because dup2 leaves the new descriptor without close-on-exec.
    if (pipe2(ends, O_CLOEXEC) != 0)
    {
        m_error = "pipe failed";
        return;
    }
    const Platform::UniqueFd reader(ends[0]);
    Platform::UniqueFd writer(ends[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, writer.Get(), DisplayFd);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = "Xvfb";
    std::string display = ":";
    display += std::to_string(number);
    std::string displayFdOption = "-displayfd";
    std::string displayFd = std::to_string(DisplayFd);
    std::string noListen = "-nolisten";
    std::string tcp = "tcp";
    std::string screenOption = "-screen";
    std::string screen = "0";
    std::string geometry = "1280x1024x24";
    // posix_spawnp takes non-const strings, hence the named local strings.
    char* arguments[] = {program.data(),  display.data(), displayFdOption.data(), displayFd.data(),
                         noListen.data(), tcp.data(),     screenOption.data(),    screen.data(),
                         geometry.data(), nullptr};
    const int spawned = posix_spawnp(&m_server, program.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    // Closing the parent's write end leaves the server as the only writer, so its exit ends the
    // reads with end of file instead of waiting out the timeout.
    writer.Reset();
    if (spawned != 0)
    {
        m_server = -1;
        m_error = "cannot start Xvfb";
        return;
    }

    // The server writes "N\n" once it accepts connections; it closes the pipe by exiting when
    // the display is taken.
    std::string reported;
    const auto deadline = Clock::now() + StartTimeout;
    // Reads one byte at a time until a newline: for number 1234 that is '1', '2', '3', '4' and
    // '\n'.
    while (reported.empty() || reported.back() != '\n')
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd p{reader.Get(), POLLIN, 0};
        // Stops on the deadline, a poll timeout or a poll error, leaving a partial or empty report
        // that fails the check below.
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0)
            break;
        char c = 0;
        if (read(reader.Get(), &c, 1) != 1)
            break;
        reported += c;
    }
    if (reported != std::to_string(number) + "\n")
    {
        m_error = "Xvfb did not start on " + display;
        // Stop kills the server if it still runs and reaps it either way; m_server is still the
        // spawned pid here.
        Stop();
        return;
    }
    m_display = display;
}

XvfbSession::~XvfbSession()
{
    Stop();
    // DISPLAY was only changed when a server started.
    if (m_display.empty())
        return;
    if (m_previousDisplay)
        setenv("DISPLAY", m_previousDisplay->c_str(), 1);
    else
        unsetenv("DISPLAY");
}

void XvfbSession::Stop()
{
    if (m_server <= 0)
        return;
    kill(m_server, SIGTERM);
    if (!WaitForExit(m_server, StopTimeout))
    {
        // SIGKILL cannot be caught, so this second wait normally reaps the server.
        kill(m_server, SIGKILL);
        WaitForExit(m_server, StopTimeout);
    }
    // Resetting the pid makes a later Stop, such as the destructor's, return at once.
    m_server = -1;
}

} // namespace Orvo::Test
