/*
 * Exercises a scrollbar built from skin XML, with dec and inc arrow buttons and a channel that
 * holds the thumb button, placed in a 300 x 300 top control. CreateBar must run first: it finds
 * those parts and logs the bar's value-change notifications, which tests read back with Take.
 * Tests set the thumb size, value, key mask and range directly, or drive the parts with presses,
 * drags, idle ticks and keys. They then check the thumb's rectangle, the stored value and what was
 * announced. Parameterised cases repeat the geometry checks for both orientations.
 */
#include "framework/controls/LScrollbar.h"

#include "framework/controls/LButton.h"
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

namespace VirtualKey = Platform::VirtualKey;

// Arrows of 12 pixels at both ends of a 224-pixel bar leave a track of 200; the skin's thumb is 12.
constexpr int BarLength = 224;
// The size passed for the bar across its axis. The window pointer in the channel tests adds it to
// reach the channel, which starts after the 12-pixel arrow.
constexpr int Thickness = 12;

class LScrollbarTest : public ControlsTestHost
{
protected:
    void CreateBar(bool vertical)
    {
        LoadSkin(
            ControlLookDefinitions(),
            "<SubControl Class=\"Test.Control\" Name=\"top\" XSizeAbs=\"300\" YSizeAbs=\"300\">" +
                ScrollbarXml("bar", vertical, BarLength, Thickness, "XPositionAbs=\"0\" YPositionAbs=\"0\"") +
                "</SubControl>");
        m_top = CreateTopLevel(L"top");
        ASSERT_TRUE(m_top);
        m_bar = m_top->FindChild<LScrollbar>(L"bar");
        ASSERT_NE(m_bar, nullptr);
        m_channel = m_bar->FindChild(L"channel");
        m_thumb = m_channel->FindChild<LButton>(L"thumb");
        m_log->Listen(*m_bar, {Nid::ValueChange});
    }

    // Position and length are read along the bar's axis from the thumb's rectangle inside the
    // channel, so 0 is the start of the track.
    double ThumbPosition() const { return m_bar->IsVertical() ? m_thumb->GetRect().y : m_thumb->GetRect().x; }
    double ThumbLength() const
    {
        return m_bar->IsVertical() ? m_thumb->GetRect().height : m_thumb->GetRect().width;
    }
    // A point in the thumb's or channel's own coordinates at the given distance along the bar.
    std::pair<int, int> Along(int distance) const
    {
        return m_bar->IsVertical() ? std::pair{5, distance} : std::pair{distance, 5};
    }

    // Grabs the thumb 5 pixels into it and drags it by the given distance along the bar.
    void DragThumbBy(int distance)
    {
        // The press and the move are both given in the thumb's own coordinates, so grabbing 5
        // pixels in and moving to 5 + distance moves the pointer by exactly the distance.
        const auto [x, y] = Along(5);
        Enter(*m_thumb);
        Press(*m_thumb, x, y);
        const auto [toX, toY] = Along(5 + distance);
        Move(*m_thumb, toX, toY);
    }

    RCPtr<LControl> m_top;
    LScrollbar* m_bar = nullptr;
    LControl* m_channel = nullptr;
    LButton* m_thumb = nullptr;
    RCPtr<NotificationLog> m_log = MakeRC<NotificationLog>();
};

class LScrollbarOrientationTest : public LScrollbarTest, public ::testing::WithParamInterface<bool>
{
};

INSTANTIATE_TEST_SUITE_P(Orientations, LScrollbarOrientationTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Vertical" : "Horizontal"; });

TEST_P(LScrollbarOrientationTest, OrientationTrackAndMinimumThumbComeFromTheSkin)
{
    CreateBar(GetParam());
    EXPECT_EQ(m_bar->IsVertical(), GetParam());
    EXPECT_EQ(m_bar->GetTrackStart(), 0.0);
    EXPECT_EQ(m_bar->GetTrackEnd(), 200.0);
    EXPECT_EQ(m_bar->GetMinimumThumbLength(), 12.0);
    // All eight key bits are set by default, and the value range is 0 to 100.
    EXPECT_EQ(m_bar->GetKeyMask(), 255u);
    EXPECT_EQ(m_bar->GetMinimum(), 0.0);
    EXPECT_EQ(m_bar->GetMaximum(), 100.0);
    EXPECT_TRUE(m_bar->IsNotFocusable());
    EXPECT_TRUE(m_thumb->IsNotFocusable());
    EXPECT_TRUE(m_thumb->HasPressedLookOutside());
    EXPECT_TRUE(m_bar->FindChild<LButton>(L"dec")->IsAutoRepeat());
    EXPECT_TRUE(m_bar->FindChild<LButton>(L"inc")->IsAutoRepeat());
}

TEST_P(LScrollbarOrientationTest, ThumbLengthFollowsTheThumbSizeDownToTheMinimum)
{
    CreateBar(GetParam());
    // The thumb length is the thumb size times the 200-pixel track, rounded, but never below the
    // skin's 12. For example, 0.01 gives 2 and so 12, and 0.3333 gives 66.66 and so 67.
    const struct
    {
        double thumbSize;
        double length;
    } rows[] = {{0.1, 20.0}, {0.01, 12.0}, {0.0, 12.0}, {0.5, 100.0}, {0.3333, 67.0}, {1.0, 200.0}};
    for (const auto& row : rows)
    {
        m_bar->SetThumbSize(row.thumbSize);
        EXPECT_EQ(m_bar->GetThumbLength(), row.length) << row.thumbSize;
        EXPECT_EQ(ThumbLength(), row.length) << row.thumbSize;
    }
}

TEST_P(LScrollbarOrientationTest, ValuePlacesTheThumbOnTheTrack)
{
    CreateBar(GetParam());
    m_bar->SetThumbSize(0.1);
    // A 20-pixel thumb travels 180 pixels, so its position is the value times 180, with the value
    // clamped to 0..1. For example, 0.25 gives 45 and 1.5 gives 180.
    const struct
    {
        double value;
        double position;
    } rows[] = {{0.5, 90.0}, {0.0, 0.0}, {1.0, 180.0}, {0.25, 45.0}, {1.5, 180.0}, {-1.0, 0.0}};
    for (const auto& row : rows)
    {
        m_bar->SetValue(row.value);
        EXPECT_EQ(ThumbPosition(), row.position) << row.value;
    }
}

TEST_P(LScrollbarOrientationTest, DraggedThumbSetsTheValueLiveAndTheValuePlacesItBack)
{
    CreateBar(GetParam());
    m_bar->SetThumbSize(0.1);
    // A drag past either end stops at 0 or 180, and the value is the position over 180. A drag
    // that leaves the thumb at 0 changes nothing and announces nothing.
    const struct
    {
        int distance;
        double position;
    } rows[] = {{45, 45.0}, {90, 90.0}, {180, 180.0}, {-30, 0.0}, {400, 180.0}, {1, 1.0}};
    for (const auto& row : rows)
    {
        m_bar->SetValue(0.0);
        m_log->Take();
        DragThumbBy(row.distance);
        EXPECT_TRUE(m_bar->IsDragging());
        EXPECT_EQ(ThumbPosition(), row.position) << row.distance;
        EXPECT_DOUBLE_EQ(m_bar->GetValue(), row.position / 180.0) << row.distance;
        EXPECT_EQ(m_log->Take().size(), row.position > 0.0 ? 1u : 0u) << row.distance;
        Release(*m_thumb);
        Leave(*m_thumb);
        EXPECT_FALSE(m_bar->IsDragging());
        const double value = m_bar->GetValue();
        // Setting the value away and back puts the thumb on the same pixel the drag left it at, so
        // value and position convert both ways without drift.
        m_bar->SetValue(0.0);
        m_bar->SetValue(value);
        EXPECT_EQ(ThumbPosition(), row.position) << row.distance;
    }
}

TEST_F(LScrollbarTest, AValueSetDuringADragWaitsForTheRelease)
{
    CreateBar(true);
    m_bar->SetThumbSize(0.1);
    DragThumbBy(90);
    EXPECT_EQ(m_log->Take(), Strings{"bar:NID_VALUE_CHANGE=0.5"});
    // During a drag a value set from outside is held back. The value, the thumb and the log stay
    // as the drag left them until the release applies it.
    m_bar->SetValue(0.25);
    EXPECT_EQ(m_bar->GetValue(), 0.5);
    EXPECT_EQ(ThumbPosition(), 90.0);
    EXPECT_TRUE(m_log->Take().empty());
    Release(*m_thumb);
    EXPECT_EQ(m_bar->GetValue(), 0.25);
    EXPECT_EQ(ThumbPosition(), 45.0);
    EXPECT_EQ(m_log->Take(), Strings{"bar:NID_VALUE_CHANGE=0.25"});
}

TEST_F(LScrollbarTest, ADragWithoutAValueFromOutsideKeepsWhereItEnded)
{
    CreateBar(true);
    m_bar->SetThumbSize(0.1);
    DragThumbBy(36);
    Release(*m_thumb);
    // 36 of the 180 pixels of travel is 0.2.
    EXPECT_DOUBLE_EQ(m_bar->GetValue(), 0.2);
    EXPECT_EQ(ThumbPosition(), 36.0);
}

TEST_F(LScrollbarTest, ArrowsStepByTheLineStep)
{
    CreateBar(true);
    m_bar->SetValue(0.5);
    m_log->Take();
    auto& inc = *m_bar->FindChild<LButton>(L"inc");
    auto& dec = *m_bar->FindChild<LButton>(L"dec");
    Enter(inc);
    Press(inc);
    Release(inc);
    Leave(inc);
    Enter(dec);
    Press(dec);
    Release(dec);
    Press(dec);
    Release(dec);
    // Each press steps once by the default line step of 0.02; a release adds no further step.
    EXPECT_EQ(m_log->Take(), (Strings{"bar:NID_VALUE_CHANGE=0.52", "bar:NID_VALUE_CHANGE=0.5",
                                      "bar:NID_VALUE_CHANGE=0.48"}));
}

// Holding the channel below the thumb, with the pointer 150 pixels down the track: a page at the
// press, the next after the delay, then one per interval until the thumb reaches the pointer.
TEST_F(LScrollbarTest, HeldChannelPagesOnIdleTicksUntilTheThumbPassesThePointer)
{
    CreateBar(true);
    m_bar->SetThumbSize(0.1);
    // The window pointer is in the bar's coordinates. The 12-pixel arrow comes before the channel,
    // so this matches the press at 150 in channel coordinates.
    window.pointer = {5.0, Thickness + 150.0};
    clock = 10.0;
    Enter(*m_channel);
    Press(*m_channel, 5, 150);
    EXPECT_EQ(m_bar->GetPaging(), LScrollbar::Paging::TowardsEnd);
    // The press pages at once, by the default page step, from 0 to 0.2.
    EXPECT_DOUBLE_EQ(m_bar->GetValue(), 0.2);
    EXPECT_TRUE(m_bar->HasIdleTicks());
    // With the press at 10.0, there is no page by 10.35 but one by 10.45, then none at 10.6 and
    // one each at 10.7 and 10.95. At 0.8 the thumb spans 144 to 164 and covers the pointer at 150,
    // so paging stops there.
    const struct
    {
        double time;
        double value;
    } ticks[] = {{10.1, 0.2},  {10.35, 0.2}, {10.45, 0.4}, {10.6, 0.4}, {10.7, 0.6},
                 {10.95, 0.8}, {11.3, 0.8},  {12.0, 0.8},  {13.0, 0.8}};
    for (const auto& tick : ticks)
    {
        TickAt(tick.time);
        EXPECT_NEAR(m_bar->GetValue(), tick.value, 1e-12) << tick.time;
    }
    Release(*m_channel);
    // Releasing ends the paging and removes the idle ticks it needed.
    EXPECT_EQ(m_bar->GetPaging(), LScrollbar::Paging::None);
    EXPECT_FALSE(m_bar->HasIdleTicks());
}

TEST_F(LScrollbarTest, ChannelPressBeforeTheThumbPagesBackAndTimeOffTheChannelDoesNotCount)
{
    CreateBar(true);
    m_bar->SetThumbSize(0.1);
    // At value 1 the thumb spans 180 to 200, so a press at 10 pages toward the start.
    m_bar->SetValue(1.0);
    window.pointer = {5.0, Thickness + 10.0};
    Enter(*m_channel);
    Press(*m_channel, 5, 10);
    EXPECT_EQ(m_bar->GetPaging(), LScrollbar::Paging::TowardsStart);
    EXPECT_DOUBLE_EQ(m_bar->GetValue(), 0.8);
    TickAt(0.3);
    Leave(*m_channel);
    // Ticks while the pointer is off the channel do not page. After it re-enters, 5.05 brings no
    // page and 5.15 does.
    TickAt(5.0);
    EXPECT_DOUBLE_EQ(m_bar->GetValue(), 0.8);
    Enter(*m_channel);
    TickAt(5.05);
    EXPECT_DOUBLE_EQ(m_bar->GetValue(), 0.8);
    TickAt(5.15);
    EXPECT_DOUBLE_EQ(m_bar->GetValue(), 0.6);
}

struct KeyCase
{
    bool vertical;
    int key;
    std::uint32_t mask;
    double value; // from 0.5
};

class LScrollbarKeyTest : public LScrollbarTest, public ::testing::WithParamInterface<KeyCase>
{
};

// Keys reach the bar as its parent's sibling keys; a key acted on goes no further.
TEST_P(LScrollbarKeyTest, KeysOfTheMaskAndOrientationStepTheValue)
{
    const KeyCase& row = GetParam();
    CreateBar(row.vertical);
    EXPECT_EQ(m_bar->SetKeyMask(row.mask), S_OK);
    m_bar->SetValue(0.5);
    // Both the press and the release go through the top control, and the bar acts on the press.
    Key(*m_top, row.key, true);
    Key(*m_top, row.key, false);
    EXPECT_DOUBLE_EQ(m_bar->GetValue(), row.value);
    const bool handled = row.value != 0.5;
    // When the bar acts, the press is consumed and only the release reaches the window's unused
    // keys; otherwise both keys do.
    EXPECT_EQ(window.unusedKeys.size(), handled ? 1u : 2u);
}

// On the vertical bar, line keys step by 0.02 and page keys by 0.2. Keys for the other axis, and
// page keys on the horizontal bar, leave the value at 0.5. Clearing bit 2 stops Down on a vertical
// bar, bit 64 stops Home, and bit 8 stops Right on a horizontal bar. A mask of 0 stops every key.
INSTANTIATE_TEST_SUITE_P(
    Keys, LScrollbarKeyTest,
    ::testing::Values(
        KeyCase{true, VirtualKey::Up, 255, 0.48}, KeyCase{true, VirtualKey::Down, 255, 0.52},
        KeyCase{true, VirtualKey::Left, 255, 0.5}, KeyCase{true, VirtualKey::PageUp, 255, 0.3},
        KeyCase{true, VirtualKey::PageDown, 255, 0.7}, KeyCase{true, VirtualKey::Home, 255, 0.0},
        KeyCase{true, VirtualKey::End, 255, 1.0}, KeyCase{true, VirtualKey::Down, 255 & ~2u, 0.5},
        KeyCase{true, VirtualKey::Home, 255 & ~64u, 0.5}, KeyCase{false, VirtualKey::Left, 255, 0.48},
        KeyCase{false, VirtualKey::Right, 255, 0.52}, KeyCase{false, VirtualKey::Up, 255, 0.5},
        KeyCase{false, VirtualKey::PageDown, 255, 0.5}, KeyCase{false, VirtualKey::Right, 255 & ~8u, 0.5},
        KeyCase{false, VirtualKey::Home, 255, 0.0}, KeyCase{false, VirtualKey::End, 255, 1.0},
        KeyCase{false, VirtualKey::End, 0, 0.5}));

TEST_F(LScrollbarTest, AMaskAboveEightBitsIsRefusedButItsLowBitsAreTaken)
{
    CreateBar(true);
    // A mask with bits above the low eight returns E_INVALIDARG, yet its low eight bits are still
    // kept: 257 leaves 1 and 256 leaves 0.
    EXPECT_EQ(m_bar->SetKeyMask(256 | 1), E_INVALIDARG);
    EXPECT_EQ(m_bar->GetKeyMask(), 1u);
    EXPECT_EQ(m_bar->SetKeyMask(256), E_INVALIDARG);
    EXPECT_EQ(m_bar->GetKeyMask(), 0u);
    m_bar->SetValue(0.5);
    Key(*m_top, VirtualKey::Up, true);
    EXPECT_EQ(m_bar->GetValue(), 0.5);
    // Bit 1 on its own is enough for Up on a vertical bar.
    EXPECT_EQ(m_bar->SetKeyMask(1), S_OK);
    Key(*m_top, VirtualKey::Up, true);
    EXPECT_DOUBLE_EQ(m_bar->GetValue(), 0.48);
}

TEST_F(LScrollbarTest, HiddenOrDisabledBarIgnoresKeys)
{
    CreateBar(true);
    m_bar->SetValue(0.5);
    // Neither a disabled bar nor a hidden one acts on End.
    m_bar->SetEnabled(false);
    Key(*m_top, VirtualKey::End, true);
    EXPECT_EQ(m_bar->GetValue(), 0.5);
    m_bar->SetEnabled(true);
    m_bar->SetVisible(false);
    Key(*m_top, VirtualKey::End, true);
    EXPECT_EQ(m_bar->GetValue(), 0.5);
}

TEST_F(LScrollbarTest, NewValueRangeKeepsTheScaledValueWherePossible)
{
    CreateBar(true);
    m_bar->SetValue(0.5);
    // The scaled value of 50 in the 0..100 range is kept where possible. It is 0.25 of 0..200, is
    // clamped to 1.0 in 0..25, and becomes 0 in an empty range. That 0 then stays 0 when the range
    // goes back to 0..100.
    const struct
    {
        double maximum;
        double value;
    } rows[] = {{200.0, 0.25}, {25.0, 1.0}, {0.0, 0.0}, {100.0, 0.0}};
    for (const auto& row : rows)
    {
        EXPECT_EQ(m_bar->SetValueRange(0.0, row.maximum, 0), S_OK);
        EXPECT_DOUBLE_EQ(m_bar->GetValue(), row.value) << row.maximum;
    }
    // A non-zero third argument is refused for this range.
    EXPECT_EQ(m_bar->SetValueRange(0.0, 10.0, 1), E_INVALIDARG);
}

} // namespace
} // namespace Orvo
