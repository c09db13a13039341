/*
 * Runs text command lines through ControlProtocol::Execute against a SimulatedDevice and checks
 * both the reply text and the state the device is left in. A successful command replies "ok\n",
 * and a refused one replies with a single "error: ..." line. The last test also requires that
 * every refused line leaves the settings equal to those of a newly constructed device.
 */
#include "libs/deviceinterface/ControlProtocol.h"

#include <gtest/gtest.h>

using DeviceSim::ControlProtocol;
using DeviceSim::SimulatedDevice;

TEST(ControlProtocolTest, CommandsChangeTheDevice)
{
    SimulatedDevice device;
    EXPECT_EQ(ControlProtocol::Execute("unplug", device), "ok\n");
    EXPECT_FALSE(device.IsAttached());
    // While the device is unplugged, start is refused. The next line then shows that spaces and
    // tabs around a command are ignored.
    EXPECT_EQ(ControlProtocol::Execute("start", device), "error: the device is unplugged\n");
    EXPECT_EQ(ControlProtocol::Execute("  plug\t", device), "ok\n");
    EXPECT_EQ(ControlProtocol::Execute("start", device), "ok\n");
    EXPECT_TRUE(device.IsStreaming());
    // The external clock is marked present first, and then its rate is set. The rate is read back
    // through the settings rather than the sample rate.
    EXPECT_EQ(ControlProtocol::Execute("external present", device), "ok\n");
    EXPECT_EQ(ControlProtocol::Execute("external rate 96000", device), "ok\n");
    EXPECT_EQ(device.GetCurrentSettings().externalRate, 96000);
    EXPECT_EQ(ControlProtocol::Execute("pin 176400", device), "ok\n");
    EXPECT_EQ(device.GetSampleRate(), 176400);
    EXPECT_EQ(ControlProtocol::Execute("unpin", device), "ok\n");
    // After unpin, the pinned rate index reads as false.
    EXPECT_FALSE(device.GetCurrentSettings().pinnedRateIndex);
    EXPECT_EQ(ControlProtocol::Execute("buffers linear", device), "ok\n");
    EXPECT_EQ(device.GetCurrentSettings().bufferForm, SimulatedDevice::BufferForm::Linear);
    EXPECT_EQ(ControlProtocol::Execute("clock 4", device), "ok\n");
    EXPECT_EQ(device.GetCurrentSettings().clockSource, 4);
    // The state dump names clock source 4 by its number followed by its name.
    EXPECT_NE(ControlProtocol::Execute("state", device).find("clock source: 4 S/PDIF Optical\n"),
              std::string::npos);
}

TEST(ControlProtocolTest, StateListsEverything)
{
    SimulatedDevice device;
    const std::string reply = ControlProtocol::Execute("state", device);
    // Each expected line is looked up on its own, so the test fixes only their content, not their
    // order. The values are those of a default-constructed device.
    for (const char* line :
         {"attached: yes\n", "streaming: no\n", "sample rate: 48000 Hz\n", "pinned rate: none\n",
          "buffer size: 256\n", "buffer sizes: 32 to 2048 as powers of two\n", "clock source: 0 Internal\n",
          "external clock: absent at 48000 Hz\n", "clock status: 1\n", "input latency: 5.73 ms\n",
          "output latency: 5.93 ms\n"})
        EXPECT_NE(reply.find(line), std::string::npos) << line;
    // The state lines come first, and "ok" closes the reply on a line of its own.
    EXPECT_TRUE(reply.ends_with("\nok\n"));
}

TEST(ControlProtocolTest, BadInputGetsAClearErrorAndChangesNothing)
{
    struct Case
    {
        std::string line;
        std::string reply;
    };
    // The last case shows how an unknown name is echoed. Each of the two non-ASCII bytes shows as
    // '?', and the name is cut to 40 characters (2 '?' plus 38 'z') followed by "...".
    const Case cases[] = {
        {"", "error: empty command (try 'help')\n"},
        {"frobnicate", "error: unknown command 'frobnicate' (try 'help')\n"},
        {"pin", "error: bad arguments for 'pin' (try 'help')\n"},
        {"plug now", "error: bad arguments for 'plug' (try 'help')\n"},
        {"pin 32000", "error: the device has no sample rate of that value\n"},
        {"pin 48k", "error: not a rate: '48k'\n"},
        {"external rate inf", "error: not a rate: 'inf'\n"},
        {"external rate 5", "error: an external clock runs at 8000 to 768000 Hz\n"},
        {"buffers triangular", "error: bad arguments for 'buffers' (try 'help')\n"},
        {"clock", "error: bad arguments for 'clock' (try 'help')\n"},
        {"clock 5", "error: the device has no clock source of that number\n"},
        {"clock -1", "error: the device has no clock source of that number\n"},
        {"clock 1.5", "error: not a clock source number: '1.5'\n"},
        {"st\x01"
         "ate",
         "error: the command holds control characters\n"},
        {std::string(300, 'a'), "error: line too long (at most 256 characters)\n"},
        {"\xff\xfe" + std::string(60, 'z'),
         "error: unknown command '??" + std::string(38, 'z') + "...' (try 'help')\n"},
    };
    for (const Case& c : cases)
    {
        // Each case gets a fresh device, so one case cannot leave state behind for the next. The
        // settings check below compares against a default-constructed Settings.
        SimulatedDevice device;
        EXPECT_EQ(ControlProtocol::Execute(c.line, device), c.reply) << c.line;
        EXPECT_EQ(device.GetCurrentSettings(), SimulatedDevice::Settings()) << c.line;
    }
}
