/*
 * Tests of the checked list box and of the checked combo box that holds one. Create wraps the
 * given controls in a 300 x 300 "top" control and keeps the made top level in m_top, and the tests
 * then find their controls by name under it. ClickCheckBox finds the pooled item control that
 * shows a row and clicks its check box as a pointer would. m_log records only the notifications a
 * test listens for, and each Take returns them in the order they were sent.
 */
#include "framework/controls/LCheckedListBox.h"

#include "framework/controls/LButton.h"
#include "framework/controls/LCheckedComboBox.h"
#include "framework/controls/LCheckedListBoxItem.h"
#include "tests/framework/controls/ControlsTestHost.h"
#include "tests/framework/controls/ListTestSkin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orvo
{
namespace
{

using Orvo::Test::CheckBoxXml;
using Orvo::Test::ControlLookDefinitions;
using Orvo::Test::ControlsTestHost;
using Orvo::Test::FillRows;
using Orvo::Test::ListBoxXml;
using Orvo::Test::NotificationLog;
using Rows = std::vector<std::int32_t>;

class LCheckedListBoxTest : public ControlsTestHost
{
protected:
    void Create(const std::string& controls)
    {
        LoadSkin(ControlLookDefinitions(),
                 "<SubControl Class=\"Test.Control\" Name=\"top\" XSizeAbs=\"300\" YSizeAbs=\"300\">" +
                     controls + "</SubControl>");
        m_top = CreateTopLevel(L"top");
        ASSERT_TRUE(m_top);
    }

    // A click on the check box of the item control showing the row.
    void ClickCheckBox(LListBox& list, std::int32_t row)
    {
        // The pool holds item controls only for the rows on screen, so the row is turned into a
        // pool index by subtracting the top row; with the top row at 0, row 1 is pool item 1.
        auto* item = dynamic_cast<LCheckedListBoxItem*>(list.GetPoolItem(row - list.GetTopRow()));
        ASSERT_NE(item, nullptr);
        ASSERT_NE(item->GetCheckBox(), nullptr);
        // Entered before the press and left after the release, so the check box sees a complete
        // click with its hover before and after.
        Enter(*item->GetCheckBox());
        Press(*item->GetCheckBox());
        Release(*item->GetCheckBox());
        Leave(*item->GetCheckBox());
    }

    RCPtr<LControl> m_top;
    RCPtr<NotificationLog> m_log = MakeRC<NotificationLog>();
};

TEST_F(LCheckedListBoxTest, ACheckBoxChecksAndSelectsItsRowAndTheFlagFollowsTheRowWhenScrolled)
{
    // The list is 64 high with 10 rows, so not every row has an item control; EnsureVisible(4)
    // below is expected to move the top row to 1, which leaves four rows in view.
    Create(ListBoxXml("list", 100, 64, "", "Label.NoText", true));
    auto* list = m_top->FindChild<LCheckedListBox>(L"list");
    ASSERT_NE(list, nullptr);
    FillRows(*list, 10);
    // Only check and selection changes are logged, so other notifications from the list cannot
    // disturb the order checked below.
    m_log->Listen(*list, {Nid::ItemCheckChange, Nid::SelectionChange});
    ClickCheckBox(*list, 1);
    EXPECT_TRUE(list->IsItemChecked(1));
    EXPECT_EQ(list->GetCheckedCount(), 1);
    EXPECT_EQ(list->GetSelectedRows(), Rows{1});
    // One click selects the row first and then checks it, so the selection change comes before the
    // check change.
    EXPECT_EQ(m_log->Take(),
              (std::vector<std::string>{"list:NID_SELECTION_CHANGE", "list:NID_ITEM_CHECK_CHANGE"}));
    // Scrolled by a row, the first item control shows row 1 and its check.
    list->EnsureVisible(4);
    auto* first = dynamic_cast<LCheckedListBoxItem*>(list->GetPoolItem(0));
    EXPECT_EQ(first->GetLabel(), L"row1");
    EXPECT_EQ(first->GetCheckBox()->GetValue(), 1.0);
    // Scrolling moves the check flag to another item control without sending a check or selection
    // change.
    EXPECT_TRUE(m_log->Take().empty());
    // Removing the checked row drops its check rather than passing it on: the row that moves up
    // into index 1 is unchecked and the count falls to 0.
    list->RemoveItem(1);
    EXPECT_EQ(list->GetCheckedCount(), 0);
    EXPECT_FALSE(list->IsItemChecked(1));
}

TEST_F(LCheckedListBoxTest, TheCheckedComboBoxShowsWhetherTheSelectedRowIsChecked)
{
    // The combo holds a check box and a hidden checked list box placed just below the face by
    // YPositionToControl Parent and YPositionRel 1.
    Create("<SubControl Class=\"Framework.CheckedComboBox\" Name=\"combo\" XSizeAbs=\"100\" YSizeAbs=\"20\">"
           "<Skin Name=\"combo\" LookList=\"Button\"/>" +
           CheckBoxXml() +
           ListBoxXml("listBox", 100, 40,
                      "IsVisible=\"False\" YPositionToControl=\"Parent\" YPositionRel=\"1\"", "Label.NoText",
                      true) +
           "</SubControl>");
    auto* combo = m_top->FindChild<LCheckedComboBox>(L"combo");
    ASSERT_NE(combo, nullptr);
    auto* list = dynamic_cast<LCheckedListBox*>(combo->GetListBox());
    ASSERT_NE(list, nullptr);
    FillRows(*list, 3);
    // Row 2 is checked before any row is selected, so the combo's check box can only follow the
    // selection.
    list->SetItemChecked(2, true);
    ASSERT_NE(combo->GetCheckBox(), nullptr);
    // The combo's check box is expected to be display only: it shows the selected row's check and
    // does not take clicks of its own.
    EXPECT_TRUE(combo->GetCheckBox()->IsDisplayOnly());
    combo->SetSelection(2);
    EXPECT_EQ(combo->GetCheckBox()->GetValue(), 1.0);
    combo->SetSelection(0);
    EXPECT_EQ(combo->GetCheckBox()->GetValue(), 0.0);
}

} // namespace
} // namespace Orvo
