#pragma once

#include <cstdint>
#include <functional>

namespace Orvo::Platform
{

// The process's millisecond counter and an elapsed-seconds accumulator over it. The counter is
// 32 bits wide and wraps after about 49.7 days, so callers only ever take differences of it.
// The application object owns one clock for its elapsed-seconds service.
class MonotonicClock
{
public:
    using TickSource = std::function<std::uint32_t()>;

    // Milliseconds of CLOCK_MONOTONIC, truncated to 32 bits.
    static std::uint32_t Milliseconds();

    explicit MonotonicClock(TickSource ticks = &MonotonicClock::Milliseconds);

    // Adds the time since the previous call (or construction) to the total and returns the total.
    double ElapsedSeconds();

private:
    TickSource m_ticks;
    std::uint32_t m_lastTick;
    double m_elapsedSeconds = 0.0;
};

} // namespace Orvo::Platform
