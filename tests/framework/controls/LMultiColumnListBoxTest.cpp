/*
 * Tests a table whose columns are separate list boxes that share selection, hover and scrolling,
 * with header buttons that sort all columns together. The fixture puts two header buttons over two
 * four-row columns. It fills column 0 with names in mixed case and column 1 with each row's
 * original index, so column 1 shows where every row came from after a sort. Selection changes and
 * activations from the table are logged.
 */
#include "framework/controls/LMultiColumnListBox.h"

#include "framework/controls/LListBox.h"
#include "framework/controls/LListBoxItem.h"
#include "tests/framework/controls/ControlsTestHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orvo
{
namespace
{

using Orvo::Test::ControlLookDefinitions;
using Orvo::Test::ControlsTestHost;
using Orvo::Test::NotificationLog;
using Rows = std::vector<std::int32_t>;

// A column without bars, 16-pixel rows, 4 rows high.
std::string Column(int number, int x)
{
    // Each column is 60 wide and starts 20 down, under its header; its 64-pixel height holds four
    // 16-pixel rows.
    const std::string name = "listboxNoScroll" + std::to_string(number);
    return "<SubControl Class=\"Framework.listboxNoScroll\" Name=\"" + name + "\" XPositionAbs=\"" +
           std::to_string(x) + "\" YPositionAbs=\"20\" XSizeAbs=\"60\" YSizeAbs=\"64\"><Skin Name=\"" + name +
           "\" LookList=\"Label.NoText\"/><SubControl Class=\"Framework.ListBoxItem\" Name=\"templateItem\" "
           "XSizeToControl=\"Client\" XSizeRel=\"1\" XSizeAbs=\"0\" YSizeAbs=\"16\"><Skin "
           "Name=\"templateItem\" "
           "LookList=\"Button\"/></SubControl></SubControl>";
}

std::string Header(int number, int x)
{
    const std::string name = "buttonColumnHeader" + std::to_string(number);
    return "<SubControl Class=\"Framework.Button\" Name=\"" + name + "\" XPositionAbs=\"" +
           std::to_string(x) + "\" XSizeAbs=\"60\" YSizeAbs=\"20\"><Skin Name=\"" + name +
           "\" LookList=\"Button\"/></SubControl>";
}

class LMultiColumnListBoxTest : public ControlsTestHost
{
protected:
    void SetUp() override
    {
        LoadSkin(ControlLookDefinitions(),
                 "<SubControl Class=\"Test.Control\" Name=\"top\" XSizeAbs=\"300\" YSizeAbs=\"200\">"
                 "<SubControl Class=\"Framework.listbox2ColumnSortable\" Name=\"table\" XSizeAbs=\"120\" "
                 "YSizeAbs=\"84\"><Skin Name=\"table\" LookList=\"Label.NoText\"/>" +
                     Header(1, 0) + Header(2, 60) + Column(1, 0) + Column(2, 60) +
                     "</SubControl></SubControl>");
        m_top = CreateTopLevel(L"top");
        ASSERT_TRUE(m_top);
        m_table = m_top->FindChild<LMultiColumnListBox>(L"table");
        ASSERT_NE(m_table, nullptr);
        ASSERT_EQ(m_table->GetColumnCount(), 2);
        const wchar_t* names[] = {L"delta", L"Alpha", L"charlie", L"bravo", L"echo", L"Foxtrot"};
        for (std::int32_t column = 0; column < 2; ++column)
        {
            LListBox& list = *m_table->GetColumn(column);
            list.SetItemCount(6);
            for (std::int32_t row = 0; row < 6; ++row)
                list.SetItemText(row, column == 0 ? StringW(names[row]) : StringW::Format(L"%d", row));
        }
        m_log->Listen(*m_table, {Nid::SelectionChange, Nid::ItemActivated});
    }

    std::vector<std::string> Texts(std::int32_t column) const
    {
        std::vector<std::string> texts;
        const LListBox& list = *m_table->GetColumn(column);
        for (std::int32_t row = 0; row < list.GetItemCount(); ++row)
            texts.push_back(Narrow(list.GetItemText(row)));
        return texts;
    }

    RCPtr<LControl> m_top;
    LMultiColumnListBox* m_table = nullptr;
    RCPtr<NotificationLog> m_log = MakeRC<NotificationLog>();
};

TEST_F(LMultiColumnListBoxTest, AColumnsSelectionIsEveryColumnsAndIsReportedOnce)
{
    // Selecting row 2 in column 1 selects the same row in column 0, and the table sends a single
    // selection notification for the change.
    m_table->GetColumn(1)->SelectRange(2, 2, true);
    EXPECT_EQ(m_table->GetColumn(0)->GetSelectedRows(), Rows{2});
    EXPECT_EQ(m_log->Take(), std::vector<std::string>{"table:NID_SELECTION_CHANGE"});
    // Sharing works the other way too: here column 0 drives column 1.
    m_table->GetColumn(0)->SelectRange(4, 4, true);
    EXPECT_EQ(m_table->GetColumn(1)->GetSelectedRows(), Rows{4});
}

TEST_F(LMultiColumnListBoxTest, HeadersSortAllColumnsByTheirColumnAlternatelyUpAndDown)
{
    // The sort below is checked to clear this selection.
    m_table->GetColumn(0)->SelectRange(1, 1, true);
    Enter(*m_table->FindChild(L"buttonColumnHeader1"));
    Press(*m_table->FindChild(L"buttonColumnHeader1"));
    Release(*m_table->FindChild(L"buttonColumnHeader1"));
    // Column 0 sorts ascending without regard to case, so "Foxtrot" comes last. Column 1 moves
    // with its rows: "Alpha" was row 1 and takes "1" with it.
    EXPECT_EQ(Texts(0), (std::vector<std::string>{"Alpha", "bravo", "charlie", "delta", "echo", "Foxtrot"}));
    EXPECT_EQ(Texts(1), (std::vector<std::string>{"1", "3", "2", "0", "4", "5"}));
    EXPECT_TRUE(m_table->GetColumn(0)->GetSelectedRows().empty());
    // After an ascending sort the column is no longer marked ascending, so the next sort of it
    // goes downwards, as the following call shows.
    EXPECT_FALSE(m_table->IsAscending(0));
    m_table->PerformSort(0);
    EXPECT_EQ(Texts(0), (std::vector<std::string>{"Foxtrot", "echo", "delta", "charlie", "bravo", "Alpha"}));
    EXPECT_EQ(Texts(1), (std::vector<std::string>{"5", "4", "0", "2", "3", "1"}));
    // Sorting by column 1 ascending puts the original indices 0 to 5 back in order, which restores
    // the rows as they were filled in.
    m_table->PerformSort(1);
    EXPECT_EQ(Texts(1), (std::vector<std::string>{"0", "1", "2", "3", "4", "5"}));
    EXPECT_EQ(Texts(0), (std::vector<std::string>{"delta", "Alpha", "charlie", "bravo", "echo", "Foxtrot"}));
}

TEST_F(LMultiColumnListBoxTest, TheHoveredRowAndTheScrollPositionAreShared)
{
    // Hovering a row in one column highlights the same row in the other. Leaving the row resets
    // the shared hovered row to -1.
    Enter(*m_table->GetColumn(0)->GetPoolItem(1));
    EXPECT_EQ(m_table->GetHoveredRow(), 1);
    EXPECT_EQ(ControlsTestHost::ShownSlot(*m_table->GetColumn(1)->GetPoolItem(1)), LListBoxItem::HoveredLook);
    Leave(*m_table->GetColumn(0)->GetPoolItem(1));
    EXPECT_EQ(m_table->GetHoveredRow(), -1);
    EXPECT_EQ(ControlsTestHost::ShownSlot(*m_table->GetColumn(1)->GetPoolItem(1)), LListBoxItem::NormalLook);
    // With four rows visible, making row 5 visible scrolls so rows 2 to 5 show. That gives top row
    // 2 and offset 2 × 16 = 32 pixels, in both columns.
    m_table->GetColumn(0)->EnsureVisible(5);
    EXPECT_EQ(m_table->GetColumn(1)->GetTopRow(), 2);
    EXPECT_EQ(m_table->GetScrollOffset().y, 32.0);
}

TEST_F(LMultiColumnListBoxTest, ActivationInAnyColumnIsSentOn)
{
    // Activating an item in either column is sent on as the table's own activation.
    m_table->GetColumn(1)->ActivateItem(3);
    EXPECT_EQ(m_log->Take(), std::vector<std::string>{"table:NID_ITEM_ACTIVATED"});
}

} // namespace
} // namespace Orvo
