/*
 * Checks AxisLayout's arithmetic along one axis. Place turns a position and a size, each with the
 * span it refers to, into an extent (a start and a size), and RoundEdges makes that whole pixels.
 * ResizeAroundAnchor, MoveFarEdge and MoveNearEdge change an existing extent while keeping a
 * fraction of it fixed, and SnapToPixels floors both edges. The numbers follow the application
 * skin's 324-wide main control.
 */
#include "framework/controlbase/AxisLayout.h"

#include <gtest/gtest.h>

namespace Orvo
{
namespace
{

using AxisLayout::Extent;
using AxisLayout::Span;

// Argument order differs from the struct's: the anchor comes last and defaults to 0, so the near
// edge lands on the position; the braced field is left value-initialized.
AxisPosition Position(PositionReference reference, float relative, double absolute, float anchor = 0.0f)
{
    return {anchor, reference, {}, relative, absolute};
}

AxisSize Size(SizeReference reference, float relative, double absolute)
{
    return {reference, {}, relative, absolute};
}

struct PlaceCase
{
    const char* what;
    AxisPosition position;
    // Start and length of the span that the position refers to, such as the client area or a
    // sibling.
    Span positionReference;
    AxisSize size;
    // The span that the size refers to; left empty for Self sizes, which only use their absolute
    // part.
    Span sizeReference;
    // With docked set, Place takes scroll into account; the docked case puts position 10 with
    // scroll 30 at 40, while the undocked one stays at 10.
    bool docked;
    double scroll;
    Extent expected; // after rounding the edges
};

// The client area is 324 wide; the picture label sits at 85 and is 154 wide.
const PlaceCase PlaceCases[] = {
    {"fills the client area",
     Position(PositionReference::ClientArea, 0, 0),
     {0, 324},
     Size(SizeReference::ClientArea, 1, 0),
     {0, 324},
     false,
     0,
     {0, 324}},
    {"centred picture",
     Position(PositionReference::ClientArea, 0.5f, 0, 0.5f),
     {0, 324},
     Size(SizeReference::Self, 0, 154),
     {},
     false,
     0,
     {85, 154}},
    {"panel beside the picture's centre",
     Position(PositionReference::Sibling, 0.5f, 20, 0.5f),
     {85, 154},
     Size(SizeReference::Self, 0, 266),
     {},
     false,
     0,
     {49, 266}},
    {"below the picture",
     Position(PositionReference::Sibling, 1, 25),
     {70, 40},
     Size(SizeReference::Self, 0, 40),
     {},
     false,
     0,
     {135, 40}},
    {"centred on the picture, as wide as the client",
     Position(PositionReference::Sibling, 0.5f, 0, 0.5f),
     {85, 154},
     Size(SizeReference::ClientArea, 1, 0),
     {0, 324},
     false,
     0,
     {0, 324}},
    {"right edge 5 from the client's",
     Position(PositionReference::ClientArea, 1, -5, 1),
     {0, 324},
     Size(SizeReference::Self, 0, 0),
     {},
     false,
     0,
     {319, 0}},
    {"far edge beyond the position needs an anchor below 1",
     Position(PositionReference::ClientArea, 0, 10, 1),
     {0, 100},
     Size(SizeReference::ClientArea, 1, 0),
     {0, 100},
     false,
     0,
     {10, 0}},
    {"far edge before the position with anchor 0",
     Position(PositionReference::ClientArea, 0, 50),
     {0, 100},
     Size(SizeReference::ClientArea, 0, 20),
     {0, 100},
     false,
     0,
     {50, 0}},
    {"far edge before the position with anchor 1",
     Position(PositionReference::ClientArea, 0, 50, 1),
     {0, 100},
     Size(SizeReference::ClientArea, 0, 20),
     {0, 100},
     false,
     0,
     {20, 30}},
    {"odd size centred rounds half away from zero",
     Position(PositionReference::ClientArea, 0.5f, 0, 0.5f),
     {0, 100},
     Size(SizeReference::Self, 0, 15),
     {},
     false,
     0,
     {43, 15}},
    {"negative self size is none",
     Position(PositionReference::ClientArea, 0, 7),
     {0, 100},
     Size(SizeReference::Self, 0, -10),
     {},
     false,
     0,
     {7, 0}},
    {"parent frame starts before the client area",
     Position(PositionReference::ParentFrame, 0, 0),
     {-4, 120},
     Size(SizeReference::ParentFrame, 1, 0),
     {-4, 120},
     false,
     0,
     {-4, 120}},
    {"relative part rounded before the absolute is added",
     Position(PositionReference::ClientArea, 0.5f, 0.25),
     {0, 5},
     Size(SizeReference::Self, 0, 10),
     {},
     false,
     0,
     {3, 10}},
    {"docked keeps its place in a scrolled parent",
     Position(PositionReference::ClientArea, 0, 10),
     {0, 100},
     Size(SizeReference::Self, 0, 10),
     {},
     true,
     30,
     {40, 10}},
    {"undocked ignores the scroll",
     Position(PositionReference::ClientArea, 0, 10),
     {0, 100},
     Size(SizeReference::Self, 0, 10),
     {},
     false,
     30,
     {10, 10}},
};

TEST(AxisLayoutTest, PlacesOnOneAxis)
{
    for (const PlaceCase& c : PlaceCases)
    {
        // Each Place result is rounded before comparing. For "odd size centred", 50 − 0.5 × 15 =
        // 42.5 rounds away from zero to 43; for "negative self size" the size −10 becomes 0.
        const Extent placed = AxisLayout::RoundEdges(
            AxisLayout::Place(c.position, c.positionReference, c.size, c.sizeReference, c.docked, c.scroll));
        EXPECT_EQ(placed.position, c.expected.position) << c.what;
        EXPECT_EQ(placed.size, c.expected.size) << c.what;
    }
}

TEST(AxisLayoutTest, ResizingKeepsTheAnchorPoint)
{
    // With anchor 1 the far end 319 stays put, so growing to 60 moves the start to 319 − 60 = 259.
    Extent extent{319, 0};
    AxisLayout::ResizeAroundAnchor(extent, 1.0f, 60);
    EXPECT_EQ(extent.position, 259);
    EXPECT_EQ(extent.size, 60);

    Extent centred{50, 10};
    AxisLayout::ResizeAroundAnchor(centred, 0.5f, 15); // moves by round(2.5) = 3
    EXPECT_EQ(centred.position, 47);
}

TEST(AxisLayoutTest, EdgesMoveToATargetOnlyWithAUsableAnchor)
{
    Extent extent{10, 20};
    // Returns whether the edge could move; true here, so the extent below is the moved one.
    ASSERT_TRUE(AxisLayout::MoveFarEdge(extent, 0.5f, 40)); // 10 missing: grows by 20, start moves 10
    EXPECT_EQ(extent.position, 0);
    EXPECT_EQ(extent.size, 40);

    Extent shrinking{10, 50};
    // Anchor 0 keeps the start at 10, so the far edge moves from 60 to 40 and the size becomes 30.
    ASSERT_TRUE(AxisLayout::MoveFarEdge(shrinking, 0.0f, 40));
    EXPECT_EQ(shrinking.size, 30);

    Extent nearEdge{30, 10};
    // Anchor 1 keeps the far edge at 40, so the start moves to 20 and the size grows to 20.
    ASSERT_TRUE(AxisLayout::MoveNearEdge(nearEdge, 1.0f, 20));
    EXPECT_EQ(nearEdge.position, 20);
    EXPECT_EQ(nearEdge.size, 20);

    Extent untouched{10, 20};
    // Anchor 1 pins the far edge and anchor 0 the near edge, so these moves report false and leave
    // the extent as it was.
    EXPECT_FALSE(AxisLayout::MoveFarEdge(untouched, 1.0f, 40));
    EXPECT_FALSE(AxisLayout::MoveNearEdge(untouched, 0.0f, 0));
    EXPECT_EQ(untouched.position, 10);
    EXPECT_EQ(untouched.size, 20);
}

TEST(AxisLayoutTest, SnapsToWholePixels)
{
    // The last case has edges −0.5 and 0.5, which floor to −1 and 0, giving a start of −1 and a
    // size of 1: the edges are floored, not truncated toward zero.
    const struct
    {
        Extent in;
        Extent out;
    } cases[] = {
        {{10.7, 5.6}, {10, 6}},            // edges 10.7 and 16.3 floor to 10 and 16
        {{20, -5}, {15, 5}},               // a negative size flips
        {{2.9999999999999996, 1}, {3, 1}}, // a hair below an integer is that integer
        {{-0.5, 1}, {-1, 1}},
    };
    for (const auto& c : cases)
    {
        const Extent snapped = AxisLayout::SnapToPixels(c.in);
        EXPECT_EQ(snapped.position, c.out.position) << c.in.position << " " << c.in.size;
        EXPECT_EQ(snapped.size, c.out.size) << c.in.position << " " << c.in.size;
    }
}

} // namespace
} // namespace Orvo
