/*
 * Drags a slider thumb and a knob with the real pointer and types hot keys on the real keyboard,
 * in the window built from SliderWindowTestHost's skin. Drag presses the button, moves in ten
 * steps with the loop turning between them, and releases. It waits for the root's capture to start
 * and end, so each drag is complete before a value is read. CommandRecorder stores the identifiers
 * of the notifications that the hot-key tables send, and the last test compares them with the
 * bindings.
 */
#include "framework/controlbase/LHotKeyManager.h"
#include "framework/controls/LKnob.h"
#include "framework/controls/LSlider.h"
#include "framework/notification/KeyNames.h"
#include "framework/notification/LNotification.h"
#include "framework/notification/LNotificationClient.h"
#include "tests/framework/system/window/RealWindowTest.h"
#include "tests/framework/system/window/SliderWindowTestSkin.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace Orvo
{
namespace
{

// Writes down the commands that hot-key tables hand to it.
class CommandRecorder : public LNotificationClient
{
public:
    HRESULT Receive(LNotificationDistributor*, LNotification* notification) override
    {
        // The identifier is the command that a binding names, such as NID_REFRESH.
        commands.push_back(Narrow(StringW(notification->GetIdentifier())));
        return S_OK;
    }

    std::vector<std::string> commands;
};

// The value controls' window, with the pointer and keyboard of a user.
class SliderWindowTest : public Orvo::Test::RealWindowTest
{
protected:
    void SetUp() override
    {
        RealWindowTest::SetUp();
        OpenWindow("slider window test", {100, 100, 300, 200}, L"values");
        if (HasFatalFailure())
            return;
        m_slider = m_top->FindChild<LSlider>(L"slider");
        m_knob = m_top->FindChild<LKnob>(L"knob");
        ASSERT_NE(m_slider, nullptr);
        ASSERT_NE(m_knob, nullptr);
        // The thumb test dereferences the thumb, so its presence is checked here.
        ASSERT_NE(m_slider->GetThumb(), nullptr);
    }

    // Presses the left button at from, moves to to in steps of a few pixels with the loop running
    // between them, and releases there. Moves that the window takes together add up the same.
    void Drag(const PointL& from, const PointL& to)
    {
        ASSERT_TRUE(m_user.MoveTo(from.x, from.y));
        ASSERT_TRUE(m_user.PressButton(1));
        // Any control taking the capture will do; the press must be seen before the pointer moves.
        ASSERT_TRUE(RunUntil([&] { return m_window->GetRootWindow()->GetCaptureControl() != nullptr; }));
        constexpr int Steps = 10;
        for (int step = 1; step <= Steps; ++step)
        {
            // Integer steps of a tenth of the way, ending exactly on to; for a move of 40 they are
            // 4, 8 … 40.
            const PointL point{from.x + (to.x - from.x) * step / Steps,
                               from.y + (to.y - from.y) * step / Steps};
            ASSERT_TRUE(m_user.MoveTo(point.x, point.y));
            RunUntil([] { return false; }, std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(m_user.ReleaseButton(1));
        ASSERT_TRUE(RunUntil([&] { return m_window->GetRootWindow()->GetCaptureControl() == nullptr; }));
    }

    Orvo::Test::SliderWindowTestHost m_host;
    LSlider* m_slider = nullptr;
    LKnob* m_knob = nullptr;
};

TEST_F(SliderWindowTest, AThumbDraggedPastTheEndStopsAtTheEndMarker)
{
    LControl& thumb = *m_slider->GetThumb();
    const PointL grab = ScreenPointOf(thumb);
    const PointL beyond = ScreenPointOf(*m_slider->GetEndMarker(), {60.0, 6.0});
    // The target lies 60 pixels into the end marker and 3 below the grab point, so the drag
    // overshoots the end.
    Drag(grab, {beyond.x, grab.y + 3});
    EXPECT_EQ(m_slider->GetValue(), 1.0);
    // The value clamps at 1.0, and the thumb then covers the end marker exactly.
    EXPECT_EQ(thumb.GetRect(), m_slider->GetEndMarker()->GetRect());
    EXPECT_FALSE(m_slider->IsDragging());
}

TEST_F(SliderWindowTest, ALinearDragTurnsTheKnobByItsShareOfTheFullRange)
{
    // 101 pixels cover the range: 40 to the right and then 10 up are half of it.
    const PointL centre = ScreenPointOf(*m_knob);
    Drag(centre, {centre.x + 40, centre.y});
    EXPECT_DOUBLE_EQ(m_knob->GetValue(), 0.4);
    // Starts from the centre again; the knob keeps its 0.4, and 10 pixels up add 0.1.
    Drag(centre, {centre.x, centre.y - 10});
    EXPECT_DOUBLE_EQ(m_knob->GetValue(), 0.5);
}

TEST_F(SliderWindowTest, AHotKeyTypedOnTheKeyboardReachesItsCommand)
{
    // The window's own table, then the application's global one.
    LRootWindow& root = *m_window->GetRootWindow();
    const RCPtr<CommandRecorder> recorder = MakeRC<CommandRecorder>();
    const RCPtr<LHotKeyManager> global = MakeRC<LHotKeyManager>();
    // Both tables send to the one recorder, so the order of commands across them is kept.
    root.GetHotKeys()->SetReceiver(recorder.Get());
    global->SetReceiver(recorder.Get());
    root.SetGlobalHotKeys(global.Get());
    ASSERT_EQ(root.GetHotKeys()->Register(KeyNames::FromText(L"ctrl+vkey_f5"), L"NID_REFRESH"), S_OK);
    ASSERT_EQ(global->Register(KeyNames::FromText(L"shift+vkey_f6"), L"NID_SHOW_SETTINGS"), S_OK);

    const auto type = [&](const char* modifier, const char* key)
    {
        ASSERT_TRUE(m_user.PressKey(modifier));
        ASSERT_TRUE(m_user.TapKey(key));
        ASSERT_TRUE(m_user.ReleaseKey(modifier));
    };
    type("Control_L", "F5");
    // Shift+F5 matches neither binding.
    type("Shift_L", "F5");
    type("Shift_L", "F6");
    EXPECT_TRUE(RunUntil([&] { return recorder->commands.size() >= 2; }))
        << ::testing::PrintToString(recorder->commands);
    // F6 without Shift, then 100 ms of loop, so that any stray command would be recorded before
    // the comparison.
    ASSERT_TRUE(m_user.TapKey("F6"));
    RunUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(recorder->commands, (std::vector<std::string>{"NID_REFRESH", "NID_SHOW_SETTINGS"}))
        << "Shift+F5 and F6 alone are bound to nothing";

    // The recorder and the global table are locals of this test, while the root lives on until
    // TearDown, so both links are cleared before the locals go.
    root.SetGlobalHotKeys(nullptr);
    root.GetHotKeys()->SetReceiver(nullptr);
}

} // namespace
} // namespace Orvo
