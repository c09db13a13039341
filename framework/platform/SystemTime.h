#pragma once

#include <array>
#include <chrono>
#include <cstdint>

namespace Orvo::Platform
{

// The wall-clock time in UTC, split the way the application's system-time service hands it out:
// year, month (1-12), day of week (0 = Sunday), day (1-31), hour, minute, second, millisecond.
// Stateless.
class SystemTime
{
public:
    using Fields = std::array<std::int32_t, 8>;

    static Fields Now();
    static Fields FromTimePoint(std::chrono::system_clock::time_point when);
};

} // namespace Orvo::Platform
