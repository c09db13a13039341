/*
 * Tests of the combo box: where its drop-down list opens, when a program or user selection reports
 * a change, how press, drag and keys open, pick and close, how a combo with a text box follows its
 * text, and how rows come from string tables. CreateCombo rebuilds the window state and places a
 * combo at a chosen top in a 400-high window, fills its list with "rowN" rows and logs selection
 * changes and dropdown openings; CreateTextCombo builds a combo of a given class with a "textBox"
 * child and the rows "Internal" and "External". m_top holds the built tree, and m_combo and m_list
 * point into it. Tests read the log with Take, which they expect to empty it.
 */
#include "framework/controls/LComboBox.h"

#include "framework/controls/LListBox.h"
#include "framework/controls/LTextBox.h"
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
using Orvo::Test::FillRows;
using Orvo::Test::ListBoxXml;
using Orvo::Test::ListLookDefinitions;
using Orvo::Test::NotificationLog;
using Strings = std::vector<std::string>;

namespace VirtualKey = Platform::VirtualKey;

class LComboBoxTest : public ControlsTestHost
{
protected:
    // A combo box of the class with the given "textBox" child, whose list holds the rows
    // "Internal" and "External"; m_combo stays null when it cannot be made.
    void CreateTextCombo(const std::string& comboClass, const std::string& textBoxXml)
    {
        std::string controls =
            "<SubControl Class=\"Test.Control\" Name=\"top\" XSizeAbs=\"300\" YSizeAbs=\"300\">";
        controls.append("<SubControl Class=\"").append(comboClass);
        controls.append(
            "\" Name=\"combo\" XSizeAbs=\"100\" YSizeAbs=\"20\"><Skin Name=\"combo\" LookList=\"Button\"/>");
        controls.append(textBoxXml);
        controls.append(ListBoxXml("listBox", 100, 40,
                                   "IsVisible=\"False\" YPositionToControl=\"Parent\" YPositionRel=\"1\""));
        controls.append("</SubControl></SubControl>");
        LoadSkin(ControlLookDefinitions() + ListLookDefinitions(), controls);
        m_top = CreateTopLevel(L"top");
        // Checked with a condition rather than an assertion, so a missing top or combo leaves
        // m_combo null for the test itself to assert on.
        m_combo = m_top ? m_top->FindChild<LComboBox>(L"combo") : nullptr;
        if (m_combo == nullptr)
            return;
        // The row count is set before the texts, which are then given by index 0 and 1.
        m_combo->GetListBox()->SetItemCount(2);
        m_combo->GetListBox()->SetItemText(0, L"Internal");
        m_combo->GetListBox()->SetItemText(1, L"External");
    }

    // A combo box 100 x 20 at the given top in a window 400 high, whose list has a frame 2 pixels
    // high and the given list attributes.
    void CreateCombo(int top, std::int32_t rows, const std::string& listAttributes = "")
    {
        // A combo box made again replaces the previous one with everything the window knew of it.
        m_top = nullptr;
        window.focus = nullptr;
        window.capture = nullptr;
        window.popup = nullptr;
        // 400 is the height the placement cases measure the room above and below the combo
        // against.
        window.clientHeight = 400.0;
        LoadSkin(ControlLookDefinitions() + ListLookDefinitions(),
                 "<SubControl Class=\"Test.Control\" Name=\"top\" XSizeAbs=\"300\" YSizeAbs=\"400\">"
                 "<SubControl Class=\"Framework.ComboBox\" Name=\"combo\" TabStop=\"1\" XPositionAbs=\"10\" "
                 "YPositionAbs=\"" +
                     std::to_string(top) +
                     "\" XSizeAbs=\"100\" YSizeAbs=\"20\"><Skin Name=\"combo\" LookList=\"Button\"/>" +
                     ListBoxXml("listBox", 100, 40,
                                "IsVisible=\"False\" ClipToParent=\"False\" YPositionToControl=\"Parent\" "
                                "YPositionRel=\"1\" " +
                                    listAttributes,
                                "Frame") +
                     "</SubControl></SubControl>");
        // Asserted here because the steps below go through m_top, m_combo and m_list; a failure
        // only leaves this helper, so tests that call it more than once also stop at their own
        // following assertions.
        m_top = CreateTopLevel(L"top");
        ASSERT_TRUE(m_top);
        m_combo = m_top->FindChild<LComboBox>(L"combo");
        ASSERT_NE(m_combo, nullptr);
        m_list = m_combo->GetListBox();
        FillRows(*m_list, rows);
        // Only selection changes and dropdown openings are logged, so a Take after a step holds
        // just these.
        m_log->Listen(*m_combo, {Nid::SelectionChange, Nid::DropdownOpening});
    }

    RCPtr<LControl> m_top;
    LComboBox* m_combo = nullptr;
    LListBox* m_list = nullptr;
    RCPtr<NotificationLog> m_log = MakeRC<NotificationLog>();
};

TEST_F(LComboBoxTest, TheListOpensWhereTheWindowHasRoomInWholeRows)
{
    // One placement case: the combo's top, the number of rows, extra list attributes, whether the
    // list should open below, the expected maxY.absolute of its layout and the expected list
    // height.
    struct Case
    {
        int top;
        std::int32_t rows;
        std::string listAttributes;
        bool below;
        double maximum;
        double height;
    };
    // Rows are 16 high and the frame adds 2, so 66 is 4 rows plus frame, 50 is 3 rows plus frame
    // and 354 is 22 rows plus frame.
    const Case cases[] = {
        // Room for 80 only above: opens above, 160 of content limited to 80 and rounded to 4 rows.
        {300, 10, "YMaxSizeAbs=\"80\"", false, 66.0, 66.0},
        // 48 fits below without a limit: below, 48 rounded to 3 rows plus the frame.
        {300, 3, "", true, 0.0, 50.0},
        // Near the top, a long list opens below and is cut to whole rows of the room there.
        {10, 30, "", true, 354.0, 354.0},
    };
    // Each case builds a new combo with CreateCombo, so no open list or log entry carries over
    // from the one before.
    for (const Case& c : cases)
    {
        CreateCombo(c.top, c.rows, c.listAttributes);
        ASSERT_EQ(m_combo->OpenOrClose(true), S_OK);
        EXPECT_TRUE(m_combo->IsOpen()) << c.top << "/" << c.rows;
        EXPECT_EQ(m_list->GetLayout()->maxY.absolute, c.maximum) << c.top << "/" << c.rows;
        EXPECT_EQ(m_list->GetRect().height, c.height) << c.top << "/" << c.rows;
        const double listTop = m_list->GetOriginInTopLevel().y;
        // A list below should start at the face's bottom, top + 20; a list above should end at the
        // face's top.
        EXPECT_EQ(c.below ? listTop : listTop + m_list->GetRect().height, c.below ? c.top + 20.0 : c.top);
        // Only the first entry is checked, and Take also clears the log before the next case.
        EXPECT_EQ(m_log->Take().front(), "combo:NID_DROPDOWN_OPENING");
    }
}

TEST_F(LComboBoxTest, SelectionSetByTheProgramReportsOnlyAnotherRow)
{
    CreateCombo(100, 3);
    // One step: the index passed to SetSelection, the index it should return and the notifications
    // it should send.
    struct Step
    {
        std::int32_t index;
        std::int32_t result;
        Strings sent;
    };
    // Setting row 1 reports it and setting it again does not; -1 clears without a report; row 2
    // after the clear reports again; 5, past the 3 rows, returns -1 and sends nothing.
    const Step steps[] = {
        {1, 1, {"combo:NID_SELECTION_CHANGE"}}, {1, 1, {}},
        {2, 2, {"combo:NID_SELECTION_CHANGE"}}, {-1, -1, {}},
        {2, 2, {"combo:NID_SELECTION_CHANGE"}}, {5, -1, {}},
    };
    for (const Step& step : steps)
    {
        EXPECT_EQ(m_combo->SetSelection(step.index), step.result) << step.index;
        EXPECT_EQ(m_log->Take(), step.sent) << step.index;
        if (step.result >= 0)
        {
            // FillRows names each row "rowN", so the face's label shows the text of the row just
            // selected.
            EXPECT_EQ(m_combo->GetLabel(), StringW((L"row" + std::to_wstring(step.result)).c_str()));
        }
    }
    m_combo->SetSelection(1);
    // Clearing the selection must also clear the list, not only the combo's own index.
    m_combo->SetSelection(-1);
    EXPECT_TRUE(m_list->GetSelectedRows().empty());
}

TEST_F(LComboBoxTest, OpeningSelectsTheLabelsRowOrRowZeroWithoutChangingTheSelection)
{
    CreateCombo(100, 3);
    m_combo->OpenOrClose(true);
    // Opening with nothing selected highlights row 0 in the list, while the combo's selection
    // stays -1 until a row is picked.
    EXPECT_EQ(m_list->GetSelectedRows(), std::vector<std::int32_t>{0});
    EXPECT_EQ(m_combo->GetSelection(), -1);
    m_combo->OpenOrClose(false);
    // With row 2 selected the next opening highlights row 2 instead of row 0.
    m_combo->SetSelection(2);
    m_combo->OpenOrClose(true);
    EXPECT_EQ(m_list->GetSelectedRows(), std::vector<std::int32_t>{2});
}

TEST_F(LComboBoxTest, APressOpensAndAPressOnTheOpenFaceClosesWithoutReopening)
{
    CreateCombo(100, 3);
    Press(*m_combo);
    EXPECT_TRUE(m_combo->IsOpen());
    // The press is handed to the list, which holds it and the focus.
    EXPECT_EQ(window.capture, m_list);
    EXPECT_EQ(window.focus, m_list);
    EXPECT_EQ(window.popup, m_list);
    // The opening press ends 10 above the list's top, over the face, so its release picks no row
    // and the list stays open.
    Release(*m_list, 5, -10);
    EXPECT_TRUE(m_combo->IsOpen());
    // A second press on the face closes the list, and its release must not open it again.
    Press(*m_combo);
    EXPECT_FALSE(m_combo->IsOpen());
    Release(*m_combo);
    EXPECT_FALSE(m_combo->IsOpen());
    EXPECT_EQ(window.popup, nullptr);
}

TEST_F(LComboBoxTest, KeysOpenPickAndClose)
{
    CreateCombo(100, 3);
    m_combo->SetFocus();
    Key(*m_combo, VirtualKey::Down, true);
    ASSERT_TRUE(m_combo->IsOpen());
    // Take drops the opening notification so the next check sees only what the arrow keys send.
    m_log->Take();
    Key(*m_list, VirtualKey::Down, true);
    Key(*m_list, VirtualKey::Down, true);
    // Two Downs move the highlight from row 0 to row 2 without a selection change; the change
    // comes only on Return.
    EXPECT_TRUE(m_log->Take().empty());
    Key(*m_list, VirtualKey::Return, true);
    EXPECT_FALSE(m_combo->IsOpen());
    EXPECT_EQ(m_combo->GetSelection(), 2);
    EXPECT_EQ(m_log->Take(), Strings{"combo:NID_SELECTION_CHANGE"});
    Key(*m_combo, VirtualKey::Return, true);
    ASSERT_TRUE(m_combo->IsOpen());
    // Escape closes without a pick, so the selection stays at row 2 and the only entry logged is
    // the opening from Return.
    Key(*m_list, VirtualKey::Escape, true);
    EXPECT_FALSE(m_combo->IsOpen());
    EXPECT_EQ(m_combo->GetSelection(), 2);
    EXPECT_EQ(m_log->Take(), Strings{"combo:NID_DROPDOWN_OPENING"});
}

// A skin whose list takes no tab stop of its own, as the application's skins give it, applied
// again: the list still takes the focus when it opens, so press and keys keep it open.
TEST_F(LComboBoxTest, ANewSkinLeavesTheListOpeningByPressAndKeys)
{
    // TabStop -1 gives the list no tab stop, and ReapplyDescriptor applies the skin again to the
    // existing tree before the combo is used.
    CreateCombo(100, 3, "TabStop=\"-1\"");
    ASSERT_EQ(m_factory->ReapplyDescriptor(m_top.Get()), S_OK);
    Press(*m_combo);
    EXPECT_TRUE(m_combo->IsOpen());
    EXPECT_EQ(window.focus, m_list);
    // As in the press test, releasing over the face keeps the list open so Escape can close it.
    Release(*m_list, 5, -10);
    Key(*m_list, VirtualKey::Escape, true);
    ASSERT_FALSE(m_combo->IsOpen());
    m_combo->SetFocus();
    Key(*m_combo, VirtualKey::Down, true);
    EXPECT_TRUE(m_combo->IsOpen());
    Key(*m_list, VirtualKey::Down, true);
    Key(*m_list, VirtualKey::Return, true);
    // After Escape nothing was picked, so the opening highlights row 0 and one Down picks row 1.
    EXPECT_EQ(m_combo->GetSelection(), 1);
}

TEST_F(LComboBoxTest, DraggingFromTheFaceOntoARowAndReleasingPicksIt)
{
    CreateCombo(100, 3);
    Press(*m_combo);
    ASSERT_EQ(window.capture, m_list);
    // The list holds the capture from the face's press, so moves reach it: first inside row 0,
    // then to y 38, which lies in row 2 (32 to 48).
    Move(*m_list, 5, 5);
    Move(*m_list, 5, 2 * 16 + 6);
    EXPECT_EQ(m_list->GetSelectedRows(), std::vector<std::int32_t>{2});
    // Releasing over the highlighted row picks it and closes the list.
    Release(*m_list, 5, 2 * 16 + 6);
    EXPECT_FALSE(m_combo->IsOpen());
    EXPECT_EQ(m_combo->GetSelection(), 2);
    EXPECT_EQ(m_combo->GetLabel(), L"row2");
}

// "Framework.ComboTextBox" skins add a text box: its validated text picks a row in any case, and
// its notifications are sent on.
TEST_F(LComboBoxTest, AComboTextBoxFollowsItsTextBox)
{
    // The text box here is a plain Test.Control, so its notifications are sent by hand to drive
    // the combo.
    CreateTextCombo("Framework.ComboBox",
                    "<SubControl Class=\"Test.Control\" Name=\"textBox\" XSizeAbs=\"80\" "
                    "YSizeAbs=\"20\"/>");
    ASSERT_NE(m_combo, nullptr);
    ASSERT_NE(m_combo->GetTextBox(), nullptr);
    // Text notifications are now logged as well, to see them passed on by the combo.
    m_log->Listen(*m_combo, {Nid::SelectionChange, Nid::TextboxValidated, Nid::TextboxTextChange});
    m_combo->SetSelection(0);
    EXPECT_EQ(m_combo->GetTextBox()->GetLabel(), L"Internal");
    m_log->Take();
    LControl& text = *m_combo->GetTextBox();
    text.SendNotification(Nid::TextboxTextChange);
    // "EXTERNAL" picks row 1 whatever its case; the text change is passed on first, then the
    // selection change, then the validation.
    text.SendNotification(Nid::TextboxValidated, MakeRC<LTextValidationParams>(L"EXTERNAL").Get());
    EXPECT_EQ(m_combo->GetSelection(), 1);
    EXPECT_EQ(m_log->Take(), (Strings{"combo:NID_TEXTBOX_TEXT_CHANGE", "combo:NID_SELECTION_CHANGE",
                                      "combo:NID_TEXTBOX_VALIDATED"}));
    // Text that matches no row clears the selection to -1.
    text.SendNotification(Nid::TextboxValidated, MakeRC<LTextValidationParams>(L"none").Get());
    EXPECT_EQ(m_combo->GetSelection(), -1);
}

// Typing goes to the focused text box of a "Framework.ComboTextBox", and Return there picks the
// row that reads as typed, whose own spelling the text box then shows.
TEST_F(LComboBoxTest, TypingInAComboTextBoxEditsItsTextAndReturnPicksTheTypedRow)
{
    // The text combo class and the text box class are registered with the factory before the skin
    // names them.
    m_factory->RegisterControlClass(LComboBox::TextClassName, &LComboBox::Create);
    m_factory->RegisterControlClass(LTextBox::ClassName, &LTextBox::Create);
    CreateTextCombo(
        "Framework.ComboTextBox",
        "<SubControl Class=\"Framework.TextBox\" Name=\"textBox\" XSizeAbs=\"80\" YSizeAbs=\"20\" "
        "TabStop=\"1\"><Skin Name=\"textBox\" LookList=\"Label\"/></SubControl>");
    ASSERT_NE(m_combo, nullptr);
    auto* text = dynamic_cast<LTextBox*>(m_combo->GetTextBox());
    ASSERT_NE(text, nullptr);
    m_combo->SetSelection(0);
    m_log->Listen(*m_combo, {Nid::SelectionChange, Nid::TextboxValidated, Nid::TextboxTextChange});
    ASSERT_EQ(text->SetFocus(), S_OK);
    ASSERT_EQ(window.focus, text);
    // Types each character as a key press made from that character, sent straight to the text box.
    const auto type = [text](const std::wstring& typed)
    {
        for (const wchar_t character : typed)
            text->OnKey(MakeRC<LKeyParam>(KeyCode::FromCharacter(character, 0).GetWords(), true).Get());
    };

    // End then Back deletes the last "l" of "Internal"; typing "l!" puts it back and adds "!", and
    // each of the three edits sends one text change.
    Key(*text, VirtualKey::End, true);
    Key(*text, VirtualKey::Back, true);
    type(L"l!");
    EXPECT_EQ(text->GetLabel(), L"Internal!");
    EXPECT_EQ(m_log->Take(), (Strings{"combo:NID_TEXTBOX_TEXT_CHANGE", "combo:NID_TEXTBOX_TEXT_CHANGE",
                                      "combo:NID_TEXTBOX_TEXT_CHANGE"}));

    text->SetText(L"");
    m_log->Take();
    // Typing only edits the text; the selection stays at row 0 until the text is confirmed.
    type(L"external");
    EXPECT_EQ(text->GetLabel(), L"external");
    EXPECT_EQ(m_combo->GetSelection(), 0);
    m_log->Take();
    // Return matches "external" to row 1 whatever its case and replaces the text with the row's
    // own spelling "External".
    Key(*text, VirtualKey::Return, true);
    EXPECT_EQ(m_combo->GetSelection(), 1);
    EXPECT_EQ(text->GetLabel(), L"External");
    // Return confirms the text: the list stays closed and the text is validated once.
    EXPECT_EQ(m_log->Take(), (Strings{"combo:NID_TEXTBOX_TEXT_CHANGE", "combo:NID_SELECTION_CHANGE",
                                      "combo:NID_TEXTBOX_VALIDATED"}));
    EXPECT_FALSE(m_combo->IsOpen());
}

// Rows from the string tables: a combo box's "ITEM." entries with "INITIAL_SELECTED_INDEX", and
// a list box's entries with a gap.
TEST_F(LComboBoxTest, RowsComeFromTheStringTableAndTheInitialIndexSelectsOne)
{
    // One string entry; locale 9 matches the 9 passed to LoadStringTablesFromMemory.
    const auto row = [](const std::string& id, const std::string& text)
    { return "<String ID=\"" + id + "\"><Locale LCID=\"9\">" + text + "</Locale></String>"; };
    // Tables are named "Test.Control|" plus the control's name; the list's table skips ITEM.1, and
    // "ITEMS" has no index and must not become a row.
    const std::string tables =
        "<Root><StringTable ID=\"Test.Control|combo\">" + row("ITEM.0", "44100") + row("ITEM.1", "48000") +
        row("ITEM.2", "96000") + "</StringTable><StringTable ID=\"Test.Control|list\">" +
        row("ITEM.0", "first") + row("ITEM.2", "third") + row("ITEMS", "not a row") + "</StringTable></Root>";
    std::int32_t matches = 0;
    ASSERT_EQ(m_factory->LoadStringTablesFromMemory(Orvo::Test::Bytes(tables), L"t.xml", 9, matches), S_OK);
    LoadSkin(ControlLookDefinitions() + ListLookDefinitions(),
             "<SubControl Class=\"Test.Control\" Name=\"top\" XSizeAbs=\"300\" YSizeAbs=\"300\">"
             "<SubControl Class=\"Framework.ComboBox\" Name=\"combo\" XSizeAbs=\"100\" YSizeAbs=\"20\">"
             "<Skin Name=\"combo\" LookList=\"Button\"/><CreateParamList><CreateParam "
             "ID=\"INITIAL_SELECTED_INDEX\">"
             "2</CreateParam></CreateParamList>" +
                 ListBoxXml("listBox", 100, 40,
                            "IsVisible=\"False\" YPositionToControl=\"Parent\" YPositionRel=\"1\"") +
                 "</SubControl>" + ListBoxXml("list", 100, 64, "YPositionAbs=\"100\"") + "</SubControl>");
    m_top = CreateTopLevel(L"top");
    ASSERT_TRUE(m_top);
    auto* combo = m_top->FindChild<LComboBox>(L"combo");
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetListBox()->GetItemCount(), 3);
    // INITIAL_SELECTED_INDEX 2 selects the third row, so the label shows "96000".
    EXPECT_EQ(combo->GetSelection(), 2);
    EXPECT_EQ(combo->GetLabel(), L"96000");
    const auto* list = m_top->FindChild<LListBox>(L"list");
    ASSERT_NE(list, nullptr);
    // The highest index, ITEM.2, gives 3 rows, and the missing ITEM.1 leaves row 1 with empty
    // text.
    ASSERT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(list->GetItemText(0), L"first");
    EXPECT_TRUE(list->GetItemText(1).IsEmpty());
    EXPECT_EQ(list->GetItemText(2), L"third");
}

} // namespace
} // namespace Orvo
