/*
 * This file implements the engine fixture and its announcement log. The constructor points
 * TAVIK_SIM_DIR and the registry store at the fixture's own folders, remembering the previous
 * store folder. StartEngine registers the log before it creates the engine, so no announcement can
 * come before the log listens. Tests then drain the notification centre with Drain and poll
 * background results with WaitUntil. The destructor undoes all of this in reverse order.
 */
#include "tests/app/engine/EngineTestSupport.h"

#include "framework/notification/LNotificationCenterManager.h"
#include "framework/notification/NotificationIds.h"
#include "framework/objectbase/LPair.h"
#include "framework/utilities/LRegistryKey.h"

#include <fstream>
#include <thread>

using namespace Orvo;

namespace Tavik::EngineTest
{

HRESULT AnnouncementLog::Receive(LNotificationDistributor*, LNotification* notification)
{
    // Only notifications whose parameter is an unsigned-index and Variant pair are recorded; any
    // other notification is ignored but still answered with S_OK.
    if (const auto* pair = notification->GetParameterAs<LPair<unsigned int, Variant>>())
        entries.push_back({pair->GetKey(), pair->GetValue()});
    return S_OK;
}

EngineFixture::EngineFixture()
    : m_environment({{"TAVIK_SIM_DIR", m_simulatorFolder.GetPath()}}),
      m_previousStoreFolder(LRegistryKey::GetStoreFolder())
{
    LRegistryKey::SetStoreFolder(m_registryFolder.GetPath());
    m_center = LNotificationCenterManager::GetDefaultCenter();
}

EngineFixture::~EngineFixture()
{
    // The engine goes first, while the centre it posts to still exists. The fixture then drops its
    // own reference before the manager instance is released.
    ReleaseEngine();
    m_center = nullptr;
    LNotificationCenterManager::ReleaseInstance();
    LRegistryKey::SetStoreFolder(m_previousStoreFolder);
}

void EngineFixture::WriteLibraryPath(const std::string& folder, const std::string& file)
{
    // The ofstream truncates the file, so each call replaces any earlier entry in the
    // local-machine store.
    std::ofstream store(LRegistryKey::GetStoreFile(LRegistryKey::LocalMachine));
    store << "orvo-registry-store 1\n"
          << "[Software\\Corvane\\Audio\\Drivers\\" << StringU8(StringW(InstallerId)).GetData() << "]\n"
          << "\"SoftwarePath\"=\"" << folder << "\"\n"
          << "\"DeviceInterfaceLib\"=\"" << file << "\"\n";
}

void EngineFixture::StartEngine()
{
    m_log = MakeRC<AnnouncementLog>();
    // An ASSERT inside a void helper returns only from this helper, so when registration fails no
    // engine is created.
    ASSERT_NE(m_log->Register(m_center.Get(), Nid::ParamModuleStateChange), nullptr);
    m_engine = MakeRC<LRootModuleEngine>(InstallerId);
    ASSERT_EQ(m_engine->Initialize(0), S_OK);
}

void EngineFixture::ReleaseEngine()
{
    m_engine = nullptr;
    // The log is null when StartEngine never ran.
    if (m_log != nullptr)
        m_log->UnregisterFromAll();
}

void EngineFixture::Drain()
{
    m_center->Process(false);
}

bool EngineFixture::WaitUntil(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + WaitTimeout;
    // done is checked before the deadline, so a condition that is already true returns true at
    // once; otherwise it polls every 2 ms for up to WaitTimeout.
    while (!done())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

Variant EngineFixture::Stored(std::int32_t index)
{
    Variant value;
    // A root module must exist, so this is only valid while an engine is running.
    LRootModuleEngine::GetRootModule()->GetStoredParamValue(value, index);
    return value;
}

std::vector<Variant> EngineFixture::AnnouncedValues(std::uint32_t index) const
{
    std::vector<Variant> values;
    // m_log must exist, so StartEngine has to run first; values keep their arrival order.
    for (const Announcement& entry : m_log->entries)
    {
        if (entry.index == index)
            values.push_back(entry.value);
    }
    return values;
}

} // namespace Tavik::EngineTest
