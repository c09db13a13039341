/*
 * Tests the platform input services on Xvfb: CursorSet lookups and its display count, and
 * InputState queries driven by key and button events sent through XTest. The fixture owns one
 * EventLoop, a listener that counts pointer moves, the XTest user and a sixty-second Watchdog.
 * ShowWindowUnderPointer shows a window, moves the pointer into it and waits until its moves
 * arrive. RunUntil pumps the loop until a condition holds. Each input test presses, pumps until
 * InputState reports the key or button held, checks that others are not held, then releases and
 * pumps again.
 */
#include "framework/platform/CursorSet.h"
#include "framework/platform/EventLoop.h"
#include "framework/platform/InputCodes.h"
#include "framework/platform/InputState.h"
#include "framework/platform/NativeWindow.h"
#include "framework/platform/WindowEvent.h"

#include "tests/support/Watchdog.h"
#include "tests/support/XTestInput.h"
#include "tests/support/XvfbTest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace Orvo::Platform
{
namespace
{

using namespace std::chrono_literals;

class InputServicesTest : public Orvo::Test::XvfbTest
{
protected:
    // A shown window with the pointer over it, so that it has the keyboard and the pointer.
    std::unique_ptr<NativeWindow> ShowWindowUnderPointer()
    {
        std::string error;
        auto window = NativeWindow::Create(m_loop, {"input", {100, 100, 200, 150}}, &error);
        EXPECT_NE(window, nullptr) << error;
        // EXPECT_NE only records a failure, so the null return is explicit; callers ASSERT on the
        // result.
        if (window == nullptr)
            return nullptr;
        window->SetListener(&m_pointer);
        window->Show();
        window->Raise();
        const Rect client = window->GetClientRect();
        // The centre of the client rectangle; for {100, 100, 200, 150} that is (200, 175).
        const int x = client.x + client.width / 2;
        const int y = client.y + client.height / 2;
        EXPECT_TRUE(m_user.MoveTo(x, y));
        EXPECT_TRUE(RunUntil([&] { return window->IsVisible(); }));
        // A move inside the window shows that its events arrive. SDL drops a click that comes
        // within 10 ms of the window getting the focus, so the clicks wait a little longer.
        EXPECT_TRUE(m_user.MoveTo(x + 1, y + 1));
        EXPECT_TRUE(RunUntil([&] { return m_pointer.moves > 0; })) << "the pointer never reached the window";
        // The result of this wait is not checked, since reaching the time is all it is for.
        const auto settled = std::chrono::steady_clock::now() + 50ms;
        RunUntil([&] { return std::chrono::steady_clock::now() > settled; });
        return window;
    }

    // Runs the loop until the condition holds, asking again after every event and every 10 ms.
    bool RunUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 5s)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        std::atomic<bool> running{true};
        // Waking every 10 ms starts a new idle period, so the condition is asked again even when
        // no event arrives. The extra second is a backstop if Run somehow outlives the deadline.
        std::thread waker(
            [&]
            {
                while (running && std::chrono::steady_clock::now() < deadline + 1s)
                {
                    std::this_thread::sleep_for(10ms);
                    m_loop.Wake();
                }
            });
        // Quit(1) on success and Quit(0) on timeout let the exit code tell the two apart.
        // Returning false means one call per idle period.
        const int result = m_loop.Run(
            [&](bool)
            {
                if (condition())
                    m_loop.Quit(1);
                else if (std::chrono::steady_clock::now() > deadline)
                    m_loop.Quit(0);
                return false;
            });
        // Cleared only after Run returns, and joined before the captured locals go out of scope.
        running = false;
        waker.join();
        return result == 1;
    }

    // Counts the pointer moves the window receives.
    struct PointerWatch : WindowListener
    {
        void OnWindowEvent(NativeWindow&, const WindowEvent& event) override
        {
            if (event.kind == WindowEvent::MouseMove)
                ++moves;
        }
        int moves = 0;
    };

    // Members are built in this order and destroyed in reverse, so the loop outlives the listener,
    // the XTest user and the watchdog.
    EventLoop m_loop;
    PointerWatch m_pointer;
    Orvo::Test::XTestInput m_user;
    const Orvo::Test::Watchdog m_watchdog{60s};
};

TEST_F(InputServicesTest, CursorNamesShareSystemCursorsAndUnknownNamesGetTheArrow)
{
    CursorSet cursors;
    const CursorHandle arrow = cursors.GetForName("UI_CURSOR_ARROW");
    ASSERT_TRUE(arrow);
    // Several cursor names may share one system cursor, and an unknown name gets the arrow handle.
    EXPECT_EQ(cursors.GetForName("UI_CURSOR_HELP"), arrow);
    EXPECT_EQ(cursors.GetForName("NO_SUCH_CURSOR"), arrow);
    const CursorHandle ibeam = cursors.GetForName("UI_CURSOR_IBEAM");
    EXPECT_NE(ibeam, arrow);
    // Looking up the same name again gives the same handle.
    EXPECT_EQ(cursors.GetForName("UI_CURSOR_IBEAM"), ibeam);

    CursorSet::MakeCurrent(ibeam);
    // MakeCurrent returns the handle that was current before it.
    EXPECT_EQ(CursorSet::MakeCurrent(arrow), ibeam);
}

TEST_F(InputServicesTest, TheCursorDisplayCountHidesBelowZero)
{
    CursorSet cursors;
    // Each Show(false) lowers the count by one and each Show(true) raises it, and every call
    // returns the new count.
    EXPECT_EQ(cursors.Show(false), -1);
    EXPECT_EQ(cursors.Show(false), -2);
    EXPECT_EQ(cursors.Show(true), -1);
    EXPECT_EQ(cursors.Show(true), 0);
}

TEST_F(InputServicesTest, ARealKeyIsHeldFromPressToRelease)
{
    ASSERT_TRUE(m_user.IsReady()) << "no XTEST on the test display";
    const auto window = ShowWindowUnderPointer();
    ASSERT_NE(window, nullptr);
    const struct
    {
        const char* keysym;
        int virtualKey;
        // For a modifier, both the generic and the side-specific numbers must read as held.
        int sameKey; // the side-specific or generic number of the same key, or 0
    } keys[] = {
        {"a", VirtualKey::KeyA, 0},
        {"F1", VirtualKey::F1, 0},
        {"Shift_L", VirtualKey::Shift, VirtualKey::LeftShift},
        {"Control_R", VirtualKey::Control, VirtualKey::RightControl},
    };
    for (const auto& key : keys)
    {
        SCOPED_TRACE(key.keysym);
        EXPECT_FALSE(InputState::Query(key.virtualKey).down);
        ASSERT_TRUE(m_user.PressKey(key.keysym));
        EXPECT_TRUE(RunUntil([&] { return InputState::Query(key.virtualKey).down; }))
            << "the platform never saw the key go down";
        if (key.sameKey != 0)
        {
            EXPECT_TRUE(InputState::Query(key.sameKey).down);
        }
        // KeyB is never pressed, so seeing it held would mean the query reports keys that are not
        // down.
        EXPECT_FALSE(InputState::Query(VirtualKey::KeyB).down) << "only the pressed key is held";
        ASSERT_TRUE(m_user.ReleaseKey(key.keysym));
        EXPECT_TRUE(RunUntil([&] { return !InputState::Query(key.virtualKey).down; }))
            << "the key still shows as held after its release";
    }
}

TEST_F(InputServicesTest, RealMouseButtonsAreHeldFromPressToRelease)
{
    ASSERT_TRUE(m_user.IsReady()) << "no XTEST on the test display";
    const auto window = ShowWindowUnderPointer();
    ASSERT_NE(window, nullptr);
    // X buttons 1, 3 and 2 are left, right and middle.
    const struct
    {
        unsigned int xButton;
        int virtualKey;
    } buttons[] = {{1, VirtualKey::LeftButton}, {3, VirtualKey::RightButton}, {2, VirtualKey::MiddleButton}};
    for (const auto& button : buttons)
    {
        SCOPED_TRACE(button.virtualKey);
        EXPECT_FALSE(InputState::Query(button.virtualKey).down);
        ASSERT_TRUE(m_user.PressButton(button.xButton));
        EXPECT_TRUE(RunUntil([&] { return InputState::Query(button.virtualKey).down; }));
        // While one button is held, the other two must not read as held.
        for (const auto& other : buttons)
        {
            if (other.virtualKey != button.virtualKey)
            {
                EXPECT_FALSE(InputState::Query(other.virtualKey).down) << other.virtualKey;
            }
        }
        ASSERT_TRUE(m_user.ReleaseButton(button.xButton));
        EXPECT_TRUE(RunUntil([&] { return !InputState::Query(button.virtualKey).down; }));
    }
}

} // namespace
} // namespace Orvo::Platform
