/*
 * Checks MonotonicClock's 32-bit millisecond counter, and that ElapsedSeconds adds up time
 * correctly when the counter wraps past zero.
 */
#include "framework/platform/MonotonicClock.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace Orvo::Platform
{
namespace
{

TEST(MonotonicClockTest, MillisecondsNeverGoBackwardsBetweenReads)
{
    const std::uint32_t first = MonotonicClock::Milliseconds();
    const std::uint32_t second = MonotonicClock::Milliseconds();
    // Unsigned subtraction gives the true difference even if the counter wrapped between the two
    // reads.
    EXPECT_LT(static_cast<std::uint32_t>(second - first), 1000u);
}

TEST(MonotonicClockTest, ElapsedSecondsAccumulatesAcrossTheWrap)
{
    // The injected source starts 256 ms before the wrap and lets the test move time.
    // ElapsedSeconds counts from construction. Two reads with no movement in between must agree.
    std::uint32_t now = 0xFFFFFF00u;
    MonotonicClock clock([&] { return now; });
    now += 250;
    EXPECT_DOUBLE_EQ(clock.ElapsedSeconds(), 0.25);
    now += 0x200; // crosses zero
    EXPECT_DOUBLE_EQ(clock.ElapsedSeconds(), 0.25 + 0x200 / 1000.0);
    EXPECT_DOUBLE_EQ(clock.ElapsedSeconds(), 0.25 + 0x200 / 1000.0);
}

} // namespace
} // namespace Orvo::Platform
