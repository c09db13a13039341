#include "app/engine/LRootModuleEngine.h"

#include "tests/app/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <thread>

using namespace Orvo;
using Tavik::EngineTest::EngineFixture;

namespace Tavik
{
namespace
{

using LRootModuleEngineStressTest = EngineFixture;

// The simulator reports at full speed from its thread (driven by a second thread that switches the
// clock source straight through the library) while the owning thread writes buffer sizes through
// the engine and drains the queue. Afterwards the store holds what the device holds, and the last
// announcement of each identifier is the stored value: no report was lost or reordered.
TEST_F(LRootModuleEngineStressTest, ReportsAtFullSpeedLoseNoValue)
{
    StartEngine();
    const RCPtr<LRootModule> root = LRootModuleEngine::GetRootModule();
    ASSERT_FALSE(root->HasNoDevice());
    QUOR_DeviceInterface& device = root->GetDeviceInterface();
    const QUOR_DeviceInterface::Description desc = root->GetDeviceDescription();

    constexpr std::int32_t ClockSwitches = 3000;
    std::atomic<std::int32_t> switched{0};
    std::thread driver(
        [&]
        {
            for (std::int32_t i = 1; i <= ClockSwitches; ++i)
            {
                device.SetParamValue(desc, 6, Variant(std::int32_t{i % 4}));
                switched.store(i, std::memory_order_release);
            }
        });
    const std::int32_t sizes[] = {64, 128, 256, 512, 1024};
    std::int32_t writes = 0;
    while (switched.load(std::memory_order_acquire) < ClockSwitches)
    {
        EXPECT_GE(m_engine->SetParamValueRel(3, Variant(sizes[writes % 5])), 0);
        ++writes;
        Drain();
    }
    driver.join();
    EXPECT_GT(writes, 0);

    // The library reports in order: once the report of a size never used above is stored, every
    // earlier report has been handled.
    ASSERT_GE(device.SetParamValue(desc, 3, Variant(std::int32_t{2048})), 0);
    ASSERT_TRUE(WaitUntil([&] { return Stored(3).ToInt32() == 2048; }));
    for (std::int32_t id = 0; id <= 10; ++id)
    {
        Variant current;
        device.GetParamValue(desc, id, current);
        EXPECT_TRUE(LRootModule::AreEqual(current, Stored(id))) << id;
    }
    Drain();

    std::map<std::uint32_t, Variant> lastAnnounced;
    for (const EngineTest::Announcement& entry : m_log->entries)
        lastAnnounced[entry.index] = entry.value;
    ASSERT_TRUE(lastAnnounced.count(3) && lastAnnounced.count(6) && lastAnnounced.count(7));
    for (const auto& [index, value] : lastAnnounced)
        EXPECT_TRUE(LRootModule::AreEqual(value, Stored(static_cast<std::int32_t>(index)))) << index;
}

// The device reports far faster than anyone drains the queue: the queue holds at most one report
// per identifier, and once drained the last announcement of each is what the device holds.
TEST_F(LRootModuleEngineStressTest, AFloodOfReportsKeepsTheQueueBoundedAndEndsOnTheDevicesState)
{
    StartEngine();
    const RCPtr<LRootModule> root = LRootModuleEngine::GetRootModule();
    ASSERT_FALSE(root->HasNoDevice());
    QUOR_DeviceInterface& device = root->GetDeviceInterface();
    const QUOR_DeviceInterface::Description desc = root->GetDeviceDescription();

    constexpr std::int32_t Changes = 4000;
    std::atomic<bool> done{false};
    std::thread driver(
        [&]
        {
            const std::int32_t sizes[] = {64, 128, 256, 512, 1024};
            for (std::int32_t i = 1; i <= Changes; ++i)
            {
                device.SetParamValue(desc, 6, Variant(std::int32_t{i % 4}));
                device.SetParamValue(desc, 3, Variant(sizes[i % 5]));
            }
            done.store(true, std::memory_order_release);
        });
    std::int32_t mostQueued = 0;
    while (!done.load(std::memory_order_acquire))
        mostQueued = std::max(mostQueued, m_center->GetCount());
    driver.join();
    // The last change, 2048, is a size never used above: once it is stored every report has come.
    ASSERT_GE(device.SetParamValue(desc, 3, Variant(std::int32_t{2048})), 0);
    ASSERT_TRUE(WaitUntil([&] { return Stored(3).ToInt32() == 2048; }));
    mostQueued = std::max(mostQueued, m_center->GetCount());
    EXPECT_LE(mostQueued, 12);
    EXPECT_LE(m_center->GetSlotCount(), 256);

    Drain();
    std::map<std::uint32_t, Variant> lastAnnounced;
    for (const EngineTest::Announcement& entry : m_log->entries)
        lastAnnounced[entry.index] = entry.value;
    for (std::int32_t id = 0; id <= 10; ++id)
    {
        Variant current;
        device.GetParamValue(desc, id, current);
        if (lastAnnounced.count(static_cast<std::uint32_t>(id)) != 0)
        {
            EXPECT_TRUE(LRootModule::AreEqual(lastAnnounced[static_cast<std::uint32_t>(id)], current)) << id;
        }
    }
    EXPECT_EQ(lastAnnounced[3].ToInt32(), 2048);
}

} // namespace
} // namespace Tavik
