/*
 * Checks a knob control built from a test skin: which gesture its creation parameters choose,
 * which film-strip frame a value shows, how focus and disabled images cover the frames, and how
 * linear drags, radial drags, arrow keys and wheel steps change its value. Most tests rebuild the
 * skin and knob for each table row through Create. Each new knob reports its value notifications
 * to one shared log, which tests drain with Take. A drag needs Enter, Press and then a move before
 * the value follows the pointer.
 */
#include "framework/controls/LKnob.h"

#include "framework/platform/InputCodes.h"
#include "framework/utilities/ResourceCatalog.h"
#include "resources/EmbeddedResources.h"
#include "tests/framework/controls/ControlsTestHost.h"
#include "tests/framework/controls/SliderTestSkin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orvo
{
namespace
{

using Orvo::Test::At;
using Orvo::Test::ControlLookDefinitions;
using Orvo::Test::KnobLookDefinitions;
using Orvo::Test::KnobXml;
using Orvo::Test::ValueControlLog;
using Strings = std::vector<std::string>;
using Parameters = std::initializer_list<std::pair<std::string, std::string>>;

namespace VirtualKey = Platform::VirtualKey;

// Held during a move, this makes the drag finer: 32 pixels then move the value by 32/511 instead
// of 32/127.
constexpr std::uint32_t ControlHeld = Platform::Modifier::Control;

class LKnobTest : public Orvo::Test::ValueControlsTestHost
{
protected:
    LKnobTest() { ResourceCatalog::Register(EmbeddedResources()); }

    // Runs once per table row, so the host's focus, capture and held buttons are cleared before
    // the new skin loads, keeping the previous knob's state out of the next row.
    void Create(const std::string& lookList, Parameters parameters = {})
    {
        m_top = nullptr;
        window.focus = nullptr;
        window.capture = nullptr;
        window.buttonsHeld = 0;
        LoadSkin(ControlLookDefinitions() + KnobLookDefinitions(),
                 "<SubControl Class=\"Test.Control\" Name=\"top\" XSizeAbs=\"300\" YSizeAbs=\"300\">" +
                     KnobXml("k", At(10, 10), lookList, parameters) + "</SubControl>");
        m_top = CreateTopLevel(L"top");
        ASSERT_TRUE(m_top);
        m_knob = m_top->FindChild<LKnob>(L"k");
        ASSERT_NE(m_knob, nullptr);
        m_log->Listen(*m_knob, {Nid::ValueChange, Nid::ValueChangeCapture, Nid::ValueChangeKeyDown,
                                Nid::ValueChangeKeyUp});
    }
    void CreateRadial()
    {
        // Going by the radial test's values, these angles put the arc's start at the lower left
        // and its end at the lower right, 270 degrees apart through the top, leaving the bottom
        // open.
        Create("Film64", {{"RADIAL_GESTURE_START_ANGLE", "225"}, {"RADIAL_GESTURE_END_ANGLE", "135"}});
    }

    // Press at one point and move to another far enough to start the drag.
    void StartDrag(int x, int y, int toX, int toY, std::uint32_t modifiers = 0)
    {
        Enter(*m_knob);
        Press(*m_knob, x, y);
        MoveTo(toX, toY, modifiers);
    }
    void MoveTo(int x, int y, std::uint32_t modifiers = 0)
    {
        m_knob->OnPointerMoved(MakeRC<LPointWithModifiersParam>(x, y, modifiers).Get());
    }

    std::uint32_t ColorOfFrame(std::int32_t frame) const
    {
        return m_knob->GetLooks().GetLook(frame)->GetColorAtPoint({20, 20});
    }

    RCPtr<LControl> m_top;
    LKnob* m_knob = nullptr;
    RCPtr<ValueControlLog> m_log = MakeRC<ValueControlLog>();
};

TEST_F(LKnobTest, CreateParametersChooseTheGesture)
{
    // Any radial angle makes the knob radial and zeroes the linear range. Angles come back within
    // 0 to 360, so -90 becomes 270 and 720 becomes 0. The linear range is read through surrounding
    // spaces. Otherwise the defaults are 128 pixels and a 0.25 multiplier.
    const struct
    {
        Parameters parameters;
        bool radial;
        std::int32_t fullRange;
        double start;
        double end;
        double fine;
    } rows[] = {
        {{}, false, 128, 0.0, 0.0, 0.25},
        {{{"FINE_ADJUST_MULTIPLIER", "0.5"}}, false, 128, 0.0, 0.0, 0.5},
        {{{"LINEAR_GESTURE_FULL_RANGE", " 200 "}}, false, 200, 0.0, 0.0, 0.25},
        {{{"RADIAL_GESTURE_START_ANGLE", "225"}, {"RADIAL_GESTURE_END_ANGLE", "135"}},
         true,
         0,
         225.0,
         135.0,
         0.25},
        {{{"RADIAL_GESTURE_START_ANGLE", "-90"}, {"RADIAL_GESTURE_END_ANGLE", "720"}},
         true,
         0,
         270.0,
         0.0,
         0.25},
        {{{"RADIAL_GESTURE_END_ANGLE", "360"}}, true, 0, 0.0, 0.0, 0.25},
    };
    for (const auto& row : rows)
    {
        Create("Film64", row.parameters);
        EXPECT_EQ(m_knob->IsRadial(), row.radial);
        EXPECT_EQ(m_knob->GetLinearFullRange(), row.fullRange);
        EXPECT_EQ(m_knob->GetStartAngle(), row.start);
        EXPECT_EQ(m_knob->GetEndAngle(), row.end);
        EXPECT_EQ(m_knob->GetFineAdjustMultiplier(), row.fine);
        EXPECT_EQ(m_knob->GetMaximum(), 127.0);
        EXPECT_EQ(m_knob->GetCentre(), (PointL{20, 20}));
    }
}

TEST_F(LKnobTest, FramesOverlaysAndTheFrameShownForAValue)
{
    Create("Film32");
    EXPECT_EQ(m_knob->GetFrameCount(), 32u);
    // Film32 keeps its focus and disabled images in looks 33 and 34, past its 32 frames; Film64
    // has neither, which is reported as -1.
    EXPECT_EQ(m_knob->GetFocusLook(), 33);
    EXPECT_EQ(m_knob->GetDisabledLook(), 34);
    const struct
    {
        double value;
        std::int32_t frame;
    } rows[] = {{0.0, 0}, {1.0, 31}, {0.5, 16}, {0.49, 15}, {1.0 / 62.0, 1}, {0.01, 0}};
    for (const auto& row : rows)
    {
        m_knob->SetValue(row.value);
        EXPECT_EQ(ShownSlot(*m_knob), row.frame) << row.value;
    }
    Create("Film64");
    EXPECT_EQ(m_knob->GetFrameCount(), 64u);
    EXPECT_EQ(m_knob->GetFocusLook(), -1);
    EXPECT_EQ(m_knob->GetDisabledLook(), -1);
}

TEST_F(LKnobTest, FocusAndDisabledImagesLieOverEveryFrame)
{
    Create("Film32");
    const std::uint32_t focusImage = m_knob->GetLooks().GetLook(33)->GetColorAtPoint({20, 20});
    const std::uint32_t disabledImage = m_knob->GetLooks().GetLook(34)->GetColorAtPoint({20, 20});
    ASSERT_NE(focusImage, disabledImage);
    std::vector<std::uint32_t> plain;
    for (std::int32_t frame = 0; frame < 32; ++frame)
        plain.push_back(ColorOfFrame(frame));
    ASSERT_NE(plain[0], focusImage);

    const auto expectEveryFrame = [&](const char* state, auto expected)
    {
        for (std::int32_t frame = 0; frame < 32; ++frame)
            EXPECT_EQ(ColorOfFrame(frame), expected(frame)) << state << " frame " << frame;
    };
    m_knob->SetFocus();
    expectEveryFrame("focused", [&](std::int32_t) { return focusImage; });
    // Disabled wins over focused: its image replaces the focus image even though the knob keeps
    // focus.
    m_knob->SetEnabled(false);
    expectEveryFrame("disabled", [&](std::int32_t) { return disabledImage; });
    // Still focused: the focus image comes back with the enabled state.
    m_knob->SetEnabled(true);
    ASSERT_TRUE(m_knob->HasFocus());
    expectEveryFrame("enabled again", [&](std::int32_t) { return focusImage; });
    m_knob->ReleaseFocus();
    expectEveryFrame("unfocused", [&](std::int32_t frame) { return plain[frame]; });
    m_knob->SetFocus();
    expectEveryFrame("focused again", [&](std::int32_t) { return focusImage; });
    m_knob->ReleaseFocus();
    expectEveryFrame("unfocused again", [&](std::int32_t frame) { return plain[frame]; });
}

TEST_F(LKnobTest, LinearDragCoversTheRangeInTheFullRangeOfPixels)
{
    // From a press at (10, 20), 127 pixels right or up reach 1.0 and 64 pixels right give 64/127.
    // Moves left or down from 0 stay at 0. Holding Control shrinks each step to about a quarter.
    const struct
    {
        int toX;
        int toY;
        std::uint32_t modifiers;
        double value;
    } rows[] = {
        {137, 20, 0, 1.0},
        {10, -107, 0, 1.0},
        {137, 20, ControlHeld, 128.0 / 511.0},
        {-117, 20, 0, 0.0},
        {74, 20, 0, 64.0 / 127.0},
        {10, 84, 0, 0.0},
        {42, 20, ControlHeld, 32.0 / 511.0},
    };
    for (const auto& row : rows)
    {
        Create("Film64");
        StartDrag(10, 20, row.toX, row.toY, row.modifiers);
        EXPECT_DOUBLE_EQ(m_knob->GetValue(), row.value) << row.toX << ", " << row.toY << " " << row.modifiers;
        Release(*m_knob, row.toX, row.toY);
    }
}

// A move right and down at once would cancel itself: over the last two moves the axis that led
// wins, and the other one of this move is dropped.
TEST_F(LKnobTest, DiagonalMovesFollowTheAxisThatLed)
{
    // Each row starts at scaled 64. In the first row, the first move goes 20 right to 84; then
    // (35, 26) is 5 right and 6 down, and since the horizontal axis led, only the 5 counts, giving
    // 89. The second row first leads down to 44, so the 5 down of (16, 45) wins, giving 39.
    const struct
    {
        PointL first;
        PointL second;
        double afterFirst;
        double afterSecond;
    } rows[] = {
        {{30, 20}, {35, 26}, 84.0, 89.0},   {{10, 40}, {16, 45}, 44.0, 39.0},
        {{-10, 20}, {-15, 14}, 44.0, 39.0}, {{10, 0}, {4, -5}, 84.0, 89.0},
        {{30, 20}, {40, 20}, 84.0, 94.0},
    };
    for (const auto& row : rows)
    {
        Create("Film64");
        m_knob->SetValue(64.0 / 127.0);
        StartDrag(10, 20, row.first.x, row.first.y);
        EXPECT_DOUBLE_EQ(m_knob->GetScaledValue(), row.afterFirst) << row.first.x << ", " << row.first.y;
        MoveTo(row.second.x, row.second.y);
        EXPECT_DOUBLE_EQ(m_knob->GetScaledValue(), row.afterSecond) << row.second.x << ", " << row.second.y;
    }
}

TEST_F(LKnobTest, RadialDragTakesThePointersAngleOnAnArcOpenAtTheBottom)
{
    CreateRadial();
    // The drag starts straight above the centre, halfway along the arc, so the value is 0.5.
    StartDrag(20, 0, 20, 1);
    EXPECT_DOUBLE_EQ(m_knob->GetValue(), 0.5);
    // Straight below the centre lies in the open gap: just right of it and exactly below give 1.0,
    // and just left gives 0.0. Right of the centre is 225 of the 270 degrees and left of it is 45.
    // The centre point itself also gives 45/270.
    const struct
    {
        int x;
        int y;
        double value;
    } rows[] = {{20, 40, 1.0},         {22, 40, 1.0},          {18, 40, 0.0}, {40, 20, 225.0 / 270.0},
                {0, 20, 45.0 / 270.0}, {20, 20, 45.0 / 270.0}, {0, 40, 0.0},  {40, 40, 1.0},
                {20, 5, 0.5}};
    for (const auto& row : rows)
    {
        MoveTo(row.x, row.y);
        EXPECT_NEAR(m_knob->GetValue(), row.value, 1e-12) << row.x << ", " << row.y;
    }
}

TEST_F(LKnobTest, RadialPressTakesItsValueAtTheDragStart)
{
    CreateRadial();
    Enter(*m_knob);
    Press(*m_knob, 40, 20);
    EXPECT_EQ(m_knob->GetValue(), 0.0);
    // The press leaves the value at 0. The move that starts the drag then sets the value from the
    // press point (40, 20), giving 225/270, not from the angle of (40, 21).
    MoveTo(40, 21);
    EXPECT_EQ(m_log->Take().front(), "k:NID_VALUE_CHANGE=0.833333");
}

TEST_F(LKnobTest, ValueSetDuringADragIsAppliedAtTheEnd)
{
    Create("Film64");
    StartDrag(10, 20, 30, 20);
    m_log->Take();
    // In mid-drag, SetValue only stores a pending value. Release applies it, shows frame 44 (0.7
    // times 63 is 44.1) and logs the change before the capture ends.
    m_knob->SetValue(0.7);
    EXPECT_DOUBLE_EQ(m_knob->GetValue(), 20.0 / 127.0);
    EXPECT_EQ(m_knob->GetPendingValue(), 0.7);
    Release(*m_knob, 30, 20);
    EXPECT_EQ(m_knob->GetValue(), 0.7);
    EXPECT_EQ(ShownSlot(*m_knob), 44);
    EXPECT_EQ(m_log->Take(), (Strings{"k:NID_VALUE_CHANGE=0.7", "k:NID_VALUE_CHANGE_CAPTURE=false"}));
}

TEST_F(LKnobTest, DragIsAnnouncedAroundItsValues)
{
    Create("Film64");
    StartDrag(10, 20, 30, 20);
    Release(*m_knob, 30, 20);
    const Strings log = m_log->Take();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], "k:NID_VALUE_CHANGE_CAPTURE=true");
    EXPECT_EQ(log[2], "k:NID_VALUE_CHANGE_CAPTURE=false");
}

TEST_F(LKnobTest, ArrowKeysAndWheelMoveTheScaledValueByOne)
{
    Create("Film64");
    m_knob->SetFocus();
    // Each arrow key moves the scaled value by one: Up gives 1, Right makes 2 and Down returns it
    // to 1. The three wheel events then leave it at 2.
    EXPECT_EQ(Key(*m_knob, VirtualKey::Up, true), S_OK);
    EXPECT_DOUBLE_EQ(m_knob->GetValue(), 1.0 / 127.0);
    EXPECT_EQ(Key(*m_knob, VirtualKey::Right, true), S_OK);
    EXPECT_EQ(Key(*m_knob, VirtualKey::Right, false), S_OK);
    EXPECT_EQ(Key(*m_knob, VirtualKey::Down, true), S_OK);
    EXPECT_DOUBLE_EQ(m_knob->GetScaledValue(), 1.0);
    m_knob->OnVerticalWheel(MakeRC<LMouseWheelParam>(5, 5, 0u, 1u).Get());
    m_knob->OnHorizontalWheel(MakeRC<LMouseWheelParam>(5, 5, 0u, 3u).Get());
    m_knob->OnHorizontalWheel(MakeRC<LMouseWheelParam>(5, 5, 0u, 2u).Get());
    EXPECT_DOUBLE_EQ(m_knob->GetScaledValue(), 2.0);
    m_knob->ReleaseFocus();
    const Strings log = m_log->Take();
    // Up and Right held together make one KEY_DOWN, and releasing Right closes it with KEY_UP.
    // Down opens another, and losing focus while Down is held closes it with a KEY_UP that names
    // no key.
    const Strings keys = [&log]
    {
        Strings only;
        for (const std::string& entry : log)
            if (entry.find("KEY") != std::string::npos)
                only.push_back(entry);
        return only;
    }();
    EXPECT_EQ(keys, (Strings{"k:NID_VALUE_CHANGE_KEY_DOWN(key)", "k:NID_VALUE_CHANGE_KEY_UP(key)",
                             "k:NID_VALUE_CHANGE_KEY_DOWN(key)", "k:NID_VALUE_CHANGE_KEY_UP"}));
    EXPECT_EQ(Key(*m_knob, VirtualKey::KeyA, true), S_FALSE);
}

} // namespace
} // namespace Orvo
