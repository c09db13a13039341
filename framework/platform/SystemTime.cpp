/*
 * Splits a system-clock time into the eight UTC fields in their fixed order; Now simply feeds the
 * current clock through FromTimePoint.
 */
#include "framework/platform/SystemTime.h"

namespace Orvo::Platform
{

SystemTime::Fields SystemTime::Now()
{
    return FromTimePoint(std::chrono::system_clock::now());
}

SystemTime::Fields SystemTime::FromTimePoint(std::chrono::system_clock::time_point when)
{
    using namespace std::chrono;
    const auto day = floor<days>(when);
    const year_month_day date(day);
    // Flooring to whole days and taking the rest as an hh_mm_ss keeps the time of day within 0 to
    // 24 hours even before the epoch; subseconds are whole milliseconds, so 12:34:56.789 yields
    // 789 as the last field.
    const hh_mm_ss time(floor<milliseconds>(when - day));
    return {static_cast<std::int32_t>(static_cast<int>(date.year())),
            static_cast<std::int32_t>(static_cast<unsigned>(date.month())),
            static_cast<std::int32_t>(weekday(day).c_encoding()),
            static_cast<std::int32_t>(static_cast<unsigned>(date.day())),
            static_cast<std::int32_t>(time.hours().count()),
            static_cast<std::int32_t>(time.minutes().count()),
            static_cast<std::int32_t>(time.seconds().count()),
            static_cast<std::int32_t>(time.subseconds().count())};
}

} // namespace Orvo::Platform
