#pragma once

#include "framework/controls/LPanel.h"
#include "framework/notification/LNotificationHandler.h"
#include "framework/utilities/Array.h"

#include <array>

namespace Orvo
{
class LButton;
class LComboBox;
} // namespace Orvo

namespace Tavik
{

// The panel "panelSampleRate": shows the device's sample rates and the current one in its combo
// box (and in rate buttons, when a skin gives it any) and sends "NID_SAMPLE_RATE_CHANGE" with the
// rate the user picks. The rate shown follows only what the engine announces. Owned by the driver
// standard properties panel, which fills it.
class LSampleRatePanel : public Orvo::LPanel
{
public:
    static constexpr const wchar_t* ClassName = L"ControlPanel.Panel.SampleRate";
    static constexpr std::uint32_t ErrorIcon = 0x10;
    static constexpr std::array<const wchar_t*, 8> ButtonNames = {
        L"button8000",  L"button22050", L"button44100",  L"button48000",
        L"button88200", L"button96000", L"button176400", L"button192000"};
    static constexpr std::array<double, 8> ButtonRates = {8000.0,  22050.0, 44100.0,  48000.0,
                                                          88200.0, 96000.0, 176400.0, 192000.0};

    LSampleRatePanel(Orvo::LControl* parent, const Orvo::StringW& name);

    static Orvo::RCPtr<Orvo::LControl> Create(const Orvo::RCPtr<Orvo::LControl>& parent,
                                              const Orvo::RCPtr<Orvo::LControlDescriptor>& descriptor);

    Orvo::HRESULT Receive(Orvo::LNotificationDistributor* sender, Orvo::LNotification* notification) override;

    // 0 when the list or the selection changed, 1 when neither did; E_INVALIDARG for no rates or
    // an index outside them, E_NOTIMPL without rate controls.
    Orvo::HRESULT SetSampleRates(const Orvo::Array<double>& rates, std::int32_t index, bool locked);
    // Also shows the device's rate again where the combo box shows a pick the device did not take.
    Orvo::HRESULT SetSampleRate(double rate);
    // An external clock drives the device: the combo box shows the device's own rate.
    void SetExternalClock(bool external);
    // Forgets the rates and shows none: the device is gone, and its rates may differ when it comes
    // back.
    void ShowNoRates();
    // Something outside the panel holds the rate (a disabled reason, or null): the panel takes no
    // input and its combo box says why.
    void SetHold(const wchar_t* reason);

    const Orvo::Array<double>& GetRates() const { return m_rates; }
    std::int32_t GetCurrentIndex() const { return m_currentIndex; }
    double GetCurrentRate() const { return m_currentRate; }
    bool IsShowingDeviceRate() const { return m_showDeviceRate; }

protected:
    void Initialize() override;

private:
    bool HasRateControls() const;
    bool HasRateButton() const;
    // Sets the combo box's text without taking its change notification for the user's pick.
    void ShowRateText(double rate);
    // Selects the current index in the combo box and shows the current rate.
    void ShowSelection();
    void UpdateEnabled();
    void UpdateButtons(bool locked);
    void ShowRateNotSupported(double rate);
    void SendRateChange(double rate);
    Orvo::HRESULT OnComboSelection(Orvo::LNotificationDistributor* sender, Orvo::LNotification* notification);
    Orvo::HRESULT OnButtonClick(Orvo::LNotificationDistributor* sender, Orvo::LNotification* notification);

    Orvo::RCPtr<Orvo::LNotificationHandler<LSampleRatePanel>> m_handler;
    Orvo::RCPtr<Orvo::LComboBox> m_comboBox;
    std::array<Orvo::RCPtr<Orvo::LButton>, ButtonNames.size()> m_buttons;
    Orvo::Array<double> m_rates;
    std::int32_t m_currentIndex = 0;
    double m_currentRate = 0.0;
    bool m_showDeviceRate = false;
    bool m_applying = false;
    bool m_locked = false;
    const wchar_t* m_hold = nullptr;
};

} // namespace Tavik
