/*
 * Checks that a Watchdog whose deadline passes aborts the process with a message naming its label.
 * Without a label, the message names the running test instead. A watchdog destroyed before its
 * deadline does nothing.
 */
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace Orvo::Test
{
namespace
{

using namespace std::chrono_literals;

TEST(WatchdogDeathTest, AHangAbortsWithTheTestsName)
{
    // The threadsafe style re-executes the test binary for each death statement instead of forking
    // the current process as it stands.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            const Watchdog watchdog(20ms, "the stuck step");
            std::this_thread::sleep_for(10s);
        },
        "Watchdog: the stuck step still running after 20 ms");
    EXPECT_DEATH(
        {
            const Watchdog watchdog(20ms);
            std::this_thread::sleep_for(10s);
        },
        "Watchdog: WatchdogDeathTest.AHangAbortsWithTheTestsName still running");
}

TEST(WatchdogTest, FinishingInTimeDisarmsIt)
{
    {
        const Watchdog watchdog(50ms);
    }
    // Sleeping for twice the 50 ms deadline shows that the destroyed watchdog never fires.
    std::this_thread::sleep_for(100ms);
    SUCCEED() << "still alive after the deadline passed";
}

} // namespace
} // namespace Orvo::Test
