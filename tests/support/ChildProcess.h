#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace Orvo::Test
{

// A program started by a test as a real process (no shell), with the test's environment. The
// process is killed and reaped when the object goes away, so a failing test leaves nothing
// running. Owned by the test.
class ChildProcess
{
public:
    // A non-empty `outputPath` receives the program's standard output and error (created or truncated).
    explicit ChildProcess(const std::vector<std::string>& arguments, const std::string& outputPath = "");
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool IsStarted() const { return m_pid > 0; }
    pid_t GetPid() const { return m_pid; }

    // The exit code (0-255), or 128 + the signal that ended it; nothing when it still runs
    // after the timeout.
    std::optional<int> WaitForExit(std::chrono::milliseconds timeout);
    void Signal(int signal) const;

private:
    pid_t m_pid = -1;
    std::optional<int> m_exitCode;
};

} // namespace Orvo::Test
