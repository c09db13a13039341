/*
 * Starts a program with posix_spawnp, found on PATH and given the caller's environment, optionally
 * with its standard output and error sent to one file, and keeps its pid. WaitForExit polls
 * waitpid without blocking and keeps the exit code once the child is reaped. Signal and the
 * destructor check that code, so a process already reaped here is not signalled again. A child
 * still running when the object goes away is killed and then reaped.
 */
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace Orvo::Test
{

ChildProcess::ChildProcess(const std::vector<std::string>& arguments, const std::string& outputPath)
{
    // argv needs mutable char pointers, so the arguments are copied; the copies must outlive the
    // posix_spawnp call below, and the list ends with the null terminator argv requires.
    std::vector<std::string> copies = arguments;
    std::vector<char*> pointers;
    for (std::string& argument : copies)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!outputPath.empty())
    {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // File actions run in order, so stderr becomes a duplicate of the stdout just opened and
        // both streams land in the same file.
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    // An empty argument list names no program; that case and any spawn failure both leave m_pid at
    // -1, which IsStarted reports as false.
    if (pointers.size() < 2 ||
        posix_spawnp(&m_pid, pointers[0], &actions, nullptr, pointers.data(), environ) != 0)
        m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess()
{
    if (m_pid > 0 && !m_exitCode)
    {
        Signal(SIGKILL);
        // The five-second bound keeps a destructor from hanging the test if the kill is slow to
        // take effect.
        WaitForExit(std::chrono::seconds(5));
    }
}

std::optional<int> ChildProcess::WaitForExit(std::chrono::milliseconds timeout)
{
    if (m_exitCode || m_pid <= 0)
        return m_exitCode;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;)
    {
        int status = 0;
        const pid_t done = waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid)
        {
            // A normal exit gives its status; a death by signal gives 128 plus the signal number,
            // so SIGKILL (9) gives 137.
            m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return m_exitCode;
        }
        // EINTR only retries; any other waitpid error, or a passed deadline, returns nothing and
        // leaves no exit code recorded.
        if ((done < 0 && errno != EINTR) || std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void ChildProcess::Signal(int signal) const
{
    if (m_pid > 0 && !m_exitCode)
        kill(m_pid, signal);
}

} // namespace Orvo::Test
