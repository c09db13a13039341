/*
 * Implements a combo menu: a face that shows a child pop-up menu near itself and records the item
 * picked from it. Initialize requires the "popupMenu" child, routes its visibility and activation
 * notifications through one handler that Receive consults before the base class, and loads items
 * from the string table. SetMenu replaces the items and forgets the last pick. OpenOrClose hands
 * the menu the face's rectangle in top-level terms.
 */
#include "framework/controls/LComboMenu.h"

#include "framework/controlbase/LMenuDescriptor.h"
#include "framework/controls/LPopupMenu.h"
#include "framework/notification/KeyCode.h"
#include "framework/notification/LNotification.h"
#include "framework/notification/NotificationIds.h"
#include "framework/notification/NotificationParams.h"
#include "framework/platform/InputCodes.h"
#include "framework/utilities/Exception.h"

namespace Orvo
{

namespace
{

// String table prefix of the item entries passed to LMenuDescriptor::Load.
constexpr const wchar_t* ItemPrefix = L"ITEM";

ThrowSite InitializeSite(int line)
{
    return {"Orvo::LComboMenu::Initialize", "Controls\\ComboMenu", line};
}

} // namespace

LComboMenu::LComboMenu(LControl* parent, const StringW& name) : LDropDownControl(parent, name) {}

RCPtr<LControl> LComboMenu::Create(const RCPtr<LControl>& parent, const RCPtr<LControlDescriptor>& descriptor)
{
    return LControl::Create<LComboMenu>(parent, descriptor);
}

void LComboMenu::Initialize()
{
    LDropDownControl::Initialize();
    m_menu = FindChild<LPopupMenu>(L"popupMenu");
    if (m_menu == nullptr)
        ThrowNullPointer<std::runtime_error>("LComboMenu couldn't find popupMenu", InitializeSite(1));
    m_handler = MakeRC<LNotificationHandler<LComboMenu>>(this);
    CheckResult(m_handler->Register(&LComboMenu::OnMenuVisibility, m_menu, Nid::VisibilityConditionChange),
                InitializeSite(2));
    CheckResult(m_handler->Register(&LComboMenu::OnItemActivated, m_menu, Nid::ItemActivated),
                InitializeSite(3));
    m_menu->SetOpener(this);
    m_menu->SetVisible(false);
    if (const RCPtr<LStringTable>& table = GetStringTable())
    {
        // When Load gives no descriptor, the menu is left as it is and the selection stays at -1.
        if (RCPtr<LMenuDescriptor> items = LMenuDescriptor::Load(*table, ItemPrefix))
            SetMenu(items);
    }
}

void LComboMenu::SetMenu(const RCPtr<LMenuDescriptor>& menu)
{
    if (m_menu != nullptr)
        m_menu->SetMenu(menu, nullptr);
    // Every call, with any menu or a null one, resets the pick to -1.
    m_selection = -1;
}

HRESULT LComboMenu::Receive(LNotificationDistributor* sender, LNotification* notification)
{
    const HRESULT result = m_handler ? m_handler->Dispatch(sender, notification) : S_OK;
    if (result != S_OK)
        return result;
    return LDropDownControl::Receive(sender, notification);
}

bool LComboMenu::IsOpen() const
{
    return m_menu != nullptr && m_menu->IsOpen();
}

HRESULT LComboMenu::OpenOrClose(bool open)
{
    if (m_menu == nullptr)
        return E_FAIL;
    const RCPtr<LComboMenu> protector(this);
    if (!open)
    {
        m_menu->Close();
        return S_OK;
    }
    // Opening a menu that is already open does nothing and sends no opening notification.
    if (IsOpen())
        return S_OK;
    SendNotification(Nid::DropdownOpening);
    const LControl* top = this;
    while (top->GetParent() != nullptr)
        top = top->GetParent();
    const PointD origin = GetOriginInTopLevel();
    // The rectangle is the top-level control's position plus the face's origin within it, with the
    // face's size. For example, top at (10, 20), origin (40, 60) and face 80×22 give (50, 80, 80,
    // 22).
    return m_menu->ShowNear(
        {top->GetRect().x + origin.x, top->GetRect().y + origin.y, GetRect().width, GetRect().height});
}

HRESULT LComboMenu::OnMenuVisibility(LNotificationDistributor* /*sender*/, LNotification* /*notification*/)
{
    UpdateLook();
    return S_FALSE;
}

HRESULT LComboMenu::OnItemActivated(LNotificationDistributor* /*sender*/, LNotification* notification)
{
    const RCPtr<LComboMenu> protector(this);
    const auto* activation = notification->GetParameterAs<LMenuActivationParam>();
    if (activation == nullptr)
        return S_FALSE;
    // The activation's value becomes the selection even when no menu item came with it. The label
    // changes only when an item is present and the face shows its choice.
    m_selection = activation->value;
    if (m_showsChoice && activation->menuItem)
        SetText(activation->menuItem->ToString());
    // Clients receive the original parameter after the face has updated its selection and label.
    SendNotification(Nid::ItemActivated, notification->GetParameter());
    return S_FALSE;
}

HRESULT LComboMenu::OnKeyHook(LKeyParam* key)
{
    const KeyCode code(key->keyCode);
    // Only presses on a closed menu count; combinations with Control or Alt, and releases, return
    // S_FALSE.
    if (!code.IsDown() || IsOpen() || code.HasControl() || code.HasAlt())
        return S_FALSE;
    if (code.IsKey(Platform::VirtualKey::Down) || code.IsKey(Platform::VirtualKey::Return) ||
        code.IsKey(Platform::VirtualKey::Space))
        return OpenOrClose(true);
    return S_FALSE;
}

} // namespace Orvo
