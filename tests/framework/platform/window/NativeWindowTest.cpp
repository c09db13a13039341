#include "framework/platform/NativeWindow.h"
#include "framework/platform/EventLoop.h"

#include "tests/support/X11Client.h"
#include "tests/support/XvfbTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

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
    std::thread user(
        []
        {
            Orvo::Test::X11Client x11;
            if (const auto found = x11.FindWindow("close me", 10s))
                x11.RequestClose(*found);
        });
    const int exitCode = m_loop.Run(nullptr);
    user.join();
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
    std::thread user(
        [&]
        {
            Orvo::Test::X11Client x11;
            found = x11.FindWindow("visibility", 10s).has_value();
            for (const auto& window : x11.TopLevels())
                seen += "[" + window.title + (window.mapped ? " mapped] " : "] ");
            m_loop.Quit(0);
        });
    m_loop.Run(nullptr);
    user.join();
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

} // namespace
} // namespace Orvo::Platform
