#pragma once

#include "framework/controlbase/IPopupControl.h"
#include "framework/controls/LScrollView.h"
#include "framework/notification/LNotificationHandler.h"
#include "framework/objectbase/RCPtr.h"

#include <cstdint>
#include <vector>

namespace Orvo
{

class LControlFactory;
class LListBoxItem;

// A vertical list of text rows with single, multiple or extended selection, a caret for the
// keyboard, and activation. Rows are data; they are shown through a pool of item controls cloned
// from the skin's "templateItem", one per visible row, re-labelled as the list scrolls, so the cost
// of a list does not grow with its rows. As the list of a combo box it runs in drop-down mode: it
// is the window's popup while shown, hovering selects without telling anyone, a release over a row
// activates it and hides the list. Owned by its parent; owns its item controls as children.
class LListBox : public LScrollView, public IPopupControl
{
public:
    static constexpr const wchar_t* ClassName = L"Framework.ListBox";
    static constexpr const wchar_t* NoScrollClassName = L"Framework.listboxNoScroll";
    static constexpr std::int32_t DefaultRowHeight = 14;
    static constexpr std::int32_t ExtendedSelection = 1;

    LListBox(LControl* parent, const StringW& name);

    static RCPtr<LControl> Create(const RCPtr<LControl>& parent, const RCPtr<LControlDescriptor>& descriptor);

    // --- Rows ----------------------------------------------------------------------------------
    std::int32_t GetItemCount() const { return static_cast<std::int32_t>(m_items.size()); }
    // n, or the negated count when it could not become n.
    virtual std::int32_t SetItemCount(std::int32_t count);
    virtual std::int32_t InsertItem(std::int32_t index, const StringW& text);
    // The new count; E_INVALIDARG past the end.
    virtual HRESULT RemoveItem(std::int32_t index);
    virtual HRESULT RemoveAllItems();
    // S_FALSE for an index past the end.
    virtual HRESULT SetItemText(std::int32_t index, const StringW& text);
    StringW GetItemText(std::int32_t index) const;
    // S_OK, also for an index past the end, which changes nothing.
    virtual HRESULT SetHighlight(std::int32_t index, bool highlight);
    virtual HRESULT SetSeparator(std::int32_t index, bool separator);
    virtual void SwapRows(std::int32_t first, std::int32_t second);
    // Replaces the rows by the table's "ITEM.n" entries (n decimal, missing ones empty).
    void LoadItems(const LStringTable& table);

    // --- Selection -----------------------------------------------------------------------------
    // last -1 means first. E_INVALIDARG when first is not a row.
    virtual HRESULT SelectRange(std::int32_t first, std::int32_t last, bool exclusive);
    // S_FALSE when the row is not selected.
    virtual HRESULT DeselectItem(std::int32_t index);
    virtual void DeselectAll();
    std::vector<std::int32_t> GetSelectedRows() const;
    double GetItemValue(std::int32_t index) const;
    std::int32_t GetSelectedCount() const { return m_selectedCount; }
    std::int32_t GetAnchorRow() const { return m_anchorRow; }
    std::int32_t GetCaretRow() const { return m_caretRow; }
    bool IsMultipleSelection() const { return m_multipleSelection; }
    void SetMultipleSelection(bool multiple, std::int32_t kind = ExtendedSelection);
    virtual bool IsItemSelectable(std::int32_t /*index*/) const { return true; }
    // The first row after start (wrapping) whose text matches is selected exclusively; -1 when none.
    std::int32_t FindItemByText(const StringW& text, std::int32_t start, bool caseSensitive);

    // --- View ----------------------------------------------------------------------------------
    HRESULT EnsureVisible(std::int32_t index);
    std::int32_t GetTopRow() const { return m_topRow; }
    std::int32_t GetRowHeight() const { return m_rowHeight; }
    double GetTotalRowsHeight() const { return static_cast<double>(GetItemCount()) * m_rowHeight; }
    // The base width plus the row's text measured in the item controls' font.
    std::int32_t GetRowWidth(std::int32_t index) const;
    std::int32_t GetWidestRow() const { return m_widestRow; }
    // In the list box's own coordinates; -1 outside the client area or below the rows.
    std::int32_t GetRowAtPoint(const PointD& point) const;
    // The row's item control rectangle in the list's client area, empty when it is not shown.
    RectD GetRowRect(std::int32_t index) const;
    std::int32_t GetPoolSize() const { return static_cast<std::int32_t>(m_pool.size()); }
    LListBoxItem* GetPoolItem(std::int32_t index) const;
    // Only for a selectable row: hides a drop-down list, then "NID_ITEM_ACTIVATED".
    virtual HRESULT ActivateItem(std::int32_t index);

    bool IsDropDownMode() const { return m_dropDown; }
    void SetDropDownMode(bool dropDown);
    HRESULT SetItemDragThreshold(std::int32_t pixels);

    // --- Overrides -----------------------------------------------------------------------------
    bool SetVisible(bool visible) override;
    void ApplyDescriptor(const RCPtr<LControlDescriptor>& descriptor) override;
    HRESULT SetScrollOffset(const PointD& offset) override;
    HRESULT OnKey(LKeyParam* key) override;
    HRESULT Receive(LNotificationDistributor* sender, LNotification* notification) override;
    bool ClosesOnPress(const PointD& point) override;
    bool ClosesOnKey() override { return !HasFocus(); }
    void ClosePopup() override;

protected:
    struct Item
    {
        StringW text;
        double value = 0.0;
        bool highlight = false;
        bool separator = false;
    };

    void Initialize() override;
    void ConditionsChanged(std::uint32_t previous) override;
    void ClientRectChanged() override;
    void EndChange() override;
    void OnMouseMove(LPointWithModifiersParam* point) override;
    void OnLeftButtonUp(LMouseButtonParam* release) override;
    HRESULT OnKeyHook(LKeyParam* key) override;
    // Called before "NID_SELECTION_CHANGE" and "NID_ITEM_ACTIVATED" go out.
    virtual void SelectionChanged() {}
    virtual void ItemActivated(std::int32_t /*index*/) {}
    // A new pool item control: derived lists register for its parts.
    virtual void ItemControlCreated(LListBoxItem& /*item*/) {}
    // Shows row index (or nothing past the rows) on an item control.
    virtual void RefreshItemControl(LListBoxItem& control, std::int32_t index);
    void RefreshRow(std::int32_t index);
    void RefreshAll();
    // The pool entry showing a control, or -1.
    std::int32_t GetPoolIndexOf(const LControl* control) const;
    const RCPtr<LNotificationHandler<LListBox>>& GetHandler() const { return m_handler; }

private:
    HRESULT OnItemMouseDown(LNotificationDistributor* sender, LNotification* notification);
    HRESULT OnItemHover(LNotificationDistributor* sender, LNotification* notification);
    HRESULT OnItemLeftDrag(LNotificationDistributor* sender, LNotification* notification);
    void SendItemConditions(LNotificationDistributor* sender, LNotification* notification,
                            const wchar_t* identifier);
    // Base width and row height from an item control with an empty and with a tall text.
    void Measure(LControl& control);
    void AdoptStaticItems();
    void AdoptItemControl(LListBoxItem& item);
    void GrowPool();
    RCPtr<LControlDescriptor> MakeItemDescriptor(const LControlFactory& factory, std::int32_t number) const;
    void ShowTopRow();
    void UpdateContent();
    void FitDropDownHeight();
    // No template, or one whose width is its own: the rows' texts decide the content width.
    bool SizesToRows() const;
    void FitWidthToRows();
    void CentreItems();
    // Sets a row's selection value; true when it crossed the selected threshold.
    bool SetItemValue(std::int32_t index, double value);
    void ReportSelection(bool changed);
    void ClickRow(std::int32_t index, std::uint32_t modifiers);
    void ToggleRow(std::int32_t index);
    std::int32_t FindSelectableRow(std::int32_t from, std::int32_t step) const;
    bool IsRow(std::int32_t index) const { return index >= 0 && index < GetItemCount(); }

    std::vector<Item> m_items;
    // Item controls in row order of the visible window; children of this list box.
    std::vector<LListBoxItem*> m_pool;
    std::int32_t m_topRow = 0;
    RCPtr<LControlDescriptor> m_template;
    std::int32_t m_rowHeight = DefaultRowHeight;
    std::int32_t m_baseWidth = 0;
    std::int32_t m_widestRow = 0;
    std::int32_t m_anchorRow = -1;
    std::int32_t m_caretRow = -1;
    bool m_multipleSelection = false;
    std::int32_t m_selectionKind = ExtendedSelection;
    std::int32_t m_selectedCount = 0;
    bool m_dropDown = false;
    std::int32_t m_itemDragThreshold = 1;
    bool m_measured = false;
    RCPtr<LNotificationHandler<LListBox>> m_handler;
};

} // namespace Orvo
