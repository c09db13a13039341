/*
 * Drives scroll views built from skin XML, each with a vertical and a horizontal scrollbar docked
 * to its right and bottom edges, inside a 300 x 300 top-level control. CreateView must run first
 * in every test: it loads the skin, finds the view and starts logging its scroll-offset and
 * client-extent notifications. Tests then set a content size, or a sizing mode taken from the
 * children. They check which bars show, the client rectangle left beside them, the bars' ranges
 * and steps, how keys, wheel notches and offsets move the content, and which changes are
 * announced.
 */
#include "framework/controls/LScrollView.h"

#include "framework/controls/LScrollbar.h"
#include "framework/platform/InputCodes.h"
#include "tests/framework/controls/ControlsTestHost.h"
#include "tests/framework/controls/ScrollTestSkin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orvo
{
namespace
{

using Orvo::Test::ControlLookDefinitions;
using Orvo::Test::ControlsTestHost;
using Orvo::Test::NotificationLog;
using Orvo::Test::ScrollbarXml;
using Strings = std::vector<std::string>;

namespace Modifier = Platform::Modifier;
namespace VirtualKey = Platform::VirtualKey;

// A view that scrolls its height in rows, as a list box does.
class RowView : public LScrollView
{
public:
    using LScrollView::LScrollView;
    // Switches the vertical axis to steps of the given height, so the bar's range, line and page
    // count rows instead of pixels.
    void SetRowHeight(std::int32_t height) { SetSteppedY(true, height); }
};

// A view of the given size with 12-pixel bars docked along its right and bottom edges.
std::string View(const std::string& className, int width, int height, const std::string& children = "")
{
    // Docking on both axes keeps each bar at the view's edge while the content scrolls. The anchor
    // and relative position of 1 put each bar's far edge at the parent's far edge, so the vertical
    // bar's x equals the client width.
    const std::string docked = "XIsDocked=\"True\" YIsDocked=\"True\" ";
    return "<SubControl Class=\"" + className +
           "\" Name=\"view\" XPositionAbs=\"0\" YPositionAbs=\"0\" XSizeAbs=\"" + std::to_string(width) +
           "\" YSizeAbs=\"" + std::to_string(height) + "\"><Skin Name=\"view\" LookList=\"Label.NoText\"/>" +
           ScrollbarXml("vBar", true, height, 12,
                        docked + "XPlacementAnchor=\"1\" XPositionToControl=\"Parent\" XPositionRel=\"1\" "
                                 "XPositionAbs=\"0\" YPositionAbs=\"0\"") +
           ScrollbarXml("hBar", false, width, 12,
                        docked + "YPlacementAnchor=\"1\" YPositionToControl=\"Parent\" YPositionRel=\"1\" "
                                 "YPositionAbs=\"0\" XPositionAbs=\"0\"") +
           children + "</SubControl>";
}

// A plain test control at the given place and size. A docked child keeps its place in the view,
// while an undocked one scrolls with the content.
std::string Child(const std::string& name, int x, int y, int width, int height, bool docked = false)
{
    return "<SubControl Class=\"Test.Control\" Name=\"" + name + "\" XPositionAbs=\"" + std::to_string(x) +
           "\" YPositionAbs=\"" + std::to_string(y) + "\" XSizeAbs=\"" + std::to_string(width) +
           "\" YSizeAbs=\"" + std::to_string(height) + "\" " +
           (docked ? "XIsDocked=\"True\" YIsDocked=\"True\"" : "") + "/>";
}

class LScrollViewTest : public ControlsTestHost
{
protected:
    // Test.RowView builds the RowView subclass, so a test can cast the view it finds to RowView.
    LScrollViewTest()
    {
        m_factory->RegisterControlClass(L"Test.ScrollView", &LScrollView::Create);
        m_factory->RegisterControlClass(L"Test.RowView", &LControl::Create<RowView>);
    }

    // Wraps the view in a 300 x 300 top control. Once the view is found, it starts logging the two
    // notifications that the announcement tests read back.
    void CreateView(const std::string& view)
    {
        LoadSkin(ControlLookDefinitions(),
                 "<SubControl Class=\"Test.Control\" Name=\"top\" XSizeAbs=\"300\" YSizeAbs=\"300\">" + view +
                     "</SubControl>");
        m_top = CreateTopLevel(L"top");
        ASSERT_TRUE(m_top);
        m_view = m_top->FindChild<LScrollView>(L"view");
        ASSERT_NE(m_view, nullptr);
        m_log->Listen(*m_view, {Nid::ScrollOffsetChange, Nid::ClientExtentChange});
    }

    // Directions 0 and 1 go to the vertical wheel handler, and 2 and 3 to the horizontal one. The
    // result is the handler's HRESULT, which is S_FALSE when the view had nothing to scroll.
    HRESULT Wheel(std::uint32_t direction, std::uint32_t modifiers)
    {
        const RCPtr<LMouseWheelParam> wheel = MakeRC<LMouseWheelParam>(10, 10, modifiers, direction);
        return direction <= 1 ? m_view->OnVerticalWheel(wheel.Get()) : m_view->OnHorizontalWheel(wheel.Get());
    }

    RCPtr<LControl> m_top;
    // Belongs to m_top's control tree and stays null until CreateView finds it.
    LScrollView* m_view = nullptr;
    RCPtr<NotificationLog> m_log = MakeRC<NotificationLog>();
};

TEST_F(LScrollViewTest, FindsItsBarsAndTakesTheirThicknessWithoutContent)
{
    CreateView(View("Test.ScrollView", 100, 100));
    ASSERT_NE(m_view->GetHorizontalBar(), nullptr);
    ASSERT_NE(m_view->GetVerticalBar(), nullptr);
    EXPECT_EQ(m_view->GetBarThicknessX(), 12.0);
    EXPECT_EQ(m_view->GetBarThicknessY(), 12.0);
    EXPECT_FALSE(m_view->IsHorizontalBarShown());
    EXPECT_FALSE(m_view->IsVerticalBarShown());
    EXPECT_EQ(m_view->GetVerticalBar()->GetRect().width, 0.0);
    EXPECT_EQ(m_view->GetViewClientRect(), (RectD{0.0, 0.0, 100.0, 100.0}));
    // With no content size set, the reported range is this large fixed extent on both axes rather
    // than zero, even though neither bar shows.
    EXPECT_EQ(m_view->GetScrollRange(), (RectD{0.0, 0.0, 4503599627370496.0, 4503599627370496.0}));
}

struct BarsCase
{
    double fromWidth, fromHeight; // the content before
    double width, height;
    // Whether each bar is expected to show for the second size.
    bool horizontal, vertical;
};

class LScrollViewBarsTest : public LScrollViewTest, public ::testing::WithParamInterface<BarsCase>
{
};

// In a 100 x 100 view with 12-pixel bars: one bar can take the room the other axis needed.
TEST_P(LScrollViewBarsTest, ShowsTheBarsTheContentNeeds)
{
    const BarsCase& row = GetParam();
    CreateView(View("Test.ScrollView", 100, 100));
    // Setting a first size and then the second checks that bars shown for earlier, larger content
    // hide again once it shrinks.
    m_view->SetContentSize(row.fromWidth, row.fromHeight);
    m_view->SetContentSize(row.width, row.height);
    EXPECT_EQ(m_view->IsHorizontalBarShown(), row.horizontal);
    EXPECT_EQ(m_view->IsVerticalBarShown(), row.vertical);
    // Each bar that shows takes 12 pixels from the other axis's client extent.
    const RectD client{0.0, 0.0, row.vertical ? 88.0 : 100.0, row.horizontal ? 88.0 : 100.0};
    EXPECT_EQ(m_view->GetViewClientRect(), client);
    EXPECT_EQ(m_view->GetVerticalBar()->GetRect().width, row.vertical ? 12.0 : 0.0);
    EXPECT_EQ(m_view->GetHorizontalBar()->GetRect().height, row.horizontal ? 12.0 : 0.0);
    EXPECT_EQ(m_view->GetVerticalBar()->GetRect().x, client.width);
    // The scrollable range is how far the content exceeds the client, never negative. For example,
    // 300-high content in an 88-high client scrolls 212.
    EXPECT_EQ(m_view->GetScrollRange(), (RectD{0.0, 0.0, std::max(0.0, row.width - client.width),
                                               std::max(0.0, row.height - client.height)}));
}

// 100 x 300 needs the vertical bar, which leaves 88 of width, so 100 is then too wide and the
// horizontal bar shows too. 88 x 300 fits beside the vertical bar, and 89 x 300 does not. 300 x 95
// needs the horizontal bar, which leaves 88 of height for 95. Content of exactly 100 x 100 shows
// neither bar, and going from 300 x 300 to 95 x 95 drops both.
INSTANTIATE_TEST_SUITE_P(
    Contents, LScrollViewBarsTest,
    ::testing::Values(BarsCase{0, 0, 100, 300, true, true}, BarsCase{0, 0, 80, 300, false, true},
                      BarsCase{0, 0, 88, 300, false, true}, BarsCase{0, 0, 89, 300, true, true},
                      BarsCase{0, 0, 300, 80, true, false}, BarsCase{0, 0, 300, 95, true, true},
                      BarsCase{0, 0, 100, 100, false, false}, BarsCase{0, 0, 95, 95, false, false},
                      BarsCase{300, 300, 95, 95, false, false}, BarsCase{300, 300, 80, 300, false, true},
                      BarsCase{80, 300, 300, 80, true, false}, BarsCase{300, 300, 100, 100, false, false}));

TEST_F(LScrollViewTest, PixelAxisRangeStepsAndThumb)
{
    CreateView(View("Test.ScrollView", 100, 100));
    m_view->SetContentSize(80, 300);
    const LScrollbar& bar = *m_view->GetVerticalBar();
    // Only the vertical bar shows for 80 x 300, so the client stays 100 high. The thumb is 100/300
    // of the track and the maximum is 300 - 100 = 200 pixels. The page step is a client height,
    // 100/200 = 0.5, and the line step is a tenth of that, 10/200 = 0.05.
    EXPECT_DOUBLE_EQ(bar.GetThumbSize(), 100.0 / 300.0);
    EXPECT_EQ(bar.GetMinimum(), 0.0);
    EXPECT_EQ(bar.GetMaximum(), 200.0);
    EXPECT_DOUBLE_EQ(bar.GetPageStep(), 0.5);
    EXPECT_DOUBLE_EQ(bar.GetLineStep(), 0.05);
}

TEST_F(LScrollViewTest, RowAxisScrollsInWholeRows)
{
    CreateView(View("Test.RowView", 100, 64));
    auto& view = dynamic_cast<RowView&>(*m_view);
    view.SetRowHeight(16);
    // A 64-high view with 16-pixel rows shows 4 of the 10 rows in 160 pixels of content. The
    // maximum is therefore 6 rows, a line is 1/6, a page is 4/6 and the thumb is 4/10 of the
    // track.
    view.SetContentSize(50, 160);
    LScrollbar& bar = *view.GetVerticalBar();
    EXPECT_EQ(bar.GetMaximum(), 6.0);
    EXPECT_DOUBLE_EQ(bar.GetLineStep(), 1.0 / 6.0);
    EXPECT_DOUBLE_EQ(bar.GetPageStep(), 4.0 / 6.0);
    EXPECT_DOUBLE_EQ(bar.GetThumbSize(), 0.4);
    // The 64-pixel bar keeps a 40-pixel track once its two 12-pixel arrows are taken out, and 0.4
    // of 40 is 16.
    EXPECT_EQ(bar.GetThumbLength(), 16.0);

    // Starting from 0, Down moves one row to 16 and PageDown four rows to 80. The next Down stops
    // at the last row, 96, which is 6 rows of 16, and Up goes back one row.
    const struct
    {
        int key;
        double offset;
    } keys[] = {{VirtualKey::Down, 16.0}, {VirtualKey::PageDown, 80.0}, {VirtualKey::Down, 96.0},
                {VirtualKey::Up, 80.0},   {VirtualKey::Home, 0.0},      {VirtualKey::End, 96.0}};
    for (const auto& key : keys)
    {
        Key(view, key.key, true);
        EXPECT_EQ(view.GetScrollOffset().y, key.offset) << key.key;
    }
    // A value between rows scrolls to the row it is in.
    bar.SetValue(0.3);
    // 0.3 of the 6-row range is 1.8 rows, which is inside row 1, so the offset is 16 pixels.
    EXPECT_EQ(view.GetScrollOffset().y, 16.0);
}

// The notch direction, the modifier flags and the offset expected after the notch, starting from
// (106, 106).
struct WheelCase
{
    std::uint32_t direction;
    std::uint32_t modifiers;
    PointD offset;
};

class LScrollViewWheelTest : public LScrollViewTest, public ::testing::WithParamInterface<WheelCase>
{
};

// Content 300 x 300 in 88 x 88 scrolls 212 pixels either way: a line is 8.8, a page 88.
TEST_P(LScrollViewWheelTest, WheelStepsTheBarOfItsAxis)
{
    const WheelCase& row = GetParam();
    CreateView(View("Test.ScrollView", 100, 100));
    m_view->SetContentSize(300, 300);
    // Starting mid-range leaves room for a full page either way: 106 + 88 = 194 and 106 - 88 = 18,
    // both within 0..212.
    m_view->SetScrollOffset({106.0, 106.0});
    EXPECT_EQ(Wheel(row.direction, row.modifiers), S_OK);
    EXPECT_EQ(m_view->GetScrollOffset(), row.offset);
}

// Directions 0 and 1 step y forward and back by a line: 106 + 8.8 = 114.8 is stored as 115, and
// 97.2 as 97. Shift makes the step a page, and Alt sends a vertical notch to the horizontal bar.
// Directions 2 and 3 step x.
INSTANTIATE_TEST_SUITE_P(Notches, LScrollViewWheelTest,
                         ::testing::Values(WheelCase{0, 0, {106, 115}}, WheelCase{1, 0, {106, 97}},
                                           WheelCase{0, Modifier::Shift, {106, 194}},
                                           WheelCase{1, Modifier::Shift, {106, 18}},
                                           WheelCase{0, Modifier::Alt, {115, 106}},
                                           WheelCase{1, Modifier::Alt | Modifier::Shift, {18, 106}},
                                           WheelCase{2, 0, {115, 106}}, WheelCase{3, 0, {97, 106}},
                                           WheelCase{3, Modifier::Shift, {18, 106}}));

TEST_F(LScrollViewTest, WheelUsesTheOnlyBarShownAndIsNotHandledWithoutBars)
{
    CreateView(View("Test.ScrollView", 100, 100));
    // Without content neither bar shows, so the notch is left unhandled.
    EXPECT_EQ(Wheel(0, 0), S_FALSE);
    m_view->SetContentSize(300, 50);
    // 300 x 50 shows only the horizontal bar, so a vertical notch scrolls x by a line of the
    // 100-wide client, which is 10 pixels.
    EXPECT_EQ(Wheel(0, 0), S_OK);
    EXPECT_EQ(m_view->GetScrollOffset(), (PointD{10.0, 0.0}));
    m_view->SetContentSize(50, 300);
    m_view->SetScrollOffset({0.0, 0.0});
    // With only the vertical bar shown, a horizontal notch scrolls y.
    EXPECT_EQ(Wheel(2, 0), S_OK);
    EXPECT_EQ(m_view->GetScrollOffset(), (PointD{0.0, 10.0}));
}

TEST_F(LScrollViewTest, ScrollOffsetIsAnnouncedOncePerChangeOfWholePixels)
{
    CreateView(View("Test.ScrollView", 100, 100));
    m_view->SetContentSize(300, 300);
    // Drops the content-size announcement, so that each row's log holds only what that row's call
    // announced.
    m_log->Take();
    // Offsets are stored rounded to whole pixels. 10.4 stays at 10 and is refused with S_FALSE and
    // no announcement, while 10.5 becomes 11. Repeating the current offset is refused as well.
    const struct
    {
        PointD offset;
        HRESULT result;
        PointD stored;
    } rows[] = {{{10.0, 0.0}, S_OK, {10.0, 0.0}},
                {{10.0, 0.0}, S_FALSE, {10.0, 0.0}},
                {{10.4, 0.0}, S_FALSE, {10.0, 0.0}},
                {{10.5, 0.0}, S_OK, {11.0, 0.0}},
                {{11.0, 53.0}, S_OK, {11.0, 53.0}}};
    for (const auto& row : rows)
    {
        EXPECT_EQ(m_view->SetScrollOffset(row.offset), row.result);
        EXPECT_EQ(m_view->GetScrollOffset(), row.stored);
        EXPECT_EQ(m_log->Take(), row.result == S_OK ? Strings{"view:NID_SCROLL_OFFSET_CHANGE"} : Strings{});
    }
    // The bars show the offset without moving it again.
    EXPECT_DOUBLE_EQ(m_view->GetHorizontalBar()->GetValue(), 11.0 / 212.0);
    // Both bars range over 300 - 88 = 212 pixels. A bar's value is the offset over 212, and its
    // scaled value is the offset itself.
    EXPECT_DOUBLE_EQ(m_view->GetVerticalBar()->GetValue(), 53.0 / 212.0);
    EXPECT_EQ(m_view->GetVerticalBar()->GetScaledValue(), 53.0);
}

TEST_F(LScrollViewTest, ContentSizeIsAnnouncedWhenItChanges)
{
    CreateView(View("Test.ScrollView", 100, 100));
    EXPECT_EQ(m_view->SetContentSize(300, 200), S_OK);
    // A difference of 1e-15 counts as no change, so the call returns S_FALSE and makes no second
    // announcement.
    EXPECT_EQ(m_view->SetContentSize(300, 200 + 1e-15), S_FALSE);
    EXPECT_EQ(m_log->Take(), Strings{"view:NID_CLIENT_EXTENT_CHANGE"});
}

TEST_F(LScrollViewTest, ShrinkingContentBringsTheOffsetBackIntoRange)
{
    CreateView(View("Test.ScrollView", 100, 100));
    m_view->SetContentSize(80, 300);
    m_view->SetScrollOffset({0.0, 200.0});
    // Shrinking the content to 150 high leaves a range of 50, so the offset of 200 is clamped to
    // 50. At 50 high the content fits, no range is left and the offset returns to 0.
    m_view->SetContentSize(80, 150);
    EXPECT_EQ(m_view->GetScrollOffset(), (PointD{0.0, 50.0}));
    m_view->SetContentSize(80, 50);
    EXPECT_EQ(m_view->GetScrollOffset(), (PointD{0.0, 0.0}));
}

TEST_F(LScrollViewTest, DockedChildrenStayInViewWhileTheContentScrolls)
{
    CreateView(
        View("Test.ScrollView", 100, 100, Child("badge", 5, 5, 10, 10, true) + Child("item", 0, 0, 10, 10)));
    m_view->SetContentSize(300, 300);
    m_view->SetScrollOffset({20.0, 30.0});
    // The docked badge moves with the offset, to 5 + 20 and 5 + 30, so it stays at the same place
    // in the view. The undocked item keeps its content position, and the bars likewise sit 88
    // pixels past the offset.
    EXPECT_EQ(m_view->FindChild(L"badge")->GetRect(), (RectD{25.0, 35.0, 10.0, 10.0}));
    EXPECT_EQ(m_view->FindChild(L"item")->GetRect(), (RectD{0.0, 0.0, 10.0, 10.0}));
    EXPECT_EQ(m_view->GetVerticalBar()->GetRect().x, 88.0 + 20.0);
    EXPECT_EQ(m_view->GetHorizontalBar()->GetRect().y, 88.0 + 30.0);
}

TEST_F(LScrollViewTest, ContentSizeFromTheChildren)
{
    CreateView(View("Test.ScrollView", 100, 100,
                    Child("badge", 5, 5, 400, 400, true) + Child("item", 0, 0, 10, 10) +
                        Child("wide", 0, 40, 150, 20)));
    m_log->Take();
    // The content size comes from the undocked children only, plus the two margins. The wide child
    // reaches 150 across and 60 down, which gives 160 x 65, and the docked 400 x 400 badge is left
    // out. 160 exceeds 100, but 65 fits in the 88 left above the horizontal bar.
    EXPECT_EQ(m_view->SetContentSizing(LScrollView::SizeFromChildren, 10, 5), S_OK);
    EXPECT_EQ(m_view->GetContentWidth(), 160.0);
    EXPECT_EQ(m_view->GetContentHeight(), 65.0);
    EXPECT_TRUE(m_view->IsHorizontalBarShown());
    EXPECT_FALSE(m_view->IsVerticalBarShown());
    EXPECT_EQ(m_log->Take(), Strings{"view:NID_CLIENT_EXTENT_CHANGE"});

    LControl& wide = *m_view->FindChild(L"wide");
    const LLayoutDescriptor& layout = *wide.GetLayout();
    AxisSize height = layout.sizeY;
    height.absolute = 100.0;
    // Resizing a child is enough to recompute the content. The wide child now ends at 40 + 100 =
    // 140, plus the 5 margin gives 145, and that height needs the vertical bar.
    wide.SetLayout(layout.positionX, layout.sizeX, layout.positionY, height);
    EXPECT_EQ(m_view->GetContentHeight(), 145.0);
    EXPECT_TRUE(m_view->IsVerticalBarShown());

    // Taking only the width from the children, with no margin, gives 150; the height keeps the 145
    // it already had.
    EXPECT_EQ(m_view->SetContentSizing(LScrollView::WidthFromChildren, 0, 0), S_OK);
    EXPECT_EQ(m_view->GetContentWidth(), 150.0);
    EXPECT_EQ(m_view->GetContentHeight(), 145.0);
    // A mode value outside the enumeration is refused.
    EXPECT_EQ(m_view->SetContentSizing(static_cast<LScrollView::ContentMode>(4), 0, 0), E_INVALIDARG);
}

// A skin switch applies the descriptor again: the bars are measured anew and follow the content.
TEST_F(LScrollViewTest, ReappliedSkinKeepsTheContentAndTheBars)
{
    CreateView(View("Test.ScrollView", 100, 100, Child("wide", 0, 0, 150, 20)));
    m_view->SetContentSizing(LScrollView::WidthFromChildren, 0, 0);
    m_view->SetContentSize(150, 300);
    m_view->SetScrollOffset({30.0, 40.0});
    // After the descriptor is applied again, the content, the offset, the bar thickness and the
    // shown bars read as before, and the vertical bar's scaled value is still the 40-pixel offset.
    m_view->ApplyDescriptor(m_view->GetDescriptor());
    EXPECT_EQ(m_view->GetContentWidth(), 150.0);
    EXPECT_EQ(m_view->GetContentHeight(), 300.0);
    EXPECT_EQ(m_view->GetBarThicknessX(), 12.0);
    EXPECT_TRUE(m_view->IsHorizontalBarShown());
    EXPECT_TRUE(m_view->IsVerticalBarShown());
    EXPECT_EQ(m_view->GetScrollOffset(), (PointD{30.0, 40.0}));
    EXPECT_EQ(m_view->GetVerticalBar()->GetScaledValue(), 40.0);
}

} // namespace
} // namespace Orvo
