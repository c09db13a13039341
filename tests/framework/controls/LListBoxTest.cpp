/*
 * Checks a list box that keeps its rows as data and shows them through a pool of item controls
 * built from a row template in the skin, one control for each visible or partly visible row. The
 * tests cover measuring and scrolling by whole rows, mouse and key selection with an anchor and a
 * caret, paging keys passed to the vertical bar, drop-down popups, reapplied skins, template
 * widths and static items named in the skin. CreateList builds a 100-pixel-wide list of numbered
 * rows. Click reaches a row only through the pool, so the row must be shown first.
 */
#include "framework/controls/LListBox.h"

#include "framework/controls/LListBoxItem.h"
#include "framework/controls/LScrollbar.h"
#include "framework/platform/InputCodes.h"
#include "tests/framework/controls/ControlsTestHost.h"
#include "tests/framework/controls/ListTestSkin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orvo
{
namespace
{

using Orvo::Test::ControlLookDefinitions;
using Orvo::Test::ControlsTestHost;
using Orvo::Test::ListBoxXml;
using Orvo::Test::NotificationLog;
using Rows = std::vector<std::int32_t>;

namespace Modifier = Platform::Modifier;
namespace VirtualKey = Platform::VirtualKey;

class LListBoxTest : public ControlsTestHost
{
protected:
    // A list 4 rows high holding the given number of rows "row0", "row1", ...
    void CreateList(std::int32_t rows, std::int32_t height = 64)
    {
        LoadSkin(ControlLookDefinitions(),
                 "<SubControl Class=\"Test.Control\" Name=\"top\" XSizeAbs=\"300\" YSizeAbs=\"300\">" +
                     ListBoxXml("list", 100, height) + "</SubControl>");
        m_top = CreateTopLevel(L"top");
        ASSERT_TRUE(m_top);
        m_list = m_top->FindChild<LListBox>(L"list");
        ASSERT_NE(m_list, nullptr);
        ASSERT_EQ(m_list->SetItemCount(rows), rows);
        for (std::int32_t row = 0; row < rows; ++row)
            m_list->SetItemText(row, StringW((L"row" + std::to_wstring(row)).c_str()));
        m_log->Listen(*m_list, {Nid::SelectionChange, Nid::ItemActivated});
    }

    // A left press and release on the item control showing the row, with modifiers.
    void Click(std::int32_t row, std::uint32_t modifiers = 0)
    {
        // Pool slots count from the top row, so only a row that is currently shown has an item
        // control; a hidden row fails the assertion.
        LListBoxItem* item = m_list->GetPoolItem(row - m_list->GetTopRow());
        ASSERT_NE(item, nullptr);
        // The left-button bit is set in the host first, so the release that follows finds the
        // button held.
        window.buttonsHeld |= 1u;
        item->OnButtonDown(MakeRC<LMouseButtonParam>(5, 5, modifiers, 1u, false, window.buttonsHeld).Get());
        Release(*item);
    }

    HRESULT Key(std::int32_t virtualKey, std::uint32_t modifiers = 0)
    {
        return ControlsTestHost::Key(*m_list, virtualKey, true, modifiers);
    }

    RCPtr<LControl> m_top;
    LListBox* m_list = nullptr;
    RCPtr<NotificationLog> m_log = MakeRC<NotificationLog>();
};

TEST_F(LListBoxTest, RowsAreMeasuredFromTheTemplateAndShownByAPoolOfTheVisibleRows)
{
    CreateList(10);
    // With 16-pixel rows, a 64-pixel list shows 4 rows. Ten rows then give 160 pixels of content,
    // a bar maximum of 6 top rows (10 minus 4) and a thumb covering 4/10 of the track.
    EXPECT_EQ(m_list->GetRowHeight(), 16);
    EXPECT_EQ(m_list->GetPoolSize(), 4);
    EXPECT_EQ(m_list->GetContentHeight(), 160.0);
    ASSERT_TRUE(m_list->IsVerticalBarShown());
    EXPECT_TRUE(m_list->GetVerticalBar()->IsVisible());
    // The bar lies beside the narrowed client area, inside the list.
    EXPECT_EQ(m_list->GetClientRect().width, 88.0);
    EXPECT_EQ(m_list->GetVerticalBar()->GetRect().x, 88.0);
    const LScrollbar& bar = *m_list->GetVerticalBar();
    EXPECT_EQ(bar.GetMaximum(), 6.0);
    EXPECT_DOUBLE_EQ(bar.GetThumbSize(), 0.4);
    // Pool items take the list's tooltip and are never focused themselves.
    EXPECT_EQ(m_list->GetPoolItem(0)->GetLabel(), L"row0");
    EXPECT_TRUE(m_list->GetPoolItem(0)->UsesParentTooltip());
    EXPECT_TRUE(m_list->GetPoolItem(0)->IsNotFocusable());
}

TEST_F(LListBoxTest, ThePoolDoesNotGrowWithTheRowsButWithTheHeight)
{
    CreateList(10000);
    EXPECT_EQ(m_list->GetPoolSize(), 4);
    // At 72 pixels, 4.5 rows are visible, and the half row gets its own item, giving 5.
    m_list->SetRect({0.0, 0.0, 100.0, 72.0});
    EXPECT_EQ(m_list->GetPoolSize(), 5) << "a row shown in part has its item control too";
    EXPECT_EQ(m_list->GetPoolItem(4)->GetLabel(), L"row4");
    // Scrolling to the last row puts it at the bottom: 9999 minus 3 gives top row 9996, and the
    // fourth pool item now shows row9999.
    m_list->EnsureVisible(9999);
    EXPECT_EQ(m_list->GetTopRow(), 9996);
    EXPECT_EQ(m_list->GetPoolItem(3)->GetLabel(), L"row9999");
}

TEST_F(LListBoxTest, EnsureVisibleScrollsByWholeRows)
{
    CreateList(10);
    struct Case
    {
        std::int32_t row;
        std::int32_t top;
    };
    // Scrolling is minimal. Row 9 needs top 6 (9 minus 3), row 7 is already shown, row 0 pulls the
    // top back to 0, and row 4 needs top 1. The offset is the top row times 16.
    for (const Case& step : {Case{9, 6}, Case{7, 6}, Case{0, 0}, Case{4, 1}})
    {
        EXPECT_EQ(m_list->EnsureVisible(step.row), S_OK);
        EXPECT_EQ(m_list->GetTopRow(), step.top) << "row " << step.row;
        EXPECT_EQ(m_list->GetScrollOffset().y, step.top * 16.0);
    }
    // Row 10 lies past the last of 10 rows, so it is rejected.
    EXPECT_EQ(m_list->EnsureVisible(10), E_INVALIDARG);
}

TEST_F(LListBoxTest, ExtendedSelectionWithShiftAndControl)
{
    // The 160-pixel list shows all 10 rows, so Click can reach any of them.
    CreateList(10, 160);
    m_list->SetMultipleSelection(true);
    struct Step
    {
        std::int32_t row;
        std::uint32_t modifiers;
        Rows selected;
        std::int32_t anchor;
        std::int32_t caret;
    };
    // A plain click selects one row and sets both anchor and caret. Shift selects from the anchor
    // to the row. Control toggles a row without moving the anchor or caret. Control with Shift
    // adds row 0 alone and makes it both anchor and caret. Shift then replaces the selection with
    // rows 0 to 1.
    const Step steps[] = {
        {2, 0, {2}, 2, 2},
        {5, Modifier::Shift, {2, 3, 4, 5}, 2, 5},
        {3, Modifier::Control, {2, 4, 5}, 2, 5},
        {0, Modifier::Control | Modifier::Shift, {0, 2, 4, 5}, 0, 0},
        {1, Modifier::Shift, {0, 1}, 0, 1},
        {3, 0, {3}, 3, 3},
    };
    for (const Step& step : steps)
    {
        Click(step.row, step.modifiers);
        EXPECT_EQ(m_list->GetSelectedRows(), step.selected) << "row " << step.row;
        EXPECT_EQ(m_list->GetAnchorRow(), step.anchor) << "row " << step.row;
        EXPECT_EQ(m_list->GetCaretRow(), step.caret) << "row " << step.row;
        EXPECT_EQ(m_list->GetSelectedCount(), static_cast<std::int32_t>(step.selected.size()));
    }
    EXPECT_EQ(m_log->Take().size(), std::size(steps));
}

TEST_F(LListBoxTest, SingleSelectionKeepsOneRow)
{
    CreateList(10, 160);
    Click(2);
    // In single selection, Shift does not extend: the click selects row 5 alone, and its item
    // control shows the selected look at full weight.
    Click(5, Modifier::Shift);
    EXPECT_EQ(m_list->GetSelectedRows(), Rows{5});
    EXPECT_EQ(m_list->GetPoolItem(5)->GetLooks().GetLookWeight(LListBoxItem::NormalLook +
                                                               LListBoxItem::SelectedOffset),
              1.0f);
}

TEST_F(LListBoxTest, RemovingTheCaretRowMovesTheCaretToASelectedNeighbour)
{
    CreateList(10);
    m_list->SetMultipleSelection(true);
    m_list->SelectRange(2, 5, true);
    // Removing row 5, the caret, leaves 9 rows. The caret moves to row 4, the selected neighbour
    // above, and the anchor stays at 2.
    EXPECT_EQ(m_list->RemoveItem(5), 9);
    EXPECT_EQ(m_list->GetSelectedRows(), (Rows{2, 3, 4}));
    EXPECT_EQ(m_list->GetCaretRow(), 4);
    EXPECT_EQ(m_list->GetAnchorRow(), 2);
    EXPECT_EQ(m_list->RemoveItem(9), E_INVALIDARG);
    // The last selected row going leaves neither anchor nor caret.
    m_list->SelectRange(7, 7, true);
    EXPECT_EQ(m_list->RemoveItem(7), 8);
    EXPECT_EQ(m_list->GetCaretRow(), -1);
    EXPECT_EQ(m_list->GetAnchorRow(), -1);
}

TEST_F(LListBoxTest, KeysStopAtTheEndsOfTheList)
{
    CreateList(10);
    // With no caret, Return is accepted but activates nothing.
    EXPECT_EQ(Key(VirtualKey::Return), S_OK);
    EXPECT_TRUE(m_log->Take().empty());
    m_list->SelectRange(9, 9, true);
    m_log->Take();
    // Down on the last row changes nothing and sends no notification.
    Key(VirtualKey::Down);
    EXPECT_EQ(m_list->GetSelectedRows(), Rows{9});
    EXPECT_TRUE(m_log->Take().empty());
    // Twelve Ups from row 9 stop at row 0 and scroll the top back to 0.
    for (int step = 0; step < 12; ++step)
        Key(VirtualKey::Up);
    EXPECT_EQ(m_list->GetSelectedRows(), Rows{0});
    EXPECT_EQ(m_list->GetTopRow(), 0);
    Key(VirtualKey::Down);
    Key(VirtualKey::Return);
    EXPECT_EQ(m_log->Take().back(), "list:NID_ITEM_ACTIVATED");
    EXPECT_EQ(m_list->GetCaretRow(), 1);
}

// The list hands the paging keys to its shown bar; the bar steps once and the key ends there,
// and a key the bar does not use comes back to the list instead of going round again.
TEST_F(LListBoxTest, PagingKeysGoToTheShownBarOnce)
{
    CreateList(10);
    ASSERT_TRUE(m_list->IsVerticalBarShown());
    // PageDown moves the top by the 4 shown rows, End goes to the last top row, 6, and PageUp goes
    // back to 2. Key releases return S_FALSE without scrolling.
    const struct
    {
        int key;
        bool down;
        HRESULT result;
        std::int32_t top;
    } keys[] = {{VirtualKey::PageDown, true, S_OK, 4}, {VirtualKey::PageDown, false, S_FALSE, 4},
                {VirtualKey::End, true, S_OK, 6},      {VirtualKey::PageUp, true, S_OK, 2},
                {VirtualKey::Home, false, S_FALSE, 2}, {VirtualKey::Home, true, S_OK, 0}};
    for (const auto& key : keys)
    {
        EXPECT_EQ(ControlsTestHost::Key(*m_list, key.key, key.down), key.result) << key.key;
        EXPECT_EQ(m_list->GetTopRow(), key.top) << key.key;
    }
}

TEST_F(LListBoxTest, ShiftDownExtendsAMultipleSelection)
{
    CreateList(10);
    m_list->SetMultipleSelection(true);
    m_list->SelectRange(3, 3, true);
    // Shift with Down extends the selection from the anchor at 3, moving the caret each time.
    Key(VirtualKey::Down, Modifier::Shift);
    Key(VirtualKey::Down, Modifier::Shift);
    EXPECT_EQ(m_list->GetSelectedRows(), (Rows{3, 4, 5}));
    EXPECT_EQ(m_list->GetCaretRow(), 5);
}

TEST_F(LListBoxTest, DropDownModeSelectsSilentlyOnHoverAndActivatesOnRelease)
{
    CreateList(10);
    m_list->SetDropDownMode(true);
    ASSERT_TRUE(m_list->SetVisible(true));
    EXPECT_EQ(window.popup, m_list);
    LListBoxItem* item = m_list->GetPoolItem(2);
    // Hovering a row in drop-down mode selects it without a notification. The release at y 37 lies
    // inside row 2, so that row is activated and the popup closes.
    Enter(*item);
    EXPECT_EQ(m_list->GetSelectedRows(), Rows{2});
    EXPECT_TRUE(m_log->Take().empty());
    // The item hands the press to the list, which activates the row under the release.
    Press(*item);
    EXPECT_EQ(window.capture, m_list);
    Release(*m_list, 5, 2 * 16 + 5);
    EXPECT_EQ(m_log->Take(), std::vector<std::string>{"list:NID_ITEM_ACTIVATED"});
    EXPECT_FALSE(m_list->IsVisible());
    EXPECT_EQ(window.popup, nullptr);
}

TEST_F(LListBoxTest, PoolItemsPastTheLastRowAreDisabledAndEmpty)
{
    CreateList(2);
    EXPECT_FALSE(m_list->GetVerticalBar()->IsVisible()) << "a bar not needed is hidden";
    // With 2 rows, pool slot 3 has no row: it is disabled, unlabelled and shows the disabled look.
    const LListBoxItem& spare = *m_list->GetPoolItem(3);
    EXPECT_FALSE(spare.IsEnabled());
    EXPECT_TRUE(spare.GetLabel().IsEmpty());
    EXPECT_EQ(ControlsTestHost::ShownSlot(spare), LListBoxItem::DisabledLook);
}

TEST_F(LListBoxTest, AReappliedSkinKeepsTheRowsAndGivesThePoolTheNewTemplate)
{
    CreateList(10);
    m_list->SelectRange(5, 5, true);
    LListBoxItem* first = m_list->GetPoolItem(0);
    std::string skin = ListBoxXml("list", 100, 64);
    const std::string rowHeight = "YSizeAbs=\"16\"";
    // Only the first 16-pixel height in the markup becomes 32. Reapplying the descriptor keeps the
    // rows, the selection and the same pool objects, and lays them out at the new height.
    skin.replace(skin.find(rowHeight), rowHeight.size(), "YSizeAbs=\"32\"");
    LoadControls("<SubControl Class=\"Test.Control\" Name=\"top\" XSizeAbs=\"300\" YSizeAbs=\"300\">" + skin +
                 "</SubControl>");
    ASSERT_EQ(m_factory->ReapplyDescriptor(m_top.Get()), S_OK);
    EXPECT_EQ(m_list->GetRowHeight(), 32);
    EXPECT_EQ(m_list->GetItemCount(), 10);
    EXPECT_EQ(m_list->GetSelectedRows(), Rows{5});
    EXPECT_EQ(m_list->GetPoolItem(0), first);
    EXPECT_EQ(first->GetRect().height, 32.0);
    EXPECT_EQ(m_list->GetPoolItem(1)->GetRect().y - first->GetRect().y, 32.0);
    EXPECT_EQ(m_list->GetContentHeight(), 320.0);
}

// A template as wide as itself makes the rows decide: the content is as wide as the widest row,
// the item controls are that wide and centred, and an expanding template widens the list.
TEST_F(LListBoxTest, ATemplateOfItsOwnWidthSizesTheContentToTheWidestRow)
{
    std::string skin = ListBoxXml("list", 200, 64);
    const std::string width = "XSizeToControl=\"Client\" XSizeRel=\"1\" XSizeAbs=\"0\" YSizeAbs=\"16\"";
    // The template's width, normally the client width, becomes 10 pixels that expand with the
    // text, so each row's width is measured from its own text.
    skin.replace(skin.find(width), width.size(),
                 "XSizeAbs=\"10\" YSizeAbs=\"16\" TextOverflowXType=\"Expand\"");
    LoadSkin(ControlLookDefinitions(),
             "<SubControl Class=\"Test.Control\" Name=\"top\" XSizeAbs=\"300\" YSizeAbs=\"300\">" + skin +
                 "</SubControl>");
    m_top = CreateTopLevel(L"top");
    m_list = m_top->FindChild<LListBox>(L"list");
    ASSERT_NE(m_list, nullptr);
    m_list->SetItemCount(2);
    m_list->SetItemText(0, L"ab");
    m_list->SetItemText(1, L"abcdefgh");
    const std::int32_t widest = m_list->GetRowWidth(1);
    EXPECT_GT(widest, m_list->GetRowWidth(0));
    EXPECT_EQ(m_list->GetWidestRow(), widest);
    EXPECT_EQ(m_list->GetContentWidth(), widest);
    EXPECT_EQ(m_list->GetRect().width, widest) << "expanded to the widest row, no bar shown";
    const LListBoxItem& item = *m_list->GetPoolItem(0);
    EXPECT_EQ(item.GetRect().width, widest);
    // The item is centred in the client area: its x is half of the width left over beside the
    // widest row.
    EXPECT_EQ(item.GetRect().x, (m_list->GetClientRect().width - widest) / 2);
}

TEST_F(LListBoxTest, TheRowHeightIsTheTemplatesMeasuredHeightOr14)
{
    struct Case
    {
        std::string size;
        std::int32_t rowHeight;
    };
    // A zero height takes the template's minimum height when one is set, and 14 when none is; a
    // fixed height is used as given.
    for (const Case& c : {Case{"YSizeAbs=\"0\" YMinSizeAbs=\"16\"", 16}, Case{"YSizeAbs=\"0\"", 14},
                          Case{"YSizeAbs=\"21\"", 21}})
    {
        std::string skin = ListBoxXml("list", 100, 64);
        const std::string height = "YSizeAbs=\"16\"";
        skin.replace(skin.find(height), height.size(), c.size);
        LoadSkin(ControlLookDefinitions(),
                 "<SubControl Class=\"Test.Control\" Name=\"top\" XSizeAbs=\"300\" YSizeAbs=\"300\">" + skin +
                     "</SubControl>");
        m_top = CreateTopLevel(L"top");
        m_list = m_top->FindChild<LListBox>(L"list");
        ASSERT_NE(m_list, nullptr);
        EXPECT_EQ(m_list->GetRowHeight(), c.rowHeight) << c.size;
    }
}

TEST_F(LListBoxTest, HighlightAndSeparatorShowOnTheRowsItemControl)
{
    CreateList(10);
    EXPECT_EQ(m_list->SetHighlight(1, true), S_OK);
    EXPECT_EQ(m_list->SetSeparator(2, true), S_OK);
    EXPECT_EQ(m_list->SetHighlight(10, true), S_OK);
    m_list->SelectRange(1, 1, true);
    // Row 1 is both highlighted and selected, so its item shows the highlight slot moved by the
    // selected offset. Row 2's separator shows the separator look with no label.
    EXPECT_EQ(ControlsTestHost::ShownSlot(*m_list->GetPoolItem(1)),
              LListBoxItem::HighlightOffset + LListBoxItem::SelectedOffset);
    EXPECT_EQ(ControlsTestHost::ShownSlot(*m_list->GetPoolItem(2)), LListBoxItem::SeparatorLook);
    EXPECT_TRUE(m_list->GetPoolItem(2)->GetLabel().IsEmpty());
}

// Without a template, the skin's "item1", "item2", ... are the rows and their own item controls.
TEST_F(LListBoxTest, StaticItemsAreTheRows)
{
    const auto item = [](int number, int y)
    {
        const std::string name = "item" + std::to_string(number);
        return "<SubControl Class=\"Framework.ListBoxItem\" Name=\"" + name + "\" YPositionAbs=\"" +
               std::to_string(y) + "\" XSizeAbs=\"100\" YSizeAbs=\"20\"><Skin Name=\"" + name +
               "\" LookList=\"Button\"/></SubControl>";
    };
    const std::string labels = "<Root><StringTable ID=\"Framework.ListBox|item1\"><String ID=\"LABEL\">"
                               "<Locale LCID=\"9\">one</Locale></String></StringTable><StringTable "
                               "ID=\"Framework.ListBox|item2\"><String ID=\"LABEL\"><Locale LCID=\"9\">two"
                               "</Locale></String></StringTable></Root>";
    std::int32_t matches = 0;
    // The string tables hold the LABEL text for item1 and item2 and are loaded before the skin
    // that creates the items.
    ASSERT_EQ(m_factory->LoadStringTablesFromMemory(Orvo::Test::Bytes(labels), L"t.xml", 9, matches), S_OK);
    LoadSkin(ControlLookDefinitions(),
             "<SubControl Class=\"Test.Control\" Name=\"top\" XSizeAbs=\"300\" YSizeAbs=\"300\">"
             "<SubControl Class=\"Framework.ListBox\" Name=\"list\" XSizeAbs=\"100\" YSizeAbs=\"100\"><Skin "
             "Name=\"list\" LookList=\"Label.NoText\"/>" +
                 item(1, 0) + item(2, 20) + item(4, 40) + "</SubControl></SubControl>");
    m_top = CreateTopLevel(L"top");
    ASSERT_TRUE(m_top);
    m_list = m_top->FindChild<LListBox>(L"list");
    ASSERT_NE(m_list, nullptr);
    // item1 and item2 become rows 0 and 1; item4 is left out because there is no item3.
    ASSERT_EQ(m_list->GetItemCount(), 2) << "the numbering stops at the first missing item";
    EXPECT_EQ(m_list->GetItemText(1), L"two");
    // The row height comes from the static items' 20-pixel height, and each static item is its own
    // row's pool control.
    EXPECT_EQ(m_list->GetRowHeight(), 20);
    EXPECT_EQ(m_list->GetPoolItem(0), m_list->FindChild(L"item1"));
    Click(1);
    EXPECT_EQ(m_list->GetSelectedRows(), Rows{1});
}

} // namespace
} // namespace Orvo
