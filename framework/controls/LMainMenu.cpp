/*
 * Collects the bar's combo-menu children as titles and binds their activation and hover
 * notifications to one handler, which Receive consults before the base control. OpenTitle is the
 * single path for switching menus: it closes the title that GetOpenTitle reports, then opens
 * another. Both the Left/Right key handling and the hover handler go through it. Picks made in any
 * title's menu are re-sent from the bar with their parameter.
 */
#include "framework/controls/LMainMenu.h"

#include "framework/controls/LComboMenu.h"
#include "framework/notification/KeyCode.h"
#include "framework/notification/LNotification.h"
#include "framework/notification/NotificationIds.h"
#include "framework/platform/InputCodes.h"
#include "framework/utilities/Exception.h"

#include <algorithm>

namespace Orvo
{

namespace
{

// The line number tells which of Initialize's two registrations failed when CheckResult throws.
ThrowSite InitializeSite(int line)
{
    return {"Orvo::LMainMenu::Initialize", "Controls\\MainMenu", line};
}

} // namespace

LMainMenu::LMainMenu(LControl* parent, const StringW& name) : LControl(parent, name) {}

RCPtr<LControl> LMainMenu::Create(const RCPtr<LControl>& parent, const RCPtr<LControlDescriptor>& descriptor)
{
    return LControl::Create<LMainMenu>(parent, descriptor);
}

void LMainMenu::Initialize()
{
    LControl::Initialize();
    m_handler = MakeRC<LNotificationHandler<LMainMenu>>(this);
    // Only combo-menu children become titles, in creation order, so a title's index is its place
    // among them, not among all children.
    for (const RCPtr<LControl>& child : GetChildren().GetCreationOrder())
    {
        auto* title = dynamic_cast<LComboMenu*>(child.Get());
        if (title == nullptr)
            continue;
        title->SetShowsChoice(false);
        CheckResult(m_handler->Register(&LMainMenu::OnItemActivated, title, Nid::ItemActivated),
                    InitializeSite(1));
        CheckResult(m_handler->Register(&LMainMenu::OnTitleHover, title, Nid::HoverConditionChange),
                    InitializeSite(2));
        m_titles.push_back(title);
    }
}

HRESULT LMainMenu::Receive(LNotificationDistributor* sender, LNotification* notification)
{
    // The bar's handlers answer S_FALSE, so a notification they took ends here; S_OK goes on to
    // the base control.
    const HRESULT result = m_handler ? m_handler->Dispatch(sender, notification) : S_OK;
    if (result != S_OK)
        return result;
    return LControl::Receive(sender, notification);
}

LComboMenu* LMainMenu::GetTitle(std::int32_t index) const
{
    return index >= 0 && index < GetTitleCount() ? m_titles[static_cast<std::size_t>(index)] : nullptr;
}

std::int32_t LMainMenu::GetOpenTitle() const
{
    const auto open = std::find_if(m_titles.begin(), m_titles.end(),
                                   [](const LComboMenu* title) { return title->IsOpen(); });
    return open != m_titles.end() ? static_cast<std::int32_t>(open - m_titles.begin()) : -1;
}

HRESULT LMainMenu::OpenTitle(std::int32_t index)
{
    // Closing and opening menus can run other code that releases the bar; the local reference
    // keeps it alive until return.
    const RCPtr<LMainMenu> protector(this);
    if (LComboMenu* open = GetTitle(GetOpenTitle()))
        open->OpenOrClose(false);
    LComboMenu* title = GetTitle(index);
    // An invalid index still closes the open menu first; only -1 counts as success. Asking for the
    // title already open closes it and then opens it again.
    if (title == nullptr)
        return index == -1 ? S_OK : E_INVALIDARG;
    // The title takes the focus first, so that the menu gives it back to the title when it closes.
    title->SetFocus(true);
    return title->OpenOrClose(true);
}

HRESULT LMainMenu::HandleParentKey(LKeyParam* key, LControl* from)
{
    const KeyCode code(key->keyCode);
    const bool sideways = code.IsKey(Platform::VirtualKey::Left) || code.IsKey(Platform::VirtualKey::Right);
    const std::int32_t open = GetOpenTitle();
    // Only an unmodified Left or Right while a menu is open is taken here; the key-up of such a
    // key is swallowed with S_OK as well.
    if (!sideways || open < 0 || code.HasControl() || code.HasAlt() || code.HasShift())
        return LControl::HandleParentKey(key, from);
    if (code.IsDown())
    {
        // Wraps around: with four titles and title 0 open, Left gives (0 - 1 + 4) % 4 = 3.
        const std::int32_t step = code.IsKey(Platform::VirtualKey::Left) ? -1 : 1;
        OpenTitle((open + step + GetTitleCount()) % GetTitleCount());
    }
    return S_OK;
}

HRESULT LMainMenu::OnItemActivated(LNotificationDistributor* /*sender*/, LNotification* notification)
{
    // The pick's parameter goes on unchanged to the bar's clients; S_FALSE keeps the base control
    // from receiving it too.
    SendNotification(Nid::ItemActivated, notification->GetParameter());
    return S_FALSE;
}

// With one menu open, the pointer moving onto another title opens that one instead.
HRESULT LMainMenu::OnTitleHover(LNotificationDistributor* sender, LNotification* /*notification*/)
{
    const auto* title = dynamic_cast<LComboMenu*>(sender);
    const std::int32_t open = GetOpenTitle();
    // Nothing happens when no menu is open, when the pointer is leaving the title, or when the
    // hovered title is the open one.
    if (title == nullptr || open < 0 || !title->IsHovered() || title == GetTitle(open))
        return S_FALSE;
    const auto index = std::find(m_titles.begin(), m_titles.end(), title) - m_titles.begin();
    OpenTitle(static_cast<std::int32_t>(index));
    return S_FALSE;
}

} // namespace Orvo
