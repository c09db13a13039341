#include "tests/app/ui/PanelTestSupport.h"
#include "tests/libs/pipewire/PrivatePipeWire.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace PipeWireDevice::Test
{
namespace
{

// The control panel's application, started with PipeWireDeviceInterface.so named in its registry
// store as the installed package names it, on a private PipeWire server.
class PanelOnPipeWireTest : public Tavik::UiTest::PanelFixture
{
protected:
    void SetUp() override
    {
        if (!PrivatePipeWire::IsInstalled())
            GTEST_SKIP() << "the pipewire program is not installed: scripts/setup.sh installs it";
        m_server = std::make_unique<PrivatePipeWire>();
        ASSERT_TRUE(m_server->Start())
            << "the private PipeWire daemon did not start; see " << m_server->GetFolder();
        WriteRegistry("[Software\\Corvane\\Audio\\Drivers\\" + std::string(Tavik::LApplication::Installer) +
                      "]\n" + "\"SoftwarePath\"=\"" + ORVO_BIN_DIR + "\"\n" +
                      "\"DeviceInterfaceLib\"=\"PipeWireDeviceInterface.so\"\n");
        Start();
        Drain();
    }

    void TearDown() override
    {
        Stop();
        m_server.reset();
    }

    std::string AttachedText() { return Text(Label(L"labelAttachedState")); }

    // What the panel shows with no server to ask: nothing that could pass for the server's values.
    void ExpectNoDeviceValues()
    {
        const std::string gone = "\"\" disabled (The hardware is not connected)";
        EXPECT_EQ(Text(Label(L"labelStreamingStatus")), "Not Streaming");
        EXPECT_EQ(Shown(RateComboBox()), gone);
        EXPECT_EQ(Shown(SizeComboBox()), gone);
        EXPECT_EQ(Text(ClockComboBox()), "");
        EXPECT_FALSE(ClockComboBox().IsEnabled(true));
        EXPECT_FALSE(IsShown(Label(L"labelClockExternalAbsent")));
        EXPECT_FALSE(IsShown(Label(L"labelClockRateMismatch")));
        for (const wchar_t* latency : {L"labelInputLatency", L"labelOutputLatency", L"labelRoundTripLatency"})
            EXPECT_EQ(Text(Label(latency)), "");
        EXPECT_TRUE(m_boxes.empty());
    }

    std::unique_ptr<PrivatePipeWire> m_server;
};

TEST_F(PanelOnPipeWireTest, ThePanelShowsTheServersRateAndQuantum)
{
    EXPECT_EQ(AttachedText(), "Hardware Connected");
    EXPECT_EQ(Text(Label(L"labelStreamingStatus")), "Not Streaming");
    EXPECT_EQ(Rows(RateComboBox()), (std::vector<std::string>{"44100", "48000", "96000"}));
    EXPECT_EQ(Text(RateComboBox()), "48000");
    EXPECT_TRUE(RateComboBox().IsEnabled(false));
    EXPECT_EQ(Rows(SizeComboBox()),
              (std::vector<std::string>{"32", "64", "128", "256", "512", "1024", "2048"}));
    EXPECT_EQ(SizeComboBox().GetSelection(), 3);
    EXPECT_EQ(Rows(ClockComboBox()), (std::vector<std::string>{"Internal"}));
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(PanelOnPipeWireTest, ThePanelsPicksChangeTheServer)
{
    RateComboBox().SetSelection(2);
    EXPECT_EQ(m_server->ReadSetting("clock.force-rate"), "96000");
    SizeComboBox().SetSelection(5);
    EXPECT_EQ(m_server->ReadSetting("clock.force-quantum"), "1024");
    Drain();
    EXPECT_EQ(Text(RateComboBox()), "96000");
    // The panel's own rate does not lock its rate box.
    EXPECT_TRUE(RateComboBox().IsEnabled(false));
}

TEST_F(PanelOnPipeWireTest, ChangesMadeWithPwMetadataAndServerRestartsShowInThePanel)
{
    ASSERT_TRUE(m_server->WriteSetting("clock.force-rate", "44100"));
    // Forced by another tool, the rate is shown and locked.
    EXPECT_TRUE(
        DrainUntil([this] { return Text(RateComboBox()) == "44100" && !RateComboBox().IsEnabled(false); }));
    ASSERT_TRUE(m_server->WriteSetting("clock.force-quantum", "128"));
    EXPECT_TRUE(DrainUntil([this] { return SizeComboBox().GetSelection() == 2; }));

    m_server->KillDaemon();
    EXPECT_TRUE(DrainUntil([this] { return AttachedText() == "Hardware Not Connected"; }));
    ExpectNoDeviceValues();
    ASSERT_TRUE(m_server->StartDaemon());
    EXPECT_TRUE(DrainUntil(
        [this]
        {
            return AttachedText() == "Hardware Connected" && Text(RateComboBox()) == "48000" &&
                   SizeComboBox().GetSelection() == 3 && RateComboBox().IsEnabled(false);
        }));
}

// The installed program on a desktop whose audio server is not running: the library reports the
// device as not attached, and the panel shows no buffer size of 0, no empty lists and no clock
// warning as if they were the device's.
TEST_F(PanelOnPipeWireTest, WithoutAServerThePanelShowsNothingAsTheDevicesValues)
{
    m_server->KillDaemon();
    Restart();
    Drain();
    EXPECT_EQ(AttachedText(), "Hardware Not Connected");
    ExpectNoDeviceValues();
}

} // namespace
} // namespace PipeWireDevice::Test
