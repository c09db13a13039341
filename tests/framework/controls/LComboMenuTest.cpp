/*
 * Tests of the combo menu, a 60 x 20 face whose hidden pop-up menu opens below it, or above it
 * near the bottom of the window. ComboMenuXml builds one face with its menu; SetUp builds string
 * tables that give both faces the items Small, Medium and Large, places "combo" at y 10 and "low"
 * at y 170 and logs item activations from "combo". The tests open the menu by press or key and
 * check where it shows, what a pick sets and that Escape changes nothing.
 */
#include "framework/controls/LComboMenu.h"

#include "framework/controls/LPopupMenu.h"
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
using Orvo::Test::PopupMenuXml;
using Orvo::Test::Row;
using Strings = std::vector<std::string>;
namespace Key = Platform::VirtualKey;

// A combo menu face at the given place, 60 x 20, with its pop-up menu.
std::string ComboMenuXml(const std::string& name, int x, int y)
{
    std::string xml = "<SubControl Class=\"Framework.ComboMenu\" Name=\"";
    xml.append(name).append("\" XPositionAbs=\"").append(std::to_string(x));
    xml.append("\" YPositionAbs=\"").append(std::to_string(y));
    xml.append("\" XSizeAbs=\"60\" YSizeAbs=\"20\"><Skin Name=\"")
        .append(name)
        .append("\" LookList=\"Button\"/>");
    xml.append(PopupMenuXml("popupMenu", "IsVisible=\"False\"")).append("</SubControl>");
    return xml;
}

class LComboMenuTest : public Orvo::Test::MenuTestHost
{
protected:
    // "combo" near the top holds Small, Medium, Large; "low" near the bottom the same.
    void SetUp() override
    {
        const std::string items = Row("ITEM.0", "Small") + Row("ITEM.1", "Medium") + Row("ITEM.2", "Large");
        Build("<StringTable ID=\"Test.Control|combo\">" + items +
                  "</StringTable><StringTable ID=\"Test.Control|low\">" + items + "</StringTable>",
              ComboMenuXml("combo", 20, 10) + ComboMenuXml("low", 20, 170));
        // An assertion failing inside Build only leaves Build, so the fixture stops here rather
        // than use an unbuilt m_top.
        if (HasFatalFailure())
            return;
        m_combo = m_top->FindChild<LComboMenu>(L"combo");
        m_low = m_top->FindChild<LComboMenu>(L"low");
        ASSERT_NE(m_combo, nullptr);
        ASSERT_NE(m_low, nullptr);
        m_log->Listen(*m_combo, {Nid::ItemActivated});
    }

    LComboMenu* m_combo = nullptr;
    LComboMenu* m_low = nullptr;
    RCPtr<NotificationLog> m_log = MakeRC<NotificationLog>();
};

TEST_F(LComboMenuTest, APressOpensTheMenuBelowAndAPickBecomesTheLabel)
{
    // Entering before the press makes the click the one a pointer gives.
    Enter(*m_combo);
    Press(*m_combo);
    Release(*m_combo);
    ASSERT_TRUE(m_combo->IsOpen());
    LPopupMenu& menu = *m_combo->GetPopupMenu();
    EXPECT_EQ(window.popup, &menu);
    // The face is at (20, 10) and 20 high, so a menu opening below starts at y 30.
    EXPECT_EQ(menu.GetOriginInTopLevel(), (PointD{20.0, 30.0}));
    ASSERT_EQ(menu.GetItemCount(), 3);
    // Two Downs and Return pick index 1, "Medium", which becomes the face's label.
    Key(menu, Key::Down, true);
    Key(menu, Key::Down, true);
    Key(menu, Key::Return, true);
    EXPECT_FALSE(m_combo->IsOpen());
    EXPECT_EQ(m_combo->GetSelection(), 1);
    EXPECT_EQ(m_combo->GetLabel(), L"Medium");
    EXPECT_EQ(m_log->Take(), Strings{"combo:NID_ITEM_ACTIVATED"});
    // After the pick the focus returns to the face, so its keys work again.
    EXPECT_EQ(window.focus, m_combo);
    // The menu stays the face's, ready to open again.
    EXPECT_EQ(menu.GetParent(), m_combo);
    EXPECT_EQ(Key(*m_combo, Key::Down, true), S_OK);
    EXPECT_TRUE(m_combo->IsOpen());
}

TEST_F(LComboMenuTest, NearTheBottomTheMenuOpensAbove)
{
    // Space on the face opens the menu as Return and Down do.
    EXPECT_EQ(Key(*m_low, Key::Space, true), S_OK);
    ASSERT_TRUE(m_low->IsOpen());
    const LPopupMenu& menu = *m_low->GetPopupMenu();
    // The face is at y 170, and the menu opening above ends at the face's top.
    EXPECT_EQ(menu.GetOriginInTopLevel().y + menu.GetRect().height, 170.0);
}

TEST_F(LComboMenuTest, EscapeClosesAndKeepsTheLabel)
{
    // The label set by the program stays while no item has been picked.
    m_combo->SetText(L"Size");
    Key(*m_combo, Key::Return, true);
    ASSERT_TRUE(m_combo->IsOpen());
    Key(*m_combo->GetPopupMenu(), Key::Down, true);
    Key(*m_combo->GetPopupMenu(), Key::Escape, true);
    EXPECT_FALSE(m_combo->IsOpen());
    EXPECT_EQ(m_combo->GetLabel(), L"Size");
    EXPECT_EQ(m_combo->GetSelection(), -1);
    // Escape picks nothing, so no activation is sent.
    EXPECT_EQ(m_log->Take(), Strings{});
}

} // namespace
} // namespace Orvo
