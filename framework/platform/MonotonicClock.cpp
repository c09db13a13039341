/*
 * Reads CLOCK_MONOTONIC as a wrapping 32-bit millisecond count, and sums differences of an
 * injectable tick source into elapsed seconds, starting from a tick taken at construction.
 */
#include "framework/platform/MonotonicClock.h"

#include <ctime>
#include <utility>

namespace Orvo::Platform
{

std::uint32_t MonotonicClock::Milliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Computed in 64 bits so that seconds times 1000 cannot overflow before truncation: 5 s and
    // 250000000 ns give 5250.
    const auto ms =
        static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<std::uint32_t>(ms);
}

MonotonicClock::MonotonicClock(TickSource ticks) : m_ticks(std::move(ticks)), m_lastTick(m_ticks()) {}

double MonotonicClock::ElapsedSeconds()
{
    const std::uint32_t now = m_ticks();
    // Unsigned subtraction stays right across the 32-bit wrap.
    m_elapsedSeconds += static_cast<std::uint32_t>(now - m_lastTick) / 1000.0;
    m_lastTick = now;
    return m_elapsedSeconds;
}

} // namespace Orvo::Platform
