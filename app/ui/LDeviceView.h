#pragma once

#include "app/engine/IDevice.h"
#include "framework/controls/LScrollView.h"
#include "framework/notification/LNotificationHandler.h"

namespace Orvo
{
class LButton;
class LLabel;
} // namespace Orvo

namespace Tavik
{

// The view "viewDevice" that fills the window and the device module of the user interface's
// module tree: it shows the attached and streaming states and the installed driver version,
// offers the support link, and is the parent of the driver standard properties panel. Its
// versions and audio-status modules are its own. Owned by the main control.
class LDeviceView : public Orvo::LScrollView, public IDevice
{
public:
    static constexpr const wchar_t* ClassName = L"ControlPanel.View.Device";
    static constexpr const wchar_t* UninstallKeyPath =
        L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
    // Posted to the application's queue when the desktop's opener failed to open the support page.
    static constexpr const wchar_t* SupportPageNotOpened = L"NID_SUPPORT_PAGE_NOT_OPENED";
    static constexpr std::uint32_t WarningIcon = 0x30;

    LDeviceView(Orvo::LControl* parent, const Orvo::StringW& name);

    static Orvo::RCPtr<Orvo::LControl> Create(const Orvo::RCPtr<Orvo::LControl>& parent,
                                              const Orvo::RCPtr<Orvo::LControlDescriptor>& descriptor);

    Orvo::HRESULT Receive(Orvo::LNotificationDistributor* sender, Orvo::LNotification* notification) override;
    Orvo::RCPtr<IVersions> GetVersions() override { return m_versions; }
    Orvo::RCPtr<IDriverStandardProperties> GetDriverStandardProperties() override { return m_properties; }
    Orvo::RCPtr<IAudioStatus> GetAudioStatus() override { return m_audioStatus; }
    // Shows the streaming state (identifier 9); the versions and identifier 10 are not shown.
    Orvo::HRESULT SetParamValueChild(std::int32_t id, const Orvo::Variant& value) override;
    // Without the device the view shows it streaming nothing and its panel shows no values.
    void SetAttached(bool attached);

protected:
    void Initialize() override;
    // The skin in use is the checked item of the view's context menu.
    void OnContextMenu(Orvo::IContextMenu& menu) override;

private:
    void FindChildren();
    // The installed driver's version from the registry store, shown in place of "N/A"; negative
    // when the driver package's product code is missing.
    Orvo::HRESULT ShowDriverVersion();
    void ShowText(Orvo::LLabel* label, const wchar_t* textID);
    void ShowLabel(Orvo::LLabel* label, const Orvo::StringW& text);
    Orvo::HRESULT OnSupportClick(Orvo::LNotificationDistributor* sender, Orvo::LNotification* notification);
    Orvo::HRESULT OnSupportPageNotOpened(Orvo::LNotificationDistributor* sender,
                                         Orvo::LNotification* notification);
    void ReportSupportPageNotOpened();

    Orvo::RCPtr<Orvo::LNotificationHandler<LDeviceView>> m_handler;
    Orvo::RCPtr<IDriverStandardProperties> m_properties;
    Orvo::RCPtr<IVersions> m_versions;
    Orvo::RCPtr<IAudioStatus> m_audioStatus;
    Orvo::RCPtr<Orvo::LLabel> m_productName;
    Orvo::RCPtr<Orvo::LLabel> m_streamingStatus;
    Orvo::RCPtr<Orvo::LLabel> m_attachedState;
    Orvo::RCPtr<Orvo::LLabel> m_versionNumber;
    Orvo::RCPtr<Orvo::LButton> m_support;
};

} // namespace Tavik
