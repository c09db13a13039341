/*
 * Tests how LControl lays out a tree of controls, using the ControlTestHost fixture. Each test
 * writes a skin of nested "Test.Control" elements with layout attributes, makes it current,
 * creates the top-level control in the fake window, and reads back the children's rectangles. The
 * cases cover docking in a scrolled parent, later siblings following one that moves, children
 * following a new parent size, size limits, unknown references, and top-level placement against
 * the screen and the pointer.
 */
#include "framework/controlbase/LControl.h"

#include "tests/framework/controlbase/ControlTestHost.h"

#include <gtest/gtest.h>

#include <string>

namespace Orvo
{
namespace
{

using Orvo::Test::Control;

class ControlLayoutTest : public Orvo::Test::ControlTestHost
{
protected:
    // The named child's rectangle as last laid out, in its parent's coordinates.
    RectD RectOf(const LControl& parent, const wchar_t* name) const
    {
        return parent.FindChild(name)->GetRect();
    }
};

TEST_F(ControlLayoutTest, ADockedChildKeepsItsPlaceWhenTheParentScrolls)
{
    LoadControls(Control(
        "top", "XSizeAbs=\"200\" YSizeAbs=\"200\"",
        Control("docked", "LayoutOrder=\"0\" YIsDocked=\"True\" YPositionAbs=\"10\" YSizeAbs=\"20\"") +
            Control("plain", "LayoutOrder=\"1\" YPositionAbs=\"10\" YSizeAbs=\"20\"") +
            Control("below", "LayoutOrder=\"2\" YPositionToControl=\"docked\" YPositionRel=\"1\" "
                             "YSizeAbs=\"5\"")));
    const RCPtr<LControl> top = CreateTopLevel(L"top");
    // After scrolling by 30, the docked child moves from 10 to 40 so it stays in view, while the
    // plain child keeps its unscrolled 10.
    ASSERT_EQ(top->SetScrollOffset({0, 30}), S_OK);
    EXPECT_EQ(RectOf(*top, L"docked").y, 40);
    EXPECT_EQ(RectOf(*top, L"plain").y, 10);
    // Placed against the docked sibling's unscrolled place, and not moved by the scroll itself.
    top->FindChild(L"below")->Layout();
    EXPECT_EQ(RectOf(*top, L"below").y, 30);
}

TEST_F(ControlLayoutTest, ASiblingThatMovesCarriesTheLaterOnesWithIt)
{
    LoadControls(
        Control("top", "XSizeAbs=\"300\" YSizeAbs=\"100\"",
                Control("first", "LayoutOrder=\"0\" XSizeAbs=\"50\"") +
                    Control("second", "LayoutOrder=\"1\" XPositionToControl=\"first\" XPositionRel=\"1\" "
                                      "XPositionAbs=\"5\" XSizeAbs=\"20\"") +
                    Control("third", "LayoutOrder=\"2\" XPositionToControl=\"second\" XPositionRel=\"1\" "
                                     "XSizeAbs=\"20\"")));
    const RCPtr<LControl> top = CreateTopLevel(L"top");
    // first starts at 0 and is 50 wide, so second is at 50 + 5 = 55 and third at 55 + 20 = 75.
    EXPECT_EQ(RectOf(*top, L"second").x, 55);
    EXPECT_EQ(RectOf(*top, L"third").x, 75);

    const LLayoutDescriptor& layout = *top->FindChild(L"first")->GetLayout();
    AxisSize wider = layout.sizeX;
    wider.absolute = 80;
    // Widening first to 80 returns true and relays the later siblings: 80 + 5 = 85 and 85 + 20 =
    // 105.
    ASSERT_TRUE(top->FindChild(L"first")->SetLayout(layout.positionX, wider, layout.positionY, layout.sizeY));
    EXPECT_EQ(RectOf(*top, L"second").x, 85);
    EXPECT_EQ(RectOf(*top, L"third").x, 105);
    // The same layout a second time changes nothing, and SetLayout reports that with false.
    EXPECT_FALSE(
        top->FindChild(L"first")->SetLayout(layout.positionX, wider, layout.positionY, layout.sizeY));
}

TEST_F(ControlLayoutTest, ChildrenFollowTheirParentsNewSize)
{
    LoadControls(Control(
        "top", "XSizeToControl=\"Client\" XSizeRel=\"1\" XSizeAbs=\"0\" YSizeAbs=\"100\"",
        Control("half", "XPositionRel=\"0.5\" XSizeToControl=\"Client\" XSizeRel=\"1\" XSizeAbs=\"0\"",
                Control("inner", "XSizeToControl=\"Client\" XSizeRel=\"0.5\" XSizeAbs=\"0\""))));
    const RCPtr<LControl> top = CreateTopLevel(L"top");
    // The fake window only stores the width; the Layout call that follows reads it.
    window.clientWidth = 400;
    ASSERT_EQ(top->Layout(), S_OK);
    // top follows the 400 client width; half starts at 0.5 × 400 = 200 and ends at the client's
    // far edge, so it is 200 wide, and inner takes half of that, 100.
    EXPECT_EQ(RectOf(*top, L"half"), (RectD{200, 0, 200, 40}));
    EXPECT_EQ(RectOf(*top->FindChild(L"half"), L"inner"), (RectD{0, 0, 100, 40}));
}

TEST_F(ControlLayoutTest, ChildrenFollowASizeThatItsOwnLimitsPutBack)
{
    LoadControls(Control("top", "XSizeAbs=\"100\" XMaxSizeAbs=\"100\" YSizeAbs=\"40\"",
                         Control("fill", "XSizeToControl=\"Client\" XSizeRel=\"1\" XSizeAbs=\"0\"")));
    const RCPtr<LControl> top = CreateTopLevel(L"top");
    // Asked for 150, the top control's maximum of 100 puts it back to 100, and its filling child
    // follows the 100, not the 150 that was asked for.
    top->SetRect({0, 0, 150, 40});
    EXPECT_EQ(top->GetRect().width, 100);
    EXPECT_EQ(RectOf(*top, L"fill").width, 100);
}

TEST_F(ControlLayoutTest, LimitsOfSelfAndOfTheChildren)
{
    LoadControls(Control(
        "top", "XSizeAbs=\"300\" YSizeAbs=\"300\"",
        Control("clamped", "LayoutOrder=\"0\" XPlacementAnchor=\"1\" XPositionAbs=\"100\" XSizeAbs=\"80\" "
                           "XMaxSizeAbs=\"50\" XMinSizeRel=\"55\"") +
            Control("unlimited", "LayoutOrder=\"1\" XSizeAbs=\"80\" XMaxSizeAbs=\"0\"") +
            Control("grown", "LayoutOrder=\"2\" XSizeAbs=\"5\" XMinSizeAbs=\"12\"") +
            Control("holder",
                    "LayoutOrder=\"3\" XSizeAbs=\"10\" XMinSizeToControl=\"Children\" XMinSizeRel=\"1\" "
                    "YSizeAbs=\"10\"",
                    Control("wide", "XPositionAbs=\"30\" XSizeAbs=\"40\""))));
    const RCPtr<LControl> top = CreateTopLevel(L"top");
    // The maximum keeps the anchor (the right edge) in place; a relative part of a Self minimum is not used.
    EXPECT_EQ(RectOf(*top, L"clamped"), (RectD{50, 0, 50, 40}));
    // A maximum of 0 sets no limit, so the asked-for 80 stays.
    EXPECT_EQ(RectOf(*top, L"unlimited").width, 80);
    EXPECT_EQ(RectOf(*top, L"grown").width, 12);
    // grown rises from 5 to its minimum of 12; holder's minimum is its children's extent, and wide
    // ends at 30 + 40 = 70, so holder grows from 10 to 70.
    EXPECT_EQ(RectOf(*top, L"holder").width, 70);
}

TEST_F(ControlLayoutTest, AMissingReferenceCountsAsNothing)
{
    LoadControls(
        Control("top", "XSizeAbs=\"300\" YSizeAbs=\"300\"",
                Control("lost", "XPositionToControl=\"nowhere\" XPositionRel=\"1\" XPositionAbs=\"7\" "
                                "XSizeToControl=\"nowhere\" XSizeAbs=\"30\"")));
    const RCPtr<LControl> top = CreateTopLevel(L"top");
    // The unknown control counts as an empty span at 0: x is 1 × 0 + 7 = 7, and the width is 30 −
    // 7 = 23.
    EXPECT_EQ(RectOf(*top, L"lost"), (RectD{7, 0, 23, 40}));
}

TEST_F(ControlLayoutTest, ATopLevelControlIsPlacedAgainstTheScreenAndThePointer)
{
    LoadControls(Control("popup",
                         "XPositionToControl=\"Screen\" XPositionRel=\"0.5\" YPositionToControl=\"Pointer\" "
                         "YPositionAbs=\"4\" XSizeAbs=\"20\" YSizeAbs=\"10\""));
    const RCPtr<LControl> popup = CreateTopLevel(L"popup");
    window.pointer = {33, 44};
    ASSERT_EQ(popup->Layout(), S_OK);
    // x is the screen frame's start plus half its width, −100 + 960 = 860; y is the pointer's 44
    // plus 4, which is 48.
    EXPECT_EQ(popup->GetRect(), (RectD{-100 + 960, 48, 20, 10}));

    // Once detached from its window, the popup has no screen or pointer to place against, and
    // Layout returns E_FAIL.
    popup->AttachToRootWindow(nullptr);
    EXPECT_EQ(popup->Layout(), E_FAIL);
}

} // namespace
} // namespace Orvo
