#pragma once

#include "app/engine/LRootModule.h"
#include "framework/notification/LNotificationClient.h"
#include "framework/notification/LNotificationHandler.h"
#include "framework/utilities/StringT.h"

namespace Tavik
{

// The device engine: finds the device-interface library through the registry, starts the
// process's root module with it, turns every announced parameter change into a queued
// "NID_PARAM_MODULE_STATE_CHANGE" for the user interface and accepts writes. A newer announcement of
// an identifier replaces one still queued, so the user interface is never more than one idle pass
// behind the device, however fast the device reports. The application
// creates one engine at start-up and holds it until exit; releasing it disconnects the device and
// unloads the library.
//
// Threads: the announcing callback runs on the library's threads and only posts to the
// "application" queue; everything else belongs to the user-interface thread.
class LRootModuleEngine : public Orvo::LNotificationClient
{
public:
    // The registry key that holds one sub-key per installed driver package.
    static constexpr const wchar_t* DriversKeyPath = L"Software\\Corvane\\Audio\\Drivers";

    // `installerId` names the driver package's sub-key below DriversKeyPath.
    explicit LRootModuleEngine(const Orvo::StringW& installerId);
    ~LRootModuleEngine() override;

    // Registers for change requests and starts the root module; 0. A failed registration raises a
    // failed-result error.
    Orvo::HRESULT Initialize(std::int32_t firstParamID);
    // Reads identifier index + R, R being the root's first identifier. Returns 0.
    Orvo::HRESULT GetParamValueRel(std::int32_t index, Orvo::Variant& value);
    // Writes identifier index + R; E_FAIL before the root is started.
    Orvo::HRESULT SetParamValueRel(std::int32_t index, const Orvo::Variant& value);
    // Announces identifiers index + R to index + R + count − 1. Returns 0.
    Orvo::HRESULT BroadcastParamValuesRel(std::int32_t index, std::int32_t count);
    // Reads identifiers index + R to index + R + count − 1 from the device into the store and
    // announces them, changed or not: for a device that has come back. Returns 0.
    Orvo::HRESULT ReadBackParamValuesRel(std::int32_t index, std::int32_t count);

    Orvo::HRESULT Receive(Orvo::LNotificationDistributor* sender, Orvo::LNotification* notification) override;
    Orvo::HRESULT Unregister(Orvo::LNotificationDistributor* source, const wchar_t* identifier) override;
    // Releases the root module first, then the registrations.
    Orvo::HRESULT ReleaseInternalReferences() override;

    bool IsReady() const { return m_ready; }
    // Which device library was looked for where, and why it is not loaded; empty when it is
    // loaded or no root was started.
    const std::string& GetLibraryProblem() const { return m_libraryProblem; }

    // The process's root module; null before an engine started it and after its release.
    static Orvo::RCPtr<LRootModule> GetRootModule();

private:
    // The library path the registry names (SoftwarePath/DeviceInterfaceLib), or empty, or NoLoad
    // when the file is not trusted; `libraryFile` receives the trusted file, open, to load from.
    // `named` receives the path the registry names, empty when it names none.
    std::string FindLibraryPath(Orvo::Platform::UniqueFd& libraryFile, std::string& named) const;
    // The problem of a root whose library is not loaded, for the user.
    static std::string DescribeLibraryProblem(const QUOR_DeviceInterface& library, const std::string& named);
    // S_OK, or E_FAIL when a root module already exists.
    Orvo::HRESULT StartRootModule(std::int32_t firstParamID);
    void ReleaseRootModule();
    Orvo::HRESULT OnChangeRequest(Orvo::LNotificationDistributor* sender, Orvo::LNotification* notification);
    // The root's change callback; may run on the library's threads.
    static Orvo::HRESULT Announce(void* context, std::int32_t id, const Orvo::Variant& value);

    Orvo::RCPtr<Orvo::LNotificationHandler<LRootModuleEngine>> m_handler;
    bool m_ready = false;
    bool m_startedRoot = false;
    std::int32_t m_firstParamID = 0;
    const Orvo::StringW m_installerId;
    std::string m_libraryProblem;
};

} // namespace Tavik
