/*
 * Tests KeepInside, which moves a window rectangle back into an area and shrinks it when it is
 * larger than the area.
 */
#include "framework/platform/WindowGeometry.h"

#include <gtest/gtest.h>

namespace Orvo::Platform
{
namespace
{

TEST(WindowGeometryTest, KeepInsidePullsRectanglesBackIntoTheArea)
{
    // A Rect is x, y, width, height.
    const Rect area{0, 0, 1280, 1000};
    const struct
    {
        const char* what;
        Rect window;
        Rect expected;
    } cases[] = {
        {"inside stays", {100, 100, 324, 200}, {100, 100, 324, 200}},
        {"left of the area", {-500, 100, 324, 200}, {0, 100, 324, 200}},
        {"above the area", {100, -50, 324, 200}, {100, 0, 324, 200}},
        {"beyond the right", {1200, 100, 324, 200}, {956, 100, 324, 200}},
        {"beyond the bottom", {100, 5000, 324, 200}, {100, 800, 324, 200}},
        {"wholly off on a lost monitor", {3000, -3000, 324, 200}, {956, 0, 324, 200}},
        {"wider and taller than the area", {-10, -10, 2000, 1500}, {0, 0, 1280, 1000}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeepInside(c.window, area), c.expected) << c.what;
}

TEST(WindowGeometryTest, KeepInsideHonoursTheAreaOrigin)
{
    // The area's own origin is the bound: the window at (0, 0) moves to the area's corner at
    // (1280, 24).
    EXPECT_EQ(KeepInside({0, 0, 100, 100}, {1280, 24, 1024, 744}), (Rect{1280, 24, 100, 100}));
}

TEST(WindowGeometryTest, AnEmptyAreaLeavesTheWindowAlone)
{
    // A default-constructed area leaves the window unchanged, even at negative coordinates.
    EXPECT_EQ(KeepInside({-5, -5, 100, 100}, {}), (Rect{-5, -5, 100, 100}));
}

} // namespace
} // namespace Orvo::Platform
