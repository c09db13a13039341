/*
 * Checks how OSWindow turns real X input into control notifications, focus moves, wheel turns,
 * idle ticks, a close request and forwarded command lines. Recorder listens to the left and right
 * controls of the system test skin and stores each button or click notification as a "name EVENT"
 * string, so tests can compare whole sequences. ForwardingWindow keeps what OnForwardedCommandLine
 * receives. Most tests act through XTEST and then turn the loop with RunUntil until the recorded
 * state shows the outcome. The idle and forwarding tests drive the loop or the window directly.
 */
#include "framework/system/OSWindow.h"

#include "framework/controlbase/LControl.h"
#include "framework/notification/LNotification.h"
#include "framework/notification/NotificationIds.h"
#include "framework/platform/EventLoop.h"
#include "framework/renderer/LRenderer.h"
#include "tests/framework/system/SystemTestSkin.h"
#include "tests/framework/system/window/RealWindowTest.h"
#include "tests/support/X11Client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace Orvo
{
namespace
{

using namespace std::chrono_literals;
using Test::ProbeControl;

// Counts the button and click notifications of the controls it listens to, as "name EVENT".
class Recorder : public LNotificationClient
{
public:
    void Listen(LControl* control)
    {
        // Only these three notifications are registered, so the events list holds nothing else.
        for (const wchar_t* id : {Nid::MouseDown, Nid::MouseUp, Nid::LeftClick})
            Register(control, id);
    }

    HRESULT Receive(LNotificationDistributor* sender, LNotification* notification) override
    {
        // Skipping the identifier's first four characters gives names such as LEFT_CLICK, so a
        // click on left is stored as "left LEFT_CLICK".
        std::string event = Narrow(dynamic_cast<LControl*>(sender)->GetName()) + " " +
                            Narrow(StringW(notification->GetIdentifier() + 4));
        // Only button parameters with doubleClick set add " double"; the expected "left LEFT_CLICK
        // double" shows that the click notification carries such a parameter too.
        if (const auto* button = dynamic_cast<LMouseButtonParam*>(notification->GetParameter());
            button != nullptr && button->doubleClick)
            event += " double";
        events.push_back(event);
        return S_OK;
    }

    int Count(const std::string& event) const
    {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }

    std::vector<std::string> events;
};

// Remembers the command lines of later starts handed to it.
class ForwardingWindow : public OSWindow
{
public:
    using OSWindow::OSWindow;

    std::vector<std::string> forwarded;

protected:
    // Reached through ReceiveCopyData for the forwarding tag, and, as the last test shows, only
    // while the window is enabled.
    void OnForwardedCommandLine(const StringW& commandLine) override
    {
        forwarded.push_back(Narrow(commandLine));
    }
};

// A window of the test skin on a display of its own, driven by real input through XTEST.
class OSWindowTest : public Orvo::Test::RealWindowTest
{
protected:
    void SetUp() override
    {
        RealWindowTest::SetUp();
        OpenWindow("system window test", {100, 100, 300, 200}, L"top");
        if (HasFatalFailure())
            return;
        // Both controls are listened to, so an event delivered to the wrong one would show up in
        // the compared sequence.
        for (const wchar_t* name : {L"left", L"right"})
            m_recorder->Listen(Find(name));
    }

    // ScreenPointOf below hides both base overloads by name, which is why its body calls
    // RealWindowTest::ScreenPointOf explicitly.
    LControl* Find(const wchar_t* name) const { return m_top->FindChild(name); }

    // The screen point at the middle of a named control.
    PointL ScreenPointOf(const wchar_t* name) const { return RealWindowTest::ScreenPointOf(*Find(name)); }

    Orvo::Test::SystemTestHost m_host;
    RCPtr<Recorder> m_recorder = MakeRC<Recorder>();
};

TEST_F(OSWindowTest, AClickOnANamedControlIsALeftClick)
{
    const PointL left = ScreenPointOf(L"left");
    ASSERT_TRUE(m_user.MoveTo(left.x, left.y));
    ASSERT_TRUE(m_user.Click(1));
    EXPECT_TRUE(RunUntil([&] { return m_recorder->Count("left LEFT_CLICK") == 1; }))
        << ::testing::PrintToString(m_recorder->events);
    EXPECT_EQ(m_recorder->events,
              (std::vector<std::string>{"left MOUSE_DOWN", "left MOUSE_UP", "left LEFT_CLICK"}));
}

TEST_F(OSWindowTest, APressDraggedOffTheControlIsNoClick)
{
    const PointL left = ScreenPointOf(L"left");
    const PointL right = ScreenPointOf(L"right");
    ASSERT_TRUE(m_user.MoveTo(left.x, left.y));
    ASSERT_TRUE(m_user.PressButton(1));
    ASSERT_TRUE(RunUntil([&] { return m_recorder->Count("left MOUSE_DOWN") == 1; }));
    ASSERT_TRUE(m_user.MoveTo(right.x, right.y));
    ASSERT_TRUE(m_user.ReleaseButton(1));
    EXPECT_TRUE(RunUntil([&] { return m_recorder->Count("left MOUSE_UP") == 1; }));
    EXPECT_EQ(m_recorder->events, (std::vector<std::string>{"left MOUSE_DOWN", "left MOUSE_UP"}))
        << "the release goes to the control that took the capture, and is no click";
    EXPECT_EQ(m_window->GetRootWindow()->GetCaptureControl(), nullptr);
}

TEST_F(OSWindowTest, ADoubleClickFlagsTheSecondPressAndRelease)
{
    const PointL left = ScreenPointOf(L"left");
    ASSERT_TRUE(m_user.MoveTo(left.x, left.y));
    ASSERT_TRUE(m_user.Click(1));
    // Two clicks in quick succession: the second press, release and LEFT_CLICK all come with
    // doubleClick set.
    ASSERT_TRUE(m_user.Click(1));
    EXPECT_TRUE(RunUntil([&] { return m_recorder->Count("left LEFT_CLICK double") == 1; }))
        << ::testing::PrintToString(m_recorder->events);
    EXPECT_EQ(m_recorder->events,
              (std::vector<std::string>{"left MOUSE_DOWN", "left MOUSE_UP", "left LEFT_CLICK",
                                        "left MOUSE_DOWN double", "left MOUSE_UP double",
                                        "left LEFT_CLICK double"}));
}

TEST_F(OSWindowTest, TabMovesTheFocus)
{
    // Starting from the focus that OpenWindow leaves, the first Tab reaches left and the second
    // reaches right.
    ASSERT_TRUE(m_user.TapKey("Tab"));
    EXPECT_TRUE(RunUntil([&] { return m_window->GetRootWindow()->GetFocusControl() == Find(L"left"); }));
    ASSERT_TRUE(m_user.TapKey("Tab"));
    EXPECT_TRUE(RunUntil([&] { return m_window->GetRootWindow()->GetFocusControl() == Find(L"right"); }));
}

TEST_F(OSWindowTest, TheWheelReachesTheControlUnderThePointer)
{
    auto* left = dynamic_cast<ProbeControl*>(Find(L"left"));
    ASSERT_NE(left, nullptr);
    const PointL point = ScreenPointOf(L"left");
    ASSERT_TRUE(m_user.MoveTo(point.x, point.y));
    // X buttons 4 and 5 are one notch away from and towards the user.
    ASSERT_TRUE(m_user.Click(4));
    ASSERT_TRUE(m_user.Click(5));
    EXPECT_TRUE(RunUntil([&] { return left->wheelTurns.size() == 2; }));
    // Button 4 is recorded as a turn of 1 and button 5 as 0, in that order.
    EXPECT_EQ(left->wheelTurns, (std::vector<std::uint32_t>{1, 0}));
}

TEST_F(OSWindowTest, TheTickRunsOnlyWhileIdlePassesHaveWork)
{
    // Idle periods in 330 ms of an undisturbed loop: the tick starts one every 33 ms.
    const auto idlePeriods = [&]
    {
        // Counts only passes with first set, each one the start of a new idle period.
        int periods = 0;
        // No waker thread runs here, unlike in RunUntil, so a loop with no idle work sleeps; the
        // stopper's Quit after 330 ms ends Run.
        std::thread stopper(
            [&]
            {
                std::this_thread::sleep_for(330ms);
                m_loop->Quit(0);
            });
        m_loop->Run(
            [&](bool first)
            {
                periods += first ? 1 : 0;
                // The result tells the loop whether to keep making idle passes.
                return m_window->ProcessIdle(first);
            });
        stopper.join();
        return periods;
    };
    auto* left = dynamic_cast<ProbeControl*>(Find(L"left"));
    ASSERT_NE(left, nullptr);
    // At one tick per 33 ms, 330 ms allows about ten periods; a bound of 6 leaves room for a slow
    // run.
    EXPECT_LE(idlePeriods(), 2) << "nothing to do: the loop sleeps";
    left->StartIdleTicks();
    EXPECT_GE(idlePeriods(), 6);
    EXPECT_GE(left->idleTicks, 6);
}

TEST_F(OSWindowTest, TheCloseButtonOfAWindowClosesItAtTheNextIdlePass)
{
    // The root control gave the window its (empty) label as title.
    ASSERT_EQ(m_window->SetTitle(L"closing"), S_OK);
    // X11Client, a second client on the display, finds the window by its title, hence the title
    // set above, waiting up to 5 s before it asks the window to close.
    Orvo::Test::X11Client client;
    const auto id = client.FindWindow("closing", 5s);
    ASSERT_TRUE(id);
    ASSERT_TRUE(client.RequestClose(*id));
    // RunUntil calls ProcessIdle on each pass, which gives the close its idle pass.
    EXPECT_TRUE(RunUntil([&] { return !m_window->IsOpen(); }));
}

TEST_F(OSWindowTest, AForwardedCommandLineIsTakenOnlyWhileTheWindowIsEnabled)
{
    // A separate 50x50 native window on the same loop, hosting no control of the skin.
    auto native = Platform::NativeWindow::Create(*m_loop, {"forwarding", {0, 0, 50, 50}});
    ASSERT_NE(native, nullptr);
    ForwardingWindow window(std::move(native), 1);
    window.ReceiveCopyData(OSWindow::ForwardedCommandLineTag, "-first");
    // 7 is not the forwarding tag, so this data is ignored.
    window.ReceiveCopyData(7, "-other tag");
    window.SetEnabled(false);
    // Dropped rather than kept for later: only -first and -last arrive.
    window.ReceiveCopyData(OSWindow::ForwardedCommandLineTag, "-while disabled");
    window.SetEnabled(true);
    window.ReceiveCopyData(OSWindow::ForwardedCommandLineTag, "-last");
    EXPECT_EQ(window.forwarded, (std::vector<std::string>{"-first", "-last"}));
}

} // namespace
} // namespace Orvo
