/*
 * Keeps a panel's tab buttons and pages in step by matching names. Initialize finds the two holder
 * children, selects the first button in tab order through CheckResult, then registers
 * OnTabButtonClick for each button's left click on m_tabHandler. Receive hands every notification
 * to that handler before the panel sees it. ApplyDescriptor finds the holders again after a skin
 * change and reselects m_selectedName.
 */
#include "framework/controls/LTabControl.h"

#include "framework/notification/NotificationIds.h"
#include "framework/utilities/Exception.h"

#include <vector>

namespace Orvo
{

LTabControl::LTabControl(LControl* parent, const StringW& name) : LPanel(parent, name) {}

RCPtr<LControl> LTabControl::Create(const RCPtr<LControl>& parent,
                                    const RCPtr<LControlDescriptor>& descriptor)
{
    return LControl::Create<LTabControl>(parent, descriptor);
}

void LTabControl::Initialize()
{
    LPanel::Initialize();
    m_buttonHolder = FindChild(ButtonHolderName);
    m_pageHolder = FindChild(PageHolderName);
    // Without buttons or pages there is no tab control: its creation fails.
    CheckResult(SelectTab(0), ThrowSite{"Orvo::LTabControl::Initialize", "Controls\\TabControl", __LINE__});
    // The handler is created only after the first selection. Until then, Receive skips dispatch
    // because m_tabHandler is null.
    m_tabHandler = MakeRC<LNotificationHandler<LTabControl>>(this);
    ListenToTabButtons();
}

void LTabControl::ListenToTabButtons()
{
    // Registration walks creation order, which may differ from the tab order that SelectTab(int)
    // counts in.
    const std::vector<RCPtr<LControl>> buttons = m_buttonHolder->GetChildren().GetCreationOrder();
    for (const RCPtr<LControl>& button : buttons)
        CheckResult(m_tabHandler->Register(&LTabControl::OnTabButtonClick, button.Get(), Nid::LeftClick),
                    ThrowSite{"Orvo::LTabControl::ListenToTabButtons", "Controls\\TabControl", __LINE__});
}

HRESULT LTabControl::SelectTab(std::int32_t index)
{
    if (!m_buttonHolder || index < 0 || index >= m_buttonHolder->GetChildCount())
        return E_FAIL;
    // The index only picks a name; buttons and pages are always matched by name, not by position.
    return SelectTab(m_buttonHolder->GetChildAt(index, ChildControlList::Tab)->GetName());
}

HRESULT LTabControl::SelectTab(const StringW& name)
{
    if (!m_buttonHolder)
        return E_FAIL;
    // Copies: a button's or page's receivers may change the holders meanwhile.
    const std::vector<RCPtr<LControl>> buttons = m_buttonHolder->GetChildren().GetCreationOrder();
    // Every button is set: 1 for the named one, 0 for the rest, so an unknown name turns all
    // buttons off.
    for (auto button = buttons.rbegin(); button != buttons.rend(); ++button)
        (*button)->SetValue((*button)->GetName() == name ? 1.0 : 0.0);
    if (!m_pageHolder)
        return E_FAIL;
    const std::vector<RCPtr<LControl>> pages = m_pageHolder->GetChildren().GetCreationOrder();
    for (auto page = pages.rbegin(); page != pages.rend(); ++page)
        (*page)->SetVisible((*page)->GetName() == name);
    // The name is recorded only when both holders exist, so an E_FAIL keeps the previous name for
    // ApplyDescriptor to restore.
    m_selectedName = name;
    return S_OK;
}

void LTabControl::ApplyDescriptor(const RCPtr<LControlDescriptor>& descriptor)
{
    LPanel::ApplyDescriptor(descriptor);
    if (!IsCreated())
        return;
    m_buttonHolder = FindChild(ButtonHolderName);
    m_pageHolder = FindChild(PageHolderName);
    // A copy is passed because receivers reached through SetValue or SetVisible might change
    // m_selectedName while it is being compared.
    SelectTab(StringW(m_selectedName));
    if (m_buttonHolder)
        ListenToTabButtons();
}

HRESULT LTabControl::Receive(LNotificationDistributor* sender, LNotification* notification)
{
    // OnTabButtonClick returns S_FALSE, so a tab button's click stops here and never reaches
    // LPanel::Receive.
    const HRESULT result = m_tabHandler ? m_tabHandler->Dispatch(sender, notification) : S_OK;
    if (result != S_OK)
        return result;
    return LPanel::Receive(sender, notification);
}

HRESULT LTabControl::OnTabButtonClick(LNotificationDistributor* sender, LNotification* /*notification*/)
{
    const auto* button = dynamic_cast<LControl*>(sender);
    if (button == nullptr)
        return S_FALSE;
    // The reference keeps this control alive while receivers of the selection and TabSelected
    // notifications run.
    const RCPtr<LTabControl> protector(this);
    SelectTab(StringW(button->GetName()));
    // The page is null when no page bears the selected name.
    LControl* page = m_pageHolder ? m_pageHolder->FindChild(m_selectedName) : nullptr;
    SendNotification(Nid::TabSelected, page);
    return S_FALSE;
}

} // namespace Orvo
