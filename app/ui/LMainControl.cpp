/*
 * Serves as the root of the interface's module tree. Initialize registers for the engine's
 * parameter-state notifications and asks the engine to broadcast the attached flag and then every
 * device parameter. OnStateChange takes each announced change and sends the attached flag to
 * ApplyAttachedState. It routes any other value to the module that owns its index, but only while
 * attached. While a value is applied, its index is kept as the echo identifier, so
 * NotifyParamValueChanged does not write it back to the engine. An empty attached state ends the
 * program after a message box.
 */
#include "app/ui/LMainControl.h"

#include "app/engine/LRootModuleEngine.h"
#include "app/ui/LDeviceView.h"
#include "app/ui/PanelServices.h"
#include "framework/application/LFrameworkApp.h"
#include "framework/notification/LNotificationCenter.h"
#include "framework/notification/LNotificationCenterManager.h"
#include "framework/notification/NotificationIds.h"
#include "framework/objectbase/LHolder.h"
#include "framework/objectbase/LPair.h"

#include <cstdio>

using namespace Orvo;

namespace Tavik
{

LMainControl::LMainControl(LControl* parent, const StringW& name) : LControl(parent, name) {}

RCPtr<LControl> LMainControl::Create(const RCPtr<LControl>& parent,
                                     const RCPtr<LControlDescriptor>& descriptor)
{
    return LControl::Create<LMainControl>(parent, descriptor);
}

void LMainControl::Initialize()
{
    LControl::Initialize();
    m_handler = MakeRC<LNotificationHandler<LMainControl>>(this);
    // A runtime_error raised in this block is caught here, so the first identifier and the
    // broadcasts below are still set up.
    try
    {
        m_device = FindChild<LDeviceView>(L"viewDevice");
        const RCPtr<LNotificationCenter> center = LNotificationCenterManager::GetDefaultCenter();
        CheckResult(
            m_handler->Register(&LMainControl::OnStateChange, center.Get(), Nid::ParamModuleStateChange),
            {"Orvo::LMainControl::Initialize", "UI\\MainControl", 41});
    }
    catch (const std::runtime_error&)
    {
    }
    SetFirstParamID(nullptr, 0, 0);
    if (LRootModuleEngine* engine = PanelServices::GetEngine())
    {
        // The attached flag is asked for before the device values: values that arrive while
        // m_attached is false are not applied.
        engine->BroadcastParamValuesRel(AttachedParamOffset, 1);
        engine->BroadcastParamValuesRel(0, IDevice::ParamCount);
    }
}

HRESULT LMainControl::Receive(LNotificationDistributor* sender, LNotification* notification)
{
    // Before creation, or without a handler, the notification goes straight to the base class; a
    // handler result other than S_OK is returned as is and the base class does not see it.
    const HRESULT result = IsCreated() && m_handler ? m_handler->Dispatch(sender, notification) : S_OK;
    if (result != S_OK)
        return result;
    return LControl::Receive(sender, notification);
}

HRESULT LMainControl::NotifyParamValueChanged(std::int32_t id, const Variant& value)
{
    // Applying index 5 from the engine sets m_echoParamID to 5, so a view that reports the same
    // index back gets S_OK and nothing reaches the engine.
    if (id == m_echoParamID)
        return S_OK;
    LRootModuleEngine* engine = PanelServices::GetEngine();
    // With no engine to write through, the change fails with E_FAIL.
    return engine != nullptr ? engine->SetParamValueRel(id, value) : E_FAIL;
}

HRESULT LMainControl::OnStateChange(LNotificationDistributor*, LNotification* notification)
{
    // The payload is an index and its value; a notification carrying anything else is ignored.
    const auto* change = notification->GetParameterAs<LPair<unsigned int, Variant>>();
    if (change == nullptr)
        return S_FALSE;
    // Holds a reference to this control until the call returns, so it stays alive even if the
    // changes applied below drop every other reference.
    const RCPtr<LMainControl> protector(this);
    const auto index = static_cast<std::int32_t>(change->GetKey());
    const Variant& value = change->GetValue();
    // Set before applying and reset to NoEcho afterwards, so only writes made during this call are
    // treated as echoes.
    m_echoParamID = index;
    if (index == GetFirstParamID() + AttachedParamOffset)
        ApplyAttachedState(value);
    else if (m_attached && !value.IsEmpty())
    {
        // Empty values are skipped; an index that no module owns is still checked as the audio
        // status below.
        if (LParameterizedModule* owner = FindParamModule(index))
            owner->SetParamValueLocal(index, value);
        if (index == GetFirstParamID() + IDevice::AudioStatusOffset)
            PostStreamingStatus(value.ToBool());
    }
    m_echoParamID = NoEcho;
    return S_FALSE;
}

// The rate and the clock must not change under a running stream; the panels that offer them
// listen for this.
void LMainControl::PostStreamingStatus(bool streaming)
{
    // The flag travels in an LHolder<bool> on the default notification center, not to this
    // control's children.
    LNotificationCenterManager::GetDefaultCenter()->Post(
        LNotification::Create(Nid::GlobalStreamingStatusChanged, MakeRC<LHolder<bool>>(streaming).Get()));
}

// An empty attached state means there is no device library to ask: the panel cannot work. A
// device that attaches may hold anything by now, whatever the panel showed before it went: every
// value is read from it again.
void LMainControl::ApplyAttachedState(const Variant& value)
{
    m_attached = value.ToBool();
    // The device child is held as IDevice; only an LDeviceView is told the attached state.
    if (auto* view = dynamic_cast<LDeviceView*>(m_device.Get()))
        view->SetAttached(m_attached);
    LRootModuleEngine* engine = PanelServices::GetEngine();
    if (m_attached && engine != nullptr)
        engine->ReadBackParamValuesRel(0, IDevice::ParamCount);
    // True and false both end here; only an empty value goes on to report the problem and close
    // the program.
    if (!value.IsEmpty())
        return;
    // The box speaks of the driver package; the terminal says which file was missing where.
    if (engine != nullptr && !engine->GetLibraryProblem().empty())
        std::fprintf(stderr, "%s\n", engine->GetLibraryProblem().c_str());
    if (LFrameworkApp* application = PanelServices::GetApplication())
        application->ShowMessageBox(PanelServices::GetText(L"HARDWARE_CONFIG_ERROR_MESSAGE"),
                                    PanelServices::GetText(L"HARDWARE_CONFIG_ERROR_TITLE"), ErrorIcon);
    // Requested after the message box has been shown, for true and false alike, whether or not an
    // application was found.
    LFrameworkApp::PostExitRequest();
}

} // namespace Tavik
