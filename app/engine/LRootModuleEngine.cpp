/*
 * Runs the process's single root module for the user interface. Initialize registers for change
 * requests and starts the root. Change requests and the Rel methods turn relative indices into
 * absolute identifiers by adding the first identifier, and the change callback Announce turns them
 * back and posts a notification. The root sits in a function-local static shared by every engine,
 * and only the engine that started it releases it. Release disconnects the device and clears the
 * callback before the registrations go.
 */
#include "app/engine/LRootModuleEngine.h"

#include "framework/notification/LNotification.h"
#include "framework/notification/LNotificationCenter.h"
#include "framework/notification/LNotificationCenterManager.h"
#include "framework/notification/NotificationIds.h"
#include "framework/objectbase/LPair.h"
#include "framework/objectbase/VariantEx.h"
#include "framework/platform/TrustedFile.h"
#include "framework/utilities/LRegistryKey.h"

#include <utility>

using namespace Orvo;

namespace Tavik
{

namespace
{

using ParamPair = LPair<unsigned int, Variant>;

RCPtr<LRootModule>& TheRootModule()
{
    // Built on first use. Release moves the pointer out and leaves it null.
    static RCPtr<LRootModule> root;
    return root;
}

bool ReadText(LRegistryKey& key, const wchar_t* name, std::string& text)
{
    VariantEx value;
    // Returns false when the value is missing or holds no text; `text` is then left as it was.
    if (Failed(key.GetValue(name, value)) || value.GetText() == nullptr)
        return false;
    text = value.GetText();
    return true;
}

} // namespace

LRootModuleEngine::LRootModuleEngine(const StringW& installerId) : m_installerId(installerId) {}

LRootModuleEngine::~LRootModuleEngine()
{
    ReleaseRootModule();
}

RCPtr<LRootModule> LRootModuleEngine::GetRootModule()
{
    return TheRootModule();
}

HRESULT LRootModuleEngine::Initialize(std::int32_t firstParamID)
{
    // The handler exists before registration, and m_ready is set only at the end, so Receive
    // ignores notifications until the root is started.
    m_handler = MakeRC<LNotificationHandler<LRootModuleEngine>>(this);
    const RCPtr<LNotificationCenter> center = LNotificationCenterManager::GetDefaultCenter();
    CheckResult(
        m_handler->Register(&LRootModuleEngine::OnChangeRequest, center.Get(), Nid::ParamModuleChangeReq),
        {"LRootModuleEngine::Initialize", "Engine\\RootModuleEngine", 38});
    m_firstParamID = firstParamID;
    // A failed start, because a root already exists, is not an error here. m_startedRoot stays
    // false, so this engine never releases the shared root.
    m_startedRoot = Succeeded(StartRootModule(firstParamID));
    m_ready = true;
    return S_OK;
}

std::string LRootModuleEngine::FindLibraryPath(Platform::UniqueFd& libraryFile, std::string& named) const
{
    LRegistryKey drivers(LRegistryKey::LocalMachine, DriversKeyPath);
    // A missing key or value gives an empty path and leaves `named` empty; the library then loads
    // from its default place.
    if (Failed(drivers.Open()))
        return std::string();
    const RCPtr<LRegistryKey> package = drivers.OpenSubKey(m_installerId);
    std::string folder;
    std::string file;
    if (package == nullptr || !ReadText(*package, L"SoftwarePath", folder) ||
        !ReadText(*package, L"DeviceInterfaceLib", file))
        return std::string();
    // A library that a user other than root or this one could swap is never loaded.
    const std::string path = folder + "/" + file;
    named = path;
    libraryFile = Platform::TrustedFile::Open(path);
    // The path is returned only when the trusted open succeeded; otherwise NoLoad. `named` still
    // holds the path, so the problem text can name it.
    return libraryFile.IsOpen() ? path : QUOR_DeviceInterface::NoLoad;
}

std::string LRootModuleEngine::DescribeLibraryProblem(const QUOR_DeviceInterface& library,
                                                      const std::string& named)
{
    const std::string store = LRegistryKey::GetStoreFile(LRegistryKey::LocalMachine);
    // There are three cases: the registry named nothing, the named file was refused (NoLoad), or
    // loading was tried and the library reports its own problem.
    if (named.empty())
        return "No device library: " + library.GetProblem() +
               " (looked for in the program's folder: the registry store " + store + " names no library)";
    if (library.GetPath() == QUOR_DeviceInterface::NoLoad)
        return "No device library: " + named + ", named by the registry store " + store +
               ", is missing or may be changed by users other than root and its owner";
    return "No device library: " + library.GetProblem() + " (named by the registry store " + store + ")";
}

HRESULT LRootModuleEngine::StartRootModule(std::int32_t firstParamID)
{
    RCPtr<LRootModule>& root = TheRootModule();
    // An existing root is left untouched.
    if (root != nullptr)
        return E_FAIL;
    Platform::UniqueFd libraryFile;
    std::string named;
    const std::string libraryPath = FindLibraryPath(libraryFile, named);
    // The root always starts with noDevice false; ConnectFirstDevice decides whether a device is
    // present.
    root = CreateParamModule<LRootModule>(false, libraryPath, std::move(libraryFile));
    if (!root->GetDeviceInterface().IsLoaded())
        m_libraryProblem = DescribeLibraryProblem(root->GetDeviceInterface(), named);
    // The first identifier and the callback are set before connecting, because reports can arrive
    // on the library's threads as soon as ConnectDevice runs, and their announcements use
    // identifiers based on the first one.
    root->SetFirstParamID(nullptr, firstParamID, 0);
    root->SetChangeCallback(&LRootModuleEngine::Announce, this);
    root->ConnectFirstDevice();
    return S_OK;
}

void LRootModuleEngine::ReleaseRootModule()
{
    m_ready = false;
    // A second engine shares the root of the first and leaves its release to it.
    if (!std::exchange(m_startedRoot, false))
        return;
    // Moving out leaves the static null, so GetRootModule and the Rel methods see no root from
    // here on. Other holders keep the object itself alive.
    RCPtr<LRootModule> root = std::move(TheRootModule());
    if (root == nullptr)
        return;
    root->DisconnectDevice();
    // Whoever else still holds the root must not announce through this engine any more.
    root->SetChangeCallback(nullptr, nullptr);
}

HRESULT LRootModuleEngine::GetParamValueRel(std::int32_t index, Variant& value)
{
    // Without a root the value is emptied and S_OK is still returned.
    if (const RCPtr<LRootModule> root = TheRootModule())
        root->GetParamValue(value, index + m_firstParamID);
    else
        value.Clear();
    return S_OK;
}

HRESULT LRootModuleEngine::SetParamValueRel(std::int32_t index, const Variant& value)
{
    const RCPtr<LRootModule> root = TheRootModule();
    return root != nullptr ? root->SetParamValue(index + m_firstParamID, value) : E_FAIL;
}

HRESULT LRootModuleEngine::BroadcastParamValuesRel(std::int32_t index, std::int32_t count)
{
    if (const RCPtr<LRootModule> root = TheRootModule())
        root->BroadcastParamValues(index + m_firstParamID, count);
    return S_OK;
}

HRESULT LRootModuleEngine::ReadBackParamValuesRel(std::int32_t index, std::int32_t count)
{
    if (const RCPtr<LRootModule> root = TheRootModule())
        root->ReadBackParamValues(index + m_firstParamID, count);
    return S_OK;
}

HRESULT LRootModuleEngine::Receive(LNotificationDistributor* sender, LNotification* notification)
{
    // Before Initialize completes, or after release, nothing is dispatched and S_OK is returned.
    if (!m_ready || m_handler == nullptr)
        return S_OK;
    return m_handler->Dispatch(sender, notification);
}

HRESULT LRootModuleEngine::Unregister(LNotificationDistributor* source, const wchar_t* identifier)
{
    // The handler's binding is removed before the base drops the registration.
    if (m_handler != nullptr)
        m_handler->RemoveBinding(source, identifier);
    return LNotificationClient::Unregister(source, identifier);
}

HRESULT LRootModuleEngine::ReleaseInternalReferences()
{
    ReleaseRootModule();
    const HRESULT result = LNotificationClient::ReleaseInternalReferences();
    m_handler = nullptr;
    return result;
}

HRESULT LRootModuleEngine::OnChangeRequest(LNotificationDistributor*, LNotification* notification)
{
    // The key is relative: key 3 with first identifier 1000 writes identifier 1003. S_FALSE is
    // returned whatever happens.
    const ParamPair* request = notification->GetParameterAs<ParamPair>();
    const RCPtr<LRootModule> root = TheRootModule();
    if (request != nullptr && root != nullptr)
        root->SetParamValue(static_cast<std::int32_t>(request->GetKey()) + m_firstParamID,
                            request->GetValue());
    return S_FALSE;
}

// Runs with the root's lock held, possibly on a library thread. Identifier 1003 with first 1000 is
// posted as key 3, and PostLatest receives the absolute identifier.
HRESULT LRootModuleEngine::Announce(void* context, std::int32_t id, const Variant& value)
{
    const auto* engine = static_cast<const LRootModuleEngine*>(context);
    const RCPtr<ParamPair> parameter(
        MakeRC<ParamPair>(static_cast<unsigned int>(id - engine->m_firstParamID), value));
    const RCPtr<LNotification> notification =
        LNotification::Create(Nid::ParamModuleStateChange, parameter.Get());
    const RCPtr<LNotificationCenter> center = LNotificationCenterManager::GetDefaultCenter();
    return center != nullptr ? center->PostLatest(notification.Get(), id) : E_FAIL;
}

} // namespace Tavik
