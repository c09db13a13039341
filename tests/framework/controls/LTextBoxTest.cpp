/*
 * Tests the text box through the shared controls test host. Build loads a skin with twelve text
 * box looks and creates a top control that holds two boxes, "box" and "other", so focus can move
 * between them. Run feeds typed characters and key presses into a box. Tests then check the text,
 * caret, selection, looks, tooltip, caret blink, validation notifications, clipboard and mouse
 * handling. The fixture supplies a FakeClipboard to the host and records every cursor name the
 * host is asked for. A second fixture builds a single box with the framework's edit strings to
 * test its context menu. Build must run before m_box or m_other are used.
 */
#include "framework/controls/LTextBox.h"

#include "framework/controlbase/IClipboard.h"
#include "framework/controls/LPopupMenu.h"
#include "framework/notification/LNotificationCenter.h"
#include "framework/notification/LNotificationCenterManager.h"
#include "framework/platform/InputCodes.h"
#include "tests/framework/controls/ControlsTestHost.h"
#include "tests/framework/controls/MenuTestSkin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orvo
{
namespace
{

using Orvo::Narrow;
using Orvo::Test::ControlLookDefinitions;
using Orvo::Test::ControlsTestHost;
using Orvo::Test::NotificationLog;
namespace Key = Platform::VirtualKey;
namespace Modifier = Platform::Modifier;

// Twelve looks "Text0" to "Text11", each the colour of the button slot of the same number, with a
// text box inset 2 pixels left and right. Characters are 6 pixels wide in the test's text measure.
std::string TextBoxLookDefinitions()
{
    std::string definitions = ControlLookDefinitions();
    std::string looks = "<Looks>";
    std::string list = "<LookList Name=\"TextBox\" NumLooks=\"12\">";
    for (int slot = 0; slot < 12; ++slot)
    {
        const std::string name = "Text" + std::to_string(slot);
        looks += "<Look Name=\"" + name + "\"><ClientPart Name=\"Slot" + std::to_string(slot) +
                 "\" OffsetLeft=\"0\" OffsetTop=\"0\" OffsetRight=\"0\" OffsetBottom=\"0\"/>"
                 "<TextProperties TextLeftRel=\"0\" TextLeftAbs=\"2\" TextRightRel=\"1\" TextRightAbs=\"-2\" "
                 "TextHAlign=\"0\" TextTopRel=\"0\" TextTopAbs=\"0\" TextBottomRel=\"1\" TextBottomAbs=\"0\" "
                 "TextVAlign=\"0.5\" TextForegroundPart=\"Ink\"/></Look>";
        list += "<Look Name=\"" + name + "\" Index=\"" + std::to_string(slot) + "\"/>";
    }
    looks += "</Looks>";
    list += "</LookList>";
    // Inserts the look list right after the "<LookLists>" tag, which is 11 characters long, and
    // then inserts the looks before that tag; the second find still lands on the tag, because the
    // list went in after it.
    definitions.insert(definitions.find("<LookLists>") + 11, list);
    definitions.insert(definitions.find("<LookLists>"), looks);
    return definitions;
}

std::string TextBoxXml(const std::string& name, int y)
{
    // Each box is 100 x 20 with tab stop 1; y is 0 for "box" and 40 for "other", so the two sit
    // one below the other.
    return "<SubControl Class=\"Framework.TextBox\" Name=\"" + name + "\" YPositionAbs=\"" +
           std::to_string(y) + "\" XSizeAbs=\"100\" YSizeAbs=\"20\" TabStop=\"1\"><Skin Name=\"" + name +
           "\" LookList=\"TextBox\"/></SubControl>";
}

class FakeClipboard : public IClipboard
{
public:
    RCPtr<LRefCountedObject> GetData() override { return content; }
    HRESULT SetData(const RCPtr<LRefCountedObject>& object) override
    {
        content = object;
        return S_OK;
    }
    // Returns "(none)" when the clipboard is empty or holds something other than clipboard text;
    // the edit tests compare against that value.
    StringW GetText() const
    {
        const auto* text = dynamic_cast<const LClipboardText*>(content.Get());
        return text != nullptr ? text->GetValue() : StringW(L"(none)");
    }

    RCPtr<LRefCountedObject> content;
};

// Refuses or rewrites the text when asked to validate it.
class Validator : public LNotificationClient
{
public:
    // Only the validating notification is changed: it sets accept and, when a replacement is set,
    // rewrites the text. Every notification that carries validation parameters, including the
    // validated one, is recorded in seen.
    HRESULT Receive(LNotificationDistributor*, LNotification* notification) override
    {
        if (auto* record = notification->GetParameterAs<LTextValidationParams>())
        {
            if (StringW(notification->GetIdentifier()) == StringW(Nid::TextboxValidating))
            {
                record->accept = accept;
                if (!replacement.IsEmpty())
                    record->text = replacement;
            }
            seen.push_back(Narrow(StringW(notification->GetIdentifier())));
        }
        return S_OK;
    }

    bool accept = true;
    StringW replacement;
    std::vector<std::string> seen;
};

// One step of an editing sequence: a character typed, or a key going down with modifiers.
struct Step
{
    // A nonzero character makes Run type it; otherwise key is sent as a key going down.
    wchar_t character = 0;
    std::int32_t key = 0;
    std::uint32_t modifiers = 0;
};

Step Type(wchar_t character)
{
    return {character, 0, 0};
}
Step KeyDown(std::int32_t key, std::uint32_t modifiers = 0)
{
    return {0, key, modifiers};
}

class LTextBoxTest : public ControlsTestHost
{
protected:
    LTextBoxTest() { m_factory->RegisterControlClass(LTextBox::ClassName, &LTextBox::Create); }

    IClipboard* GetClipboard() const override { return &m_clipboard; }
    Platform::CursorHandle GetCursor(const StringW& name) override
    {
        cursorsAsked.push_back(Narrow(name));
        return {};
    }

    void Build(const std::string& tables = "")
    {
        if (!tables.empty())
        {
            std::int32_t matches = 0;
            ASSERT_EQ(m_factory->LoadStringTablesFromMemory(Orvo::Test::Bytes(tables), L"t.xml", 9, matches),
                      S_OK);
        }
        LoadSkin(TextBoxLookDefinitions(),
                 "<SubControl Class=\"Test.Control\" Name=\"top\" XSizeAbs=\"300\" YSizeAbs=\"100\">" +
                     TextBoxXml("box", 0) + TextBoxXml("other", 40) + "</SubControl>");
        m_top = CreateTopLevel(L"top");
        ASSERT_TRUE(m_top);
        m_box = m_top->FindChild<LTextBox>(L"box");
        m_other = m_top->FindChild<LTextBox>(L"other");
        ASSERT_NE(m_box, nullptr);
        ASSERT_NE(m_other, nullptr);
    }

    // Characters are turned into a key code together with their modifiers and passed straight to
    // OnKey; keys go through the host's Key helper as a key going down.
    HRESULT Run(LTextBox& box, const Step& step)
    {
        if (step.character != 0)
        {
            const KeyCode code =
                KeyCode::FromCharacter(static_cast<std::uint32_t>(step.character), step.modifiers);
            return box.OnKey(MakeRC<LKeyParam>(code.GetWords(), true).Get());
        }
        return Key(box, step.key, true, step.modifiers);
    }

    // Types into m_box only, and the result of each step is ignored.
    void TypeText(const std::wstring& text)
    {
        for (const wchar_t character : text)
            Run(*m_box, Type(character));
    }

    // Mutable because the const GetClipboard hands out a non-const pointer to it.
    mutable FakeClipboard m_clipboard;
    std::vector<std::string> cursorsAsked;
    RCPtr<LControl> m_top;
    LTextBox* m_box = nullptr;
    LTextBox* m_other = nullptr;
};

TEST_F(LTextBoxTest, EditingSequences)
{
    struct Case
    {
        const char* what;
        const wchar_t* text;
        std::int32_t caret;
        std::vector<Step> steps;
        const char* expected;
        std::int32_t caretAfter;
        std::int32_t selectionStart;
        std::int32_t selectionLength;
    };
    const std::uint32_t shift = Modifier::Shift;
    const std::uint32_t control = Modifier::Control;
    // Each row sets the text and caret, runs its steps, and checks the text, caret and selection.
    // For example, Control+Right from caret 2 in "ab  cd  ef" skips the spaces, "cd" and the
    // spaces after it, and lands on 8, the start of "ef". The two halves of a surrogate pair
    // together count as one caret position.
    const Case cases[] = {
        {"typing", L"", 0, {Type(L'a'), Type(L'b'), Type(L'c')}, "abc", 3, 0, 0},
        {"typing in the middle", L"ac", 1, {Type(L'b')}, "abc", 2, 0, 0},
        {"Shift+Left twice",
         L"abc",
         3,
         {KeyDown(Key::Left, shift), KeyDown(Key::Left, shift)},
         "abc",
         1,
         1,
         2},
        {"then Shift+Right shrinks",
         L"abc",
         3,
         {KeyDown(Key::Left, shift), KeyDown(Key::Left, shift), KeyDown(Key::Right, shift)},
         "abc",
         2,
         2,
         1},
        {"Left clears and moves from the caret",
         L"abc",
         3,
         {KeyDown(Key::Left, shift), KeyDown(Key::Left, shift), KeyDown(Key::Left)},
         "abc",
         0,
         0,
         0},
        {"Shift+Right at the end", L"abc", 3, {KeyDown(Key::Right, shift)}, "abc", 3, 0, 0},
        {"Control+Right from the spaces",
         L"ab  cd  ef",
         2,
         {KeyDown(Key::Right, control)},
         "ab  cd  ef",
         8,
         0,
         0},
        {"Control+Left from a word start", L"ab cd", 3, {KeyDown(Key::Left, control)}, "ab cd", 0, 0, 0},
        {"Control+Left at 0", L"ab cd", 0, {KeyDown(Key::Left, control)}, "ab cd", 0, 0, 0},
        {"Control+Shift+Right", L"ab cd", 0, {KeyDown(Key::Right, control | shift)}, "ab cd", 3, 0, 3},
        {"Home and End", L"abc", 1, {KeyDown(Key::End)}, "abc", 3, 0, 0},
        {"Shift+End", L"abc", 1, {KeyDown(Key::End, shift)}, "abc", 3, 1, 2},
        {"Shift+Home", L"abc", 2, {KeyDown(Key::Home, shift)}, "abc", 0, 0, 2},
        {"Backspace at 0", L"abc", 0, {KeyDown(Key::Back)}, "abc", 0, 0, 0},
        {"Backspace at the end", L"abc", 3, {KeyDown(Key::Back)}, "ab", 2, 0, 0},
        {"Delete at the end", L"abc", 3, {KeyDown(Key::Delete)}, "abc", 3, 0, 0},
        {"Delete at 0", L"abc", 0, {KeyDown(Key::Delete)}, "bc", 0, 0, 0},
        {"Shift+Delete is Backspace", L"abc", 2, {KeyDown(Key::Delete, shift)}, "ac", 1, 0, 0},
        {"Control+Delete", L"abc", 1, {KeyDown(Key::Delete, control)}, "a", 1, 0, 0},
        {"Delete removes the selection",
         L"abcd",
         3,
         {KeyDown(Key::Home, shift), KeyDown(Key::Delete)},
         "d",
         0,
         0,
         0},
        {"typing replaces the selection", L"abc", 3, {KeyDown(Key::Home, shift), Type(L'x')}, "x", 1, 0, 0},
        {"a Tab character is not typed", L"ab", 2, {Type(L'\t')}, "ab", 2, 0, 0},
        {"a surrogate pair is one character",
         L"",
         0,
         {Type(wchar_t(0xD83D)), Type(wchar_t(0xDE00))},
         "\xF0\x9F\x98\x80",
         1,
         0,
         0},
    };
    Build();
    for (const Case& row : cases)
    {
        // Each row resets focus, text and selection, so no state carries over from the previous
        // row; SetCaret must succeed for the row to be meaningful.
        m_box->SetFocus();
        m_box->SetText(row.text);
        m_box->ClearSelection();
        ASSERT_GE(m_box->SetCaret(row.caret), S_OK) << row.what;
        for (const Step& step : row.steps)
            Run(*m_box, step);
        EXPECT_EQ(Narrow(m_box->GetLabel()), row.expected) << row.what;
        EXPECT_EQ(m_box->GetCaretPosition(), row.caretAfter) << row.what;
        EXPECT_EQ(m_box->GetSelectionStart(), row.selectionStart) << row.what;
        EXPECT_EQ(m_box->GetSelectionLength(), row.selectionLength) << row.what;
    }
}

TEST_F(LTextBoxTest, ShiftLeftKeepsTheAnchorAtTheFixedEnd)
{
    Build();
    m_box->SetText(L"abc");
    m_box->SetCaret(3);
    Run(*m_box, KeyDown(Key::Left, Modifier::Shift));
    Run(*m_box, KeyDown(Key::Left, Modifier::Shift));
    // The anchor stays at 3, where the selection began, while the caret moves left to 1.
    EXPECT_EQ(m_box->GetAnchor(), 3);
}

TEST_F(LTextBoxTest, EachTypedCharacterIsAnnouncedBeforeTheCaretMoves)
{
    Build();
    m_box->SetFocus();
    std::vector<std::int32_t> caretAtNotice;
    struct Watcher : LNotificationClient
    {
        HRESULT Receive(LNotificationDistributor* sender, LNotification*) override
        {
            // The sender is the text box itself, so it is cast back to read the caret at the
            // moment of the notice.
            carets->push_back(static_cast<LTextBox*>(static_cast<LControl*>(sender))->GetCaretPosition());
            return S_OK;
        }
        std::vector<std::int32_t>* carets = nullptr;
    };
    const RCPtr<Watcher> watcher = MakeRC<Watcher>();
    watcher->carets = &caretAtNotice;
    watcher->Register(m_box, Nid::TextboxTextChange);
    TypeText(L"abc");
    // The caret is still 0, 1 and 2 when each character is announced, so the notice comes before
    // the caret moves past the new character.
    EXPECT_EQ(caretAtNotice, (std::vector<std::int32_t>{0, 1, 2}));
    caretAtNotice.clear();
    m_box->SetCaret(0);
    // Backspace at 0 changes nothing, so no change is announced.
    Run(*m_box, KeyDown(Key::Back));
    EXPECT_TRUE(caretAtNotice.empty());
}

// A key the box does not use goes on to its parent and so reaches the window's unused keys.
TEST_F(LTextBoxTest, KeysItDoesNotUseGoOn)
{
    struct Case
    {
        const char* what;
        Step step;
        bool used;
    };
    // used is true when the key must not reach the window's unused keys. Control+C counts as used
    // even with nothing selected. The filtered '!' is swallowed rather than passed on. Return goes
    // on once validation accepts the text.
    const Case cases[] = {
        {"Up", KeyDown(Key::Up), false},
        {"Shift+Up", KeyDown(Key::Up, Modifier::Shift), false},
        {"letter key", KeyDown('A'), true},
        {"Control+letter", KeyDown('B', Modifier::Control), false},
        {"Control+C", KeyDown('C', Modifier::Control), true},
        {"Alt+digit", KeyDown('1', Modifier::Alt), false},
        {"Page Up", KeyDown(Key::PageUp), false},
        {"Control+Home", KeyDown(Key::Home, Modifier::Control), false},
        {"printable character", Type(L'q'), true},
        {"character refused by the filter", Type(L'!'), true},
        {"Return with the text accepted", KeyDown(Key::Return), false},
    };
    Build();
    // With false, the listed characters are the ones refused; with true, as in the filter test,
    // they are the only ones allowed.
    m_box->SetCharacterFilter(L"!", false);
    for (const Case& row : cases)
    {
        window.unusedKeys.clear();
        Run(*m_box, row.step);
        EXPECT_EQ(window.unusedKeys.empty(), row.used) << row.what;
    }
    // Of all the rows, only the typed q lands in the text.
    EXPECT_EQ(Narrow(m_box->GetLabel()), "q");
}

TEST_F(LTextBoxTest, ControlXCAndVCutCopyAndPaste)
{
    Build();
    m_box->SetFocus();
    TypeText(L"abc");
    Run(*m_box, KeyDown(Key::Home, Modifier::Shift));
    // Shift+Home selects all three characters, and Control+C copies them; End then moves the caret
    // to 3, so Control+V appends and gives "abcabc".
    Run(*m_box, KeyDown('C', Modifier::Control));
    Run(*m_box, KeyDown(Key::End));
    Run(*m_box, KeyDown('V', Modifier::Control));
    EXPECT_EQ(Narrow(m_box->GetLabel()), "abcabc");
    Run(*m_box, KeyDown(Key::Left, Modifier::Shift));
    // Shift+Left selects the last c, and Control+X moves it to the clipboard.
    Run(*m_box, KeyDown('X', Modifier::Control));
    EXPECT_EQ(Narrow(m_box->GetLabel()), "abcab");
    EXPECT_EQ(Narrow(m_clipboard.GetText()), "c");
}

TEST_F(LTextBoxTest, TheFilterAppliesToTypingButNotToPaste)
{
    Build();
    m_box->SetFocus();
    m_box->SetCharacterFilter(L"0123456789", true);
    TypeText(L"x5");
    EXPECT_EQ(Narrow(m_box->GetLabel()), "5");
    m_clipboard.SetData(MakeRC<LClipboardText>(StringW(L"x1")));
    // Paste ignores the filter, so the x goes in, and the caret ends after the pasted text at 3.
    EXPECT_TRUE(m_box->IsEditPossible(LTextBox::EditPaste));
    EXPECT_EQ(m_box->PerformEdit(LTextBox::EditPaste), S_OK);
    EXPECT_EQ(Narrow(m_box->GetLabel()), "5x1");
    EXPECT_EQ(m_box->GetCaretPosition(), 3);
    // With false, the same digits become the refused set, so 7 is dropped and y is kept.
    m_box->SetCharacterFilter(L"0123456789", false);
    TypeText(L"7y");
    EXPECT_EQ(Narrow(m_box->GetLabel()), "5x1y");
}

TEST_F(LTextBoxTest, EditOperations)
{
    struct Case
    {
        const char* what;
        std::int32_t operation;
        bool select;
        const char* clipboardBefore;
        HRESULT result;
        const char* text;
        const char* clipboardAfter;
    };
    // Each row starts from "hello" with the caret at 1 and, when select is set, "ell" (characters
    // 1 to 3) selected; IsEditPossible must agree with whether PerformEdit succeeds. Operation 7
    // matches none of the edit operations and fails.
    const Case cases[] = {
        {"copy", LTextBox::EditCopy, true, nullptr, S_OK, "hello", "ell"},
        {"copy without a selection", LTextBox::EditCopy, false, nullptr, E_FAIL, "hello", "(none)"},
        {"cut", LTextBox::EditCut, true, nullptr, S_OK, "ho", "ell"},
        {"delete", LTextBox::EditDelete, true, "kept", S_OK, "ho", "kept"},
        {"delete without a selection", LTextBox::EditDelete, false, nullptr, E_FAIL, "hello", "(none)"},
        {"paste over the selection", LTextBox::EditPaste, true, "ELL", S_OK, "hELLo", "ELL"},
        {"paste at the caret", LTextBox::EditPaste, false, "!", S_OK, "h!ello", "!"},
        {"paste with nothing to paste", LTextBox::EditPaste, false, nullptr, E_FAIL, "hello", "(none)"},
        {"unknown operation", 7, true, nullptr, E_FAIL, "hello", "(none)"},
    };
    Build();
    for (const Case& row : cases)
    {
        // The clipboard is emptied first, so rows that expect "(none)" see only what the operation
        // wrote.
        m_clipboard.content = nullptr;
        if (row.clipboardBefore != nullptr)
            m_clipboard.SetData(MakeRC<LClipboardText>(StringW(row.clipboardBefore)));
        m_box->SetText(L"hello");
        m_box->ClearSelection();
        m_box->SetCaret(1);
        if (row.select)
            m_box->SetSelection(1, 3, 1);
        EXPECT_EQ(m_box->IsEditPossible(row.operation), row.result == S_OK) << row.what;
        EXPECT_EQ(m_box->PerformEdit(row.operation), row.result) << row.what;
        EXPECT_EQ(Narrow(m_box->GetLabel()), row.text) << row.what;
        EXPECT_EQ(Narrow(m_clipboard.GetText()), row.clipboardAfter) << row.what;
    }
}

TEST_F(LTextBoxTest, HintShowsWhileEmptyAndUnfocused)
{
    // A LABEL string in the table for this box's name becomes its hint, while the label itself
    // stays empty.
    Build("<Root><StringTable ID=\"Test.Control|box\"><String ID=\"LABEL\"><Locale LCID=\"9\">Search"
          "</Locale></String></StringTable></Root>");
    EXPECT_EQ(Narrow(m_box->GetHintText()), "Search");
    EXPECT_EQ(Narrow(m_box->GetLabel()), "");
    const LookSet& looks = m_box->GetLooks();
    // Empty and unfocused, the box gives the hint and hint background looks full weight and the
    // normal look none.
    EXPECT_EQ(looks.GetLookWeight(LTextBox::HintBackgroundSlot), 1.0f);
    EXPECT_EQ(looks.GetLookWeight(LTextBox::HintSlot), 1.0f);
    EXPECT_EQ(looks.GetLookWeight(LTextBox::NormalSlot), 0.0f);
    // Six characters of 6 pixels from the text box's left edge, the text box's height.
    EXPECT_EQ(looks.GetLook(LTextBox::HintSlot)->GetDrawRegion(), (std::vector<RectL>{{2, 0, 36, 20}}));
    EXPECT_EQ(Narrow(looks.GetLook(LTextBox::HintSlot)->GetFontText()->GetText()), "Search");

    m_box->SetFocus();
    EXPECT_EQ(ShownSlot(*m_box), LTextBox::FocusedSlot);
    TypeText(L"x");
    EXPECT_EQ(ShownSlot(*m_box), LTextBox::FocusedSlot);
    // Once the box holds text, losing focus shows the normal look rather than the hint.
    m_other->SetFocus();
    EXPECT_EQ(ShownSlot(*m_box), LTextBox::NormalSlot);
}

TEST_F(LTextBoxTest, SelectionHighlightIsDrawnOnlyOverTheSelection)
{
    Build();
    m_box->SetFocus();
    Enter(*m_box);
    m_box->SetText(L"hello");
    // The box is focused and the pointer has entered, so selecting characters 1 to 3 of "hello"
    // uses the hot selection look.
    m_box->SetSelection(1, 3, 1);
    const LookSet& looks = m_box->GetLooks();
    EXPECT_EQ(looks.GetLookWeight(LTextBox::FocusedHotSlot), 1.0f);
    EXPECT_EQ(looks.GetLookWeight(LTextBox::SelectionHotSlot), 1.0f);
    const std::vector<RectL>& region = looks.GetLook(LTextBox::SelectionHotSlot)->GetDrawRegion();
    ASSERT_EQ(region.size(), 1u);
    // Characters 1 to 3: from 2 + 6 to the end of character 3 (2 + 18 + 5).
    EXPECT_EQ(region[0].x, 8);
    EXPECT_EQ(region[0].width, 17);
    EXPECT_FALSE(looks.GetLook(LTextBox::FocusedHotSlot)->GetDrawRegion().empty());
    // When the pointer leaves, the selection look without hot takes over; clearing the selection
    // returns the box to the plain focused look.
    Leave(*m_box);
    EXPECT_EQ(looks.GetLookWeight(LTextBox::SelectionSlot), 1.0f);
    m_box->ClearSelection();
    EXPECT_EQ(ShownSlot(*m_box), LTextBox::FocusedSlot);
}

// The text box is 100 wide with 2 pixel margins, so 16 characters of 6 pixels fill it.
TEST_F(LTextBoxTest, OffersItsWholeTextWhenItDoesNotFit)
{
    struct Case
    {
        int characters;
        bool focused;
        bool whole;
    };
    // Sixteen characters fill exactly 96 pixels (100 less 2 on each side), so only 17 offers the
    // whole text as the tooltip, focused or not; empty text keeps the box's own tooltip.
    const Case cases[] = {{16, false, false}, {17, false, true}, {17, true, true}, {0, true, false}};
    Build();
    m_box->SetTooltipText(L"own tooltip");
    for (const Case& row : cases)
    {
        if (row.focused)
            m_box->SetFocus();
        else
            m_other->SetFocus();
        const StringW text(std::wstring(static_cast<std::size_t>(row.characters), L'x').c_str());
        m_box->SetText(text);
        Run(*m_box, KeyDown(Key::End));
        const std::string context = std::to_string(row.characters) + (row.focused ? " focused" : "");
        EXPECT_EQ(Narrow(m_box->GetTooltipText()), row.whole ? Narrow(text) : "own tooltip") << context;
    }
}

TEST_F(LTextBoxTest, ThePointerOverTheBoxIsAnIBeam)
{
    Build();
    Enter(*m_box);
    // Entering the box asks the host for the I-beam cursor by name, once.
    EXPECT_EQ(cursorsAsked, (std::vector<std::string>{"UI_CURSOR_IBEAM"}));
}

TEST_F(LTextBoxTest, CaretBlinksHalfASecondShownAndThreeTenthsHidden)
{
    Build();
    m_box->SetText(L"abc");
    m_box->SetFocus();
    struct Case
    {
        double at;
        bool visible;
    };
    // From focus at 0, the caret shows until 0.5, hides until 0.8 and shows again until 1.3: half
    // a second on, three tenths off.
    const Case cases[] = {{0.49, true}, {0.5, false}, {0.79, false}, {0.8, true}, {1.29, true}, {1.3, false}};
    for (const Case& row : cases)
    {
        TickAt(row.at);
        EXPECT_EQ(m_box->IsCaretVisible(), row.visible) << row.at;
    }
    // A key at 1.35 restarts the cycle: the caret shows at once and hides half a second later, at
    // 1.85.
    clock = 1.35;
    Run(*m_box, KeyDown(Key::End));
    EXPECT_TRUE(m_box->IsCaretVisible());
    TickAt(1.84);
    EXPECT_TRUE(m_box->IsCaretVisible());
    TickAt(1.85);
    EXPECT_FALSE(m_box->IsCaretVisible());
    // Without focus the caret stays hidden at any time.
    m_other->SetFocus();
    TickAt(5.0);
    EXPECT_FALSE(m_box->IsCaretVisible());
}

TEST_F(LTextBoxTest, CaretIsDrawnAsABlackLineWhileFocused)
{
    Build();
    m_box->SetText(L"ab");
    m_box->SetFocus();
    m_box->SetCaret(2);
    const RectF caret = m_box->GetCaretRect();
    // Two characters end at 2 + 12 = 14, and the one-pixel line sits just before that, at 13.
    EXPECT_EQ(caret.x, 2.0f + 12.0f - 1.0f);
    EXPECT_EQ(caret.width, 1.0f);
    EXPECT_GT(caret.height, 0.0f);
}

TEST_F(LTextBoxTest, RefusedValidationKeepsTheFocus)
{
    Build();
    const RCPtr<Validator> validator = MakeRC<Validator>();
    validator->Register(m_box, Nid::TextboxValidating);
    validator->Register(m_box, Nid::TextboxValidated);
    m_box->SetFocus();
    TypeText(L"12");
    validator->accept = false;
    // A refused validation makes moving the focus fail, and only the validating notice is sent,
    // not the validated one.
    EXPECT_EQ(m_other->SetFocus(), E_FAIL);
    EXPECT_TRUE(m_box->HasFocus());
    EXPECT_EQ(validator->seen, (std::vector<std::string>{"NID_TEXTBOX_VALIDATING"}));
    window.unusedKeys.clear();
    // Return with refused text is used by the box rather than passed on, unlike the accepted case
    // in KeysItDoesNotUseGoOn.
    Run(*m_box, KeyDown(Key::Return));
    EXPECT_TRUE(window.unusedKeys.empty());

    validator->seen.clear();
    validator->accept = true;
    validator->replacement = L"twelve";
    // Accepted with a replacement, the box takes the replaced text and sends validating, then
    // validated.
    EXPECT_EQ(m_other->SetFocus(), S_OK);
    EXPECT_TRUE(m_other->HasFocus());
    EXPECT_EQ(Narrow(m_box->GetLabel()), "twelve");
    EXPECT_EQ(validator->seen, (std::vector<std::string>{"NID_TEXTBOX_VALIDATING", "NID_TEXTBOX_VALIDATED"}));
}

TEST_F(LTextBoxTest, MousePlacesTheCaretAndADoubleClickSelectsAWord)
{
    Build();
    m_box->SetText(L"ab cd  ef");
    m_box->SetFocus();
    struct Case
    {
        std::int32_t x;
        std::int32_t caret;
    };
    // Character i spans 2 + 6i to 2 + 6i + 5; the right half puts the caret after it.
    const Case cases[] = {{0, 0}, {3, 0}, {6, 1}, {20, 3}, {98, 9}, {7, 1}};
    // For example, x 20 is the left half of character 3 (20 to 25), giving caret 3; x 98 lies past
    // the last character, giving the text's length, 9.
    for (const Case& row : cases)
    {
        Press(*m_box, row.x, 5);
        Release(*m_box, row.x, 5);
        EXPECT_EQ(m_box->GetCaretPosition(), row.caret) << row.x;
    }
    struct WordCase
    {
        std::int32_t x;
        std::int32_t start;
        std::int32_t length;
    };
    // Over the right half of "c" the word is "cd"; over the left half of "c" the press puts the
    // caret at the word's start, and the search for a word start goes back to "ab".
    const WordCase words[] = {{28, 3, 2}, {22, 0, 2}, {47, 7, 2}};
    Enter(*m_box);
    for (const WordCase& row : words)
    {
        Press(*m_box, row.x, 5);
        // The release goes straight to OnButtonUp after the window's held buttons are cleared; the
        // selection it leaves is the word found from x.
        window.buttonsHeld = 0;
        m_box->OnButtonUp(MakeRC<LMouseButtonParam>(row.x, 5, 0u, 1u, true, 0u).Get());
        EXPECT_EQ(m_box->GetSelectionStart(), row.start) << row.x;
        EXPECT_EQ(m_box->GetSelectionLength(), row.length) << row.x;
    }
}

// The text box's own context menu: Cut, Copy, Paste and Delete in the framework's words, enabled
// by the selection and the clipboard's content, each sending its edit request.
class LTextBoxMenuTest : public Orvo::Test::MenuTestHost
{
protected:
    // Builds one 100 x 20 box at (10, 10) with the framework's Cut, Copy, Paste and Delete
    // strings, so the box has a context menu; a fatal failure in Build ends setup before the box
    // is looked up.
    void SetUp() override
    {
        using Orvo::Test::Row;
        Build("<StringTable ID=\"Framework\">" + Row("EDIT_CUT", "Cut") + Row("EDIT_COPY", "Copy") +
                  Row("EDIT_PASTE", "Paste") + Row("EDIT_DELETE", "Delete") + "</StringTable>",
              "<SubControl Class=\"Framework.TextBox\" Name=\"box\" XPositionAbs=\"10\" YPositionAbs=\"10\" "
              "XSizeAbs=\"100\" YSizeAbs=\"20\"><Skin Name=\"box\" LookList=\"Button\"/></SubControl>");
        if (HasFatalFailure())
            return;
        m_box = m_top->FindChild<LTextBox>(L"box");
        ASSERT_NE(m_box, nullptr);
        m_box->SetText(L"hello");
    }

    // Gives the host the fake clipboard, so the menu's Paste item follows its content.
    IClipboard* GetClipboard() const override { return &m_clipboard; }

    mutable FakeClipboard m_clipboard;
    LTextBox* m_box = nullptr;
};

TEST_F(LTextBoxMenuTest, TheEditItemsAreEnabledBySelectionAndClipboard)
{
    struct Case
    {
        std::int32_t start;
        std::int32_t count;
        bool clipboardText;
        std::vector<bool> enabled;
    };
    // The items are Cut, Copy, Paste and Delete: Cut, Copy and Delete need a selection, and Paste
    // needs clipboard text.
    const Case cases[] = {
        {0, 0, false, {false, false, false, false}},
        {1, 3, false, {true, true, false, true}},
        {0, 0, true, {false, false, true, false}},
        {0, 5, true, {true, true, true, true}},
    };
    for (const Case& test : cases)
    {
        m_clipboard.content = test.clipboardText ? MakeRC<LClipboardText>(L"text") : RCPtr<LClipboardText>();
        m_box->SetSelection(test.start, test.count, test.start);
        RightClick(*m_box, 10, 10);
        LPopupMenu* menu = OpenMenu();
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->GetItemCount(), 4);
        for (std::int32_t index = 0; index < 4; ++index)
        {
            EXPECT_EQ(menu->GetMenu()->GetItem(index)->IsEnabled(),
                      test.enabled[static_cast<std::size_t>(index)])
                << test.start << "+" << test.count << " item " << index;
            EXPECT_EQ(menu->IsItemSelectable(index), test.enabled[static_cast<std::size_t>(index)]);
        }
        // Opening the menu with a right-click leaves the selection as it was.
        EXPECT_EQ(m_box->GetSelectionLength(), test.count);
        // Escape closes the menu, and the focus goes back to the box.
        Key(*menu, Platform::VirtualKey::Escape, true);
        EXPECT_EQ(window.focus, m_box);
    }
}

TEST_F(LTextBoxMenuTest, APickedItemSendsItsRequestWithTheFocusBackOnTheBox)
{
    struct Requests : LNotificationClient
    {
        HRESULT Receive(LNotificationDistributor*, LNotification* notification) override
        {
            seen.push_back(Narrow(StringW(notification->GetIdentifier())));
            focusedBox = window->focus == box;
            return S_OK;
        }
        std::vector<std::string> seen;
        const Orvo::Test::FakeRootWindow* window = nullptr;
        const LControl* box = nullptr;
        bool focusedBox = false;
    };
    const RCPtr<Requests> requests = MakeRC<Requests>();
    requests->window = &window;
    requests->box = m_box;
    // The edit requests are checked on the default notification center, so the client registers
    // there for all four.
    for (const wchar_t* request : {Nid::EditCutReq, Nid::EditCopyReq, Nid::EditPasteReq, Nid::EditDeleteReq})
        requests->Register(LNotificationCenterManager::GetDefaultCenter().Get(), request);
    m_box->SetSelection(0, 2, 0);
    RightClick(*m_box, 10, 10);
    LPopupMenu* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetMenu()->GetItem(0)->GetText(), L"Cut");
    EXPECT_EQ(menu->GetMenu()->GetItem(0)->GetHotKeyText(), L"Ctrl+X");
    EXPECT_EQ(menu->GetMenu()->GetItem(3)->GetHotKeyText(), L"Del");
    // Two Down presses land on Copy, and Return picks it, so only the copy request is sent.
    Key(*menu, Platform::VirtualKey::Down, true);
    Key(*menu, Platform::VirtualKey::Down, true);
    Key(*menu, Platform::VirtualKey::Return, true);
    EXPECT_EQ(requests->seen, std::vector<std::string>{"NID_EDIT_COPY_REQ"});
    // The focus is already back on the box when the request arrives.
    EXPECT_TRUE(requests->focusedBox);
    // Unregisters from the default center, so the client does not stay registered there after the
    // test.
    requests->UnregisterFromAll();
}

// Without the framework's strings the box has no menu to show.
TEST_F(LTextBoxTest, WithoutTheFrameworkStringsTheBoxHasNoContextMenu)
{
    Build();
    EXPECT_FALSE(m_box->GetContextMenu());
}

} // namespace
} // namespace Orvo
