/*
 * Unit tests for PipeWireGraphState, with no server running: each test builds a state by hand
 * through SetConnected, SetSetting and SetNode, then checks what GetValue reports, what CheckWrite
 * answers and what ParseRateList returns. They cover how the quantum range is narrowed,
 * nonsensical settings, rate-list parsing, rates forced by another tool or by this library, writes
 * of the value already in force, streaming counts, and which node counts as the attached device.
 */
#include "libs/pipewire/PipeWireGraphState.h"

#include <gtest/gtest.h>

namespace PipeWireDevice
{
namespace
{

using DeviceSim::DeviceValue;
using Node = PipeWireGraphState::Node;

// Baseline for most tests: a connected state whose settings give rate 48000, allowed rates [ 48000
// ] and quantum 256, each with an empty type string. The optional device name is what later node
// names are matched against.
PipeWireGraphState ConnectedState(const std::string& deviceName = "")
{
    PipeWireGraphState state(deviceName);
    state.SetConnected(true);
    state.SetHasSettings(true);
    state.SetSetting("clock.rate", "", "48000");
    state.SetSetting("clock.allowed-rates", "", "[ 48000 ]");
    state.SetSetting("clock.quantum", "", "256");
    return state;
}

TEST(PipeWireGraphStateTest, AQuantumRangeOffThePowersOfTwoNarrowsToThem)
{
    PipeWireGraphState state = ConnectedState();
    state.SetSetting("clock.min-quantum", "", "48");
    state.SetSetting("clock.max-quantum", "", "1000");
    // With min-quantum 48 and max-quantum 1000, the expected range ends are the powers of two
    // inside them: 48 rounds up to 64, and 1000 rounds down to 512.
    EXPECT_EQ(
        state.GetValue(QUOR_PARAM_BUFFER_SIZE_RANGE),
        DeviceValue::MakeList({DeviceValue::Int32(64), DeviceValue::Int32(512), DeviceValue::Int32(-1)}));
    struct Case
    {
        int32_t quantum;
        int32_t result;
    };
    // 64 and 512 are the range ends and are accepted. 256 is the quantum already in force, so it
    // gives S_FALSE. 32 and 1024 fall outside the narrowed range, 96 is not a power of two, and 0
    // is refused.
    const Case cases[] = {{64, QUOR_S_OK},         {512, QUOR_S_OK},          {256, QUOR_S_FALSE},
                          {32, QUOR_E_INVALIDARG}, {1024, QUOR_E_INVALIDARG}, {96, QUOR_E_INVALIDARG},
                          {0, QUOR_E_INVALIDARG}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.quantum);
        EXPECT_EQ(state.CheckWrite(QUOR_PARAM_BUFFER_SIZE, DeviceValue::Int32(test.quantum)).result,
                  test.result);
    }
}

TEST(PipeWireGraphStateTest, SettingsOutsideAnySenseStayUsable)
{
    PipeWireGraphState state = ConnectedState();
    state.SetSetting("clock.min-quantum", "", "9223372036854775807");
    state.SetSetting("clock.max-quantum", "", "-5");
    state.SetSetting("clock.rate", "", "0");
    state.SetSetting("clock.force-quantum", "", "many");
    // A minimum that overflows Int32 and a negative maximum both end up at 1 << 30. A zero
    // clock.rate and a non-numeric force-quantum still leave the expected rate at 48000 and the
    // buffer size at 256.
    EXPECT_EQ(state.GetValue(QUOR_PARAM_BUFFER_SIZE_RANGE),
              DeviceValue::MakeList(
                  {DeviceValue::Int32(1 << 30), DeviceValue::Int32(1 << 30), DeviceValue::Int32(-1)}));
    EXPECT_EQ(state.GetValue(QUOR_PARAM_SAMPLE_RATE), DeviceValue::Double(48000));
    EXPECT_EQ(state.GetValue(QUOR_PARAM_BUFFER_SIZE), DeviceValue::Int32(256));
}

TEST(PipeWireGraphStateTest, RateListsReadAsTheServerWritesThem)
{
    struct Case
    {
        const char* text;
        std::vector<int64_t> rates;
    };
    // Commas and spaces both separate entries, and a duplicate is kept once. 99999999999 and
    // -44100 are dropped, while the valid 48000 beside them is kept. An empty list or an empty
    // string gives no rates.
    const Case cases[] = {{"[ 44100, 48000, 96000 ]", {44100, 48000, 96000}},
                          {"[44100 48000]", {44100, 48000}},
                          {"[ 48000, 48000 ]", {48000}},
                          {"[ ]", {}},
                          {"[ 48000, 99999999999, -44100 ]", {48000}},
                          {"", {}}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.text);
        EXPECT_EQ(PipeWireGraphState::ParseRateList(test.text), test.rates);
    }
}

TEST(PipeWireGraphStateTest, ARateForcedOutsideTheAllowedRatesJoinsTheListLocked)
{
    PipeWireGraphState state = ConnectedState();
    state.SetSetting("clock.force-rate", "", "44100");
    // 44100 is not in the allowed list [ 48000 ], so the expected list appends it after 48000. The
    // second leading Int32 is 1 here and 2 once the force carries OwnRateType. While the force
    // comes from another tool, a rate write fails with QUOR_E_FAIL.
    EXPECT_EQ(state.GetValue(QUOR_PARAM_SAMPLE_RATE_LIST),
              DeviceValue::MakeList({DeviceValue::Int32(1), DeviceValue::Int32(1), DeviceValue::Double(48000),
                                     DeviceValue::Double(44100)}));
    EXPECT_EQ(state.CheckWrite(QUOR_PARAM_SAMPLE_RATE, DeviceValue::Double(48000)).result, QUOR_E_FAIL);
    // The same rate forced by this library locks nothing.
    state.SetSetting("clock.force-rate", PipeWireGraphState::OwnRateType, "44100");
    EXPECT_EQ(state.GetValue(QUOR_PARAM_SAMPLE_RATE_LIST),
              DeviceValue::MakeList({DeviceValue::Int32(1), DeviceValue::Int32(2), DeviceValue::Double(48000),
                                     DeviceValue::Double(44100)}));
    EXPECT_EQ(state.CheckWrite(QUOR_PARAM_SAMPLE_RATE, DeviceValue::Double(48000)).result, QUOR_S_OK);
}

TEST(PipeWireGraphStateTest, WritingTheValueInForceIsNothingToDoEvenOutsideTheRules)
{
    struct Case
    {
        const char* key;
        const char* type;
        const char* value;
        int32_t id;
        double written;
    };
    // Each case forces a value the rules would otherwise question: 96000 and 44100 are outside [
    // 48000 ], 1000 is not a power of two, and 4096 is above 2048. Writing that same value back
    // still gives S_FALSE rather than an error.
    const Case cases[] = {
        {"clock.force-rate", "Spa:Int", "96000", QUOR_PARAM_SAMPLE_RATE, 96000},
        {"clock.force-rate", PipeWireGraphState::OwnRateType, "44100", QUOR_PARAM_SAMPLE_RATE, 44100},
        {"clock.quantum", "", "1000", QUOR_PARAM_BUFFER_SIZE, 1000},
        {"clock.force-quantum", "", "4096", QUOR_PARAM_BUFFER_SIZE, 4096},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.key + std::string("=") + test.value);
        PipeWireGraphState state = ConnectedState();
        state.SetSetting(test.key, test.type, test.value);
        EXPECT_EQ(state.CheckWrite(test.id, DeviceValue::Double(test.written)).result, QUOR_S_FALSE);
    }
}

TEST(PipeWireGraphStateTest, StreamingCountsEachStartAcrossReconnections)
{
    PipeWireGraphState state = ConnectedState();
    // Both nodes are output streams with the same name; only their third field differs (true for
    // stream, false for stopped).
    const Node stream{"Stream/Output/Audio", "pw-cat", true, 0};
    const Node stopped{"Stream/Output/Audio", "pw-cat", false, 0};
    state.SetNode(40, stream);
    state.SetNode(41, stream);
    // Node 41 is still running, so stopping 40 leaves the state streaming. Removing 41 ends
    // streaming, and restarting 40 is the second start.
    state.SetNode(40, stopped);
    EXPECT_TRUE(state.IsStreaming());
    state.RemoveNode(41);
    EXPECT_FALSE(state.IsStreaming());
    state.SetNode(40, stream);
    EXPECT_EQ(state.GetStreamingStarts(), 2);
    // Disconnecting clears streaming. Running node 40 again after the reconnection counts as a
    // third start, so the count survives the disconnection.
    state.SetConnected(false);
    EXPECT_FALSE(state.IsStreaming());
    state.SetConnected(true);
    state.SetNode(40, stream);
    EXPECT_EQ(state.GetValue(QUOR_PARAM_STREAMING_SESSIONS), DeviceValue::Int32(3));
    // A running device node is not a stream.
    state.RemoveNode(40);
    state.SetNode(50, Node{"Audio/Sink", "alsa_output.usb", true, 0});
    EXPECT_EQ(state.GetValue(QUOR_PARAM_STREAMING), DeviceValue::Bool(false));
}

TEST(PipeWireGraphStateTest, TheAttachedDeviceAndItsLatencyFollowTheConfiguredName)
{
    PipeWireGraphState state = ConnectedState("usb-Tavik");
    // Node 30's name lacks "usb-Tavik". Node 31's name has it, but it is a stream, so neither
    // attaches the device.
    state.SetNode(30, Node{"Audio/Sink", "alsa_output.pci-0000_00_1f.3.analog-stereo", false, 1024});
    state.SetNode(31, Node{"Stream/Output/Audio", "usb-Tavik-player", true, 0});
    EXPECT_EQ(state.GetValue(QUOR_PARAM_ATTACHED), DeviceValue::Bool(false));
    state.SetNode(32, Node{"Audio/Sink", "alsa_output.usb-Tavik_Q2-00.analog-stereo", false, 256});
    state.SetNode(33, Node{"Audio/Source", "alsa_input.usb-Tavik_Q2-00.analog-stereo", false, 0});
    EXPECT_EQ(state.GetValue(QUOR_PARAM_ATTACHED), DeviceValue::Bool(true));
    // At 48000 Hz the expected latencies are 256 frames = 5.333 ms and 512 frames = 10.667 ms.
    EXPECT_EQ(state.GetValue(QUOR_PARAM_LATENCIES),
              DeviceValue::MakeList(
                  {DeviceValue::Double(256 * 1000.0 / 48000), DeviceValue::Double(512 * 1000.0 / 48000)}));
    // Disconnected, the state reports the device detached, leaves the rate empty and fails rate
    // writes with QUOR_E_FAIL.
    state.SetConnected(false);
    EXPECT_EQ(state.GetValue(QUOR_PARAM_ATTACHED), DeviceValue::Bool(false));
    EXPECT_TRUE(state.GetValue(QUOR_PARAM_SAMPLE_RATE).IsEmpty());
    EXPECT_EQ(state.CheckWrite(QUOR_PARAM_SAMPLE_RATE, DeviceValue::Double(48000)).result, QUOR_E_FAIL);
}

} // namespace
} // namespace PipeWireDevice
