/*
 * Checks RoundToInt: halves round away from zero (2.5 to 3, -1.5 to -2), values beyond the int32
 * range saturate to its limits, and NaN gives 0.
 */
#include "framework/renderer/Geometry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace Orvo
{
namespace
{

TEST(GeometryTest, RoundsHalfAwayFromZeroAndSaturates)
{
    const struct
    {
        double value;
        std::int32_t expected;
    } cases[] = {{0.5, 1},
                 {-0.5, -1},
                 {1.49, 1},
                 {-1.5, -2},
                 {2.5, 3},
                 {1e12, std::numeric_limits<std::int32_t>::max()},
                 {-1e12, std::numeric_limits<std::int32_t>::min()},
                 {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundToInt(c.value), c.expected) << c.value;
}

} // namespace
} // namespace Orvo
