/*
 * Checks LSlider's behaviour by feeding it pointer, key, wheel and idle-tick input and logging its
 * value notifications. Most tests build a slider named "s" inside a 300 by 300 top-level control.
 * It comes either from the application's slider markup or from a track whose start marker is at
 * (0, 0) and whose end marker is at a chosen point. The test then moves the thumb, clicks the
 * track or presses keys, and compares the thumb's position, the value and the log with expected
 * rows. The helpers act through m_slider and m_thumb, which only Create sets, so Create has to run
 * first.
 */
#include "framework/controls/LSlider.h"

#include "framework/controls/LButton.h"
#include "framework/controls/ValueInput.h"
#include "framework/platform/InputCodes.h"
#include "tests/framework/controls/ControlsTestHost.h"
#include "tests/framework/controls/SliderTestSkin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orvo
{
namespace
{

using Orvo::Test::ApplicationSliderXml;
using Orvo::Test::At;
using Orvo::Test::ControlLookDefinitions;
using Orvo::Test::SliderXml;
using Orvo::Test::TrackLookList;
using Orvo::Test::ValueControlLog;
using Strings = std::vector<std::string>;

namespace VirtualKey = Platform::VirtualKey;

// The slider sits at (10, 20) in the top-level control.
constexpr int SliderX = 10;
constexpr int SliderY = 20;

class LSliderTest : public Orvo::Test::ValueControlsTestHost
{
protected:
    // Tables that make a fresh slider per row drop the previous one, which the window forgets.
    void Create(const std::string& sliderXml)
    {
        m_top = nullptr;
        window.focus = nullptr;
        window.capture = nullptr;
        // Clearing the held buttons too keeps a press left open by the previous row from reaching
        // the new slider.
        window.buttonsHeld = 0;
        LoadSkin(ControlLookDefinitions() + TrackLookList(),
                 "<SubControl Class=\"Test.Control\" Name=\"top\" XSizeAbs=\"300\" YSizeAbs=\"300\">" +
                     sliderXml + "</SubControl>");
        m_top = CreateTopLevel(L"top");
        ASSERT_TRUE(m_top);
        // The markup must name the slider "s". This pointer and the thumb pointer both point into
        // the tree owned by m_top.
        m_slider = m_top->FindChild<LSlider>(L"s");
        ASSERT_NE(m_slider, nullptr);
        // A slider without markers has no thumb, so Create is only for markup that has markers.
        m_thumb = m_slider->GetThumb();
        ASSERT_NE(m_thumb, nullptr);
        // The log records these four notifications as "name:NID_...=value" strings, which tests
        // read and clear with Take.
        m_log->Listen(*m_slider, {Nid::ValueChange, Nid::ValueChangeCapture, Nid::ValueChangeKeyDown,
                                  Nid::ValueChangeKeyUp});
    }
    void CreateApplicationSlider() { Create(ApplicationSliderXml("s", At(SliderX, SliderY))); }
    // Markers at (0, 0) and (endX, endY).
    void CreateTrack(int endX, int endY) { Create(SliderXml("s", At(SliderX, SliderY), 0, 0, endX, endY)); }

    // Top-left corner of the thumb within the slider; the tests check placement by this corner,
    // not by the thumb's centre.
    PointD ThumbAt() const { return {m_thumb->GetRect().x, m_thumb->GetRect().y}; }

    // Takes the thumb at a point of its own and moves the pointer to a point of the slider's.
    void Grab(int x, int y)
    {
        Enter(*m_thumb);
        // Coordinates here are the thumb's own. Grab(5, 5) holds the thumb 5 pixels in from its
        // corner, and that offset is kept during the drag.
        Press(*m_thumb, x, y);
    }
    void DragTo(int sliderX, int sliderY)
    {
        // Converts a slider point to thumb coordinates using the thumb's current position, which
        // every move changes. For example, with the thumb at x 30, DragTo(49, 40) moves the
        // pointer to (19, 40) on the thumb.
        Move(*m_thumb, sliderX - static_cast<int>(m_thumb->GetRect().x),
             sliderY - static_cast<int>(m_thumb->GetRect().y));
    }
    void Drop() { Release(*m_thumb, 0, 0); }

    void Click(int x, int y)
    {
        // Enter comes first so the slider knows the pointer is over it before the press, and the
        // release is at the same slider point as the press.
        Enter(*m_slider);
        Press(*m_slider, x, y);
        Release(*m_slider, x, y);
    }

    HRESULT Wheel(std::uint32_t direction)
    {
        const RCPtr<LMouseWheelParam> wheel = MakeRC<LMouseWheelParam>(5, 5, 0u, direction);
        // Directions 0 and 1 go to the vertical wheel handler and 2 and 3 to the horizontal one.
        return direction <= 1 ? m_slider->OnVerticalWheel(wheel.Get())
                              : m_slider->OnHorizontalWheel(wheel.Get());
    }

    // Owns the control tree. The two raw pointers below go stale as soon as this is replaced.
    RCPtr<LControl> m_top;
    LSlider* m_slider = nullptr;
    LControl* m_thumb = nullptr;
    RCPtr<ValueControlLog> m_log = MakeRC<ValueControlLog>();
};

TEST_F(LSliderTest, ThumbIsAShownCopyOfTheStartMarkerAndTheMarkersAreHidden)
{
    CreateApplicationSlider();
    EXPECT_EQ(m_thumb->GetName(), L"thumb");
    EXPECT_EQ(m_slider->FindChild(L"thumb"), m_thumb);
    const auto* thumb = dynamic_cast<const LButton*>(m_thumb);
    ASSERT_NE(thumb, nullptr);
    EXPECT_TRUE(thumb->HasPressedLookOutside());
    EXPECT_TRUE(m_thumb->IsVisible(true));
    EXPECT_FALSE(m_thumb->IsNotFocusable());
    // The thumb copies the start marker's 13 by 12 rectangle at (0, 0). With the end marker at x
    // 87, the thumb travels 87 pixels.
    EXPECT_EQ(m_thumb->GetRect(), (RectD{0.0, 0.0, 13.0, 12.0}));
    EXPECT_FALSE(m_slider->GetStartMarker()->IsVisible());
    EXPECT_FALSE(m_slider->GetEndMarker()->IsVisible());
    EXPECT_EQ(m_slider->GetEndMarker()->GetRect().x, 87.0);
    EXPECT_EQ(m_slider->GetMinimum(), 0.0);
    EXPECT_EQ(m_slider->GetMaximum(), 127.0);
    EXPECT_EQ(m_slider->GetMapping(), LControl::ValueMapping::Linear);
    EXPECT_EQ(m_slider->GetDragThreshold(), 0);
    EXPECT_EQ(ShownSlot(*m_slider), LSlider::EnabledLook);
}

TEST_F(LSliderTest, ValuePlacesTheThumbBetweenTheMarkers)
{
    CreateApplicationSlider();
    // The thumb's x is the value times 87, rounded half away from zero: 0.5 gives 43.5, which
    // rounds to 44. When squared, the square root of the value is used instead, so 0.25 lands
    // where 0.5 does, and 0.5 gives 0.7071 * 87 = 61.5, which rounds to 62. A value of 2.0 stops
    // at the end marker.
    const struct
    {
        double value;
        bool squared;
        double x;
    } rows[] = {{0.5, false, 44.0}, {0.25, true, 44.0},  {0.0, false, 0.0}, {1.0, false, 87.0},
                {1.0, true, 87.0},  {0.25, false, 22.0}, {0.5, true, 62.0}, {2.0, false, 87.0}};
    for (const auto& row : rows)
    {
        m_slider->SetSquared(row.squared);
        m_slider->SetValue(row.value);
        EXPECT_EQ(ThumbAt().x, row.x) << row.value << " squared " << row.squared;
        EXPECT_EQ(ThumbAt().y, 0.0);
    }
}

TEST_F(LSliderTest, SlantedTrackPlacesTheThumbAlongBothAxes)
{
    CreateTrack(100, 50);
    // The same fraction is applied to both axes of the (100, 50) track. For example, 0.33 gives
    // (33, 16.5), and 16.5 rounds half away to 17.
    const struct
    {
        double value;
        PointD at;
    } rows[] = {{0.5, {50.0, 25.0}}, {0.1, {10.0, 5.0}}, {0.33, {33.0, 17.0}}, {1.0, {100.0, 50.0}}};
    for (const auto& row : rows)
    {
        m_slider->SetValue(row.value);
        EXPECT_EQ(ThumbAt(), row.at) << row.value;
    }
}

TEST_F(LSliderTest, NormalizedValueOfTheScaledValueUnderEachMapping)
{
    CreateApplicationSlider();
    // Under mapping 1, the row at 1000 on 100..10000 gives log(1000/100) / log(10000/100) = 0.5.
    // Mapping 0 gives (scaled - minimum) / (maximum - minimum), so on the reversed 10..0 range,
    // 2.5 gives (2.5 - 10) / -10 = 0.75. Values outside the range clamp to 0 or 1, and the empty
    // 5..5 range gives 0.
    const struct
    {
        double minimum;
        double maximum;
        std::int32_t mapping;
        double scaled;
        double normalized;
    } rows[] = {{100.0, 10000.0, 1, 1000.0, 0.5},  {100.0, 10000.0, 1, 100.0, 0.0},
                {100.0, 10000.0, 1, 5.0, 0.0},     {100.0, 10000.0, 1, 1e6, 1.0},
                {0.0, 127.0, 0, 1.0, 1.0 / 127.0}, {10.0, 0.0, 0, 2.5, 0.75},
                {0.0, 127.0, 0, -4.0, 0.0},        {5.0, 5.0, 0, 5.0, 0.0}};
    for (const auto& row : rows)
    {
        ASSERT_EQ(m_slider->SetValueRange(row.minimum, row.maximum, row.mapping), S_OK);
        EXPECT_NEAR(ValueInput::NormalizedValue(*m_slider, row.scaled), row.normalized, 1e-12)
            << row.minimum << ".." << row.maximum << " mapping " << row.mapping << " at " << row.scaled;
    }
}

TEST_F(LSliderTest, DraggedThumbKeepsToAStraightTrackAndStopsAtTheMarkers)
{
    CreateApplicationSlider();
    m_slider->SetValue(0.0);
    // The grip is 5 pixels in from the thumb's corner, so each pointer x below puts the thumb at x
    // - 5. The press alone, with no movement yet, starts no drag.
    Grab(5, 5);
    EXPECT_FALSE(m_slider->IsDragging());
    // Only x counts on this horizontal track: (49, 40) still gives 44. Pointer x 200 or 92 clamps
    // the thumb at 87, and -50 clamps it at 0. The value is the thumb's x divided by 87.
    const struct
    {
        int pointerX;
        int pointerY;
        double x;
    } rows[] = {{35, 5, 30.0}, {49, 40, 44.0}, {200, -30, 87.0}, {-50, 5, 0.0}, {92, 5, 87.0}, {6, 0, 1.0}};
    for (const auto& row : rows)
    {
        DragTo(row.pointerX, row.pointerY);
        EXPECT_EQ(ThumbAt(), (PointD{row.x, 0.0})) << row.pointerX << ", " << row.pointerY;
        EXPECT_DOUBLE_EQ(m_slider->GetValue(), row.x / 87.0) << row.pointerX;
    }
    Drop();
    EXPECT_FALSE(m_slider->IsDragging());
    // After the drop, the thumb stays where the last move left it, one pixel in from the start.
    EXPECT_EQ(ThumbAt().x, 1.0);
}

TEST_F(LSliderTest, VerticalTrackKeepsTheThumbsX)
{
    CreateTrack(0, 80);
    // With grip (3, 4) the thumb's y is pointer y - 4. So 44 gives 40, 200 clamps to 80 and -1
    // clamps to 0, while the thumb's x stays 0.
    Grab(3, 4);
    const struct
    {
        int pointerX;
        int pointerY;
        double y;
    } rows[] = {{50, 44, 40.0}, {-20, 200, 80.0}, {3, -1, 0.0}};
    for (const auto& row : rows)
    {
        DragTo(row.pointerX, row.pointerY);
        EXPECT_EQ(ThumbAt(), (PointD{0.0, row.y})) << row.pointerY;
    }
}

TEST_F(LSliderTest, DiagonalTrackTakesTheFootOfThePerpendicular)
{
    CreateTrack(100, 100);
    Grab(0, 0);
    // The thumb goes to the foot of the perpendicular from the pointer to the line y = x, at ((x +
    // y) / 2, (x + y) / 2). So (80, 100) gives (90, 90), and both (100, 0) and (0, 100) give (50,
    // 50). (300, 250) would give 275 and clamps to 100; (-40, -10) would give -25 and clamps to 0.
    const struct
    {
        int pointerX;
        int pointerY;
        PointD at;
        double value;
    } rows[] = {{100, 0, {50.0, 50.0}, 0.5},     {0, 100, {50.0, 50.0}, 0.5}, {80, 100, {90.0, 90.0}, 0.9},
                {300, 250, {100.0, 100.0}, 1.0}, {-40, -10, {0.0, 0.0}, 0.0}, {30, 10, {20.0, 20.0}, 0.2}};
    for (const auto& row : rows)
    {
        DragTo(row.pointerX, row.pointerY);
        EXPECT_EQ(ThumbAt(), row.at) << row.pointerX << ", " << row.pointerY;
        EXPECT_NEAR(m_slider->GetValue(), row.value, 1e-12) << row.pointerX << ", " << row.pointerY;
    }
}

TEST_F(LSliderTest, SquaredTrackTakesTheSquareOfTheThumbsDistance)
{
    CreateTrack(100, 0);
    m_slider->SetSquared(true);
    Grab(0, 0);
    // The thumb at 50 of 100 is a distance of 0.5, and the value is its square, 0.25. At 30 the
    // value is 0.09.
    DragTo(50, 0);
    EXPECT_DOUBLE_EQ(m_slider->GetValue(), 0.25);
    DragTo(30, 0);
    EXPECT_DOUBLE_EQ(m_slider->GetValue(), 0.09);
}

TEST_F(LSliderTest, DragStartAndEndAreAnnouncedAroundTheValues)
{
    CreateTrack(100, 0);
    // With a 6-pixel grip, the two moves put the thumb at 20 and 40 (values 0.2 and 0.4). The log
    // opens with capture true and closes with capture false after the release.
    Grab(6, 6);
    DragTo(26, 6);
    DragTo(46, 6);
    Drop();
    EXPECT_EQ(m_log->Take(), (Strings{"s:NID_VALUE_CHANGE_CAPTURE=true", "s:NID_VALUE_CHANGE=0.2",
                                      "s:NID_VALUE_CHANGE=0.4", "s:NID_VALUE_CHANGE_CAPTURE=false"}));
}

TEST_F(LSliderTest, ValueSetDuringADragWaitsForTheRelease)
{
    // Each row sets a value while the thumb is held at 0.3: either 0.7, or the current 0.3 again.
    // In both cases the value, thumb and log stay unchanged until the release applies it.
    // Re-setting the unchanged 0.3 sends a value change at release only when notifyUnchanged is
    // on.
    const struct
    {
        bool notifyUnchanged;
        bool setCurrentValue;
        double finalValue;
        Strings atRelease;
    } rows[] = {
        {false, false, 0.7, {"s:NID_VALUE_CHANGE=0.7", "s:NID_VALUE_CHANGE_CAPTURE=false"}},
        {true, false, 0.7, {"s:NID_VALUE_CHANGE=0.7", "s:NID_VALUE_CHANGE_CAPTURE=false"}},
        {true, true, 0.3, {"s:NID_VALUE_CHANGE=0.3", "s:NID_VALUE_CHANGE_CAPTURE=false"}},
        {false, true, 0.3, {"s:NID_VALUE_CHANGE_CAPTURE=false"}},
    };
    for (const auto& row : rows)
    {
        CreateTrack(100, 0);
        m_slider->SetNotifyUnchanged(row.notifyUnchanged);
        Grab(0, 0);
        DragTo(30, 0);
        m_log->Take();
        m_slider->SetValue(row.setCurrentValue ? m_slider->GetValue() : 0.7);
        EXPECT_DOUBLE_EQ(m_slider->GetValue(), 0.3);
        EXPECT_EQ(ThumbAt().x, 30.0);
        EXPECT_TRUE(m_log->Take().empty());
        Drop();
        EXPECT_DOUBLE_EQ(m_slider->GetValue(), row.finalValue);
        EXPECT_EQ(ThumbAt().x, row.finalValue * 100.0);
        EXPECT_EQ(m_log->Take(), row.atRelease) << row.notifyUnchanged << row.setCurrentValue;
        // -1 means no value is pending once the release has applied it.
        EXPECT_EQ(m_slider->GetPendingValue(), -1.0);
    }
}

TEST_F(LSliderTest, TrackClickStepsTowardsThePointOrLandsOnIt)
{
    // The thumb is 13 wide: a click at x puts its left edge at x - 7.
    const struct
    {
        int clickX;
        double value;
    } rows[] = {{90, 0.3}, {32, 0.25}, {7, 0.1}, {22, 0.15}, {27, 0.2}, {112, 0.3}};
    // Starting from 0.2, the click's target is (x - 7) / 100. A target farther than one 0.1 step
    // moves the value one step toward it: 90 gives 0.3, 7 gives 0.1 and 112 gives 0.3. A closer
    // target is taken exactly: 32 gives 0.25, 22 gives 0.15 and 27 gives 0.2.
    for (const auto& row : rows)
    {
        CreateTrack(100, 0);
        m_slider->SetValue(0.2);
        m_log->Take();
        Click(row.clickX, 6);
        EXPECT_DOUBLE_EQ(m_slider->GetValue(), row.value) << row.clickX;
        // The thumb's x is the value times 100, rounded half away from zero.
        EXPECT_EQ(ThumbAt().x, RoundHalfAway(row.value * 100.0)) << row.clickX;
        EXPECT_FALSE(m_slider->IsHolding());
        // A plain click leaves no hold running and no idle ticks requested, so later ticks cannot
        // move the slider.
        EXPECT_FALSE(m_slider->HasIdleTicks());
        // At most one change is sent; the click at 27 lands on the current 0.2.
        EXPECT_TRUE(m_log->Take().size() <= 1u);
    }
}

TEST_F(LSliderTest, HeldPressStepsAfterTheDelayThenEveryInterval)
{
    CreateTrack(100, 0);
    const int x = 110;
    // Places the pointer, in window coordinates, over the pressed point: the slider origin (10,
    // 20) plus (110, 6).
    window.pointer = {static_cast<double>(SliderX + x), static_cast<double>(SliderY + 6)};
    Enter(*m_slider);
    Press(*m_slider, x, 6);
    EXPECT_TRUE(m_slider->IsHolding());
    // Nothing happens before the 0.3 delay; at 0.29 the value is still 0. The first step comes at
    // 0.31, and the next only after another 0.1 has passed: at 0.42, not at 0.39.
    const struct
    {
        double time;
        double value;
    } ticks[] = {{0.1, 0.0},  {0.2, 0.0},  {0.29, 0.0}, {0.31, 0.1},
                 {0.35, 0.1}, {0.39, 0.1}, {0.42, 0.2}, {0.45, 0.2}};
    for (const auto& tick : ticks)
    {
        TickAt(tick.time);
        EXPECT_DOUBLE_EQ(m_slider->GetValue(), tick.value) << tick.time;
    }
    Release(*m_slider, x, 6);
    // The release adds one more step, as a click would, taking 0.2 to 0.3; ticks after it change
    // nothing.
    EXPECT_DOUBLE_EQ(m_slider->GetValue(), 0.3);
    EXPECT_FALSE(m_slider->IsHolding());
    TickAt(0.8);
    EXPECT_DOUBLE_EQ(m_slider->GetValue(), 0.3);
}

TEST_F(LSliderTest, HeldPressWaitsWhileThePointerIsOffTheSlider)
{
    CreateTrack(100, 0);
    window.pointer = {SliderX + 110.0, SliderY + 6.0};
    Enter(*m_slider);
    Press(*m_slider, 110, 6);
    // While the pointer is off the slider, a tick past the delay does not step. Once the pointer
    // re-enters, the next tick steps.
    Leave(*m_slider);
    TickAt(0.5);
    EXPECT_EQ(m_slider->GetValue(), 0.0);
    Enter(*m_slider);
    TickAt(0.55);
    EXPECT_DOUBLE_EQ(m_slider->GetValue(), 0.1);
}

TEST_F(LSliderTest, ArrowKeysMoveTheScaledValueByOne)
{
    CreateApplicationSlider();
    m_thumb->SetFocus();
    // Up and Right add one scaled unit and Down and Left remove one, stopping at the minimum 0.
    const struct
    {
        std::int32_t key;
        double scaled;
    } rows[] = {{VirtualKey::Up, 1.0},   {VirtualKey::Right, 2.0}, {VirtualKey::Down, 1.0},
                {VirtualKey::Left, 0.0}, {VirtualKey::Left, 0.0},  {VirtualKey::Up, 1.0}};
    for (const auto& row : rows)
    {
        EXPECT_EQ(Key(*m_thumb, row.key, true), S_OK);
        EXPECT_NEAR(m_slider->GetScaledValue(), row.scaled, 1e-9) << row.key;
    }
    EXPECT_EQ(Key(*m_thumb, VirtualKey::Up, false), S_OK);
    const Strings log = m_log->Take();
    ASSERT_FALSE(log.empty());
    // Only the first press announces key-down, however many presses follow. The key release sends
    // key-up and clears the held state.
    EXPECT_EQ(log.front(), "s:NID_VALUE_CHANGE_KEY_DOWN(key)");
    EXPECT_EQ(log.back(), "s:NID_VALUE_CHANGE_KEY_UP(key)");
    EXPECT_EQ(std::count(log.begin(), log.end(), "s:NID_VALUE_CHANGE_KEY_DOWN(key)"), 1);
    EXPECT_FALSE(m_slider->IsKeyHeld());
}

TEST_F(LSliderTest, PageKeysMoveATenthOfTheRangeAndHomeAndEndReachItsEnds)
{
    CreateApplicationSlider();
    m_thumb->SetFocus();
    // A page key moves 13 scaled units on the 0..127 range. End and Home jump to 127 and 0, and
    // page keys past either end stay there.
    const struct
    {
        std::int32_t key;
        double scaled;
    } rows[] = {{VirtualKey::PageUp, 13.0}, {VirtualKey::PageUp, 26.0},  {VirtualKey::PageDown, 13.0},
                {VirtualKey::End, 127.0},   {VirtualKey::PageUp, 127.0}, {VirtualKey::Home, 0.0},
                {VirtualKey::PageDown, 0.0}};
    for (const auto& row : rows)
    {
        EXPECT_EQ(Key(*m_thumb, row.key, true), S_OK);
        EXPECT_NEAR(m_slider->GetScaledValue(), row.scaled, 1e-9) << row.key;
    }
    EXPECT_EQ(Key(*m_thumb, VirtualKey::Home, false), S_OK);
    EXPECT_FALSE(m_slider->IsKeyHeld());
}

TEST_F(LSliderTest, FirstUpKeyAtZeroGivesOneStepOfTheRange)
{
    CreateApplicationSlider();
    m_thumb->SetFocus();
    Key(*m_thumb, VirtualKey::Up, true);
    // One scaled unit on 0..127 is 1/127 = 0.00787402 normalized, which is the value carried by
    // the change notification.
    EXPECT_DOUBLE_EQ(m_slider->GetValue(), 1.0 / 127.0);
    EXPECT_EQ(m_log->Take(), (Strings{"s:NID_VALUE_CHANGE_KEY_DOWN(key)", "s:NID_VALUE_CHANGE=0.00787402"}));
}

TEST_F(LSliderTest, OtherKeysAndModifiedArrowsGoOnAsInAPanel)
{
    CreateApplicationSlider();
    m_thumb->SetFocus();
    // A letter key and a Control-modified Up both reach the window as unused keys, with no value
    // change and no notification.
    Key(*m_thumb, VirtualKey::KeyA, true);
    Key(*m_thumb, VirtualKey::Up, true, Platform::Modifier::Control | Platform::Modifier::LeftControl);
    EXPECT_EQ(m_slider->GetValue(), 0.0);
    EXPECT_EQ(window.unusedKeys.size(), 2u);
    EXPECT_TRUE(m_log->Take().empty());
}

TEST_F(LSliderTest, FocusLeavingWithAKeyHeldSendsKeyUpWithoutParameter)
{
    CreateApplicationSlider();
    m_thumb->SetFocus();
    EXPECT_EQ(ShownSlot(*m_slider), LSlider::FocusedLook);
    Key(*m_thumb, VirtualKey::Right, true);
    m_log->Take();
    // Losing focus while a key is down ends the hold with a key-up that carries no key, and
    // returns the track to its enabled look.
    m_thumb->ReleaseFocus();
    EXPECT_EQ(m_log->Take(), Strings{"s:NID_VALUE_CHANGE_KEY_UP"});
    EXPECT_FALSE(m_slider->IsKeyHeld());
    EXPECT_EQ(ShownSlot(*m_slider), LSlider::EnabledLook);
}

TEST_F(LSliderTest, TrackLookFollowsFocusAndEnabledState)
{
    CreateApplicationSlider();
    // Disabled wins over focused; the focused look is shown only when the slider is both focused
    // and enabled.
    const struct
    {
        bool focused;
        bool enabled;
        std::int32_t slot;
    } rows[] = {{true, true, LSlider::FocusedLook},
                {true, false, LSlider::DisabledLook},
                {false, false, LSlider::DisabledLook},
                {false, true, LSlider::EnabledLook},
                {true, true, LSlider::FocusedLook}};
    for (const auto& row : rows)
    {
        m_slider->SetEnabled(row.enabled);
        if (row.focused)
            m_thumb->SetFocus();
        else
            m_thumb->ReleaseFocus();
        EXPECT_EQ(ShownSlot(*m_slider), row.slot) << row.focused << row.enabled;
    }
}

TEST_F(LSliderTest, WheelMovesTheScaledValueByOne)
{
    CreateApplicationSlider();
    // A normalized 10/127 is a scaled value of 10 on the 0..127 range.
    m_slider->SetValue(10.0 / 127.0);
    // Directions 1 and 3 add one scaled unit, while 0 and 2 take one away.
    const struct
    {
        std::uint32_t direction;
        double scaled;
    } rows[] = {{1, 11.0}, {1, 12.0}, {0, 11.0}, {3, 12.0}, {2, 11.0}, {2, 10.0}};
    for (const auto& row : rows)
    {
        EXPECT_EQ(Wheel(row.direction), S_OK);
        EXPECT_NEAR(m_slider->GetScaledValue(), row.scaled, 1e-9) << row.direction;
    }
}

// A disabled slider, or one in a disabled panel, takes no turn of the wheel: it hands it on.
TEST_F(LSliderTest, ADisabledSliderLeavesTheWheelAlone)
{
    CreateApplicationSlider();
    m_slider->SetValue(10.0 / 127.0);
    m_slider->SetEnabled(false);
    // S_FALSE tells the caller that the wheel was not handled, so it goes on to others.
    EXPECT_EQ(Wheel(1), S_FALSE);
    EXPECT_NEAR(m_slider->GetScaledValue(), 10.0, 1e-9);
}

TEST_F(LSliderTest, KeyOnAnExponentialRangeMovesTheScaledValue)
{
    CreateApplicationSlider();
    ASSERT_EQ(m_slider->SetValueRange(100.0, 10000.0, 1), S_OK);
    // 999 is one scaled unit below 1000. A single Up step, taken in scaled units rather than
    // normalized ones, lands exactly on the midpoint 0.5 of the 100..10000 range.
    m_slider->SetValue(ValueInput::NormalizedValue(*m_slider, 999.0));
    m_thumb->SetFocus();
    Key(*m_thumb, VirtualKey::Up, true);
    EXPECT_NEAR(m_slider->GetValue(), 0.5, 1e-12);
    EXPECT_NEAR(m_slider->GetScaledValue(), 1000.0, 1e-9);
}

TEST_F(LSliderTest, KeyDuringADragBecomesThePendingValue)
{
    CreateTrack(100, 0);
    Grab(0, 0);
    DragTo(50, 0);
    // With the range set to 0..100, one scaled unit is 0.01. The key step 0.5 + 0.01 is held
    // pending while the thumb is grabbed and applied at the drop.
    m_slider->SetValueRange(0.0, 100.0, 0);
    m_thumb->SetFocus();
    Key(*m_thumb, VirtualKey::Up, true);
    EXPECT_DOUBLE_EQ(m_slider->GetValue(), 0.5);
    EXPECT_DOUBLE_EQ(m_slider->GetPendingValue(), 0.51);
    Drop();
    EXPECT_DOUBLE_EQ(m_slider->GetValue(), 0.51);
}

TEST_F(LSliderTest, SliderWithoutMarkersHasNoThumbAndTakesValues)
{
    // No markers are declared, so no thumb is made. Values are still stored, but pressing and
    // holding on the track changes nothing.
    LoadSkin(ControlLookDefinitions() + TrackLookList(),
             "<SubControl Class=\"Test.Control\" Name=\"top\" XSizeAbs=\"300\" YSizeAbs=\"300\">"
             "<SubControl Class=\"Framework.Slider\" Name=\"s\" XSizeAbs=\"100\" YSizeAbs=\"12\">"
             "<Skin Name=\"s\" LookList=\"Track\"/></SubControl></SubControl>");
    m_top = CreateTopLevel(L"top");
    ASSERT_TRUE(m_top);
    auto* slider = m_top->FindChild<LSlider>(L"s");
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->GetThumb(), nullptr);
    slider->SetValue(0.5);
    EXPECT_EQ(slider->GetValue(), 0.5);
    Enter(*slider);
    Press(*slider, 50, 6);
    TickAt(1.0);
    Release(*slider, 50, 6);
    EXPECT_EQ(slider->GetValue(), 0.5);
}

TEST_F(LSliderTest, ReappliedSkinKeepsTheThumbAtTheValue)
{
    CreateApplicationSlider();
    m_slider->SetValue(0.5);
    // Reapplying the skin keeps the same thumb object and hides the markers again. The thumb is
    // placed for the current 0.5, where 43.5 rounds to 44.
    ASSERT_EQ(m_factory->ReapplyDescriptor(m_top.Get()), S_OK);
    EXPECT_EQ(m_slider->GetThumb(), m_thumb);
    EXPECT_EQ(m_slider->FindChild(L"thumb"), m_thumb);
    EXPECT_TRUE(m_thumb->IsVisible());
    EXPECT_FALSE(m_slider->GetStartMarker()->IsVisible());
    EXPECT_EQ(ThumbAt(), (PointD{44.0, 0.0}));
}

} // namespace
} // namespace Orvo
