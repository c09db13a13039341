#pragma once

#include "framework/controlbase/LControl.h"
#include "framework/platform/EventLoop.h"
#include "framework/system/OSWindow.h"
#include "tests/support/Watchdog.h"
#include "tests/support/XTestInput.h"
#include "tests/support/XvfbTest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace Orvo::Test
{

// A window hosting one top-level control of the current skin on the suite's own display, shown,
// focused and with the pointer over it, driven by real input through XTEST. The derived fixture
// keeps the control host alive for as long as the window and opens the window in its SetUp.
class RealWindowTest : public XvfbTest
{
protected:
    void TearDown() override
    {
        m_window.reset();
        m_loop.reset();
    }

    void OpenWindow(const char* title, const Platform::Rect& frame, const wchar_t* topName)
    {
        using namespace std::chrono_literals;
        ASSERT_TRUE(m_user.IsReady()) << "no XTEST on the test display";
        m_loop = std::make_unique<Platform::EventLoop>();
        std::string error;
        m_window = OSWindow::Create(*m_loop, {title, frame}, 1, &error);
        ASSERT_NE(m_window, nullptr) << error;
        ASSERT_EQ(m_window->HostControl(topName), S_OK);
        m_top = m_window->GetRootWindow()->GetRootControl().Get();
        m_window->Show(IWindowOSServices::ShowCommand::Show);
        m_window->BringToTop();
        const PointL centre = ScreenPointOf(*m_top);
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

    // The screen point at the given offset from a control's top-left corner, from its place in
    // the tree.
    PointL ScreenPointOf(const LControl& control, const PointD& offset) const
    {
        const PointD origin = control.GetOriginInTopLevel();
        const RectD& top = m_top->GetRect();
        return m_window->ClientToScreen(
            RoundPoint({top.x + origin.x + offset.x, top.y + origin.y + offset.y}));
    }
    PointL ScreenPointOf(const LControl& control) const
    {
        const RectD& rect = control.GetRect();
        return ScreenPointOf(control, {rect.width / 2, rect.height / 2});
    }

    // Runs the loop, with the window's idle work on each idle pass, until the condition holds.
    bool RunUntil(const std::function<bool()>& condition,
                  std::chrono::milliseconds timeout = std::chrono::milliseconds(5000))
    {
        using namespace std::chrono_literals;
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

    const Watchdog m_watchdog{std::chrono::seconds(60)};
    XTestInput m_user;
    std::unique_ptr<Platform::EventLoop> m_loop;
    std::unique_ptr<OSWindow> m_window;
    LControl* m_top = nullptr;
};

} // namespace Orvo::Test
