/*
 * Drives a context menu, a horizontal splitter and a file-drop target through real pointer and
 * keyboard input, using the skin and string table that MenuWindowTestHost loads. Listener gathers
 * the menu picks and dropped file lists sent by the owner and the dropper. The fixture registers
 * it in SetUp after the window opens and unregisters it in TearDown before the window goes. The
 * tests read the root's popup, capture, hover and focus state while RunUntil turns the event loop.
 * DropOn feeds a drop to the loop as SDL events instead of XTEST input.
 */
#include "framework/controls/LFileDropper.h"
#include "framework/controls/LPopupMenu.h"
#include "framework/controls/LSplitter.h"
#include "framework/notification/LNotification.h"
#include "framework/notification/LNotificationClient.h"
#include "framework/notification/NotificationIds.h"
#include "framework/notification/NotificationParams.h"
#include "tests/framework/system/window/MenuWindowTestSkin.h"
#include "tests/framework/system/window/RealWindowTest.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace Orvo
{
namespace
{

// Writes down the picks of a menu and the files dropped on a dropper.
class Listener : public LNotificationClient
{
public:
    HRESULT Receive(LNotificationDistributor*, LNotification* notification) override
    {
        // Each check stands alone: a notification with neither parameter kind is ignored but still
        // answered with S_OK.
        if (const auto* pick = notification->GetParameterAs<LMenuActivationParam>())
            picks.push_back(pick->value);
        if (const auto* dropped = notification->GetParameterAs<LDroppedFilesParam>())
            drops.push_back(dropped->paths);
        return S_OK;
    }

    std::vector<std::int32_t> picks;
    std::vector<std::vector<StringW>> drops;
};

// A context menu, a splitter and a file-drop target in a real window, with the pointer and
// keyboard of a user.
class MenuWindowTest : public Orvo::Test::RealWindowTest
{
protected:
    void SetUp() override
    {
        RealWindowTest::SetUp();
        OpenWindow("menu window test", {100, 100, 300, 200}, L"menus");
        if (HasFatalFailure())
            return;
        m_owner = m_top->FindChild(L"owner");
        m_dropper = m_top->FindChild<LFileDropper>(L"drop");
        ASSERT_NE(m_owner, nullptr);
        ASSERT_NE(m_dropper, nullptr);
        m_listener->Register(m_owner, Nid::ItemActivated);
        m_listener->Register(m_dropper, Nid::FilesDropped);
    }

    void TearDown() override
    {
        // Unregisters before the base resets the window, so no control torn down with it still
        // holds the listener.
        m_listener->UnregisterFromAll();
        RealWindowTest::TearDown();
    }

    LPopupMenu* OpenMenu() const
    {
        // Null both when no popup is open and when the popup is not an LPopupMenu, which lets
        // tests poll for the menu closing.
        return dynamic_cast<LPopupMenu*>(m_window->GetRootWindow()->GetPopupControl());
    }

    // A drop on a control as the desktop's drag and drop hands it to SDL: the pointer over the
    // control, then the drop's events, which the loop then delivers.
    bool DropOn(const LControl& target, const std::vector<std::string>& paths)
    {
        const PointL screen = ScreenPointOf(target);
        // The drop events name only the window, so the test first waits until the root reports the
        // target as hovered before pushing them.
        if (!m_user.MoveTo(screen.x, screen.y) ||
            !RunUntil([&] { return m_window->GetRootWindow()->GetHoveredControl() == &target; }))
            return false;
        const Uint32 windowId = m_window->GetNativeWindow()->GetId();
        SDL_Event event{};
        event.drop.windowID = windowId;
        event.type = SDL_DROPBEGIN;
        // SDL_PushEvent returns 1 when the event is queued; once a push fails, the && skips the
        // remaining pushes and the result is false.
        bool pushed = SDL_PushEvent(&event) == 1;
        for (const std::string& path : paths)
        {
            event.type = SDL_DROPFILE;
            event.drop.file = SDL_strdup(path.c_str());
            pushed = pushed && SDL_PushEvent(&event) == 1;
        }
        event.type = SDL_DROPCOMPLETE;
        event.drop.file = nullptr;
        pushed = pushed && SDL_PushEvent(&event) == 1;
        // Turns the loop for a fixed 100 ms so the queued drop events are delivered; the condition
        // never holds, so RunUntil's false result is ignored.
        RunUntil([] { return false; }, std::chrono::milliseconds(100));
        return pushed;
    }

    Orvo::Test::MenuWindowTestHost m_host;
    LControl* m_owner = nullptr;
    LFileDropper* m_dropper = nullptr;
    RCPtr<Listener> m_listener = MakeRC<Listener>();
};

TEST_F(MenuWindowTest, TheRightButtonOpensTheContextMenuAndTheKeyboardPicksAnItem)
{
    const PointL click = ScreenPointOf(*m_owner, {20.0, 10.0});
    ASSERT_TRUE(m_user.MoveTo(click.x, click.y));
    ASSERT_TRUE(m_user.Click(3));
    ASSERT_TRUE(RunUntil([&] { return OpenMenu() != nullptr && OpenMenu()->IsVisible(true); }));
    LPopupMenu& menu = *OpenMenu();
    // At the pointer: 30, 20 in the window.
    EXPECT_EQ(menu.GetOriginInTopLevel(), (PointD{30.0, 20.0}));
    EXPECT_EQ(menu.GetItemCount(), 3);
    ASSERT_TRUE(m_user.TapKey("Down"));
    ASSERT_TRUE(m_user.TapKey("Down"));
    // With each Down moving one row, the first lands on row 0 and the second on row 1, Save in the
    // owner's string table.
    ASSERT_TRUE(RunUntil([&] { return menu.GetCaretRow() == 1; }));
    ASSERT_TRUE(m_user.TapKey("Return"));
    ASSERT_TRUE(RunUntil([&] { return !m_listener->picks.empty(); }));
    EXPECT_EQ(m_listener->picks, std::vector<std::int32_t>{1});
    EXPECT_EQ(m_window->GetRootWindow()->GetPopupControl(), nullptr);
    EXPECT_EQ(m_window->GetRootWindow()->GetFocusControl(), m_owner);
}

TEST_F(MenuWindowTest, APressOutsideClosesTheMenuWithoutAPick)
{
    const PointL click = ScreenPointOf(*m_owner, {20.0, 10.0});
    ASSERT_TRUE(m_user.MoveTo(click.x, click.y));
    ASSERT_TRUE(m_user.Click(3));
    ASSERT_TRUE(RunUntil([&] { return OpenMenu() != nullptr; }));
    // 280, 180 lies inside the window but on none of its children: it is right of drop (which ends
    // at x 130) and below right (which ends at y 120).
    const PointL outside = ScreenPointOf(*m_top, {280.0, 180.0});
    ASSERT_TRUE(m_user.MoveTo(outside.x, outside.y));
    ASSERT_TRUE(m_user.Click(1));
    EXPECT_TRUE(RunUntil([&] { return OpenMenu() == nullptr; }));
    EXPECT_TRUE(m_listener->picks.empty());
}

// The splitter starts at x 110; dragged 30 to the right and then far to the left, the left
// neighbour grows to 130 and then stops at its minimum of 40, the right one follows.
TEST_F(MenuWindowTest, DraggingTheSplitterResizesItsNeighbours)
{
    // In the layout, left spans x 10 to 110 and split 110 to 114, and right runs from 114 to 290,
    // its right edge held 10 pixels in from the client's.
    auto& splitter = *m_top->FindChild<LSplitter>(L"split");
    LControl& left = *m_top->FindChild(L"left");
    LControl& right = *m_top->FindChild(L"right");
    const auto drag = [&](int distance)
    {
        const PointL from = ScreenPointOf(splitter);
        ASSERT_TRUE(m_user.MoveTo(from.x, from.y));
        ASSERT_TRUE(m_user.PressButton(1));
        ASSERT_TRUE(RunUntil([&] { return m_window->GetRootWindow()->GetCaptureControl() == &splitter; }));
        // Six moves of distance * step / 6 with integer division: for 30 they are 5, 10 … 30, and
        // for -200 they truncate to -33, -66, -100, -133, -166, -200.
        constexpr int Steps = 6;
        for (int step = 1; step <= Steps; ++step)
        {
            ASSERT_TRUE(m_user.MoveTo(from.x + distance * step / Steps, from.y));
            RunUntil([] { return false; }, std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(m_user.ReleaseButton(1));
        ASSERT_TRUE(RunUntil([&] { return m_window->GetRootWindow()->GetCaptureControl() == nullptr; }));
    };
    drag(30);
    // 30 to the right: left grows from 100 to 130, split moves to 10 + 130 = 140, and right starts
    // at 144 with width 290 - 144 = 146.
    EXPECT_EQ(left.GetRect().width, 130.0);
    EXPECT_EQ(splitter.GetRect().x, 140.0);
    EXPECT_EQ(right.GetRect().x, 144.0);
    EXPECT_EQ(right.GetRect().width, 146.0);
    drag(-200);
    // Left stops at its minimum of 40 however far the pointer goes, so split sits at 50 and right
    // at 54.
    EXPECT_EQ(left.GetRect().width, 40.0);
    EXPECT_EQ(right.GetRect().x, 54.0);
}

TEST_F(MenuWindowTest, FilesDroppedOverTheDropperReachItAndOnlyThen)
{
    ASSERT_TRUE(DropOn(*m_owner, {"/tmp/elsewhere.wav"}));
    EXPECT_TRUE(m_listener->drops.empty());
    // The second path holds a multibyte UTF-8 sequence and must arrive as the matching wide
    // character; both files come in one notification.
    ASSERT_TRUE(DropOn(*m_dropper, {"/tmp/one.wav", "/tmp/zwei \xc3\xa4.txt"}));
    ASSERT_EQ(m_listener->drops.size(), 1u);
    EXPECT_EQ(m_listener->drops[0], (std::vector<StringW>{L"/tmp/one.wav", L"/tmp/zwei \u00e4.txt"}));
}

} // namespace
} // namespace Orvo
