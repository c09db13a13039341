#include "framework/system/OSWindow.h"

#include "framework/controlbase/LControl.h"
#include "framework/notification/LNotification.h"
#include "framework/notification/NotificationIds.h"
#include "framework/platform/EventLoop.h"
#include "framework/renderer/LRenderer.h"
#include "tests/framework/system/SystemTestSkin.h"
#include "tests/support/Watchdog.h"
#include "tests/support/X11Client.h"
#include "tests/support/XTestInput.h"
#include "tests/support/XvfbTest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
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
        for (const wchar_t* id : {Nid::MouseDown, Nid::MouseUp, Nid::LeftClick})
            Register(control, id);
    }

    HRESULT Receive(LNotificationDistributor* sender, LNotification* notification) override
    {
        std::string event = Narrow(dynamic_cast<LControl*>(sender)->GetName()) + " " +
                            Narrow(StringW(notification->GetIdentifier() + 4));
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
    void OnForwardedCommandLine(const StringW& commandLine) override
    {
        forwarded.push_back(Narrow(commandLine));
    }
};

// A window of the test skin on a display of its own, driven by real input through XTEST.
class OSWindowTest : public Orvo::Test::XvfbTest
{
protected:
    void SetUp() override
    {
        XvfbTest::SetUp();
        ASSERT_TRUE(m_user.IsReady()) << "no XTEST on the test display";
        m_loop = std::make_unique<Platform::EventLoop>();
        std::string error;
        m_window = OSWindow::Create(*m_loop, {"system window test", {100, 100, 300, 200}}, 1, &error);
        ASSERT_NE(m_window, nullptr) << error;
        ASSERT_EQ(m_window->HostControl(L"top"), S_OK);
        m_top = m_window->GetRootWindow()->GetRootControl().Get();
        for (const wchar_t* name : {L"left", L"right"})
            m_recorder->Listen(m_top->FindChild(name));
        m_window->Show(IWindowOSServices::ShowCommand::Show);
        m_window->BringToTop();
        const PointL centre = ScreenPointOf(L"top");
        ASSERT_TRUE(m_user.MoveTo(centre.x, centre.y));
        ASSERT_TRUE(RunUntil([&] { return m_window->GetNativeWindow()->IsVisible(); }));
        // The pointer's arrival shows that the window's events come; SDL drops a click within
        // 10 ms of the window getting the focus, so the tests wait a little longer.
        ASSERT_TRUE(m_user.MoveTo(centre.x + 1, centre.y + 1));
        ASSERT_TRUE(RunUntil([&] { return m_window->GetRootWindow()->GetHoveredControl() != nullptr; }))
            << "the pointer never reached the window";
        const auto settled = std::chrono::steady_clock::now() + 50ms;
        RunUntil([&] { return std::chrono::steady_clock::now() > settled; });
    }

    void TearDown() override
    {
        m_window.reset();
        m_loop.reset();
    }

    LControl* Find(const wchar_t* name) const { return m_top->FindChild(name); }

    // The screen point at the middle of a named control, from its place in the tree.
    PointL ScreenPointOf(const wchar_t* name) const
    {
        const LControl* control = std::wstring(name) == L"top" ? m_top : Find(name);
        const PointD origin = control->GetOriginInTopLevel();
        const RectD& rect = control->GetRect();
        return m_window->ClientToScreen(RoundPoint({m_top->GetRect().x + origin.x + rect.width / 2,
                                                    m_top->GetRect().y + origin.y + rect.height / 2}));
    }

    // Runs the loop, with the window's idle work on each idle pass, until the condition holds.
    bool RunUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 5s)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        std::atomic<bool> running{true};
        std::thread waker(
            [&]
            {
                while (running && std::chrono::steady_clock::now() < deadline + 1s)
                {
                    std::this_thread::sleep_for(10ms);
                    m_loop->Wake();
                }
            });
        const int result = m_loop->Run(
            [&](bool first)
            {
                const bool more = m_window->ProcessIdle(first);
                if (condition())
                    m_loop->Quit(1);
                else if (std::chrono::steady_clock::now() > deadline)
                    m_loop->Quit(0);
                return more;
            });
        running = false;
        waker.join();
        return result == 1;
    }

    const Orvo::Test::Watchdog m_watchdog{60s};
    Orvo::Test::SystemTestHost m_host;
    Orvo::Test::XTestInput m_user;
    std::unique_ptr<Platform::EventLoop> m_loop;
    std::unique_ptr<OSWindow> m_window;
    LControl* m_top = nullptr;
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
    EXPECT_EQ(left->wheelTurns, (std::vector<std::uint32_t>{1, 0}));
}

TEST_F(OSWindowTest, TheTickRunsOnlyWhileIdlePassesHaveWork)
{
    // Idle periods in 330 ms of an undisturbed loop: the tick starts one every 33 ms.
    const auto idlePeriods = [&]
    {
        int periods = 0;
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
                return m_window->ProcessIdle(first);
            });
        stopper.join();
        return periods;
    };
    auto* left = dynamic_cast<ProbeControl*>(Find(L"left"));
    ASSERT_NE(left, nullptr);
    EXPECT_LE(idlePeriods(), 2) << "nothing to do: the loop sleeps";
    left->StartIdleTicks();
    EXPECT_GE(idlePeriods(), 6);
    EXPECT_GE(left->idleTicks, 6);
}

TEST_F(OSWindowTest, TheCloseButtonOfAWindowClosesItAtTheNextIdlePass)
{
    // The root control gave the window its (empty) label as title.
    ASSERT_EQ(m_window->SetTitle(L"closing"), S_OK);
    Orvo::Test::X11Client client;
    const auto id = client.FindWindow("closing", 5s);
    ASSERT_TRUE(id);
    ASSERT_TRUE(client.RequestClose(*id));
    EXPECT_TRUE(RunUntil([&] { return !m_window->IsOpen(); }));
}

TEST_F(OSWindowTest, AForwardedCommandLineIsTakenOnlyWhileTheWindowIsEnabled)
{
    auto native = Platform::NativeWindow::Create(*m_loop, {"forwarding", {0, 0, 50, 50}});
    ASSERT_NE(native, nullptr);
    ForwardingWindow window(std::move(native), 1);
    window.ReceiveCopyData(OSWindow::ForwardedCommandLineTag, "-first");
    window.ReceiveCopyData(7, "-other tag");
    window.SetEnabled(false);
    window.ReceiveCopyData(OSWindow::ForwardedCommandLineTag, "-while disabled");
    window.SetEnabled(true);
    window.ReceiveCopyData(OSWindow::ForwardedCommandLineTag, "-last");
    EXPECT_EQ(window.forwarded, (std::vector<std::string>{"-first", "-last"}));
}

} // namespace
} // namespace Orvo
