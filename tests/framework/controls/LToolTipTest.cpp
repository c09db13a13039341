/*
 * Tests when and where a control's tooltip appears, with the skin's tooltip entry present or
 * absent. The fixture loads a 324 x 200 window with two controls that have tooltip text, plus the
 * skin's 60 x 16 tooltip. Phase reads each owner's tooltip child and reports it as absent, waiting
 * or shown while the host's clock is set and ticked. Each loop moves its start time forward by 100
 * seconds, so one case's timing does not carry into the next.
 */
#include "framework/controls/LToolTip.h"

#include "tests/framework/controls/ControlsTestHost.h"

#include <gtest/gtest.h>

#include <string>

namespace Orvo
{
namespace
{

using Orvo::Test::Control;
using Orvo::Test::ControlLookDefinitions;
using Orvo::Test::ControlsTestHost;

// The window "main" (324 x 200) with two controls that have tooltips, "one" at (50, 40) and "two"
// at (100, 40), and the skin's tooltip, 60 x 16.
std::string TooltipSkin()
{
    std::string xml =
        Control("main", "XSizeAbs=\"324\" YSizeAbs=\"200\"",
                Control("one", "XPositionAbs=\"50\" YPositionAbs=\"40\" XSizeAbs=\"40\" YSizeAbs=\"20\"") +
                    Control("two", "XPositionAbs=\"100\" YPositionAbs=\"40\" XSizeAbs=\"40\" "
                                   "YSizeAbs=\"20\""));
    // The skin's tooltip sits at the top level next to main; the last test shows that without it
    // no tooltip appears.
    xml.append("<SubControl Class=\"Framework.ToolTip\" Name=\"toolTip\" TabStop=\"1\" XSizeAbs=\"60\" "
               "YSizeAbs=\"16\"><Skin Name=\"toolTip\" LookList=\"Label\"/></SubControl>");
    return xml;
}

class LToolTipTest : public ControlsTestHost
{
public:
    LToolTipTest()
    {
        m_factory->RegisterControlClass(LToolTip::ClassName, &LToolTip::Create);
        LoadSkin(ControlLookDefinitions(), TooltipSkin());
        main = CreateTopLevel(L"main");
        // Sets main's rect to the window size that the tooltip placement is checked against.
        main->SetRect({0.0, 0.0, 324.0, 200.0});
        for (const wchar_t* name : {L"one", L"two"})
            main->FindChild(name)->SetTooltipText(StringW(L"tip of ") + name);
    }

    LControl& Owner(const wchar_t* name) const { return *main->FindChild(name); }
    static LToolTip* TooltipOf(const LControl& owner)
    {
        // The tooltip is a child of its owner named TooltipName; it is absent when none is pending
        // or shown.
        return dynamic_cast<LToolTip*>(owner.FindChild(LControl::TooltipName));
    }
    // "none", "waiting" or "shown".
    static std::string Phase(const LControl& owner)
    {
        const LToolTip* tooltip = TooltipOf(owner);
        if (tooltip == nullptr)
            return "none";
        return tooltip->IsVisible() ? "shown" : "waiting";
    }

    RCPtr<LControl> main;
};

TEST_F(LToolTipTest, AppearsAtTheFirstTickPastHalfASecondAndGoesAfterFive)
{
    const double start = 100.0;
    clock = start;
    Owner(L"one").ShowTooltip(true);
    const LToolTip* tooltip = TooltipOf(Owner(L"one"));
    ASSERT_NE(tooltip, nullptr);
    EXPECT_EQ(Narrow(tooltip->GetLabel()), "tip of one");
    EXPECT_TRUE(tooltip->IsNotFocusable());
    EXPECT_EQ(tooltip->GetLayout()->maxX.absolute, 316.0);
    // The tooltip appears only on a tick strictly after 0.5 seconds, at 0.501 here, and goes once
    // more than five seconds have passed since then: still shown at 5.501 and gone at 5.502.
    const struct
    {
        double at;
        const char* phase;
    } steps[] = {
        {0.0, "waiting"}, {0.3, "waiting"}, {0.5, "waiting"}, {0.501, "shown"},
        {5.0, "shown"},   {5.501, "shown"}, {5.502, "none"},
    };
    for (const auto& step : steps)
    {
        TickAt(start + step.at);
        EXPECT_EQ(Phase(Owner(L"one")), step.phase) << step.at;
    }
}

TEST_F(LToolTipTest, LiesTwentyPixelsBelowThePointerInsideTheWindow)
{
    struct Case
    {
        PointD pointer;
        PointD expected; // in the window
    };
    // The tooltip goes 20 pixels below the pointer, kept inside the window: at pointer x 300 the
    // 60-wide tooltip ends at 324, so its x is 264; at pointer y 190 its y is 184, the bottom edge
    // 200 less its height 16.
    const Case cases[] = {
        {{60, 45}, {60, 65}},
        {{300, 45}, {264, 65}}, // ends at the right edge
        {{60, 190}, {60, 184}}, // ends at the bottom edge
        {{-10, -30}, {0, 0}},   // never before the window's origin
    };
    double start = 200.0;
    for (const Case& row : cases)
    {
        window.pointer = row.pointer;
        clock = start;
        Owner(L"one").ShowTooltip(true);
        TickAt(start + 0.6);
        const LToolTip* tooltip = TooltipOf(Owner(L"one"));
        ASSERT_NE(tooltip, nullptr);
        ASSERT_TRUE(tooltip->IsVisible());
        const PointD origin = tooltip->GetOriginInTopLevel();
        EXPECT_EQ(origin.x, row.expected.x) << row.pointer.x << "," << row.pointer.y;
        EXPECT_EQ(origin.y, row.expected.y) << row.pointer.x << "," << row.pointer.y;
        EXPECT_EQ(tooltip->GetRect().width, 60.0);
        // Hiding removes the tooltip child at once.
        Owner(L"one").ShowTooltip(false);
        EXPECT_EQ(Phase(Owner(L"one")), "none");
        start += 100.0;
    }
}

TEST_F(LToolTipTest, NextTooltipAppearsAtOnceRightAfterAVisibleOneWasHidden)
{
    struct Case
    {
        bool firstShown;
        double gap;
        const char* secondPhase;
    };
    // A second tooltip skips the delay when it is requested less than 0.05 seconds after a visible
    // one was hidden; if the first never appeared, the second waits as usual.
    const Case cases[] = {
        {true, 0.0, "shown"},
        {true, 0.049, "shown"},
        {true, 0.05, "waiting"},
        {false, 0.0, "waiting"}, // the first had not appeared yet
    };
    double start = 1000.0;
    for (const Case& row : cases)
    {
        clock = start;
        Owner(L"one").ShowTooltip(true);
        TickAt(start + (row.firstShown ? 0.6 : 0.2));
        Owner(L"one").ShowTooltip(false);
        clock += row.gap;
        Owner(L"two").ShowTooltip(true);
        EXPECT_EQ(Phase(Owner(L"two")), row.secondPhase) << row.firstShown << " " << row.gap;
        Owner(L"two").ShowTooltip(false);
        start += 100.0;
    }
}

TEST_F(LToolTipTest, NothingWithoutATextOrWithoutTheSkinsTooltip)
{
    clock = 5000.0;
    // An empty tooltip text creates no tooltip.
    Owner(L"one").SetTooltipText(StringW());
    Owner(L"one").ShowTooltip(true);
    EXPECT_EQ(Phase(Owner(L"one")), "none");

    // A skin without the tooltip entry also gives no tooltip, even when text is set.
    LoadSkin(ControlLookDefinitions(), Control("main", "", Control("one")));
    const RCPtr<LControl> other = CreateTopLevel(L"main");
    other->FindChild(L"one")->SetTooltipText(L"tip");
    other->FindChild(L"one")->ShowTooltip(true);
    EXPECT_EQ(Phase(*other->FindChild(L"one")), "none");
}

} // namespace
} // namespace Orvo
