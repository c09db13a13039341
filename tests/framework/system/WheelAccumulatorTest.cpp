/*
 * Checks WheelAccumulator::Add, which collects wheel deltas per axis and returns a turn value once
 * a whole notch of 120 is collected, keeping the rest as that axis's remainder. The table shows
 * the values: 1 up and 0 down on the vertical axis, 3 right and 2 left on the horizontal.
 */
#include "framework/system/WheelAccumulator.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace Orvo
{
namespace
{

TEST(WheelAccumulatorTest, WholeNotchesMakeOneTurnEach)
{
    struct Case
    {
        const char* what;
        WheelAccumulator::Axis axis;
        std::vector<std::int32_t> deltas;
        std::vector<std::optional<std::uint32_t>> turns;
        std::int32_t remainder;
    };
    using Axis = WheelAccumulator::Axis;
    const std::optional<std::uint32_t> none;
    // back and forth sums to 100, 0, -30, then -130, which yields one downward turn and leaves
    // -10; 360 yields a single turn value with nothing left.
    const Case cases[] = {
        {"half a notch", Axis::Vertical, {60}, {none}, 60},
        {"two halves", Axis::Vertical, {60, 60}, {none, 1u}, 0},
        {"three notches at once", Axis::Vertical, {360}, {1u}, 0},
        {"towards the user", Axis::Vertical, {-120}, {0u}, 0},
        {"back and forth", Axis::Vertical, {100, -100, -30, -100}, {none, none, none, 0u}, -10},
        {"right", Axis::Horizontal, {130}, {3u}, 10},
        {"left", Axis::Horizontal, {-250}, {2u}, -10},
    };
    for (const Case& test : cases)
    {
        WheelAccumulator wheel;
        std::vector<std::optional<std::uint32_t>> turns;
        for (const std::int32_t delta : test.deltas)
            turns.push_back(wheel.Add(test.axis, delta));
        EXPECT_EQ(turns, test.turns) << test.what;
        EXPECT_EQ(wheel.GetRemainder(test.axis), test.remainder) << test.what;
        const auto other = test.axis == Axis::Vertical ? Axis::Horizontal : Axis::Vertical;
        // Deltas on one axis leave the other axis's remainder at zero.
        EXPECT_EQ(wheel.GetRemainder(other), 0) << test.what;
    }
}

} // namespace
} // namespace Orvo
