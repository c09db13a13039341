/*
 * Implements a single-line editable text box on a scroll view. Every text change goes through
 * ApplyText, which sets the label, sizes the scrollable content to the normal look's text bounds,
 * clears the selection and sends TextboxTextChange. The caret, the anchor and the selection
 * (m_caret, m_anchor, m_selectionStart, m_selectionLength) are then adjusted through SetCaret,
 * SetSelection and ExtendSelection. Geometry helpers measure prefixes of the label with the font's
 * measurement renderer to place the caret and selection, and to map a point back to an index.
 * Keys, mouse events and the context menu all end in these calls, and UpdateLook picks look slots
 * and draw regions from focus, hover, selection and hint.
 */
#include "framework/controls/LTextBox.h"

#include "framework/controlbase/IClipboard.h"
#include "framework/controlbase/IContextMenu.h"
#include "framework/controlbase/IControlHost.h"
#include "framework/controlbase/IRootWindow.h"
#include "framework/controlbase/LControlFactory.h"
#include "framework/controlbase/LFontText.h"
#include "framework/controlbase/LLook.h"
#include "framework/controlbase/LLookDescriptor.h"
#include "framework/controlbase/LMenuDescriptor.h"
#include "framework/controls/TextFit.h"
#include "framework/notification/KeyNames.h"
#include "framework/notification/NotificationIds.h"
#include "framework/platform/InputCodes.h"
#include "framework/renderer/LColor.h"
#include "framework/renderer/LFont.h"
#include "framework/renderer/LMeasurementRenderer.h"
#include "framework/renderer/LRenderer.h"

#include <algorithm>
#include <cmath>
#include <cwctype>

namespace Orvo
{

namespace
{

// The text box's context menu: the framework string of each item, the request it sends, the
// hot key the box answers to, and the edit operation the request performs.
struct EditCommand
{
    const wchar_t* textId;
    const wchar_t* request;
    const wchar_t* hotKey;
    std::int32_t operation;
};

// The array order is the menu's item order. OnContextMenu finds each item again by its request, so
// the requests must stay distinct.
constexpr EditCommand EditCommands[] = {
    {L"EDIT_CUT", Nid::EditCutReq, L"CTRL+VKEY_X", LTextBox::EditCut},
    {L"EDIT_COPY", Nid::EditCopyReq, L"CTRL+VKEY_C", LTextBox::EditCopy},
    {L"EDIT_PASTE", Nid::EditPasteReq, L"CTRL+VKEY_V", LTextBox::EditPaste},
    {L"EDIT_DELETE", Nid::EditDeleteReq, L"VKEY_DELETE", LTextBox::EditDelete},
};

// Sizes beyond this lose whole pixels as floats.
constexpr float SizeLimit = 8388608.0f;
// The caret shows for 0.5 s and hides for 0.3 s. RestartBlink and a gain of focus begin a shown
// phase.
constexpr double CaretShownSeconds = 0.5;
constexpr double CaretHiddenSeconds = 0.3;

bool IsSpace(wchar_t character)
{
    return std::iswspace(static_cast<wint_t>(character)) != 0;
}

// Control characters are never typed into the box; everything else is, whatever the process
// locale's classification of characters outside ASCII.
bool IsTypable(std::uint32_t character)
{
    // Rejects C0 controls below 0x20, DEL at 0x7F and C1 controls from 0x80 to 0x9F. For example,
    // 0x41 passes and 0x85 fails.
    return character >= 0x20 && character != 0x7F && (character < 0x80 || character >= 0xA0);
}

std::int32_t RoundPixel(float value)
{
    // Rounds half up for non-negative values. Negative values truncate toward zero after adding
    // 0.5, so -1.2 gives 0.
    return static_cast<std::int32_t>(value + 0.5f);
}

RectL Intersect(const RectL& a, const RectL& b)
{
    const std::int32_t left = std::max(a.x, b.x);
    const std::int32_t top = std::max(a.y, b.y);
    const std::int32_t right = std::min(a.GetRight(), b.GetRight());
    const std::int32_t bottom = std::min(a.GetBottom(), b.GetBottom());
    // An empty overlap gets zero size rather than a negative one. For example, spans 0–10 and
    // 20–30 give left 20 and width 0.
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

std::wstring ToWide(const StringW& text)
{
    return std::wstring(text.GetData(), static_cast<std::size_t>(text.GetLength()));
}

StringW FromWide(const std::wstring& text)
{
    return StringW(text.c_str(), static_cast<std::int32_t>(text.size()));
}

} // namespace

LTextBox::LTextBox(LControl* parent, const StringW& name) : LScrollView(parent, name) {}

RCPtr<LControl> LTextBox::Create(const RCPtr<LControl>& parent, const RCPtr<LControlDescriptor>& descriptor)
{
    return LControl::Create<LTextBox>(parent, descriptor);
}

// ---------------------------------------------------------------------------------------------
// Text

bool LTextBox::SetText(const StringW& text, bool layOut)
{
    // Returns true only when LControl::SetText accepted the text; the caret is then reset to the
    // start.
    return ApplyText(ToWide(text), true, layOut) == S_OK;
}

HRESULT LTextBox::ApplyText(const std::wstring& text, bool resetCaret, bool layOut)
{
    // When the base rejects the text, nothing else happens: no resize, no selection change and no
    // notification.
    if (!LControl::SetText(FromWide(text), layOut))
        return S_FALSE;
    const RCPtr<LLook> look = GetLooks().GetLook(NormalSlot);
    const SizeL bounds = look ? look->GetTextBounds() : SizeL{};
    // The content follows the text bounds so that a long line can scroll. Without a normal look,
    // the content becomes 0 by 0.
    SetContentSize(bounds.width, bounds.height);
    // ClearSelection also resets the anchor to 0. Callers passing resetCaret false place the caret
    // themselves afterwards.
    ClearSelection();
    if (resetCaret)
        SetCaret(0, true);
    ShowHint();
    SendNotification(Nid::TextboxTextChange, this);
    return S_OK;
}

void LTextBox::ShowHint()
{
    if (m_hint.IsEmpty())
        return;
    if (const RCPtr<LLook> look = GetLooks().GetLook(HintSlot))
    {
        look->SetText(m_hint);
        UpdateLook();
    }
}

void LTextBox::SetCharacterFilter(const StringW& filter, bool allows)
{
    m_filter = filter;
    m_filterAllows = allows;
}

bool LTextBox::IsFilteredOut(wchar_t character) const
{
    // An empty filter lets every character through, whatever the mode.
    if (m_filter.IsEmpty())
        return false;
    const wchar_t one[] = {character, 0};
    const bool listed = m_filter.FindOneOf(one) >= 0;
    // In allow mode a listed character passes; in deny mode it is filtered out. For example,
    // filter "0123456789" with allows true filters out 'a'.
    return listed != m_filterAllows;
}

std::wstring LTextBox::GetEditCopy() const
{
    return ToWide(GetLabel());
}

void LTextBox::ApplyDescriptor(const RCPtr<LControlDescriptor>& descriptor)
{
    // The label is saved before the descriptor runs, because applying the descriptor may replace
    // it.
    const StringW saved = GetLabel();
    LScrollView::ApplyDescriptor(descriptor);
    StringW hint;
    // When the skin's strings have LABEL, the user's text is put back and LABEL's string becomes
    // the hint. ShowHint runs again below, because SetText's own call still used the old hint.
    if (GetStringTable() && GetStringTable()->GetString(L"LABEL", hint))
    {
        SetText(saved);
        m_hint = hint;
    }
    ShowHint();
}

void LTextBox::Initialize()
{
    LScrollView::Initialize();
    SetLabelScrolls(true);
    UpdateCaretRect();
    BuildEditMenu();
}

// Cut, Copy, Paste and Delete in the framework's words, each sending its edit request; the
// clipboard performs it on the focused control, which is this box again once the menu closes.
void LTextBox::BuildEditMenu()
{
    const IControlHost* host = IControlHost::GetCurrent();
    const LControlFactory* factory = host != nullptr ? host->GetHostFactory() : nullptr;
    const RCPtr<LStringTable> strings = factory != nullptr ? factory->GetFrameworkStringTable() : nullptr;
    // Without a host, a factory or the framework string table, the box gets no context menu.
    if (!strings)
        return;
    RCPtr<LMenuDescriptor> menu = MakeRC<LMenuDescriptor>();
    for (const EditCommand& command : EditCommands)
    {
        StringW text;
        strings->GetString(command.textId, text);
        menu->AddItem(MakeRC<LMenuItemDescriptor>(text, command.request, KeyNames::FromText(command.hotKey)));
    }
    SetContextMenu(menu);
}

void LTextBox::OnContextMenu(IContextMenu& menu)
{
    // Items are enabled again each time the menu opens. Cut, Copy and Delete need a selection, and
    // Paste needs clipboard text.
    LMenuDescriptor* items = menu.GetMenu();
    for (const EditCommand& command : EditCommands)
    {
        const std::int32_t index = items != nullptr ? items->FindCommand(command.request) : -1;
        if (index >= 0)
            items->GetItem(index)->SetEnabled(IsEditPossible(command.operation));
    }
}

// ---------------------------------------------------------------------------------------------
// Geometry

RectF LTextBox::GetTextRect() const
{
    const RCPtr<LLook> look = GetLooks().GetLook(NormalSlot);
    // Without a normal look carrying text properties, the text rect is all zeros, which puts the
    // caret and hit testing at the control's corner.
    if (!look || !look->GetDescriptor() || !look->GetDescriptor()->hasTextProperties)
        return {};
    const TextProperties& box = look->GetDescriptor()->text;
    const float width = std::clamp(static_cast<float>(GetRect().width), -SizeLimit, SizeLimit);
    const float height = std::clamp(static_cast<float>(GetRect().height), -SizeLimit, SizeLimit);
    // Each edge is a fraction of the size plus an absolute offset. For example, leftRel 0, leftAbs
    // 4, rightRel 1 and rightAbs -4 on a box 100 wide give x 4 and width 92.
    const float left = box.leftRel * width + static_cast<float>(box.leftAbs);
    const float top = box.topRel * height + static_cast<float>(box.topAbs);
    return {left, top, box.rightRel * width + static_cast<float>(box.rightAbs) - left,
            box.bottomRel * height + static_cast<float>(box.bottomAbs) - top};
}

PointF LTextBox::GetLineOrigin() const
{
    const RCPtr<LLook> look = GetLooks().GetLook(NormalSlot);
    if (!look || !look->HasText() || look->GetFontText()->GetLineCount() == 0)
        return {};
    const RectF& line = look->GetFontText()->GetLineRect(0);
    return {line.x, line.y};
}

float LTextBox::MeasureWidth(std::int32_t start, std::int32_t count) const
{
    LMeasurementRenderer* measurer = LFont::GetMeasurementRenderer();
    // Returns zero for a non-positive count or when there is no measurement renderer, so prefix 0
    // always measures 0.
    if (measurer == nullptr || count <= 0)
        return 0.0f;
    RectF extent;
    // The whole substring is measured at once rather than summing single characters.
    return measurer->MeasureText(extent, GetLabel().Mid(start, count), GetFont()).width;
}

RectF LTextBox::GetCharacterRect(std::int32_t index) const
{
    // Returns an empty rect outside 0..length-1.
    if (index < 0 || index >= GetLabel().GetLength())
        return {};
    const RectF text = GetTextRect();
    const PointF origin = GetLineOrigin();
    RectF extent;
    if (LMeasurementRenderer* measurer = LFont::GetMeasurementRenderer())
        measurer->MeasureText(extent, GetLabel().Mid(index, 1), GetFont());
    // x is the text rect plus the line origin plus the width of everything before the character.
    // The width is one less than the glyph's extent, so neighbouring rects leave a one-pixel gap.
    return {text.x + origin.x + MeasureWidth(0, index), text.y + origin.y, extent.width - 1.0f,
            extent.height};
}

RectF LTextBox::GetSelectionRect(std::int32_t first, std::int32_t last) const
{
    const RectF low = GetCharacterRect(std::min(first, last));
    // A single character is its own rect.
    if (first == last)
        return low;
    const RectF high = GetCharacterRect(std::max(first, last));
    // The rect spans from the lower character's left edge to the higher one's right edge, with the
    // lower one's top and height. Argument order does not matter.
    return {low.x, low.y, high.x + high.width - low.x, low.height};
}

void LTextBox::UpdateCaretRect()
{
    const RectF text = GetTextRect();
    const PointF origin = GetLineOrigin();
    const ConstRCPtr<LFont> font = GetFont();
    // The caret is a 1-pixel bar just left of character m_caret, as tall as the font. For example,
    // caret 3 with a prefix 21 wide at text x 4 and origin 0 gives x 24.
    m_caretRect = {text.x + origin.x + MeasureWidth(0, m_caret) - 1.0f, text.y + origin.y, 1.0f,
                   font ? static_cast<float>(font->GetHeight()) : 0.0f};
}

// The one line is searched whatever its height: the box is a single-line editor.
std::int32_t LTextBox::GetCharacterIndexAt(const PointD& point) const
{
    const RectF text = GetTextRect();
    // The point is clamped into the text rect horizontally and shifted by the scroll offset into
    // content coordinates.
    const float x = std::clamp(static_cast<float>(point.x), text.x, text.x + std::max(0.0f, text.width)) +
                    static_cast<float>(GetScrollOffset().x);
    std::int32_t low = 0;
    // Binary search relies on character rects increasing in x along the label.
    std::int32_t high = GetLabel().GetLength() - 1;
    while (low <= high)
    {
        const std::int32_t middle = (low + high) / 2;
        const RectF character = GetCharacterRect(middle);
        if (x > character.x + character.width)
            low = middle + 1;
        else if (x < character.x)
            high = middle - 1;
        else
            return x >= character.x + character.width * 0.5f ? middle + 1 : middle;
    }
    // Between two characters (the pixel that separates them) the caret goes before the right one.
    return low;
}

std::int32_t LTextBox::GetNextWordStart(std::int32_t position) const
{
    const StringW& text = GetLabel();
    const std::int32_t length = text.GetLength();
    // Skips spaces, then a word, then spaces. For example, "ab  cd" from 1 gives 4.
    std::int32_t index = std::clamp(position, 0, length);
    while (index < length && IsSpace(text.GetData()[index]))
        ++index;
    while (index < length && !IsSpace(text.GetData()[index]))
        ++index;
    while (index < length && IsSpace(text.GetData()[index]))
        ++index;
    return index;
}

std::int32_t LTextBox::GetPreviousWordStart(std::int32_t position) const
{
    const StringW& text = GetLabel();
    if (position <= 0 || text.IsEmpty())
        return 0;
    // Starts at the character before position, walks back over spaces and then over the word. For
    // example, "ab  cd" from 5 gives 4, and from 4 gives 0.
    std::int32_t index = std::min(position, text.GetLength()) - 1;
    while (index > 0 && IsSpace(text.GetData()[index]))
        --index;
    while (index > 0 && !IsSpace(text.GetData()[index]))
        --index;
    return IsSpace(text.GetData()[index]) ? index + 1 : index;
}

// ---------------------------------------------------------------------------------------------
// Caret and selection

HRESULT LTextBox::SetCaret(std::int32_t position, bool force)
{
    // Valid positions run from 0 to length inclusive; length is the place after the last
    // character.
    if (position < 0 || position > GetLabel().GetLength())
        return E_INVALIDARG;
    // An unchanged position without force only resyncs the anchor, with no redraw.
    if (position == m_caret && !force)
    {
        if (!HasSelection())
            m_anchor = m_caret;
        return S_FALSE;
    }
    // With force, an unchanged position still redraws and restarts the blink, but returns S_FALSE.
    // S_OK means a real move.
    const bool moved = position != m_caret;
    m_caret = position;
    // With a selection, the anchor stays as the fixed end that ExtendSelection measures from.
    if (!HasSelection())
        m_anchor = position;
    UpdateCaretRect();
    RestartBlink();
    Invalidate();
    // This runs after the caret rect is updated, because ScrollToCaret reads m_caretRect.
    ScrollToCaret();
    return moved ? S_OK : S_FALSE;
}

void LTextBox::RestartBlink()
{
    m_caretVisible = true;
    m_nextBlink = GetElapsedSeconds() + CaretShownSeconds;
}

// Keeps the caret inside the text box while the box is focused, as far as the content scrolls.
void LTextBox::ScrollToCaret()
{
    if (!HasFocus())
        return;
    const RectF text = GetTextRect();
    // The caret's x in content coordinates, measured from the text rect's left edge.
    const double caret = m_caretRect.x - text.x;
    PointD offset = GetScrollOffset();
    // Scrolls only as far as needed. For example, text width 50, caret at 80 and offset 0 give
    // offset 31, which puts the 1-pixel bar at the right edge.
    if (caret < offset.x)
        offset.x = caret;
    else if (caret + 1.0 > offset.x + text.width)
        offset.x = caret + 1.0 - text.width;
    offset.x = std::max(0.0, offset.x);
    // Skipped when unchanged, because SetScrollOffset also refreshes the look or the drag
    // selection.
    if (offset.x != GetScrollOffset().x)
        SetScrollOffset(offset);
}

void LTextBox::ClearSelection()
{
    // The anchor always resets to 0, but the look is refreshed only when a selection was removed.
    const bool had = m_selectionStart != 0 || m_selectionLength != 0;
    m_selectionStart = 0;
    m_selectionLength = 0;
    m_anchor = 0;
    if (had)
        UpdateLook();
}

void LTextBox::SelectCharacters(std::int32_t first, std::int32_t last)
{
    const std::int32_t length = GetLabel().GetLength();
    // Both ends must name existing characters; otherwise the selection is left as it was.
    if (first < 0 || first >= length || last < 0 || last >= length)
        return;
    const std::int32_t start = std::min(first, last);
    // The range is inclusive: first 2 and last 5 select 4 characters starting at 2.
    const std::int32_t count = std::abs(last - first) + 1;
    const bool changed = start != m_selectionStart || count != m_selectionLength;
    m_selectionStart = start;
    m_selectionLength = count;
    // The anchor becomes the start. SetSelection and MoveHorizontally overwrite it afterwards.
    m_anchor = start;
    if (changed)
        UpdateLook();
}

void LTextBox::SetSelection(std::int32_t start, std::int32_t count, std::int32_t anchor)
{
    if (count > 0)
    {
        // A zero count leaves an empty selection at start, and the look is refreshed when that
        // differs.
        SelectCharacters(start, start + count - 1);
    }
    else if (start != m_selectionStart || m_selectionLength != 0)
    {
        m_selectionStart = start;
        m_selectionLength = 0;
        UpdateLook();
    }
    // The anchor is set last, which overrides SelectCharacters' choice.
    m_anchor = anchor;
}

void LTextBox::ExtendSelection(std::int32_t position)
{
    const std::int32_t anchor = m_anchor;
    // For example, anchor 2 and position 5 select characters 2..4, with the caret at 5 and the
    // anchor kept.
    SetSelection(std::min(anchor, position), std::abs(position - anchor), anchor);
    SetCaret(position);
}

// ---------------------------------------------------------------------------------------------
// Editing

HRESULT LTextBox::InsertCharacter(wchar_t character)
{
    // Edits work on a copy of the label and return through ApplyText.
    std::wstring text = GetEditCopy();
    if (HasSelection())
    {
        // The selection is cut from the copy, and the caret moves to its start so that the
        // character replaces it.
        text.erase(static_cast<std::size_t>(m_selectionStart), static_cast<std::size_t>(m_selectionLength));
        SetCaret(m_selectionStart);
        ClearSelection();
    }
    text.insert(static_cast<std::size_t>(m_caret), 1, character);
    // The caret advances by one only when the text took; for example, typing at 3 leaves it at 4.
    const HRESULT result = ApplyText(text, false, true);
    if (result == S_OK)
        SetCaret(m_caret + 1, true);
    return result;
}

void LTextBox::DeleteRange(std::int32_t start, std::int32_t count)
{
    std::wstring text = GetEditCopy();
    const auto length = static_cast<std::int32_t>(text.size());
    // Ranges must lie wholly within the text. For example, start 3 with count 5 in a 6-character
    // text is ignored.
    if (start < 0 || count <= 0 || start >= length || start + count > length)
        return;
    text.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(count));
    if (ApplyText(text, false, true) == S_OK)
        SetCaret(start, true);
}

void LTextBox::DeleteSelection()
{
    if (HasSelection())
        DeleteRange(m_selectionStart, m_selectionLength);
}

HRESULT LTextBox::ReplaceSelection(const std::wstring& replacement)
{
    if (!HasSelection())
        return E_FAIL;
    // The start is saved because ApplyText clears the selection.
    const std::int32_t start = m_selectionStart;
    std::wstring text = GetEditCopy();
    text.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(m_selectionLength), replacement);
    const HRESULT result = ApplyText(text, false, true);
    // The caret lands after the replacement, whatever ApplyText returned. For example, a selection
    // at 2 replaced by "xyz" puts it at 5.
    SetCaret(start + static_cast<std::int32_t>(replacement.size()), true);
    ClearSelection();
    return result;
}

HRESULT LTextBox::InsertText(const std::wstring& inserted)
{
    std::wstring text = GetEditCopy();
    text.insert(static_cast<std::size_t>(m_caret), inserted);
    if (ApplyText(text, false, true) != S_OK)
        return E_FAIL;
    SetCaret(m_caret + static_cast<std::int32_t>(inserted.size()), true);
    return S_OK;
}

StringW LTextBox::GetClipboardText() const
{
    const IControlHost* host = IControlHost::GetCurrent();
    IClipboard* clipboard = host != nullptr ? host->GetClipboard() : nullptr;
    if (clipboard == nullptr)
        return {};
    const RCPtr<LRefCountedObject> data = clipboard->GetData();
    // Only LClipboardText data counts; any other data gives an empty string, which PerformEdit
    // refuses.
    const auto* text = dynamic_cast<const LClipboardText*>(data.Get());
    return text != nullptr ? text->GetValue() : StringW();
}

bool LTextBox::IsEditPossible(std::int32_t operation)
{
    switch (operation)
    {
    case EditDelete:
    case EditCut:
    case EditCopy:
        return HasSelection();
    case EditPaste:
    {
        const IControlHost* host = IControlHost::GetCurrent();
        IClipboard* clipboard = host != nullptr ? host->GetClipboard() : nullptr;
        return clipboard != nullptr && dynamic_cast<LClipboardText*>(clipboard->GetData().Get()) != nullptr;
    }
    default:
        // Unknown operations are never possible.
        return false;
    }
}

HRESULT LTextBox::PerformEdit(std::int32_t operation)
{
    // Keeps the box alive while the clipboard and text-change notifications run.
    const RCPtr<LControl> protector(this);
    switch (operation)
    {
    case EditCopy:
    case EditCut:
    {
        const IControlHost* host = IControlHost::GetCurrent();
        IClipboard* clipboard = host != nullptr ? host->GetClipboard() : nullptr;
        if (!HasSelection() || clipboard == nullptr)
            return E_FAIL;
        // Copies the selected substring; Cut then removes it and leaves the caret at its start.
        clipboard->SetData(MakeRC<LClipboardText>(GetLabel().Mid(m_selectionStart, m_selectionLength)));
        if (operation == EditCut)
            DeleteSelection();
        return S_OK;
    }
    case EditDelete:
        if (!HasSelection())
            return E_FAIL;
        DeleteSelection();
        return S_OK;
    case EditPaste:
    {
        // Pasted text is taken as it is: the filter is for typing.
        const StringW pasted = GetClipboardText();
        if (pasted.IsEmpty())
            return E_FAIL;
        // Paste replaces a selection, or otherwise inserts at the caret.
        return HasSelection() ? ReplaceSelection(ToWide(pasted)) : InsertText(ToWide(pasted));
    }
    default:
        return E_FAIL;
    }
}

// ---------------------------------------------------------------------------------------------
// Validation and focus

RCPtr<LTextValidationParams> LTextBox::Validate()
{
    const RCPtr<LControl> protector(this);
    // The record starts with the current label. Receivers of TextboxValidating may clear accept or
    // rewrite the text.
    const RCPtr<LTextValidationParams> record = MakeRC<LTextValidationParams>(GetLabel());
    SendNotification(Nid::TextboxValidating, record.Get());
    // A rewritten text is applied with the caret kept, and TextboxValidated goes out only when the
    // text is accepted, after the rewrite.
    if (record->accept && !(record->text == GetLabel()))
        ApplyText(ToWide(record->text), false, true);
    if (record->accept)
        SendNotification(Nid::TextboxValidated, record.Get());
    return record;
}

bool LTextBox::AcceptsInput()
{
    return Validate()->accept;
}

HRESULT LTextBox::SetFocus(bool forward)
{
    // A box that already has focus validates its text before the base handles the focus request.
    if (HasFocus())
        Validate();
    return LScrollView::SetFocus(forward);
}

HRESULT LTextBox::SetScrollOffset(const PointD& offset)
{
    // ExtendSelection reaches SetScrollOffset again through ScrollToCaret. The nested call returns
    // S_FALSE at once.
    if (m_offsetGuard)
        return S_FALSE;
    m_offsetGuard = true;
    const HRESULT result = LScrollView::SetScrollOffset(offset);
    IRootWindow* root = GetRootWindow();
    // While the left button drags, the character under the pointer is picked again, so the
    // selection follows the pointer as the content scrolls.
    if ((GetConditions() & LeftDraggingCondition) != 0 && root != nullptr)
    {
        const PointD pointer = root->GetPointerPosition();
        const PointD origin = GetOriginInTopLevel();
        ExtendSelection(GetCharacterIndexAt({pointer.x - origin.x, pointer.y - origin.y}));
    }
    else
    {
        UpdateLook();
    }
    m_offsetGuard = false;
    return result;
}

// ---------------------------------------------------------------------------------------------
// Looks

StringW LTextBox::GetTooltipText() const
{
    // When the first line is cut off, the tooltip shows the whole text.
    return TextFit::IsFirstLineCut(*this) ? GetLabel() : LScrollView::GetTooltipText();
}

void LTextBox::UpdateLook()
{
    LookSet& looks = GetLooks();
    if (!IsEnabled(true))
    {
        looks.ClearAllDrawRegions();
        SelectLook(DisabledSlot);
        return;
    }
    const std::uint32_t conditions = GetConditions();
    const bool focused = (conditions & HasFocusCondition) != 0;
    const bool hot = (conditions & (HoveredCondition | LeftDraggingCondition)) != 0;
    const RectF text = GetTextRect();
    // An unfocused, empty box with a hint shows the hint over its first line's width, and the hint
    // background everywhere else.
    if (!focused && GetLabel().IsEmpty() && !m_hint.IsEmpty())
    {
        const RCPtr<LLook> hint = looks.GetLook(HintSlot);
        // Nothing changes while the hint look has no text.
        if (!hint || !hint->HasText() || hint->GetFontText()->GetText().IsEmpty())
            return;
        LFontText& hintText = *hint->GetFontText();
        const float lineWidth = hintText.GetLineCount() > 0 ? hintText.GetLineRect(0).width : 0.0f;
        const std::int32_t left = RoundPixel(text.x);
        const std::int32_t top = RoundPixel(text.y);
        looks.SetDrawRegion(HintSlot, {{left, top, RoundPixel(lineWidth), RoundPixel(text.height)}});
        looks.SetDrawRegionOutside(HintBackgroundSlot, HintSlot);
        SelectLook(HintBackgroundSlot);
        SetLookWeight(HintSlot, 1.0f, false);
        return;
    }
    // Focus and hot (hovered or left-dragging) pick one of four slots; for example, focused and
    // hovered gives FocusedHotSlot.
    const std::int32_t base = focused ? (hot ? FocusedHotSlot : FocusedSlot) : (hot ? HotSlot : NormalSlot);
    if (focused && HasSelection())
    {
        const std::int32_t selectionSlot = hot ? SelectionHotSlot : SelectionSlot;
        // The selection rect is moved by the scroll offset and clipped to the text rect, so a
        // scrolled-off part is not drawn.
        const RectF area = GetSelectionRect(m_selectionStart, m_selectionStart + m_selectionLength - 1);
        const PointD& scroll = GetScrollOffset();
        const float x = area.x - static_cast<float>(scroll.x);
        const float y = area.y - static_cast<float>(scroll.y);
        // Sizes are taken between rounded edges rather than by rounding widths, so the selection
        // meets the base region without a gap.
        const RectL moved{RoundPixel(x), RoundPixel(y), RoundPixel(x + area.width) - RoundPixel(x),
                          RoundPixel(y + area.height) - RoundPixel(y)};
        const RectL box{RoundPixel(text.x), RoundPixel(text.y),
                        RoundPixel(text.x + text.width) - RoundPixel(text.x),
                        RoundPixel(text.y + text.height) - RoundPixel(text.y)};
        looks.SetDrawRegion(selectionSlot, {Intersect(moved, box)});
        looks.SetDrawRegionOutside(base, selectionSlot);
        SelectLook(base);
        SetLookWeight(selectionSlot, 1.0f, false);
        return;
    }
    // Without a hint or a selection, the base look draws alone.
    looks.ClearAllDrawRegions();
    SelectLook(base);
}

void LTextBox::ConditionsChanged(std::uint32_t previous)
{
    const std::uint32_t current = GetConditions();
    const std::uint32_t changed = previous ^ current;
    // Gained focus: the caret's shown phase starts, and idle ticks drive OnIdle.
    if ((changed & HasFocusCondition) != 0 && HasFocus())
    {
        UpdateLook();
        m_nextBlink = GetElapsedSeconds() + CaretShownSeconds;
        Invalidate();
        StartIdleTicks();
    }
    else if ((changed & HasFocusCondition) != 0)
    {
        // Lost focus: blinking stops, the caret hides and the line scrolls back to its start.
        StopIdleTicks();
        m_caretVisible = false;
        SetScrollOffset({0.0, 0.0});
        UpdateLook();
        Invalidate();
    }
    else if ((changed & current & SubtreeHoveredCondition) != 0)
    {
        // The I-beam cursor is set only when subtree hovering begins.
        if (IControlHost* host = IControlHost::GetCurrent())
            SetCursor(host->GetCursor(L"UI_CURSOR_IBEAM"));
    }
    const bool draggingEnded =
        (previous & LeftDraggingCondition) != 0 && (current & LeftDraggingCondition) == 0;
    // A focus change passes here too, so it updates the look twice.
    if ((changed & (SubtreeHoveredCondition | HasFocusCondition | EnabledCondition)) != 0 || draggingEnded)
        UpdateLook();
}

void LTextBox::OnIdle()
{
    const double now = GetElapsedSeconds();
    // The caret toggles only once the phase has run out; the next phase lasts as long as the new
    // state's duration.
    if (now < m_nextBlink)
        return;
    m_caretVisible = !m_caretVisible;
    m_nextBlink = now + (m_caretVisible ? CaretShownSeconds : CaretHiddenSeconds);
    Invalidate();
}

void LTextBox::DrawContent(LRenderer& renderer, std::span<const RectL> /*update*/)
{
    // The caret is drawn only while focused and in its shown phase, as a black line shifted by the
    // scroll offset.
    if (!HasFocus() || !m_caretVisible)
        return;
    const PointD& scroll = GetScrollOffset();
    const float x = m_caretRect.x - static_cast<float>(scroll.x);
    const float y = m_caretRect.y - static_cast<float>(scroll.y);
    renderer.DrawLine({x, y}, {x, y + m_caretRect.height}, LColor{0.0f, 0.0f, 0.0f, 1.0f}, 1.0f);
}

// ---------------------------------------------------------------------------------------------
// Mouse

void LTextBox::OnLeftButtonDown(LMouseButtonParam* press)
{
    const std::int32_t position =
        GetCharacterIndexAt({static_cast<double>(press->x), static_cast<double>(press->y)});
    // Shift+press extends the selection from the anchor.
    if ((press->modifiers & Platform::Modifier::Shift) != 0)
    {
        ExtendSelection(position);
        return;
    }
    // A plain press sets the anchor at the press point, the fixed end for a following drag.
    ClearSelection();
    SetCaret(position);
    m_anchor = position;
}

void LTextBox::OnMouseMove(LPointWithModifiersParam* point)
{
    if ((GetConditions() & LeftDraggingCondition) == 0)
        return;
    const RectF text = GetTextRect();
    // The point is clamped into the text rect, truncated to whole pixels, so dragging past either
    // side selects up to the visible edge.
    const double left = std::trunc(static_cast<double>(text.x));
    const double top = std::trunc(static_cast<double>(text.y));
    const double right = std::max(left, std::trunc(static_cast<double>(text.x + text.width)));
    const double bottom = std::max(top, std::trunc(static_cast<double>(text.y + text.height)));
    const double x = std::clamp(static_cast<double>(point->x), left, right);
    const double y = std::clamp(static_cast<double>(point->y), top, bottom);
    ExtendSelection(GetCharacterIndexAt({x, y}));
}

void LTextBox::OnLeftClick(LMouseButtonParam* click)
{
    // Only a double click or a Control+click selects a word.
    if (!click->doubleClick && (click->modifiers & Platform::Modifier::Control) == 0)
        return;
    ClearSelection();
    // For example, "ab  cd" with the caret at 1 moves the caret to 0, finds end 4 and trims it to
    // 2, which selects 0..1.
    SetCaret(GetPreviousWordStart(m_caret));
    std::int32_t end = GetNextWordStart(m_caret);
    while (end > 0 && IsSpace(GetLabel().GetData()[end - 1]))
        --end;
    ExtendSelection(end);
}

// ---------------------------------------------------------------------------------------------
// Keys

HRESULT LTextBox::OnKeyHook(LKeyParam* key)
{
    const KeyCode code(key->keyCode);
    // Events with no virtual key and no NoTextBit are characters. Of the rest, only key-down
    // events are handled.
    if (code.GetVirtualKey() == 0 && (key->keyCode[0] & KeyCode::NoTextBit) == 0)
        return OnCharacter(code);
    if (!code.IsDown())
        return S_OK;
    return OnKeyDown(code);
}

HRESULT LTextBox::OnCharacter(const KeyCode& code)
{
    const std::uint32_t unit = code.GetCharacter();
    // Control characters and tab are declined with S_FALSE, while filtered characters are still
    // consumed with S_OK.
    if (!IsTypable(unit) || unit == 0x09)
        return S_FALSE;
    // Characters beyond the first plane arrive as two UTF-16 units; the text holds them whole.
    if (unit >= 0xD800 && unit <= 0xDBFF)
    {
        // The high unit waits for its low unit.
        m_highSurrogate = unit;
        return S_OK;
    }
    std::uint32_t character = unit;
    if (unit >= 0xDC00 && unit <= 0xDFFF)
    {
        // A low unit with no high unit waiting is dropped.
        if (m_highSurrogate == 0)
            return S_OK;
        // For example, 0xD83D followed by 0xDE00 combine to 0x1F600.
        character = 0x10000 + ((m_highSurrogate - 0xD800) << 10) + (unit - 0xDC00);
    }
    m_highSurrogate = 0;
    if (!IsFilteredOut(static_cast<wchar_t>(character)))
        InsertCharacter(static_cast<wchar_t>(character));
    return S_OK;
}

HRESULT LTextBox::MoveHorizontally(bool right, bool shift, bool control)
{
    const std::int32_t length = GetLabel().GetLength();
    if (control)
    {
        // With Control, the caret jumps a word, and Shift extends the selection to that point.
        const std::int32_t target = right ? GetNextWordStart(m_caret) : GetPreviousWordStart(m_caret);
        if (shift)
        {
            ExtendSelection(target);
        }
        else
        {
            ClearSelection();
            SetCaret(target);
        }
        return S_OK;
    }
    if (!shift)
    {
        ClearSelection();
        // Plain arrows clear the selection and move one step within 0..length.
        if (right ? m_caret < length : m_caret > 0)
            SetCaret(m_caret + (right ? 1 : -1));
        return S_OK;
    }
    // Shift+arrow at the matching end of the text does nothing.
    if (right ? m_caret >= length : m_caret <= 0)
        return S_OK;
    const std::int32_t caret = m_caret;
    if (!HasSelection())
    {
        // Right from 3 selects character 3, and left from 3 selects 2. The anchor stays at the old
        // caret.
        const std::int32_t character = right ? caret : caret - 1;
        SelectCharacters(character, character);
        m_anchor = caret;
    }
    else if (right)
    {
        // Moving right with the caret before the anchor shrinks the selection from the left;
        // otherwise it grows to the right. Moving left mirrors this.
        if (caret < m_anchor)
            SetSelection(m_selectionStart + 1, m_selectionLength - 1, m_anchor);
        else
            SetSelection(m_selectionStart, m_selectionLength + 1, m_anchor);
    }
    else if (m_anchor < caret)
    {
        SetSelection(m_selectionStart, m_selectionLength - 1, m_anchor);
    }
    else
    {
        SetSelection(m_selectionStart - 1, m_selectionLength + 1, m_anchor);
    }
    SetCaret(caret + (right ? 1 : -1));
    return S_OK;
}

HRESULT LTextBox::OnKeyDown(const KeyCode& code)
{
    namespace Key = Platform::VirtualKey;
    const std::int32_t key = code.GetVirtualKey();
    const bool control = code.HasControl();
    const bool shift = code.HasShift();
    // Alt, the Windows key or the Modifier4096Bit modifier.
    const bool other =
        code.HasAlt() || code.HasWindowsKey() || (code.GetWords()[0] & KeyCode::Modifier4096Bit) != 0;
    // The desktop's editing keys.
    if (control && !shift && !other && (key == 'X' || key == 'C' || key == 'V'))
    {
        // The edit's result is ignored, and the key is always consumed.
        PerformEdit(key == 'X' ? EditCut : key == 'C' ? EditCopy : EditPaste);
        return S_OK;
    }
    // The character event that follows does the typing.
    if (key == Key::Space || (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
        return control || code.HasAlt() || code.HasWindowsKey() ? S_FALSE : S_OK;
    if (other)
        return S_FALSE;
    const std::int32_t length = GetLabel().GetLength();
    switch (key)
    {
    case Key::Left:
    case Key::Right:
        return MoveHorizontally(key == Key::Right, shift, control);
    case Key::Home:
    case Key::End:
    {
        const bool end = key == Key::End;
        // Control+Home and Control+End are declined.
        if (control)
            return S_FALSE;
        if (!shift)
        {
            ClearSelection();
            SetCaret(end ? length : 0);
        }
        else if (end ? m_caret < length : m_caret > 0)
        {
            const std::int32_t anchor = m_anchor;
            // For example, anchor 3 in a 10-character text: End selects 3..9 and Home selects
            // 0..2.
            SetSelection(end ? anchor : 0, end ? length - anchor : anchor, anchor);
            SetCaret(end ? length : 0);
        }
        return S_OK;
    }
    case Key::Back:
    case Key::Delete:
    {
        // Back deletes backwards when unmodified. Delete deletes forwards, backwards with Shift,
        // and everything after the caret with Control.
        const bool backwards = key == Key::Back ? !control && !shift : shift && !control;
        if ((key == Key::Back && (control || shift)) || (control && shift))
            return S_FALSE;
        // A selection, when there is one, is always what gets deleted.
        if (HasSelection())
            DeleteSelection();
        else if (backwards && m_caret > 0)
            DeleteRange(m_caret - 1, 1);
        else if (!backwards && control)
            DeleteRange(m_caret, length - m_caret);
        else if (!backwards && m_caret < length)
            DeleteRange(m_caret, 1);
        return S_OK;
    }
    case Key::Return:
        if (control || shift)
            return S_FALSE;
        // An accepted text returns S_FALSE, passing Return on, while a rejected one consumes the
        // key.
        return Validate()->accept ? S_FALSE : S_OK;
    default:
        return S_FALSE;
    }
}

} // namespace Orvo
