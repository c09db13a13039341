/*
 * Couples a combo box with its checked list: initialisation requires the list to be an
 * LCheckedListBox and finds an optional "checkBox" child. ShowCheck copies the checked flag of the
 * selected row into that check box, and it runs after initialisation, after each change of
 * selection and on each check change the list sends.
 */
#include "framework/controls/LCheckedComboBox.h"

#include "framework/controls/LButton.h"
#include "framework/controls/LCheckedListBox.h"
#include "framework/notification/NotificationIds.h"
#include "framework/utilities/Exception.h"

namespace Orvo
{

LCheckedComboBox::LCheckedComboBox(LControl* parent, const StringW& name) : LComboBox(parent, name) {}

RCPtr<LControl> LCheckedComboBox::Create(const RCPtr<LControl>& parent,
                                         const RCPtr<LControlDescriptor>& descriptor)
{
    return LControl::Create<LCheckedComboBox>(parent, descriptor);
}

void LCheckedComboBox::Initialize()
{
    LComboBox::Initialize();
    const ThrowSite site{"Orvo::LCheckedComboBox::Initialize", "Controls\\CheckedComboBox", 0};
    // The list comes from the base combo box; any other list type makes initialisation throw.
    m_checkedList = dynamic_cast<LCheckedListBox*>(GetListBox());
    if (m_checkedList == nullptr)
        ThrowNullPointer<std::runtime_error>("LCheckedComboBox couldn't find a checked listBox", site);
    m_checkBox = FindChild<LButton>(L"checkBox");
    if (m_checkBox != nullptr)
    {
        // Display only makes the check box fail hit tests, so pointer input goes to the combo box
        // rather than to the check box.
        m_checkBox->SetDisplayOnly(true);
        m_checkBox->SetUsesParentTooltip(true);
    }
    m_handler = MakeRC<LNotificationHandler<LCheckedComboBox>>(this);
    // Only the list's check changes are bound; other notifications pass on to the base combo box.
    CheckResult(
        m_handler->Register(&LCheckedComboBox::OnItemCheckChange, m_checkedList, Nid::ItemCheckChange), site);
    ShowCheck();
}

HRESULT LCheckedComboBox::Receive(LNotificationDistributor* sender, LNotification* notification)
{
    const HRESULT result = m_handler ? m_handler->Dispatch(sender, notification) : S_OK;
    if (result != S_OK)
        return result;
    return LComboBox::Receive(sender, notification);
}

std::int32_t LCheckedComboBox::SetSelection(std::int32_t index)
{
    // Keeps the combo box alive while the base class's selection change runs receivers that could
    // release it.
    const RCPtr<LCheckedComboBox> protector(this);
    const std::int32_t selection = LComboBox::SetSelection(index);
    ShowCheck();
    return selection;
}

void LCheckedComboBox::ShowCheck()
{
    if (m_checkBox != nullptr && m_checkedList != nullptr)
        m_checkBox->SetValue(m_checkedList->IsItemChecked(GetSelection()) ? 1.0 : 0.0);
}

HRESULT LCheckedComboBox::OnItemCheckChange(LNotificationDistributor* /*sender*/,
                                            LNotification* /*notification*/)
{
    ShowCheck();
    // S_FALSE makes Receive stop before the base combo box sees the notification.
    return S_FALSE;
}

} // namespace Orvo
