#pragma once

#include "app/engine/IRootModule.h"
#include "framework/controlbase/LControl.h"
#include "framework/notification/LNotificationHandler.h"

namespace Tavik
{

// The skin's root control "mainControl" and the root of the user interface's module tree: it
// receives every parameter change the engine announces, routes it by identifier to the view or
// panel that shows it, and writes the user's changes through the engine. A missing device
// library closes the program. Values are shown only while the device is attached; each time it
// attaches, every value is read back from it. Owned by the main window.
class LMainControl : public Orvo::LControl, public IRootModule
{
public:
    static constexpr const wchar_t* ClassName = L"ControlPanel.MainControl";
    static constexpr std::uint32_t ErrorIcon = 0x10;
    // No engine value is being applied.
    static constexpr std::int32_t NoEcho = -1;

    LMainControl(Orvo::LControl* parent, const Orvo::StringW& name);

    static Orvo::RCPtr<Orvo::LControl> Create(const Orvo::RCPtr<Orvo::LControl>& parent,
                                              const Orvo::RCPtr<Orvo::LControlDescriptor>& descriptor);

    Orvo::HRESULT Receive(Orvo::LNotificationDistributor* sender, Orvo::LNotification* notification) override;
    Orvo::RCPtr<IDevice> GetDevice() override { return m_device; }
    // The identifier being applied from the engine is not written back: that would echo the
    // engine's own value to the device.
    Orvo::HRESULT NotifyParamValueChanged(std::int32_t id, const Orvo::Variant& value) override;
    std::int32_t GetEchoParamID() const { return m_echoParamID; }
    bool IsAttached() const { return m_attached; }

protected:
    void Initialize() override;

private:
    Orvo::HRESULT OnStateChange(Orvo::LNotificationDistributor* sender, Orvo::LNotification* notification);
    void ApplyAttachedState(const Orvo::Variant& value);
    static void PostStreamingStatus(bool streaming);

    Orvo::RCPtr<Orvo::LNotificationHandler<LMainControl>> m_handler;
    Orvo::RCPtr<IDevice> m_device;
    std::int32_t m_echoParamID = NoEcho;
    // Until the device is known to be attached, announced values are not shown.
    bool m_attached = false;
};

} // namespace Tavik
