/*
 * Drives the gallery in a real window with a simulated user's pointer and keyboard. SetUp opens
 * "mainControl" at the host's window size and finds the tab control. Page and TabButton look up
 * children by name under the tab control's page holder and button holder. Each test sends input
 * through m_user, then polls with RunUntil until the control tree shows the expected result. The
 * tooltip test also captures the native window through an X11 client to confirm the tooltip's
 * pixels reach the screen.
 */
#include "framework/controls/LPopupMenu.h"
#include "framework/controls/LTabControl.h"
#include "framework/controls/LToolTip.h"
#include "tests/framework/system/window/RealWindowTest.h"
#include "tests/support/X11Client.h"
#include "tests/tools/gallery/GalleryTestHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace Orvo
{
namespace
{

using namespace std::chrono_literals;

// The gallery in a real window on the suite's own display, with the pointer and keyboard of a
// user.
class GalleryWindowTest : public Orvo::Test::RealWindowTest
{
protected:
    void SetUp() override
    {
        RealWindowTest::SetUp();
        OpenWindow(
            "gallery window test",
            {100, 100, Orvo::Test::GalleryTestHost::WindowWidth, Orvo::Test::GalleryTestHost::WindowHeight},
            L"mainControl");
        // A fatal failure inside OpenWindow only returns from that call, so SetUp stops here
        // before m_top is used.
        if (HasFatalFailure())
            return;
        m_tabs = m_top->FindChild<LTabControl>(L"tabs");
        ASSERT_NE(m_tabs, nullptr);
    }

    LControl& Page(const wchar_t* name) const
    {
        return *m_tabs->FindChild(LTabControl::PageHolderName)->FindChild(name);
    }
    LControl& TabButton(const wchar_t* name) const
    {
        return *m_tabs->FindChild(LTabControl::ButtonHolderName)->FindChild(name);
    }

    // As a fixture member it is constructed before SetUp runs, so the gallery classes and
    // resources are registered before the window opens.
    Orvo::Test::GalleryTestHost m_host;
    LTabControl* m_tabs = nullptr;
};

TEST_F(GalleryWindowTest, ClickedTabShowsItsPageAlone)
{
    const wchar_t* pages[] = {L"pageButtons", L"pageLists", L"pageMeters", L"pageMenus"};
    ASSERT_TRUE(Page(L"pageButtons").IsVisible());
    // The clicks follow a different order from the page list and end on the first page, so every
    // click switches away from some other tab.
    for (const wchar_t* clicked : {L"pageMeters", L"pageLists", L"pageMenus", L"pageButtons"})
    {
        SCOPED_TRACE(Narrow(StringW(clicked)));
        const PointL point = ScreenPointOf(TabButton(clicked));
        ASSERT_TRUE(m_user.MoveTo(point.x, point.y));
        ASSERT_TRUE(m_user.Click(1));
        // RunUntil keeps polling until the clicked page is visible, and only then are all four
        // pages checked.
        ASSERT_TRUE(RunUntil([&] { return Page(clicked).IsVisible(); })) << "the page never showed";
        for (const wchar_t* page : pages)
        {
            EXPECT_EQ(Page(page).IsVisible(), StringW(page) == clicked) << Narrow(StringW(page));
            // A tab button counts as pressed when its value is at least 0.5, and only the clicked
            // tab's button may be pressed.
            EXPECT_EQ(TabButton(page).GetValue() >= 0.5, StringW(page) == clicked) << Narrow(StringW(page));
        }
        EXPECT_EQ(m_tabs->GetSelectedName(), StringW(clicked));
    }
}

// The cut label offers its whole text; its tooltip appears after the delay, 20 pixels below the
// pointer, and a key takes it away.
TEST_F(GalleryWindowTest, HoveredCutLabelShowsItsTooltipBelowThePointer)
{
    LControl& label = *Page(L"pageButtons").FindChild(L"labelCut");
    ASSERT_FALSE(label.GetTooltipText().IsEmpty()) << "the label's text fits";
    // Where the pointer rests inside the label. The tooltip is expected at the label's origin plus
    // this offset plus LToolTip::PointerGap; a label at (100, 50) gives an expected tooltip origin
    // of (120, 59 + PointerGap).
    const PointD offset{20, 9};
    const PointL point = ScreenPointOf(label, offset);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(m_user.MoveTo(point.x, point.y));
    const auto tooltip = [&] { return dynamic_cast<LToolTip*>(label.FindChild(LControl::TooltipName)); };
    ASSERT_TRUE(RunUntil([&] { return tooltip() != nullptr && tooltip()->IsVisible(); }, 3000ms))
        << "no tooltip appeared";
    // At least 450 ms must pass between moving the pointer and the tooltip becoming visible.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 450ms);
    EXPECT_EQ(tooltip()->GetLabel(), label.GetLabel());

    const PointD labelOrigin = label.GetOriginInTopLevel();
    const PointD tipOrigin = tooltip()->GetOriginInTopLevel();
    EXPECT_NEAR(tipOrigin.x, labelOrigin.x + offset.x, 1.0);
    EXPECT_NEAR(tipOrigin.y, labelOrigin.y + offset.y + LToolTip::PointerGap, 1.0);
    EXPECT_GT(tooltip()->GetRect().width, 0.0);
    // The tooltip must have a width and must end within the window's width.
    EXPECT_LE(tipOrigin.x + tooltip()->GetRect().width, Orvo::Test::GalleryTestHost::WindowWidth);

    // On screen it lies above the controls below the label: its background at its lower left.
    Orvo::Test::X11Client display;
    const auto native = display.FindWindow("Orvo Gallery", 2000ms);
    ASSERT_TRUE(native.has_value());
    // The sample point lies 2 pixels inside the tooltip's lower-left corner, where its background
    // rather than its text is expected.
    const int x = RoundToInt(tipOrigin.x) + 2;
    const int y = RoundToInt(tipOrigin.y + tooltip()->GetRect().height) - 2;
    const auto tipBackground = [&]
    {
        int width = 0;
        int height = 0;
        const std::vector<std::uint32_t> pixels = display.CaptureWindow(*native, width, height);
        // Checks bounds before indexing. Pixels are stored row by row, so with width 640 the point
        // (122, 80) is at index 80 * 640 + 122 = 51322. The top byte is masked off so that only
        // the colour channels are compared.
        return x < width && y < height &&
               (pixels[static_cast<std::size_t>(y * width + x)] & 0xFFFFFFu) == 0xFFFBD6u;
    };
    // Polled, because the captured image can lag behind the control tree.
    EXPECT_TRUE(RunUntil(tipBackground, 2000ms)) << "the tooltip is not on screen";

    ASSERT_TRUE(m_user.TapKey("Shift_L"));
    // The tooltip is expected to be removed from the label's children, not merely hidden.
    EXPECT_TRUE(RunUntil([&] { return tooltip() == nullptr; }, 2000ms)) << "a key left the tooltip";
}

// The menus, live in the gallery: the label's context menu opens at a right click and goes at
// Escape; a dragged splitter widens the pane before it.
TEST_F(GalleryWindowTest, ContextMenuAndSplitterOnTheLastTab)
{
    PointL point = ScreenPointOf(TabButton(L"pageMenus"));
    ASSERT_TRUE(m_user.MoveTo(point.x, point.y));
    ASSERT_TRUE(m_user.Click(1));
    ASSERT_TRUE(RunUntil([&] { return Page(L"pageMenus").IsVisible(); }));

    LControl& label = *Page(L"pageMenus").FindChild(L"labelContext");
    point = ScreenPointOf(label, {20, 9});
    ASSERT_TRUE(m_user.MoveTo(point.x, point.y));
    // The menu is found as the root window's popup control; after Escape that control is expected
    // to be gone altogether.
    const auto menu = [&] { return dynamic_cast<LPopupMenu*>(m_window->GetRootWindow()->GetPopupControl()); };
    // Button 3 is the right button in X11 button numbering.
    ASSERT_TRUE(m_user.Click(3));
    ASSERT_TRUE(RunUntil([&] { return menu() != nullptr && menu()->IsVisible(); })) << "no context menu";
    ASSERT_TRUE(m_user.TapKey("Escape"));
    EXPECT_TRUE(RunUntil([&] { return menu() == nullptr; })) << "Escape left the menu open";

    LControl& pane = *Page(L"pageMenus").FindChild(L"splitPane")->FindChild(L"paneLeft");
    LControl& splitter = *Page(L"pageMenus").FindChild(L"splitPane")->FindChild(L"splitterH");
    const double width = pane.GetRect().width;
    const PointL from = ScreenPointOf(splitter);
    ASSERT_TRUE(m_user.MoveTo(from.x, from.y));
    ASSERT_TRUE(m_user.PressButton(1));
    // Waits for some control to hold pointer capture before the drag moves start; the result is
    // not asserted.
    RunUntil([&] { return m_window->GetRootWindow()->GetCaptureControl() != nullptr; });
    // Five moves of 6 pixels drag the splitter 30 pixels, more than the 20 pixels of widening the
    // final check asks for.
    for (int step = 1; step <= 5; ++step)
    {
        ASSERT_TRUE(m_user.MoveTo(from.x + 6 * step, from.y));
        // A predicate that never holds makes RunUntil wait its full 30 ms between moves.
        RunUntil([] { return false; }, 30ms);
    }
    ASSERT_TRUE(m_user.ReleaseButton(1));
    EXPECT_TRUE(RunUntil([&] { return pane.GetRect().width >= width + 20; })) << pane.GetRect().width;
}

} // namespace
} // namespace Orvo
