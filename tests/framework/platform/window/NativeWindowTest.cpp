#include "framework/platform/NativeWindow.h"
#include "framework/platform/EventLoop.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/X11Client.h"
#include "tests/support/XvfbTest.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

namespace Orvo::Platform
{
namespace
{

using namespace std::chrono_literals;

class NativeWindowTest : public Orvo::Test::XvfbTest
{
protected:
    std::unique_ptr<NativeWindow> Make(const std::string& title, const Rect& rect = {100, 100, 324, 200})
    {
        std::string error;
        auto window = NativeWindow::Create(m_loop, {title, rect}, &error);
        EXPECT_NE(window, nullptr) << error;
        return window;
    }

    EventLoop m_loop;
};

class CloseCounter : public WindowListener
{
public:
    explicit CloseCounter(EventLoop& loop) : m_loop(loop) {}
    void OnWindowEvent(NativeWindow&, const WindowEvent& event) override
    {
        if (event.kind == WindowEvent::CloseRequest)
        {
            ++closeRequests;
            // Give a duplicate request time to arrive before the loop ends.
            m_loop.Post([this] { m_loop.Post([this] { m_loop.Quit(1); }); });
        }
    }
    int closeRequests = 0;

private:
    EventLoop& m_loop;
};

TEST_F(NativeWindowTest, TheCloseButtonAsksOnceAndLeavesClosingToTheOwner)
{
    auto window = Make("close me");
    CloseCounter counter(m_loop);
    window->SetListener(&counter);
    window->Show();
    // The user acts from the loop's own thread: Xlib's error handler is one for the whole process,
    // and SDL swaps it around some of its calls, so a second thread's X error could end the test.
    Orvo::Test::X11Client x11;
    bool asked = false;
    const int exitCode = m_loop.Run(
        [&](bool)
        {
            if (!std::exchange(asked, true))
                if (const auto found = x11.FindWindow("close me", 10s))
                    x11.RequestClose(*found);
            return false;
        });
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(counter.closeRequests, 1);
    EXPECT_TRUE(window->IsVisible());
}

TEST_F(NativeWindowTest, PlacementsArePulledIntoTheWorkArea)
{
    auto window = Make("placement");
    // Xvfb has no panels, so the work area is its whole 1280 x 1024 screen.
    const Rect area = m_loop.GetWorkArea();
    EXPECT_EQ(area, (Rect{0, 0, 1280, 1024}));
    ASSERT_GT(area.width, 400);
    ASSERT_GT(area.height, 400);
    const int right = area.x + area.width - 324;
    const int bottom = area.y + area.height - 200;
    const struct
    {
        Rect saved;
        Rect expected;
    } cases[] = {
        {{area.x + 200, area.y + 150, 324, 200}, {area.x + 200, area.y + 150, 324, 200}},
        {{area.x + 5000, area.y - 3000, 324, 200}, {right, area.y, 324, 200}},
        {{area.x - 400, bottom + 100, 324, 200}, {area.x, bottom, 324, 200}},
    };
    for (const auto& c : cases)
    {
        window->SetPlacement({c.saved, false, false});
        EXPECT_EQ(window->GetClientRect(), c.expected)
            << window->GetClientRect().x << "," << window->GetClientRect().y;
        EXPECT_EQ(window->GetPlacement(), (WindowPlacement{c.expected, false, false}));
    }
}

// A saved size must not stretch a window the user cannot resize; a resizable one takes it.
TEST_F(NativeWindowTest, OnlyAResizableWindowTakesTheSavedSize)
{
    auto fixed = Make("fixed");
    std::string error;
    auto resizable = NativeWindow::Create(m_loop, {"resizable", {100, 100, 324, 200}, true}, &error);
    ASSERT_NE(resizable, nullptr) << error;
    const WindowPlacement saved{{150, 160, 640, 480}, false, false};
    fixed->SetPlacement(saved);
    resizable->SetPlacement(saved);
    EXPECT_EQ(fixed->GetClientRect(), (Rect{150, 160, 324, 200}));
    EXPECT_EQ(resizable->GetClientRect(), (Rect{150, 160, 640, 480}));
}

TEST_F(NativeWindowTest, ShowAndHideReachTheWindowSystem)
{
    auto window = Make("visibility");
    EXPECT_FALSE(window->IsVisible());
    window->Show();
    window->Raise();
    EXPECT_TRUE(window->IsVisible());
    bool found = false;
    std::string seen;
    Orvo::Test::X11Client x11;
    m_loop.Run(
        [&](bool)
        {
            found = x11.FindWindow("visibility", 10s).has_value();
            for (const auto& window : x11.GetTopLevels())
                seen += "[" + window.title + (window.mapped ? " mapped] " : "] ");
            m_loop.Quit(0);
            return false;
        });
    EXPECT_TRUE(found) << "top-level windows: " << seen << " DISPLAY=" << std::getenv("DISPLAY");
    window->Hide();
    EXPECT_FALSE(window->IsVisible());
}

TEST_F(NativeWindowTest, TheDrawingSurfaceNeedsNoOpenGl)
{
    auto window = Make("surface");
    window->Show();
    const NativeWindow::PixelSurface surface = window->GetSurface();
    ASSERT_NE(surface.pixels, nullptr);
    EXPECT_EQ(surface.width, 324);
    EXPECT_EQ(surface.height, 200);
    EXPECT_GE(surface.pitch, 324 * 4);
    auto* row = static_cast<std::uint32_t*>(surface.pixels);
    for (int x = 0; x < surface.width; ++x)
        row[x] = 0xFF336699u;
    EXPECT_TRUE(window->Present({{0, 0, 324, 1}}));
    EXPECT_TRUE(window->Present({}));

    std::stringstream maps;
    maps << std::ifstream("/proc/self/maps").rdbuf();
    EXPECT_EQ(maps.str().find("libGL"), std::string::npos);
    EXPECT_EQ(maps.str().find("libEGL"), std::string::npos);
}

// Under a window manager that frames windows (openbox), where the frame becomes known only after
// the window is shown and the placement is put right then.
class NativeWindowUnderWindowManagerTest : public NativeWindowTest
{
protected:
    void SetUp() override
    {
        NativeWindowTest::SetUp();
        m_windowManager =
            std::make_unique<Orvo::Test::ChildProcess>(std::vector<std::string>{"openbox", "--sm-disable"});
        Orvo::Test::X11Client x11;
        for (auto waited = 0ms; waited < 10000ms && !x11.HasWindowManager(); waited += 20ms)
            std::this_thread::sleep_for(20ms);
        ASSERT_TRUE(x11.HasWindowManager()) << "openbox did not start";
    }

    void TearDown() override
    {
        if (!m_windowManager)
            return;
        m_windowManager->Signal(SIGTERM);
        m_windowManager->WaitForExit(5000ms);
    }

    // Runs the loop for a while, with a timer so the window sees events all along.
    void Pump(NativeWindow& window, std::chrono::milliseconds time)
    {
        window.StartTimer(20);
        std::thread stop(
            [&]
            {
                std::this_thread::sleep_for(time);
                m_loop.Quit(0);
            });
        m_loop.Run([](bool) { return false; });
        stop.join();
        window.StopTimer();
    }

    std::unique_ptr<NativeWindow> MakeResizable(const std::string& title)
    {
        std::string error;
        auto window = NativeWindow::Create(m_loop, {title, {100, 100, 324, 200}, true}, &error);
        EXPECT_NE(window, nullptr) << error;
        return window;
    }

    std::unique_ptr<Orvo::Test::ChildProcess> m_windowManager;
};

// Restored, a window placed maximised comes back where the same placement puts a window that
// was never maximised.
TEST_F(NativeWindowUnderWindowManagerTest, AMaximisedPlacementRestoresToItsSavedRectangle)
{
    auto window = MakeResizable("maximised");
    auto plain = MakeResizable("plain");
    ASSERT_NE(window, nullptr);
    ASSERT_NE(plain, nullptr);
    const Rect saved{200, 150, 400, 300};
    window->SetPlacement({saved, false, true});
    plain->SetPlacement({saved, false, false});
    window->Show();
    plain->Show();
    Pump(*window, 1000ms);
    EXPECT_TRUE(window->IsMaximized());
    EXPECT_EQ(window->GetPlacement().normal, saved);
    window->Restore();
    Pump(*window, 500ms);
    // openbox gives a restored window its one-pixel border back; a title bar's height off
    // would mean the frame was counted twice.
    const Rect restored = window->GetClientRect();
    const Rect expected = plain->GetClientRect();
    EXPECT_NEAR(restored.x, expected.x, 1);
    EXPECT_NEAR(restored.y, expected.y, 1);
    EXPECT_EQ(restored.width, expected.width);
    EXPECT_EQ(restored.height, expected.height);
}

// Moved by the user before the frame was known: the window stays where it was taken.
TEST_F(NativeWindowUnderWindowManagerTest, AWindowMovedBeforeItsFrameIsKnownIsNotPulledBack)
{
    auto window = MakeResizable("moved");
    ASSERT_NE(window, nullptr);
    window->SetPlacement({{200, 150, 400, 300}, false, false});
    window->Show();
    window->SetClientRect({600, 500, 400, 300});
    const Rect moved = window->GetClientRect();
    Pump(*window, 1000ms);
    const Rect now = window->GetClientRect();
    EXPECT_NE(now.x, 200);
    EXPECT_NE(now.y, 150);
    EXPECT_GE(now.x, moved.x);
    EXPECT_GE(now.y, moved.y);
}

} // namespace
} // namespace Orvo::Platform
