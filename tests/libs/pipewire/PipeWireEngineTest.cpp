#include "app/engine/LRootModuleEngine.h"
#include "framework/utilities/ListLayout.h"
#include "tests/app/engine/EngineTestSupport.h"
#include "tests/libs/pipewire/PrivatePipeWire.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace Orvo;

namespace PipeWireDevice::Test
{
namespace
{

// The unchanged engine driving the real server through PipeWireDeviceInterface.so, named in the
// registry store as the installer names it.
class PipeWireEngineTest : public Tavik::EngineTest::EngineFixture
{
protected:
    void SetUp() override
    {
        if (!PrivatePipeWire::IsInstalled())
            GTEST_SKIP() << "the pipewire program is not installed: scripts/setup.sh installs it";
        m_server = std::make_unique<PrivatePipeWire>();
        ASSERT_TRUE(m_server->Start())
            << "the private PipeWire daemon did not start; see " << m_server->GetFolder();
        WriteLibraryPath(ORVO_BIN_DIR, "PipeWireDeviceInterface.so");
    }

    void TearDown() override
    {
        ReleaseEngine();
        m_server.reset();
    }

    // Delivers announcements until one of `index` carries `value`.
    bool WaitForAnnouncement(std::uint32_t index, double value)
    {
        return WaitUntil(
            [&]
            {
                Drain();
                const std::vector<Variant> values = AnnouncedValues(index);
                return std::any_of(values.begin(), values.end(),
                                   [&](const Variant& announced) { return announced.ToDouble() == value; });
            });
    }

    std::unique_ptr<PrivatePipeWire> m_server;
};

TEST_F(PipeWireEngineTest, TheEngineShowsAndChangesTheServersRateAndQuantum)
{
    StartEngine();
    ASSERT_NE(Tavik::LRootModuleEngine::GetRootModule(), nullptr);
    ASSERT_FALSE(Tavik::LRootModuleEngine::GetRootModule()->HasNoDevice());
    EXPECT_EQ(Stored(5).ToDouble(), 48000.0);
    EXPECT_EQ(Stored(3).ToInt32(), 256);
    Variant attached;
    EXPECT_EQ(m_engine->GetParamValueRel(-2, attached), S_OK);
    EXPECT_TRUE(attached.ToBool());

    // The panel's write reaches the server and is announced.
    EXPECT_EQ(m_engine->SetParamValueRel(5, Variant(96000.0)), S_OK);
    EXPECT_EQ(m_server->ReadSetting("clock.force-rate"), "96000");
    EXPECT_TRUE(WaitForAnnouncement(5, 96000.0));
    // A refused write is neither stored nor announced.
    EXPECT_LT(m_engine->SetParamValueRel(3, Variant(std::int32_t{100})), 0);
    EXPECT_EQ(Stored(3).ToInt32(), 256);

    // Another tool's change shows up through the library's reports.
    ASSERT_TRUE(m_server->WriteSetting("clock.force-quantum", "512"));
    EXPECT_TRUE(WaitForAnnouncement(3, 512.0));
    EXPECT_EQ(Stored(3).ToInt32(), 512);
    Variant latencies;
    EXPECT_EQ(m_engine->GetParamValueRel(-248, latencies), S_OK);
    EXPECT_DOUBLE_EQ(ListLayout::GetElement(latencies, 0).ToDouble(), 512 * 1000.0 / 96000);

    // The server restarting: detached, then attached with its values again.
    m_server->KillDaemon();
    EXPECT_TRUE(
        WaitUntil([&] { return m_engine->GetParamValueRel(-2, attached) == S_OK && !attached.ToBool(); }));
    ASSERT_TRUE(m_server->StartDaemon());
    EXPECT_TRUE(WaitForAnnouncement(3, 256.0));
    EXPECT_EQ(Stored(5).ToDouble(), 48000.0);
    EXPECT_EQ(m_engine->GetParamValueRel(-2, attached), S_OK);
    EXPECT_TRUE(attached.ToBool());
}

} // namespace
} // namespace PipeWireDevice::Test
