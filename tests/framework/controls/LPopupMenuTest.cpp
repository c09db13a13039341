/*
 * Tests context menus opened by a right click: where the menu opens and how it stays inside the
 * window, how keys and the pointer move its highlight past items that cannot be picked, and what a
 * pick sends. Open right-clicks the owner and also logs the menu. A pick is logged first from the
 * menu, then from the owner. An item with a command also sends it through the default notification
 * center, which m_commands listens to. A context menu is created for each opening and is removed
 * from the top level when it closes.
 */
#include "framework/controls/LPopupMenu.h"

#include "framework/controls/LMenuListBoxItem.h"
#include "framework/notification/LNotificationCenter.h"
#include "framework/notification/LNotificationCenterManager.h"
#include "framework/platform/InputCodes.h"
#include "tests/framework/controls/MenuTestSkin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orvo
{
namespace
{

using Orvo::Test::NotificationLog;
using Orvo::Test::Row;
using Strings = std::vector<std::string>;
namespace Key = Platform::VirtualKey;

// "owner" (50,40 60x20) has five context-menu items: Open (Ctrl+O), a separator, Save (disabled),
// Close (sending NID_TEST_CLOSE) and Quit; "plain" (150,40) has none.
class LPopupMenuTest : public Orvo::Test::MenuTestHost
{
protected:
    void SetUp() override
    {
        // Rows named CONTEXT_MENU.n give item n's text, with "-" making a separator. The HOTKEY,
        // DISABLED and COMMAND rows add to that item.
        Build("<StringTable ID=\"Test.Control|owner\">" + Row("CONTEXT_MENU.0", "Open") +
                  Row("CONTEXT_MENU.0.HOTKEY", "CTRL+VKEY_O") + Row("CONTEXT_MENU.1", "-") +
                  Row("CONTEXT_MENU.2", "Save") + Row("CONTEXT_MENU.2.DISABLED", "true") +
                  Row("CONTEXT_MENU.3", "Close") + Row("CONTEXT_MENU.3.COMMAND", "NID_TEST_CLOSE") +
                  Row("CONTEXT_MENU.4", "Quit") + "</StringTable>",
              Orvo::Test::Control("owner",
                                  "XPositionAbs=\"50\" YPositionAbs=\"40\" XSizeAbs=\"60\" YSizeAbs=\"20\"") +
                  Orvo::Test::Control(
                      "plain", "XPositionAbs=\"150\" YPositionAbs=\"40\" XSizeAbs=\"60\" YSizeAbs=\"20\""));
        if (HasFatalFailure())
            return;
        m_owner = m_top->FindChild(L"owner");
        m_log->Listen(*m_owner, {Nid::RightClick, Nid::ItemActivated});
        // The default center outlives the fixture, so TearDown must unregister this listener.
        m_commands->Register(LNotificationCenterManager::GetDefaultCenter().Get(), L"NID_TEST_CLOSE");
    }

    void TearDown() override { m_commands->UnregisterFromAll(); }

    // Opens the owner's menu and listens to it.
    LPopupMenu* Open()
    {
        RightClick(*m_owner, 10, 5);
        LPopupMenu* menu = OpenMenu();
        // Listening starts only once a menu exists; a null result is returned for the test to
        // assert on.
        if (menu != nullptr)
            m_log->Listen(*menu, {Nid::ItemActivated});
        return menu;
    }

    LControl* m_owner = nullptr;
    RCPtr<NotificationLog> m_log = MakeRC<NotificationLog>();
    RCPtr<NotificationLog> m_commands = MakeRC<NotificationLog>();
};

TEST_F(LPopupMenuTest, ARightClickOpensTheItemsAtThePointerWithTheFocus)
{
    LPopupMenu* menu = Open();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(m_log->Take(), Strings{"owner:NID_RIGHT_CLICK"});
    EXPECT_EQ(menu->GetParent(), m_top.Get());
    EXPECT_EQ(menu->GetOwner(), m_owner);
    EXPECT_TRUE(menu->IsVisible(true));
    EXPECT_TRUE(menu->HasFocus());
    // The menu opens at the click: the owner's corner at 50,40 plus 10,5 gives 60,45.
    EXPECT_EQ(menu->GetOriginInTopLevel(), (PointD{60.0, 45.0}));
    // Five rows of 16 and the frame's two pixels.
    EXPECT_EQ(menu->GetRect().height, 82.0);
    ASSERT_EQ(menu->GetItemCount(), 5);
    EXPECT_EQ(menu->GetItemText(0), L"Open");
    // The hot key row "CTRL+VKEY_O" is shown as "Ctrl+O", both by the menu's item and by the row's
    // pool item.
    EXPECT_EQ(menu->GetMenu()->GetItem(0)->GetHotKeyText(), L"Ctrl+O");
    auto* first = dynamic_cast<LMenuListBoxItem*>(menu->GetPoolItem(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetHotKeyText(), L"Ctrl+O");
    // The separator stays enabled but shows the separator look, while the disabled Save shows the
    // disabled look.
    EXPECT_TRUE(menu->GetPoolItem(1)->IsEnabled(true));
    EXPECT_EQ(ShownSlot(*menu->GetPoolItem(1)), LListBoxItem::SeparatorLook);
    EXPECT_FALSE(menu->GetPoolItem(2)->IsEnabled(true));
    EXPECT_EQ(ShownSlot(*menu->GetPoolItem(2)), LListBoxItem::DisabledLook);
}

TEST_F(LPopupMenuTest, ARightClickWithoutItemsOnlyTellsTheClients)
{
    LControl& plain = *m_top->FindChild(L"plain");
    m_log->Listen(plain, {Nid::RightClick});
    const std::int32_t children = m_top->GetChildCount();
    RightClick(plain, 10, 5);
    EXPECT_EQ(m_log->Take(), Strings{"plain:NID_RIGHT_CLICK"});
    EXPECT_EQ(window.popup, nullptr);
    // An unchanged child count shows that no menu control was added.
    EXPECT_EQ(m_top->GetChildCount(), children);
}

// Keys from a freshly opened menu, and the row they leave highlighted; the separator (1) and
// the disabled Save (2) are passed over.
TEST_F(LPopupMenuTest, KeysStepOverTheItemsThatCannotBePickedAndWrap)
{
    struct Case
    {
        std::vector<std::int32_t> keys;
        std::int32_t row;
    };
    // With nothing highlighted, Down lands on 0 and Up on 4. Down from 0 skips 1 and 2 to reach 3,
    // and Up from 3 skips back to 0. Both ends wrap, so Home then Up gives 4, and with no keys the
    // caret row stays -1.
    const Case cases[] = {
        {{Key::Down}, 0},
        {{Key::Down, Key::Down}, 3},
        {{Key::Down, Key::Down, Key::Down}, 4},
        {{Key::Down, Key::Down, Key::Down, Key::Down}, 0},
        {{Key::Up}, 4},
        {{Key::Up, Key::Up, Key::Up}, 0},
        {{Key::Down, Key::Up}, 4},
        {{Key::End}, 4},
        {{Key::End, Key::Home}, 0},
        {{Key::Home, Key::Up}, 4},
        {{}, -1},
    };
    for (const Case& test : cases)
    {
        LPopupMenu* menu = Open();
        ASSERT_NE(menu, nullptr);
        for (const std::int32_t key : test.keys)
        {
            EXPECT_EQ(Key(*menu, key, true), S_OK);
            EXPECT_EQ(Key(*menu, key, false), S_OK);
        }
        EXPECT_EQ(menu->GetCaretRow(), test.row) << test.keys.size() << " keys";
        // Escape closes each case's menu, so the next case opens a fresh one.
        EXPECT_EQ(Key(*menu, Key::Escape, true), S_OK);
        EXPECT_EQ(window.popup, nullptr);
    }
}

TEST_F(LPopupMenuTest, ReturnPicksTheItemTellsTheOwnerAndSendsItsCommand)
{
    LPopupMenu* menu = Open();
    ASSERT_NE(menu, nullptr);
    // The menu is removed from the top level as it closes, so this reference keeps it alive for
    // the checks after Return.
    const RCPtr<LPopupMenu> held(menu);
    m_log->Take();
    Key(*menu, Key::Down, true);
    // Two Downs from nothing highlighted reach Close, row 3, passing over the separator and Save.
    Key(*menu, Key::Down, true);
    Key(*menu, Key::Return, true);
    EXPECT_EQ(m_log->Take(), (Strings{"contextMenu:NID_ITEM_ACTIVATED", "owner:NID_ITEM_ACTIVATED"}));
    EXPECT_EQ(m_commands->Take(), Strings{"?:NID_TEST_CLOSE"});
    EXPECT_EQ(window.popup, nullptr);
    // After a pick, focus goes back to the owner.
    EXPECT_EQ(window.focus, m_owner);
    // A context menu lives only while it is open.
    EXPECT_EQ(menu->GetParent(), nullptr);
    EXPECT_EQ(m_top->FindChild(L"contextMenu"), nullptr);
}

TEST_F(LPopupMenuTest, ThePickCarriesTheItemAndItsIndex)
{
    struct Catcher : LNotificationClient
    {
        HRESULT Receive(LNotificationDistributor*, LNotification* notification) override
        {
            // Only notifications carrying a menu-activation parameter are recorded. A missing menu
            // item leaves the text empty.
            if (const auto* activation = notification->GetParameterAs<LMenuActivationParam>())
            {
                index = activation->value;
                text = activation->menuItem ? activation->menuItem->ToString() : StringW();
            }
            return S_OK;
        }
        std::int32_t index = -1;
        StringW text;
    };
    const RCPtr<Catcher> catcher = MakeRC<Catcher>();
    catcher->Register(m_owner, Nid::ItemActivated);
    LPopupMenu* menu = Open();
    ASSERT_NE(menu, nullptr);
    // Up with nothing highlighted lands on Quit, row 4, and Space picks it. Quit has no command,
    // so none is sent.
    Key(*menu, Key::Up, true);
    Key(*menu, Key::Space, true);
    EXPECT_EQ(catcher->index, 4);
    EXPECT_EQ(catcher->text, L"Quit");
    EXPECT_EQ(m_commands->Take(), Strings{});
    catcher->UnregisterFromAll();
}

TEST_F(LPopupMenuTest, EscapeClosesWithoutAPickAndGivesTheFocusBack)
{
    LPopupMenu* menu = Open();
    ASSERT_NE(menu, nullptr);
    m_log->Take();
    Key(*menu, Key::Down, true);
    Key(*menu, Key::Escape, true);
    EXPECT_EQ(m_log->Take(), Strings{});
    EXPECT_EQ(window.popup, nullptr);
    EXPECT_EQ(window.focus, m_owner);
}

// Focus that leaves the open menu closes it and is not pulled back to the owner.
TEST_F(LPopupMenuTest, FocusMovingAwayClosesTheMenuAndStaysWhereItWent)
{
    LPopupMenu* menu = Open();
    ASSERT_NE(menu, nullptr);
    Key(*menu, Key::Tab, true, Platform::Modifier::Shift);
    EXPECT_EQ(window.popup, nullptr);
    EXPECT_EQ(window.focus, m_top->FindChild(L"plain"));
}

TEST_F(LPopupMenuTest, ThePointerHighlightsAnItemAndAClickPicksIt)
{
    LPopupMenu* menu = Open();
    ASSERT_NE(menu, nullptr);
    m_log->Take();
    LControl& close = *menu->GetPoolItem(3);
    Enter(close);
    EXPECT_EQ(menu->GetCaretRow(), 3);
    // The disabled item is not highlighted.
    Leave(close);
    Enter(*menu->GetPoolItem(2));
    EXPECT_NE(menu->GetCaretRow(), 2);
    Leave(*menu->GetPoolItem(2));
    Enter(close);
    // The item hands the press to the menu, which the window then tells of the release; row 3
    // lies 49 to 65 down the menu.
    Press(close, 5, 5);
    Release(*menu, 5, 54);
    EXPECT_EQ(m_log->Take(), (Strings{"contextMenu:NID_ITEM_ACTIVATED", "owner:NID_ITEM_ACTIVATED"}));
    EXPECT_EQ(m_commands->Take(), Strings{"?:NID_TEST_CLOSE"});
}

// A press outside closes the menu; one on it does not.
TEST_F(LPopupMenuTest, OnlyAPressOutsideTheMenuClosesIt)
{
    LPopupMenu* menu = Open();
    ASSERT_NE(menu, nullptr);
    // The menu's corner is at 60,45, so 65,50 lies on it, while 55,42 lies on the owner outside
    // it.
    EXPECT_FALSE(menu->ClosesOnPress({65.0, 50.0}));
    EXPECT_TRUE(menu->ClosesOnPress({55.0, 42.0}));
}

// Near the window's right and bottom edges the menu moves left and opens upwards.
TEST_F(LPopupMenuTest, TheMenuStaysInsideTheWindow)
{
    // The owner moves to 230,170, so a click at 50,15 inside it lands at 280,185 in the window.
    m_owner->SetLayout({0.0f, PositionReference::ClientArea, {}, 0.0f, 230.0}, m_owner->GetLayout()->sizeX,
                       {0.0f, PositionReference::ClientArea, {}, 0.0f, 170.0}, m_owner->GetLayout()->sizeY);
    RightClick(*m_owner, 50, 15);
    LPopupMenu* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    const PointD origin = menu->GetOriginInTopLevel();
    // The window is 324 x 200; the click is at 280, 185.
    EXPECT_EQ(origin.x, window.clientWidth - menu->GetRect().width);
    EXPECT_EQ(origin.y, 185.0 - 82.0);
}

} // namespace
} // namespace Orvo
