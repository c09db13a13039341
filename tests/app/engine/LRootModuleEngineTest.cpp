#include "app/engine/LRootModuleEngine.h"

#include "framework/notification/LNotification.h"
#include "framework/notification/NotificationIds.h"
#include "framework/objectbase/LPair.h"
#include "framework/utilities/ListLayout.h"
#include "tests/app/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Orvo;
using Tavik::EngineTest::EngineFixture;

namespace Tavik
{
namespace
{

constexpr std::uint32_t AttachedIndex = static_cast<std::uint32_t>(-2);

using LRootModuleEngineTest = EngineFixture;

TEST_F(LRootModuleEngineTest, WithoutTheLibraryTheEngineRunsWithoutDeviceAndAnnouncesAnEmptyAttachedState)
{
    WriteLibraryPath(m_simulatorFolder.GetPath(), "DeviceInterface.so");
    StartEngine();
    EXPECT_TRUE(m_engine->IsReady());
    ASSERT_NE(LRootModuleEngine::GetRootModule(), nullptr);
    EXPECT_TRUE(LRootModuleEngine::GetRootModule()->HasNoDevice());
    EXPECT_FALSE(LRootModuleEngine::GetRootModule()->GetDeviceInterface().IsLoaded());

    Variant attached;
    EXPECT_EQ(m_engine->GetParamValueRel(-2, attached), S_OK);
    EXPECT_EQ(attached.GetKind(), VariantKind::Bool);
    EXPECT_FALSE(attached.ToBool());

    EXPECT_EQ(m_engine->BroadcastParamValuesRel(-2, 1), S_OK);
    EXPECT_TRUE(m_log->entries.empty());
    Drain();
    ASSERT_EQ(m_log->entries.size(), 1u);
    EXPECT_EQ(m_log->entries[0].index, AttachedIndex);
    EXPECT_TRUE(m_log->entries[0].value.IsEmpty());

    // Without a device a write is stored and announced at once.
    EXPECT_EQ(m_engine->SetParamValueRel(5, Variant(96000.0)), S_OK);
    EXPECT_EQ(Stored(5).ToDouble(), 96000.0);
    Drain();
    EXPECT_EQ(AnnouncedValues(5).size(), 1u);
}

TEST_F(LRootModuleEngineTest, LibraryIsFoundThroughTheRegistryOrInTheProgramFolder)
{
    struct Case
    {
        const char* what;
        bool writeRegistry;
        std::string folder;
        bool connected;
    };
    // A copy of the library in a folder every user may write: anyone could have swapped it.
    const Orvo::Test::TemporaryFolder shared;
    std::filesystem::copy_file(std::string(ORVO_BIN_DIR) + "/DeviceInterface.so",
                               shared.GetPath() + "/DeviceInterface.so");
    std::filesystem::permissions(shared.GetPath(), std::filesystem::perms::all);
    const Case cases[] = {
        {"registry names the built library", true, ORVO_BIN_DIR, true},
        {"no registry entry: program folder", false, "", true},
        {"registry names a relative folder", true, "bin", false},
        {"registry names a library others could swap", true, shared.GetPath(), false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        if (test.writeRegistry)
            WriteLibraryPath(test.folder, "DeviceInterface.so");
        StartEngine();
        const RCPtr<LRootModule> root = LRootModuleEngine::GetRootModule();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->HasNoDevice(), !test.connected);
        Variant attached;
        m_engine->GetParamValueRel(-2, attached);
        EXPECT_EQ(attached.ToBool(), test.connected);
        ReleaseEngine();
        EXPECT_EQ(LRootModuleEngine::GetRootModule(), nullptr);
    }
}

TEST_F(LRootModuleEngineTest, StartReadsEveryValueAndBroadcastAnnouncesThemInOrder)
{
    StartEngine();
    ASSERT_FALSE(LRootModuleEngine::GetRootModule()->HasNoDevice());
    // The start fills the store without announcing.
    Drain();
    EXPECT_TRUE(m_log->entries.empty());
    EXPECT_EQ(Stored(5).ToDouble(), 48000.0);
    EXPECT_EQ(ListLayout::GetCount(Stored(4)), 8);
    EXPECT_EQ(ListLayout::GetCount(Stored(8)), 5);

    m_engine->BroadcastParamValuesRel(-2, 1);
    m_engine->BroadcastParamValuesRel(0, 11);
    Drain();
    ASSERT_EQ(m_log->entries.size(), 12u);
    EXPECT_EQ(m_log->entries[0].index, AttachedIndex);
    EXPECT_TRUE(m_log->entries[0].value.ToBool());
    for (std::uint32_t index = 0; index <= 10; ++index)
    {
        const EngineTest::Announcement& entry = m_log->entries[index + 1];
        EXPECT_EQ(entry.index, index);
        EXPECT_TRUE(LRootModule::AreEqual(entry.value, Stored(static_cast<std::int32_t>(index)))) << index;
    }

    Variant latencies;
    m_engine->GetParamValueRel(-248, latencies);
    EXPECT_EQ(ListLayout::GetCount(latencies), 2);
    EXPECT_GT(ListLayout::GetElement(latencies, 0).ToDouble(), 0.0);
}

// Whatever a write asked, what is stored and announced afterwards is the device's own value: the
// control that sent a refused or unchanged write shows the device's value again.
TEST_F(LRootModuleEngineTest, AfterEveryWriteTheDevicesValueIsStoredAndAnnounced)
{
    struct Case
    {
        const char* what;
        std::int32_t index;
        Variant written;
        bool accepted;
        double deviceValue;
    };
    const Case cases[] = {
        {"a rate the device does not have", 5, Variant(32000.0), false, 48000.0},
        {"the rate the device has", 5, Variant(48000.0), true, 48000.0},
        {"a rate the device takes", 5, Variant(96000.0), true, 96000.0},
        {"a buffer size off the device's steps", 3, Variant(std::int32_t{300}), false, 256.0},
        {"the read-only clock status", 7, Variant(std::int32_t{2}), false, 1.0},
    };
    StartEngine();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_log->entries.clear();
        EXPECT_EQ(m_engine->SetParamValueRel(c.index, c.written) >= 0, c.accepted);
        EXPECT_EQ(Stored(c.index).ToDouble(), c.deviceValue);
        Drain();
        const std::vector<Variant> announced = AnnouncedValues(static_cast<std::uint32_t>(c.index));
        ASSERT_FALSE(announced.empty());
        EXPECT_EQ(announced.back().ToDouble(), c.deviceValue);
    }
    // No module owns identifier 11: nothing is written, read or announced.
    m_log->entries.clear();
    EXPECT_EQ(m_engine->SetParamValueRel(11, Variant(std::int32_t{2})), E_FAIL);
    Drain();
    EXPECT_TRUE(m_log->entries.empty());
}

// A device that comes back may hold other values than before: every identifier is read again and
// announced, changed or not; the device's own reports of the same identifiers replace those still
// queued rather than adding to them.
TEST_F(LRootModuleEngineTest, ReadingBackAnnouncesEveryValueOnceInItsOrder)
{
    StartEngine();
    Drain();
    m_log->entries.clear();
    EXPECT_EQ(m_engine->ReadBackParamValuesRel(0, 11), S_OK);
    EXPECT_EQ(m_center->GetCount(), 11);
    EXPECT_EQ(m_engine->ReadBackParamValuesRel(0, 11), S_OK);
    EXPECT_EQ(m_center->GetCount(), 11);
    Drain();
    ASSERT_EQ(m_log->entries.size(), 11u);
    const RCPtr<LRootModule> root = LRootModuleEngine::GetRootModule();
    for (std::uint32_t index = 0; index <= 10; ++index)
    {
        EXPECT_EQ(m_log->entries[index].index, index);
        Variant current;
        root->GetDeviceInterface().GetParamValue(root->GetDeviceDescription(),
                                                 static_cast<std::int32_t>(index), current);
        EXPECT_TRUE(LRootModule::AreEqual(m_log->entries[index].value, current)) << index;
    }
}

TEST_F(LRootModuleEngineTest, AcceptedWriteIsAnnouncedOnceThoughTheDeviceReportsItToo)
{
    StartEngine();
    const Variant rateListBefore = Stored(4);
    EXPECT_GE(m_engine->SetParamValueRel(5, Variant(96000.0)), 0);
    EXPECT_EQ(Stored(5).ToDouble(), 96000.0);
    // The device reports the new rate and its new index in the rate list from its own thread.
    ASSERT_TRUE(WaitUntil([&] { return !LRootModule::AreEqual(Stored(4), rateListBefore); }));
    Drain();
    ASSERT_EQ(AnnouncedValues(5).size(), 1u);
    EXPECT_EQ(AnnouncedValues(5)[0].ToDouble(), 96000.0);
    EXPECT_EQ(AnnouncedValues(4).size(), 1u);
}

TEST_F(LRootModuleEngineTest, ReportsFromTheLibraryThreadArriveOnlyWhenTheQueueIsDrained)
{
    StartEngine();
    // An external clock without signal: the device reports its clock status from its own thread.
    ASSERT_GE(m_engine->SetParamValueRel(6, Variant(std::int32_t{1})), 0);
    ASSERT_TRUE(WaitUntil([&] { return Stored(7).ToInt32() == 0; }));
    EXPECT_TRUE(m_log->entries.empty());
    Drain();
    ASSERT_EQ(AnnouncedValues(7).size(), 1u);
    EXPECT_EQ(AnnouncedValues(7)[0].ToInt32(), 0);
    EXPECT_EQ(AnnouncedValues(6).size(), 1u);
}

TEST_F(LRootModuleEngineTest, ChangeRequestWritesThroughTheSamePath)
{
    StartEngine();
    const auto request = MakeRC<LPair<unsigned int, Variant>>(5, Variant(88200.0));
    ASSERT_EQ(m_center->Post(LNotification::Create(Nid::ParamModuleChangeReq, request.Get())), S_OK);
    Drain();
    EXPECT_EQ(Stored(5).ToDouble(), 88200.0);
    Drain();
    EXPECT_EQ(AnnouncedValues(5).size(), 1u);

    // A request without the parameter record changes nothing.
    ASSERT_EQ(m_center->Post(LNotification::Create(Nid::ParamModuleChangeReq)), S_OK);
    Drain();
    EXPECT_EQ(Stored(5).ToDouble(), 88200.0);
}

TEST_F(LRootModuleEngineTest, ReleaseDisconnectsUnloadsAndAllowsAFreshStart)
{
    StartEngine();
    RCPtr<LRootModule> kept = LRootModuleEngine::GetRootModule();
    ReleaseEngine();
    EXPECT_EQ(LRootModuleEngine::GetRootModule(), nullptr);
    EXPECT_NE(kept->GetDeviceInterface().IsDeviceConnected(kept->GetDeviceDescription()), 0);
    // A root someone still holds no longer announces through the released engine.
    EXPECT_EQ(kept->NotifyParamValueChanged(5, Variant(1.0)), S_FALSE);
    kept = nullptr;

    StartEngine();
    EXPECT_FALSE(LRootModuleEngine::GetRootModule()->HasNoDevice());
}

TEST_F(LRootModuleEngineTest, SecondEngineSharesTheRootAndLeavesItsReleaseToTheFirst)
{
    StartEngine();
    const auto second = MakeRC<LRootModuleEngine>(EngineTest::InstallerId);
    EXPECT_EQ(second->Initialize(0), S_OK);
    const LRootModule* root = LRootModuleEngine::GetRootModule().Get();
    Variant value;
    second->GetParamValueRel(5, value);
    EXPECT_EQ(value.ToDouble(), 48000.0);
    second->UnregisterFromAll();
    EXPECT_EQ(LRootModuleEngine::GetRootModule().Get(), root);
}

TEST_F(LRootModuleEngineTest, AReportDuringTheFirstReadOutlivesTheOlderValueRead)
{
    // The stub's buffer size changes from 256 to 512 while the engine reads it, and the library
    // reports 512 before the read hands back 256.
    WriteLibraryPath(std::string(ORVO_BIN_DIR) + "/stub-device", "DeviceInterface.so");
    StartEngine();
    ASSERT_FALSE(LRootModuleEngine::GetRootModule()->HasNoDevice());
    Drain();
    const std::vector<Variant> announced = AnnouncedValues(3);
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0].ToInt32(), 512);
    EXPECT_EQ(Stored(3).ToInt32(), 512);
    EXPECT_EQ(Stored(5).ToInt32(), 5);
}

} // namespace
} // namespace Tavik
