/*
 * Shows a menu descriptor's items as the rows of a checked list box placed over the window, and
 * turns keys and picks into menu actions. SetMenu or Initialize supplies the items, and
 * RefreshItems copies their texts, separators and checks into the rows. Open refreshes, sizes and
 * places the list, remembers the focused control and takes the focus. Close, which is also reached
 * through SetVisible(false), a lost focus or Escape, gives the focus back before hiding and drops
 * a context menu from its parent. ActivateItem closes first, then notifies the menu's clients, the
 * owner's clients and the application's centre.
 */
#include "framework/controls/LPopupMenu.h"

#include "framework/controlbase/IRootWindow.h"
#include "framework/controls/LMenuListBoxItem.h"
#include "framework/notification/KeyCode.h"
#include "framework/notification/LNotification.h"
#include "framework/notification/LNotificationCenter.h"
#include "framework/notification/LNotificationCenterManager.h"
#include "framework/notification/NotificationIds.h"
#include "framework/notification/NotificationParams.h"
#include "framework/platform/InputCodes.h"

#include <algorithm>
#include <utility>

namespace Orvo
{

namespace
{

constexpr const wchar_t* ItemPrefix = L"ITEM";

bool Contains(const RectD& rect, const PointD& point)
{
    return point.x >= rect.x && point.y >= rect.y && point.x < rect.x + rect.width &&
           point.y < rect.y + rect.height;
}

const LControl& TopLevelOf(const LControl& control)
{
    const LControl* top = &control;
    while (top->GetParent() != nullptr)
        top = top->GetParent();
    return *top;
}

// A control's rectangle in its window's client coordinates.
RectD WindowRectOf(const LControl& control)
{
    const LControl& top = TopLevelOf(control);
    const PointD origin = control.GetOriginInTopLevel();
    return {top.GetRect().x + origin.x, top.GetRect().y + origin.y, control.GetRect().width,
            control.GetRect().height};
}

} // namespace

LPopupMenu::LPopupMenu(LControl* parent, const StringW& name) : LCheckedListBox(parent, name) {}

RCPtr<LControl> LPopupMenu::Create(const RCPtr<LControl>& parent, const RCPtr<LControlDescriptor>& descriptor)
{
    return LControl::Create<LPopupMenu>(parent, descriptor);
}

void LPopupMenu::Initialize()
{
    LCheckedListBox::Initialize();
    SetDropDownMode(true);
    // Items come from the skin's string table under the ITEM prefix when it has any; otherwise the
    // menu stays empty until SetMenu.
    if (const RCPtr<LStringTable>& table = GetStringTable())
    {
        if (RCPtr<LMenuDescriptor> items = LMenuDescriptor::Load(*table, ItemPrefix))
            SetMenu(items, nullptr);
    }
}

void LPopupMenu::SetMenu(const RCPtr<LMenuDescriptor>& menu, LControl* owner)
{
    m_menu = menu;
    m_owner = owner;
    RefreshItems();
}

void LPopupMenu::RefreshItems()
{
    const std::int32_t count = m_menu ? m_menu->GetItemCount() : 0;
    SetItemCount(count);
    // The selection is cleared so that nothing selected among the previous items stays on the
    // rebuilt rows.
    DeselectAll();
    for (std::int32_t index = 0; index < count; ++index)
    {
        const LMenuItemDescriptor& item = *m_menu->GetItem(index);
        SetItemText(index, item.GetText());
        SetSeparator(index, item.IsSeparator());
        SetItemChecked(index, item.IsChecked());
    }
    RefreshAll();
}

void LPopupMenu::RefreshItemControl(LListBoxItem& control, std::int32_t index)
{
    LCheckedListBox::RefreshItemControl(control, index);
    const LMenuItemDescriptor* item = m_menu ? m_menu->GetItem(index) : nullptr;
    if (auto* menuItem = dynamic_cast<LMenuListBoxItem*>(&control))
        menuItem->SetHotKeyText(item != nullptr ? item->GetHotKeyText() : StringW());
    // A disabled item's row is disabled and restyled; rows of enabled items keep whatever state
    // the base refresh gave them.
    if (item != nullptr && !item->IsEnabled())
    {
        control.SetEnabled(false);
        control.UpdateLook();
    }
}

bool LPopupMenu::IsItemSelectable(std::int32_t index) const
{
    // Without a menu the list box rule applies; with one, an index that has no item is never
    // selectable.
    if (!m_menu)
        return LCheckedListBox::IsItemSelectable(index);
    const LMenuItemDescriptor* item = m_menu->GetItem(index);
    return item != nullptr && item->IsSelectable();
}

// ---------------------------------------------------------------------------------------------
// Opening and closing

SizeT<double> LPopupMenu::GetNeededSize() const
{
    const RectD client = LControl::GetClientRect();
    // The frame is whatever the control's rect adds around its client area, and it is added back
    // to both needed dimensions.
    const double frameWidth = GetRect().width - client.width;
    const double frameHeight = GetRect().height - client.height;
    std::int32_t hotKeys = 0;
    const LControl* first = GetPoolItem(0);
    const ConstRCPtr<LFont> font = first != nullptr ? first->GetFont() : GetFont();
    for (std::int32_t index = 0; m_menu && index < m_menu->GetItemCount(); ++index)
        hotKeys =
            std::max(hotKeys, LMenuListBoxItem::MeasureText(m_menu->GetItem(index)->GetHotKeyText(), font));
    // The hot key column is added only when some item has hot key text. For example, a widest row
    // of 120 and a widest hot key of 40 give 120 plus the gap, 40 and the inset.
    const std::int32_t content =
        GetWidestRow() +
        (hotKeys > 0 ? LMenuListBoxItem::HotKeyGap + hotKeys + LMenuListBoxItem::HotKeyInset : 0);
    const RCPtr<LControlDescriptor>& descriptor = GetDescriptor();
    const double skinWidth = descriptor && descriptor->layout ? descriptor->layout->sizeX.absolute : 0.0;
    // The skin's absolute width acts as a minimum. The height is one row per item, and one row for
    // an empty menu: no items, row height 20 and frame 4 give 24.
    return {std::max(skinWidth, content + frameWidth),
            std::max<std::int32_t>(1, GetItemCount()) * static_cast<double>(GetRowHeight()) + frameHeight};
}

void LPopupMenu::Place(const PointD& point, double flipBottom)
{
    const IRootWindow* root = GetRootWindow();
    const LControl* parent = GetParent();
    if (root == nullptr || parent == nullptr)
        return;
    const RectD area = root->GetClientArea();
    SizeT<double> size = GetNeededSize();
    // The menu is first shrunk to the window, so area minus size is never negative below. Example:
    // area 800 by 600, size 200 by 300, point (700, 400) and flipBottom 380 give x 600. Since 400
    // + 300 exceeds 600, y becomes 380 - 300 = 80; with flipBottom 250, y would be 600 - 300 =
    // 300.
    size.width = std::min(size.width, area.width);
    size.height = std::min(size.height, area.height);
    double x = point.x + size.width > area.width ? area.width - size.width : point.x;
    double y = point.y;
    if (y + size.height > area.height)
        y = flipBottom - size.height >= 0.0 ? flipBottom - size.height : area.height - size.height;
    x = std::max(0.0, x);
    y = std::max(0.0, y);
    // Placed against the parent's client area, which lies at this offset in the window.
    const RectD parentClient = parent->GetClientRect();
    const RectD parentRect = WindowRectOf(*parent);
    const PointD offset{parentRect.x + parentClient.x - parent->GetScrollOffset().x,
                        parentRect.y + parentClient.y - parent->GetScrollOffset().y};
    LLayoutDescriptor& layout = *GetLayout();
    layout.dockedX = false;
    layout.dockedY = false;
    // Window positions become positions in the parent's client area. With the parent's client at
    // window (50, 40) and scroll (0, 10), x 600 and y 80 become 550 and 50.
    SetLayout({0.0f, PositionReference::ClientArea, {}, 0.0f, x - offset.x},
              {SizeReference::Self, {}, 0.0f, size.width},
              {0.0f, PositionReference::ClientArea, {}, 0.0f, y - offset.y},
              {SizeReference::Self, {}, 0.0f, size.height});
    Layout();
}

HRESULT LPopupMenu::ShowAt(const PointD& point)
{
    // A context menu that does not fit below the point flips so that it ends at the point itself.
    return Open(point, point.y);
}

HRESULT LPopupMenu::ShowNear(const RectD& area)
{
    // The menu opens below the area; when flipped, its bottom edge sits at the area's top edge.
    return Open({area.x, area.y + area.height}, area.y);
}

HRESULT LPopupMenu::Open(const PointD& point, double flipBottom)
{
    IRootWindow* root = GetRootWindow();
    if (root == nullptr)
        return E_FAIL;
    // The protector keeps the menu referenced while refreshing, placing and focus changes run
    // other code.
    const RCPtr<LPopupMenu> protector(this);
    RefreshItems();
    Place(point, flipBottom);
    // The focus is recorded before the menu takes it, so that Close can give it back. The offset
    // is reset after showing, so every opening starts at the top row.
    m_focusBefore = root->GetFocusControl();
    LCheckedListBox::SetVisible(true);
    SetScrollOffset({0.0, 0.0});
    SetFocus(true);
    return S_OK;
}

void LPopupMenu::Close()
{
    // m_closing makes nested calls return at once, such as the SetVisible(false) and the focus
    // loss that closing itself causes.
    if (m_closing || !IsVisible())
        return;
    const RCPtr<LPopupMenu> protector(this);
    m_closing = true;
    // The focus goes back first, so that hiding does not hand it to the parent; focus that has
    // already moved on (Tab, another window) stays where it went.
    const RCPtr<LControl> previous = std::move(m_focusBefore);
    // previous is moved out, so m_focusBefore holds no reference after any close.
    const bool holdsFocus = HasFocus() || ContainsFocus();
    if (holdsFocus && previous && previous.Get() != this && previous->CanTakeFocus())
        previous->SetFocus(true);
    LCheckedListBox::SetVisible(false);
    m_closing = false;
    // A context menu lives only while it is open.
    if (std::exchange(m_owner, nullptr) && GetParent() != nullptr)
        GetParent()->RemoveChild(this);
}

bool LPopupMenu::SetVisible(bool visible)
{
    // Showing, hides from within Close, and hides of an already hidden menu go straight to the
    // base class. Any other hide goes through Close so that focus and ownership are handled.
    if (visible || m_closing || !IsVisible())
        return LCheckedListBox::SetVisible(visible);
    Close();
    return IsVisible(true);
}

// Presses on the menu, and on the face that opened it (which toggles it), keep it open.
bool LPopupMenu::ClosesOnPress(const PointD& point)
{
    // A press closes the menu only when it falls outside both the menu's window rectangle and, if
    // one is set, the opener's.
    return !Contains(WindowRectOf(*this), point) &&
           (m_opener == nullptr || !Contains(WindowRectOf(*m_opener), point));
}

void LPopupMenu::ConditionsChanged(std::uint32_t previous)
{
    LCheckedListBox::ConditionsChanged(previous);
    // Only a change from having the focus to not having it closes an open menu; gaining the focus
    // or other condition changes do nothing.
    const bool lostFocus = (previous & HasFocusCondition) != 0 && !HasFocus();
    if (lostFocus && IsVisible())
        Close();
}

// ---------------------------------------------------------------------------------------------
// Picking

HRESULT LPopupMenu::ActivateItem(std::int32_t index)
{
    if (!IsItemSelectable(index))
        return E_INVALIDARG;
    const RCPtr<LPopupMenu> protector(this);
    // The owner and item are held before Close, which clears m_owner and, for a context menu,
    // removes the menu from its parent.
    const RCPtr<LControl> owner = m_owner;
    const RCPtr<LMenuItemDescriptor> item(m_menu ? m_menu->GetItem(index) : nullptr);
    Close();
    // The same parameter object goes to the menu's clients and then to the owner's, so both see
    // the same item and index.
    const RCPtr<LMenuActivationParam> parameter = MakeRC<LMenuActivationParam>(item.Get(), index);
    SendNotification(Nid::ItemActivated, parameter.Get());
    if (owner)
        owner->SendNotification(Nid::ItemActivated, parameter.Get());
    // An item with a command also sends a notification created from that command's text to the
    // default centre.
    if (item && !item->GetCommand().IsEmpty())
    {
        const RCPtr<LNotification> command = LNotification::Create(item->GetCommand().GetData());
        LNotificationCenterManager::GetDefaultCenter()->Distribute(command.Get());
    }
    return S_OK;
}

std::int32_t LPopupMenu::FindPickableRow(std::int32_t step) const
{
    const std::int32_t count = GetItemCount();
    const std::int32_t caret = GetCaretRow();
    // With no caret, the search starts just outside the list, so the first step lands on row 0
    // going forward or on the last row going back. Example with 5 rows, caret 0 and step -1: row
    // (-1 % 5 + 5) % 5 = 4. With no rows the loop never runs and -1 is returned.
    const std::int32_t start = caret >= 0 ? caret : (step > 0 ? -1 : count);
    for (std::int32_t walked = 1; walked <= count; ++walked)
    {
        const std::int32_t row = ((start + step * walked) % count + count) % count;
        if (IsItemSelectable(row))
            return row;
    }
    return -1;
}

void LPopupMenu::SelectRow(std::int32_t row)
{
    // A -1 from FindPickableRow leaves the selection unchanged.
    if (row >= 0)
        SelectRange(row, row, true);
}

HRESULT LPopupMenu::OnKeyHook(LKeyParam* key)
{
    const KeyCode code(key->keyCode);
    // Keys with any modifier are answered S_FALSE and left to others.
    if (code.HasControl() || code.HasAlt() || code.HasWindowsKey() || code.HasShift())
        return S_FALSE;
    const bool down = code.IsDown();
    switch (code.GetVirtualKey())
    {
    case Platform::VirtualKey::Up:
    case Platform::VirtualKey::Down:
        if (down && GetItemCount() > 0)
            SelectRow(FindPickableRow(code.IsKey(Platform::VirtualKey::Up) ? -1 : 1));
        // Releases of these keys are answered S_OK like their presses, unlike the S_FALSE given
        // for other keys.
        return S_OK;
    case Platform::VirtualKey::Home:
    case Platform::VirtualKey::End:
        if (down && GetItemCount() > 0)
        {
            const bool home = code.IsKey(Platform::VirtualKey::Home);
            // Home searches forward and End backward; if no caret remains after DeselectAll, this
            // reaches the first or last pickable row.
            DeselectAll();
            SelectRow(FindPickableRow(home ? 1 : -1));
        }
        return S_OK;
    case Platform::VirtualKey::Return:
    case Platform::VirtualKey::Space:
        if (down && GetCaretRow() >= 0)
            ActivateItem(GetCaretRow());
        return S_OK;
    case Platform::VirtualKey::Escape:
        if (down)
            Close();
        return S_OK;
    default:
        return S_FALSE;
    }
}

} // namespace Orvo
