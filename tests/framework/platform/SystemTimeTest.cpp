/*
 * Checks SystemTime's split of a time point into UTC fields, and that Now gives values in range.
 */
#include "framework/platform/SystemTime.h"

#include <gtest/gtest.h>

namespace Orvo::Platform
{
namespace
{

TEST(SystemTimeTest, SplitsATimePointIntoUtcFields)
{
    using namespace std::chrono;
    // 2024-02-29 23:59:58.250 UTC, a Thursday.
    const auto when =
        sys_days(year(2024) / February / 29) + hours(23) + minutes(59) + seconds(58) + milliseconds(250);
    // Field order: year, month, weekday, day, hour, minute, second, milliseconds. The weekday
    // counts Sunday as 0, so Thursday is 4, and 1970-01-01 was also a Thursday.
    EXPECT_EQ(SystemTime::FromTimePoint(when), (SystemTime::Fields{2024, 2, 4, 29, 23, 59, 58, 250}));
    EXPECT_EQ(SystemTime::FromTimePoint(sys_days(year(1970) / January / 1)),
              (SystemTime::Fields{1970, 1, 4, 1, 0, 0, 0, 0}));
}

TEST(SystemTimeTest, NowIsAPlausibleDate)
{
    const SystemTime::Fields now = SystemTime::Now();
    // Index 0 is the year, 1 the month, 2 the weekday (0 to 6) and 7 the milliseconds.
    EXPECT_GE(now[0], 2024);
    EXPECT_GE(now[1], 1);
    EXPECT_LE(now[1], 12);
    EXPECT_LE(now[2], 6);
    EXPECT_LE(now[7], 999);
}

} // namespace
} // namespace Orvo::Platform
