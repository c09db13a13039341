/*
 * Shows the device's sample rates in a combo box and optional radio buttons, and turns the user's
 * pick into a SampleRateChange notification. The owner fills the list through SetSampleRates, then
 * adjusts what is shown with SetSampleRate, SetExternalClock, SetHold and ShowNoRates. Every
 * change the code makes to the combo box runs with m_applying set, so OnComboSelection does not
 * take it for the user's pick. UpdateEnabled combines the outside hold, the device lock and the
 * number of rates into the enabled state and tooltip. Picks are only sent on; the shown index and
 * rate change only when the owner calls in again.
 */
#include "app/ui/LSampleRatePanel.h"

#include "app/ui/PanelServices.h"
#include "framework/application/LFrameworkApp.h"
#include "framework/controls/LButton.h"
#include "framework/controls/LComboBox.h"
#include "framework/notification/NotificationIds.h"
#include "framework/objectbase/LHolder.h"

#include <stdexcept>
#include <utility>

using namespace Orvo;

namespace Tavik
{

namespace
{

// Names given to CheckResult as the throw site of a failed registration.
constexpr const char* InitializeName = "Orvo::LSampleRatePanel::Initialize";
constexpr const char* SourceName = "UI\\Common\\SampleRatePanel";
// Rates appear as whole numbers in the combo box and with six decimals in the unsupported-rate
// message.
constexpr int ComboDecimals = 0;
constexpr int MessageDecimals = 6;

} // namespace

LSampleRatePanel::LSampleRatePanel(LControl* parent, const StringW& name) : LPanel(parent, name) {}

RCPtr<LControl> LSampleRatePanel::Create(const RCPtr<LControl>& parent,
                                         const RCPtr<LControlDescriptor>& descriptor)
{
    return LControl::Create<LSampleRatePanel>(parent, descriptor);
}

void LSampleRatePanel::Initialize()
{
    LPanel::Initialize();
    m_handler = MakeRC<LNotificationHandler<LSampleRatePanel>>(this);
    try
    {
        m_comboBox = FindChild<LComboBox>(L"comboBoxSampleRate");
        // The combo box is optional: without it, only the buttons take picks.
        if (m_comboBox != nullptr)
            CheckResult(m_handler->Register(&LSampleRatePanel::OnComboSelection, m_comboBox.Get(),
                                            Nid::SelectionChange),
                        {InitializeName, SourceName, 38});
        // Button i shows ButtonRates[i]; a skin may leave any of them out, and missing ones stay
        // null and are skipped everywhere.
        for (std::size_t i = 0; i < ButtonNames.size(); ++i)
        {
            m_buttons[i] = FindChild<LButton>(ButtonNames[i]);
            if (m_buttons[i] == nullptr)
                continue;
            m_buttons[i]->SetRadio(true);
            CheckResult(
                m_handler->Register(&LSampleRatePanel::OnButtonClick, m_buttons[i].Get(), Nid::LeftClick),
                {InitializeName, SourceName, 45 + 7 * static_cast<int>(i)});
        }
    }
    catch (const std::runtime_error&)
    {
    }
}

HRESULT LSampleRatePanel::Receive(LNotificationDistributor* sender, LNotification* notification)
{
    // Any handler result other than S_OK is returned without passing the notification on to
    // LPanel.
    const HRESULT result = m_handler ? m_handler->Dispatch(sender, notification) : S_OK;
    if (result != S_OK)
        return result;
    return LPanel::Receive(sender, notification);
}

bool LSampleRatePanel::HasRateButton() const
{
    for (const RCPtr<LButton>& button : m_buttons)
    {
        if (button != nullptr)
            return true;
    }
    return false;
}

bool LSampleRatePanel::HasRateControls() const
{
    return m_comboBox != nullptr || HasRateButton();
}

HRESULT LSampleRatePanel::SetSampleRates(const Array<double>& rates, std::int32_t index, bool locked)
{
    // Invalid input leaves every member untouched.
    if (rates.GetCount() == 0 || index < 0 || index >= rates.GetCount())
        return E_INVALIDARG;
    if (!HasRateControls())
        return E_NOTIMPL;
    // The counts are compared first, then each rate by exact equality: {44100, 48000} against
    // {44100, 48000, 96000} differs by count without a per-element check.
    bool listChanged = rates.GetCount() != m_rates.GetCount();
    for (std::int32_t i = 0; !listChanged && i < rates.GetCount(); ++i)
        listChanged = *rates.GetAt(i) != *m_rates.GetAt(i);
    m_rates = rates;
    // The combo box may show a pick the device never took: that needs showing again too. (With an
    // external clock it shows the device's rate, whichever row that is.)
    const bool selectionChanged =
        listChanged || index != m_currentIndex ||
        (m_comboBox != nullptr && !m_showDeviceRate && m_comboBox->GetSelection() != index);
    m_currentIndex = index;
    m_locked = locked;
    // While the device's own rate is shown, it is kept unless none is known yet; after ShowNoRates
    // it is 0.0, so rates[index] is taken.
    if (!m_showDeviceRate || m_currentRate == 0.0)
        m_currentRate = *m_rates.GetAt(index);
    if (m_comboBox != nullptr)
    {
        if (listChanged)
        {
            // std::exchange keeps the caller's flag and restores it afterwards, so a nested call
            // does not clear an outer one.
            const bool applying = std::exchange(m_applying, true);
            // The selection is cleared before the items are removed, so it never points past the
            // list.
            m_comboBox->SetSelection(-1);
            m_comboBox->SetItemCount(0);
            for (std::int32_t i = 0; i < m_rates.GetCount(); ++i)
                m_comboBox->InsertItem(i, PanelServices::FormatNumber(*m_rates.GetAt(i), ComboDecimals));
            m_applying = applying;
        }
        if (selectionChanged)
            ShowSelection();
    }
    UpdateEnabled();
    if (HasRateButton())
        UpdateButtons(locked);
    // Returns S_FALSE when the same list and index were set again and the combo box already showed
    // them.
    return listChanged || selectionChanged ? S_OK : S_FALSE;
}

HRESULT LSampleRatePanel::SetSampleRate(double rate)
{
    // The rate is stored even with no rate controls, so a later SetSampleRates with the device
    // rate shown finds it.
    m_currentRate = rate;
    if (!HasRateControls())
        return E_NOTIMPL;
    // Before any list has been set, nothing is shown.
    if (m_rates.GetCount() > 0 && m_comboBox != nullptr)
    {
        // Without an external clock, the current index is selected again, which replaces a pick
        // the device did not take.
        if (m_showDeviceRate)
            ShowRateText(rate);
        else
            ShowSelection();
    }
    return S_OK;
}

void LSampleRatePanel::SetExternalClock(bool external)
{
    // With rate buttons, the display never switches to the device's own rate, because the buttons
    // can only show listed rates.
    m_showDeviceRate = external && !HasRateButton();
    // When the display stops following the device, the rate returns to the listed one at the
    // current index.
    if (!m_showDeviceRate && m_currentIndex >= 0 && m_currentIndex < m_rates.GetCount())
    {
        m_currentRate = *m_rates.GetAt(m_currentIndex);
        if (m_comboBox != nullptr)
            ShowRateText(m_currentRate);
    }
}

void LSampleRatePanel::ShowNoRates()
{
    m_rates = Array<double>();
    // Index 0 and rate 0.0 mean no rates; a later SetSampleRates takes its rate from the new list.
    m_currentIndex = 0;
    m_currentRate = 0.0;
    if (m_comboBox != nullptr)
    {
        const bool applying = std::exchange(m_applying, true);
        m_comboBox->SetSelection(-1);
        m_comboBox->SetItemCount(0);
        m_comboBox->SetText(StringW());
        m_applying = applying;
    }
    UpdateEnabled();
}

void LSampleRatePanel::SetHold(const wchar_t* reason)
{
    m_hold = reason;
    UpdateEnabled();
}

// The panel as a whole follows what holds it from outside; its combo box also refuses a rate the
// device pins, a choice of one, and a choice of none before the device has named its rates.
void LSampleRatePanel::UpdateEnabled()
{
    namespace Reason = PanelServices::DisabledReason;
    SetEnabled(m_hold == nullptr);
    if (m_comboBox == nullptr)
        return;
    // With two rates, unlocked and not held, the box is enabled and has no tooltip. With one rate
    // it is disabled and says SingleRate. With none it is disabled and has no tooltip.
    m_comboBox->SetEnabled(!m_locked && m_rates.GetCount() >= 2);
    const wchar_t* reason = m_hold != nullptr         ? m_hold
                            : m_locked                ? Reason::RateForced
                            : m_rates.GetCount() == 1 ? Reason::SingleRate
                                                      : nullptr;
    m_comboBox->SetTooltipText(reason != nullptr ? PanelServices::GetText(reason) : StringW());
}

void LSampleRatePanel::ShowSelection()
{
    // Callers check the combo box first; an index outside the list shows nothing.
    if (m_currentIndex < 0 || m_currentIndex >= m_rates.GetCount())
        return;
    const bool applying = std::exchange(m_applying, true);
    m_comboBox->SetSelection(m_currentIndex);
    m_comboBox->SetText(PanelServices::FormatNumber(m_currentRate, ComboDecimals));
    m_applying = applying;
}

void LSampleRatePanel::ShowRateText(double rate)
{
    const bool applying = std::exchange(m_applying, true);
    m_comboBox->SetText(PanelServices::FormatNumber(rate, ComboDecimals));
    m_applying = applying;
}

void LSampleRatePanel::UpdateButtons(bool locked)
{
    // Every button starts disabled; only a button whose rate is in the list is enabled again.
    for (const RCPtr<LButton>& button : m_buttons)
    {
        if (button != nullptr)
            button->SetEnabled(false);
    }
    for (std::int32_t i = 0; i < m_rates.GetCount(); ++i)
    {
        const double rate = *m_rates.GetAt(i);
        for (std::size_t b = 0; b < ButtonRates.size(); ++b)
        {
            // Rates match by exact double equality; a listed rate that is not among ButtonRates is
            // skipped without a message.
            if (ButtonRates[b] != rate)
                continue;
            const RCPtr<LButton>& button = m_buttons[b];
            if (button == nullptr)
            {
                // Reached when the rate is in ButtonRates but the skin gave no button for it.
                ShowRateNotSupported(rate);
                break;
            }
            const bool current = i == m_currentIndex;
            // A locked device leaves only the button of its current rate enabled.
            if (!locked || current)
                button->SetEnabled(true);
            if (current)
            {
                button->SetValue(1.0);
                // The focus moves to the selected button only when the panel had it.
                if (HasFocus() || ContainsFocus())
                    button->SetFocus();
            }
            break;
        }
    }
}

// A rate the driver offers that this panel has no button for: the driver is newer than the panel.
void LSampleRatePanel::ShowRateNotSupported(double rate)
{
    LFrameworkApp* application = PanelServices::GetApplication();
    if (application == nullptr)
        return;
    // Joins the first segment, the rate and the second segment with spaces; 48000 appears as
    // "48000.000000".
    const StringW text = PanelServices::GetText(L"SAMPLE_RATE_NOT_SUPPORTED_MESSAGE_SEGMENT_1") + L" " +
                         PanelServices::FormatNumber(rate, MessageDecimals) + L" " +
                         PanelServices::GetText(L"SAMPLE_RATE_NOT_SUPPORTED_MESSAGE_SEGMENT_2");
    application->ShowMessageBox(text, PanelServices::GetText(L"PANEL_ERROR_CAPTION"), ErrorIcon);
}

void LSampleRatePanel::SendRateChange(double rate)
{
    SendNotification(Nid::SampleRateChange, MakeRC<LHolder<double>>(rate).Get());
}

HRESULT LSampleRatePanel::OnComboSelection(LNotificationDistributor* sender, LNotification*)
{
    // Selections from another sender, and the ones the panel makes itself while m_applying is set,
    // are not sent.
    if (sender != m_comboBox.Get() || m_applying)
        return S_FALSE;
    const std::int32_t selection = m_comboBox->GetSelection();
    if (selection >= 0 && selection < m_rates.GetCount())
        SendRateChange(*m_rates.GetAt(selection));
    return S_FALSE;
}

HRESULT LSampleRatePanel::OnButtonClick(LNotificationDistributor* sender, LNotification*)
{
    // The index of the clicked button selects its rate in ButtonRates.
    for (std::size_t b = 0; b < m_buttons.size(); ++b)
    {
        if (m_buttons[b] != nullptr && sender == m_buttons[b].Get())
        {
            SendRateChange(ButtonRates[b]);
            break;
        }
    }
    return S_FALSE;
}

} // namespace Tavik
