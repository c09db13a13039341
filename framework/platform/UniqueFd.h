#pragma once

#include <unistd.h>

#include <utility>

namespace Orvo::Platform
{

// The one owner of a POSIX file descriptor: closes it when it goes, moves but never copies.
// Header-only on purpose: DeviceInterface.so and IniFileManager.so include it without linking
// the framework.
class UniqueFd
{
public:
    explicit UniqueFd(int fd = -1) noexcept : m_fd(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : m_fd(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept
    {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { Reset(); }

    int Get() const noexcept { return m_fd; }
    bool IsOpen() const noexcept { return m_fd >= 0; }

    // Hands the descriptor to the caller, who closes it from now on.
    [[nodiscard]] int Release() noexcept { return std::exchange(m_fd, -1); }

    void Reset(int fd = -1) noexcept
    {
        if (const int previous = std::exchange(m_fd, fd); previous >= 0)
            ::close(previous);
    }

    // Closes now and reports the result: after a write, close is where some file systems report
    // lost data. Returns 0 when nothing was open.
    int Close() noexcept
    {
        const int fd = Release();
        return fd >= 0 ? ::close(fd) : 0;
    }

private:
    int m_fd;
};

} // namespace Orvo::Platform
