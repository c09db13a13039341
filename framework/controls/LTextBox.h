#pragma once

#include "framework/controls/LScrollView.h"
#include "framework/notification/KeyCode.h"
#include "framework/notification/NotificationParams.h"
#include "framework/objectbase/RCPtr.h"
#include "framework/renderer/Geometry.h"

#include <cstdint>
#include <string>

namespace Orvo
{

// The framework's single-line text editor. Its text is the control's label; it adds a caret, a
// selection with a fixed anchor and a moving caret end, a blinking caret line, a filter for typed
// characters, a hint shown while the box is empty and unfocused, and a validation step in which
// its clients may replace or refuse the text before the keyboard focus may leave. Cut, copy,
// paste and delete reach it through the clipboard as edit operations. Owned by its parent.
class LTextBox : public LScrollView
{
public:
    static constexpr const wchar_t* ClassName = L"Framework.TextBox";

    // The look slots; 5, 7 and 8 are never selected.
    enum LookSlot : std::int32_t
    {
        NormalSlot = 0,
        HotSlot = 1,
        HintBackgroundSlot = 2,
        FocusedSlot = 3,
        FocusedHotSlot = 4,
        DisabledSlot = 6,
        HintSlot = 9,
        SelectionSlot = 10,
        SelectionHotSlot = 11,
    };

    enum EditOperation : std::int32_t
    {
        EditDelete = 0,
        EditCut = 1,
        EditCopy = 2,
        EditPaste = 3,
    };

    LTextBox(LControl* parent, const StringW& name);

    static RCPtr<LControl> Create(const RCPtr<LControl>& parent, const RCPtr<LControlDescriptor>& descriptor);

    // Replaces the text with the caret at 0; false when it was the same.
    bool SetText(const StringW& text, bool layOut = true) override;

    // Typing inserts a character only when the filter contains it (allows) or does not contain
    // it (refuses); an empty filter lets everything through. Pasted text is never filtered.
    void SetCharacterFilter(const StringW& filter, bool allows);
    const StringW& GetCharacterFilter() const { return m_filter; }
    bool FilterAllows() const { return m_filterAllows; }
    const StringW& GetHintText() const { return m_hint; }

    std::int32_t GetCaretPosition() const { return m_caret; }
    std::int32_t GetSelectionStart() const { return m_selectionStart; }
    std::int32_t GetSelectionLength() const { return m_selectionLength; }
    std::int32_t GetAnchor() const { return m_anchor; }
    bool HasSelection() const { return m_selectionLength > 0; }
    bool IsCaretVisible() const { return m_caretVisible; }
    const RectF& GetCaretRect() const { return m_caretRect; }

    // E_INVALIDARG outside 0..length. S_OK when the caret moved, S_FALSE when it stayed (forced:
    // shown and its blink restarted anyway).
    HRESULT SetCaret(std::int32_t position, bool force = false);
    void ClearSelection();
    // Selects count characters from start (none for count 0) and sets the anchor.
    void SetSelection(std::int32_t start, std::int32_t count, std::int32_t anchor);
    // The anchor stays, the caret moves to position, the selection spans the two.
    void ExtendSelection(std::int32_t position);

    // Lets the clients inspect, replace or refuse the text; the record's accept flag is the outcome.
    RCPtr<LTextValidationParams> Validate();
    // Asked before the keyboard focus moves elsewhere: the text must validate.
    bool AcceptsInput() override;
    // Validates first when the box already has the focus.
    HRESULT SetFocus(bool forward = true) override;
    HRESULT SetScrollOffset(const PointD& offset) override;
    void ApplyDescriptor(const RCPtr<LControlDescriptor>& descriptor) override;

    // The whole text when it does not fit the shown look's text box.
    StringW GetTooltipText() const override;

    bool SupportsEditing() const override { return true; }
    bool IsEditPossible(std::int32_t operation) override;
    HRESULT PerformEdit(std::int32_t operation) override;

    // Geometry in control coordinates before scrolling; all zero outside the text.
    RectF GetCharacterRect(std::int32_t index) const;
    RectF GetSelectionRect(std::int32_t first, std::int32_t last) const;
    std::int32_t GetCharacterIndexAt(const PointD& point) const;
    std::int32_t GetNextWordStart(std::int32_t position) const;
    std::int32_t GetPreviousWordStart(std::int32_t position) const;

protected:
    void Initialize() override;
    void ConditionsChanged(std::uint32_t previous) override;
    void OnLeftButtonDown(LMouseButtonParam* press) override;
    void OnMouseMove(LPointWithModifiersParam* point) override;
    void OnLeftClick(LMouseButtonParam* click) override;
    HRESULT OnKeyHook(LKeyParam* key) override;
    // Enables the edit items that can act now.
    void OnContextMenu(IContextMenu& menu) override;
    void OnIdle() override;
    void DrawContent(LRenderer& renderer, std::span<const RectL> update) override;

private:
    // The Cut / Copy / Paste / Delete context menu, when the framework's strings are there.
    void BuildEditMenu();
    // Positions are measured along the whole text from the first line's origin.
    RectF GetTextRect() const;
    PointF GetLineOrigin() const;
    float MeasureWidth(std::int32_t start, std::int32_t count) const;
    void UpdateCaretRect();
    void ScrollToCaret();
    std::wstring GetEditCopy() const;
    // S_OK when the text changed, S_FALSE when it did not.
    HRESULT ApplyText(const std::wstring& text, bool resetCaret, bool layOut);
    void ShowHint();
    void UpdateLook();
    void ShowSelection(std::int32_t baseSlot, bool hot);
    void SelectCharacters(std::int32_t first, std::int32_t last);
    void RestartBlink();

    HRESULT InsertCharacter(wchar_t character);
    HRESULT InsertText(const std::wstring& text);
    void DeleteRange(std::int32_t start, std::int32_t count);
    void DeleteSelection();
    HRESULT ReplaceSelection(const std::wstring& text);
    bool IsFilteredOut(wchar_t character) const;
    HRESULT OnKeyDown(const KeyCode& code);
    HRESULT OnCharacter(const KeyCode& code);
    HRESULT MoveHorizontally(bool right, bool shift, bool control);
    StringW GetClipboardText() const;

    StringW m_filter;
    bool m_filterAllows = true;
    StringW m_hint;
    std::int32_t m_caret = 0;
    std::int32_t m_selectionStart = 0;
    std::int32_t m_selectionLength = 0;
    std::int32_t m_anchor = 0;
    RectF m_caretRect;
    bool m_caretVisible = true;
    double m_nextBlink = 0.0;
    bool m_offsetGuard = false;
    // The first half of a character that arrives as two UTF-16 units, until the second comes.
    std::uint32_t m_highSurrogate = 0;
};

} // namespace Orvo
