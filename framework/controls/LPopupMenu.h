#pragma once

#include "framework/controlbase/IContextMenu.h"
#include "framework/controlbase/LMenuDescriptor.h"
#include "framework/controls/LCheckedListBox.h"
#include "framework/objectbase/RCPtr.h"

#include <cstdint>

namespace Orvo
{

// A menu of items (LMenuDescriptor) shown as a drop-down list over the window: a control's
// context menu, a combo menu's or a menu bar title's list. While open it is the window's popup and
// holds the keyboard focus: Up and Down step over the items that can be picked (wrapping), Home
// and End go to the first and last, Return or Space picks, Escape closes; the pointer highlights
// the item under it and a click picks it; a press elsewhere, a wheel turn or the focus leaving
// closes it. A pick closes the menu, gives the focus back to where it was, sends
// "NID_ITEM_ACTIVATED" (LMenuActivationParam: the item, its index) to the menu's clients and to
// the owner's, then the item's command to the application's centre.
// Owned by its parent: the combo menu it belongs to, or, for a context menu, the window's
// top-level control, which lets it go when it closes.
class LPopupMenu : public LCheckedListBox, public IContextMenu
{
public:
    static constexpr const wchar_t* ClassName = L"Framework.PopupMenu";

    LPopupMenu(LControl* parent, const StringW& name);

    static RCPtr<LControl> Create(const RCPtr<LControl>& parent, const RCPtr<LControlDescriptor>& descriptor);

    // --- IContextMenu --------------------------------------------------------------------------
    void SetMenu(const RCPtr<LMenuDescriptor>& menu, LControl* owner) override;
    LMenuDescriptor* GetMenu() const override { return m_menu.Get(); }
    HRESULT ShowAt(const PointD& point) override;

    // Opens below the rectangle (window client coordinates), or above it when the window has no
    // room below.
    HRESULT ShowNear(const RectD& area);
    // Shown and not closing: a face that gets the focus back while the menu closes sees it closed.
    bool IsOpen() const { return IsVisible() && !m_closing; }
    // Hides the menu and gives the focus back to the control that had it before.
    void Close();
    // The rows show the items' present texts, hot keys and states again.
    void RefreshItems();
    // A press on this control (the face that opened the menu) leaves toggling to it.
    void SetOpener(LControl* opener) { m_opener = opener; }
    LControl* GetOwner() const { return m_owner.Get(); }

    bool IsItemSelectable(std::int32_t index) const override;
    HRESULT ActivateItem(std::int32_t index) override;
    bool SetVisible(bool visible) override;
    bool ClosesOnPress(const PointD& point) override;

protected:
    void Initialize() override;
    void ConditionsChanged(std::uint32_t previous) override;
    HRESULT OnKeyHook(LKeyParam* key) override;
    void RefreshItemControl(LListBoxItem& control, std::int32_t index) override;

private:
    // The next row from the caret that can be picked, step +1 or -1, wrapping; -1 for none.
    std::int32_t FindPickableRow(std::int32_t step) const;
    void SelectRow(std::int32_t row);
    // Shows the items with the top-left corner at the point, or ending at flipBottom when the
    // window has no room below; takes the focus.
    HRESULT Open(const PointD& point, double flipBottom);
    // Sizes the menu to its items and puts its top-left corner at the point, inside the window.
    void Place(const PointD& point, double flipBottom);
    SizeT<double> GetNeededSize() const;

    RCPtr<LMenuDescriptor> m_menu;
    // The control whose context menu this is; it hears the pick. Held while the menu is open; a
    // menu with an owner is a context menu and leaves its parent when it closes.
    RCPtr<LControl> m_owner;
    // Back-reference: the combo menu that owns this menu as its child.
    LControl* m_opener = nullptr;
    RCPtr<LControl> m_focusBefore;
    bool m_closing = false;
};

} // namespace Orvo
