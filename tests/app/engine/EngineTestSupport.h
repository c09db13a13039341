#pragma once

#include "app/engine/LRootModuleEngine.h"
#include "framework/notification/LNotificationCenter.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Tavik::EngineTest
{

constexpr const wchar_t* InstallerId = L"{7D1C52A4-3E0B-4F6A-9C1D-2B8E5F0A6C13}";
constexpr std::chrono::seconds WaitTimeout{10};

// One announced change as the user interface receives it.
struct Announcement
{
    std::uint32_t index;
    Orvo::Variant value;
};

// Stands in for the user interface: records every "NID_PARAM_MODULE_STATE_CHANGE" that the
// "application" centre delivers.
class AnnouncementLog : public Orvo::LNotificationClient
{
public:
    Orvo::HRESULT Receive(Orvo::LNotificationDistributor* sender, Orvo::LNotification* notification) override;

    std::vector<Announcement> entries;
};

// Gives each test a registry store, a simulator state folder and a notification system of its
// own, and an engine built on them; everything is released before the folders go.
class EngineFixture : public ::testing::Test
{
protected:
    EngineFixture();
    ~EngineFixture() override;

    // Names the library in the registry as the driver package's installer writes it.
    void WriteLibraryPath(const std::string& folder, const std::string& file);
    // Creates and initialises the engine and starts logging announcements.
    void StartEngine();
    void ReleaseEngine();

    // Delivers what is queued now.
    void Drain();
    // Waits until `done` holds, polling; false after WaitTimeout.
    static bool WaitUntil(const std::function<bool()>& done);
    // The stored value of an identifier, read from the root's store.
    Orvo::Variant Stored(std::int32_t index);
    // Announcements of one index so far.
    std::vector<Orvo::Variant> AnnouncedValues(std::uint32_t index) const;

    Orvo::Test::TemporaryFolder m_registryFolder;
    Orvo::Test::TemporaryFolder m_simulatorFolder;
    Orvo::Test::ScopedEnvironment m_environment;
    std::string m_previousStoreFolder;
    Orvo::RCPtr<Orvo::LNotificationCenter> m_center;
    Orvo::RCPtr<AnnouncementLog> m_log;
    Orvo::RCPtr<LRootModuleEngine> m_engine;
};

} // namespace Tavik::EngineTest
