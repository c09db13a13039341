/*
 * Tests a bar of drop-down titles. It covers opening a title's menu by call, by key and by
 * pointer, and passing a pick in a menu on as the bar's own activation. The fixture builds three
 * titles, and the bar's item activations are logged so each test can compare them.
 */
#include "framework/controls/LMainMenu.h"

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

// A bar with the titles "File", "Edit" and "View", 40 wide each, every menu two items long.
class LMainMenuTest : public Orvo::Test::MenuTestHost
{
protected:
    void SetUp() override
    {
        // Each title gets a string table with its label and two items. The bar XML gains one
        // combo-menu child per title, each holding a hidden popup menu.
        std::string tables;
        std::string bar =
            "<SubControl Class=\"Framework.MainMenu\" Name=\"bar\" XSizeAbs=\"300\" YSizeAbs=\"20\">"
            "<Skin Name=\"bar\" LookList=\"Label\"/>";
        int x = 0;
        for (const std::string title : {"File", "Edit", "View"})
        {
            tables.append("<StringTable ID=\"Framework.MainMenu|").append(title).append("\">");
            tables.append(Row("LABEL", title) + Row("ITEM.0", title + " one") +
                          Row("ITEM.1", title + " two"));
            tables.append("</StringTable>");
            bar.append("<SubControl Class=\"Framework.ComboMenu\" Name=\"").append(title);
            bar.append("\" XPositionAbs=\"")
                .append(std::to_string(x))
                .append("\" XSizeAbs=\"40\" YSizeAbs=\"20\">");
            bar.append("<Skin Name=\"").append(title).append("\" LookList=\"Button\"/>");
            bar.append(PopupMenuXml("popupMenu", "IsVisible=\"False\"")).append("</SubControl>");
            // Titles sit side by side, so title 2 starts at x = 80.
            x += 40;
        }
        bar.append("</SubControl>");
        Build(tables, bar);
        // A fatal assertion inside Build leaves no top level to search, so setup stops here.
        if (HasFatalFailure())
            return;
        m_bar = m_top->FindChild<LMainMenu>(L"bar");
        ASSERT_NE(m_bar, nullptr);
        ASSERT_EQ(m_bar->GetTitleCount(), 3);
        m_log->Listen(*m_bar, {Nid::ItemActivated});
    }

    // The title's pointer is dereferenced unchecked, so the index must be 0 to 2.
    LPopupMenu& MenuOf(std::int32_t title) const { return *m_bar->GetTitle(title)->GetPopupMenu(); }

    LMainMenu* m_bar = nullptr;
    RCPtr<NotificationLog> m_log = MakeRC<NotificationLog>();
};

// Left and Right from the open menu open the next title, wrapping round the bar.
TEST_F(LMainMenuTest, LeftAndRightMoveBetweenTheTitles)
{
    struct Case
    {
        std::vector<std::int32_t> keys;
        std::int32_t open;
    };
    // Left from title 0 wraps to title 2, and three Rights go all the way round to 0. Left then
    // Right comes back to 0.
    const Case cases[] = {
        {{Key::Right}, 1}, {{Key::Right, Key::Right}, 2}, {{Key::Right, Key::Right, Key::Right}, 0},
        {{Key::Left}, 2},  {{Key::Left, Key::Right}, 0},
    };
    for (const Case& test : cases)
    {
        // Every case starts with title 0 open, since the Escape at the end of the previous case
        // closed the menu.
        ASSERT_EQ(m_bar->OpenTitle(0), S_OK);
        for (const std::int32_t key : test.keys)
            Key(MenuOf(m_bar->GetOpenTitle()), key, true);
        EXPECT_EQ(m_bar->GetOpenTitle(), test.open) << test.keys.size() << " keys";
        EXPECT_EQ(window.popup, &MenuOf(test.open));
        EXPECT_TRUE(MenuOf(test.open).HasFocus());
        Key(MenuOf(test.open), Key::Escape, true);
        EXPECT_EQ(m_bar->GetOpenTitle(), -1);
    }
}

TEST_F(LMainMenuTest, ThePointerOnAnotherTitleOpensItsMenu)
{
    Enter(*m_bar->GetTitle(0));
    Press(*m_bar->GetTitle(0));
    Release(*m_bar->GetTitle(0));
    ASSERT_EQ(m_bar->GetOpenTitle(), 0);
    Leave(*m_bar->GetTitle(0));
    Enter(*m_bar->GetTitle(2));
    EXPECT_EQ(m_bar->GetOpenTitle(), 2);
    // The menu opens under its title: title 2's left edge is at 80 and the bar is 20 high.
    EXPECT_EQ(MenuOf(2).GetOriginInTopLevel(), (PointD{80.0, 20.0}));
}

TEST_F(LMainMenuTest, APickIsPassedOnAndTheTitleKeepsItsLabel)
{
    ASSERT_EQ(m_bar->OpenTitle(1), S_OK);
    // Up in the freshly opened menu highlights its last item, row 1, which Return then picks.
    Key(MenuOf(1), Key::Up, true);
    Key(MenuOf(1), Key::Return, true);
    EXPECT_EQ(m_log->Take(), Strings{"bar:NID_ITEM_ACTIVATED"});
    // The title keeps its fixed label rather than the picked item's text, yet records the pick as
    // its selection, and the menu closes.
    EXPECT_EQ(m_bar->GetTitle(1)->GetLabel(), L"Edit");
    EXPECT_EQ(m_bar->GetTitle(1)->GetSelection(), 1);
    EXPECT_EQ(m_bar->GetOpenTitle(), -1);
}

} // namespace
} // namespace Orvo
