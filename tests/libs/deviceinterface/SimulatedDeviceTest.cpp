/*
 * Tests the behaviour of SimulatedDevice as a model of hardware. Read returns parameters as
 * DeviceValues in the list layout the library reports. Write returns QUOR_S_OK when a value
 * changes, QUOR_S_FALSE when it is already current, QUOR_E_INVALIDARG when the value is not
 * allowed, and QUOR_E_FAIL when the device state forbids it. Plug, PinRate, SetExternalPresent,
 * SetExternalRate, SetBufferForm and SetStreaming change the device's side of the state, and later
 * Reads and Writes depend on them. Settings whose fields are out of range fall back to their
 * defaults.
 */
#include "libs/deviceinterface/SimulatedDevice.h"

#include <gtest/gtest.h>

using DeviceSim::DeviceValue;
using DeviceSim::SimulatedDevice;

namespace
{

// Turns a list value into numbers, with -1 standing for any element that is not a number. The
// value must be a list, because GetItems is dereferenced.
std::vector<double> Numbers(const DeviceValue& list)
{
    std::vector<double> numbers;
    for (const DeviceValue& item : *list.GetItems())
        numbers.push_back(item.GetNumber().value_or(-1));
    return numbers;
}

} // namespace

TEST(SimulatedDeviceTest, ReportsItsModelInTheListLayout)
{
    const SimulatedDevice device;
    // In the powers-of-two form the range's third element is not a number, so Numbers shows it as
    // -1.
    EXPECT_EQ(Numbers(device.Read(QUOR_PARAM_BUFFER_SIZE_RANGE)), (std::vector<double>{32, 2048, -1}));
    // The first two numbers change when a rate is pinned (see the pinned-rate test); the six
    // supported rates follow them.
    EXPECT_EQ(Numbers(device.Read(QUOR_PARAM_SAMPLE_RATE_LIST)),
              (std::vector<double>{1, 6, 44100, 48000, 88200, 96000, 176400, 192000}));
    EXPECT_EQ(device.Read(QUOR_PARAM_SAMPLE_RATE), DeviceValue::Double(48000));
    EXPECT_EQ(device.Read(QUOR_PARAM_BUFFER_SIZE), DeviceValue::Int32(256));
    // Each clock source is a pair of an identifier and a number from 1 to 5.
    EXPECT_EQ(device.Read(QUOR_PARAM_CLOCK_SOURCE_LIST),
              DeviceValue::MakeList({
                  DeviceValue::MakeList({DeviceValue::Int32(0), DeviceValue::Int32(1)}),
                  DeviceValue::MakeList({DeviceValue::Int32(0x73706466), DeviceValue::Int32(2)}),
                  DeviceValue::MakeList({DeviceValue::Int32(0x6164746F), DeviceValue::Int32(3)}),
                  DeviceValue::MakeList({DeviceValue::Int32(0x77726463), DeviceValue::Int32(4)}),
                  DeviceValue::MakeList({DeviceValue::Int32(0x7370646F), DeviceValue::Int32(5)}),
              }));
    EXPECT_EQ(device.Read(QUOR_PARAM_STREAMING), DeviceValue::Bool(false));
    EXPECT_EQ(device.Read(QUOR_PARAM_ATTACHED), DeviceValue::Bool(true));
    // Identifier 11 is not a parameter and reads as empty.
    EXPECT_TRUE(device.Read(11).IsEmpty());
}

TEST(SimulatedDeviceTest, RefusesWhatHardwareWouldRefuse)
{
    struct Case
    {
        const char* name;
        int32_t id;
        DeviceValue value;
        int32_t expected;
    };
    // Integers and doubles are both accepted wherever the value is exact. 48000.5 and text are
    // refused, as are 2^33 and an empty value. 16 and 4096 lie outside the 32 to 2048 range, and
    // 96 is not a power of two. Clock sources run from 0 to 4. Status and streaming are read-only.
    const Case cases[] = {
        {"listed rate", QUOR_PARAM_SAMPLE_RATE, DeviceValue::Double(96000), QUOR_S_OK},
        {"rate as an integer", QUOR_PARAM_SAMPLE_RATE, DeviceValue::Int32(88200), QUOR_S_OK},
        {"current rate again", QUOR_PARAM_SAMPLE_RATE, DeviceValue::Double(48000), QUOR_S_FALSE},
        {"unlisted rate", QUOR_PARAM_SAMPLE_RATE, DeviceValue::Double(32000), QUOR_E_INVALIDARG},
        {"rate off by a fraction", QUOR_PARAM_SAMPLE_RATE, DeviceValue::Double(48000.5), QUOR_E_INVALIDARG},
        {"rate as text", QUOR_PARAM_SAMPLE_RATE, DeviceValue::Text("48000"), QUOR_E_INVALIDARG},
        {"power of two", QUOR_PARAM_BUFFER_SIZE, DeviceValue::Int32(64), QUOR_S_OK},
        {"size as a double", QUOR_PARAM_BUFFER_SIZE, DeviceValue::Double(1024), QUOR_S_OK},
        {"size off the powers", QUOR_PARAM_BUFFER_SIZE, DeviceValue::Int32(96), QUOR_E_INVALIDARG},
        {"size below the range", QUOR_PARAM_BUFFER_SIZE, DeviceValue::Int32(16), QUOR_E_INVALIDARG},
        {"size above the range", QUOR_PARAM_BUFFER_SIZE, DeviceValue::Int32(4096), QUOR_E_INVALIDARG},
        {"huge size", QUOR_PARAM_BUFFER_SIZE, DeviceValue::Int64(1LL << 33), QUOR_E_INVALIDARG},
        {"empty size", QUOR_PARAM_BUFFER_SIZE, DeviceValue(), QUOR_E_INVALIDARG},
        {"clock in range", QUOR_PARAM_CLOCK_SOURCE, DeviceValue::Int32(4), QUOR_S_OK},
        {"clock past the list", QUOR_PARAM_CLOCK_SOURCE, DeviceValue::Int32(5), QUOR_E_INVALIDARG},
        {"negative clock", QUOR_PARAM_CLOCK_SOURCE, DeviceValue::Int32(-1), QUOR_E_INVALIDARG},
        {"read-only status", QUOR_PARAM_CLOCK_STATUS, DeviceValue::Int32(1), QUOR_E_INVALIDARG},
        {"read-only streaming", QUOR_PARAM_STREAMING, DeviceValue::Bool(true), QUOR_E_INVALIDARG},
        {"unknown identifier", 99, DeviceValue::Int32(1), QUOR_E_INVALIDARG},
    };
    for (const Case& c : cases)
    {
        // A fresh device per case keeps one case from changing the next. "current rate again"
        // relies on the default of 48000.
        SimulatedDevice device;
        EXPECT_EQ(device.Write(c.id, c.value), c.expected) << c.name;
    }
}

TEST(SimulatedDeviceTest, UnpluggedDeviceRefusesWritesAndHidesItsValues)
{
    SimulatedDevice device;
    std::string error;
    ASSERT_TRUE(device.SetStreaming(true, error));
    device.Plug(false);
    EXPECT_EQ(device.Write(QUOR_PARAM_SAMPLE_RATE, DeviceValue::Double(96000)), QUOR_E_FAIL);
    EXPECT_EQ(device.Read(QUOR_PARAM_ATTACHED), DeviceValue::Bool(false));
    EXPECT_TRUE(device.Read(QUOR_PARAM_SAMPLE_RATE).IsEmpty());
    EXPECT_TRUE(device.Read(QUOR_PARAM_LATENCIES).IsEmpty());
    // Streaming cannot start while unplugged, and the reason is given through error.
    EXPECT_FALSE(device.SetStreaming(true, error));
    EXPECT_EQ(error, "the device is unplugged");
    device.Plug(true);
    // Replugging stops streaming but keeps the session counted before the unplug.
    EXPECT_EQ(device.Read(QUOR_PARAM_STREAMING), DeviceValue::Bool(false));
    EXPECT_EQ(device.Read(QUOR_PARAM_STREAMING_SESSIONS), DeviceValue::Int32(1));
}

TEST(SimulatedDeviceTest, PinnedRateLocksTheListAndRefusesOtherRates)
{
    SimulatedDevice device;
    std::string error;
    // Only listed rates can be pinned.
    EXPECT_FALSE(device.PinRate(32000.0, error));
    ASSERT_TRUE(device.PinRate(96000.0, error));
    EXPECT_EQ(Numbers(device.Read(QUOR_PARAM_SAMPLE_RATE_LIST))[0], 3);
    EXPECT_EQ(Numbers(device.Read(QUOR_PARAM_SAMPLE_RATE_LIST))[1], 3);
    // While pinned, other rates fail with QUOR_E_FAIL rather than QUOR_E_INVALIDARG, and the
    // pinned rate itself returns QUOR_S_FALSE.
    EXPECT_EQ(device.Write(QUOR_PARAM_SAMPLE_RATE, DeviceValue::Double(44100)), QUOR_E_FAIL);
    EXPECT_EQ(device.Write(QUOR_PARAM_SAMPLE_RATE, DeviceValue::Double(96000)), QUOR_S_FALSE);
    // std::nullopt unpins, restoring the full list and rate changes.
    ASSERT_TRUE(device.PinRate(std::nullopt, error));
    EXPECT_EQ(Numbers(device.Read(QUOR_PARAM_SAMPLE_RATE_LIST))[1], 6);
    EXPECT_EQ(device.Write(QUOR_PARAM_SAMPLE_RATE, DeviceValue::Double(44100)), QUOR_S_OK);
}

TEST(SimulatedDeviceTest, ClockStatusFollowsTheExternalClock)
{
    struct Case
    {
        int32_t source;
        bool present;
        double externalRate;
        int32_t status;
    };
    // Source 0 always gives status 1. A source with no external clock gives 0. A present external
    // clock at the device rate of 48000 gives 1, and at 96000 gives 2.
    const Case cases[] = {
        {0, false, 48000, 1}, {0, true, 96000, 1}, {1, false, 48000, 0},
        {2, true, 48000, 1},  {3, true, 96000, 2}, {3, false, 96000, 0},
    };
    for (const Case& c : cases)
    {
        SimulatedDevice device;
        std::string error;
        // ">= 0" accepts both QUOR_S_OK and QUOR_S_FALSE, since source 0 is already current.
        ASSERT_EQ(device.Write(QUOR_PARAM_CLOCK_SOURCE, DeviceValue::Int32(c.source)) >= 0, true);
        device.SetExternalPresent(c.present);
        ASSERT_TRUE(device.SetExternalRate(c.externalRate, error));
        EXPECT_EQ(device.Read(QUOR_PARAM_CLOCK_STATUS), DeviceValue::Int32(c.status))
            << c.source << " " << c.present << " " << c.externalRate;
    }
    SimulatedDevice device;
    std::string error;
    // An external rate of 0 is refused.
    EXPECT_FALSE(device.SetExternalRate(0, error));
}

TEST(SimulatedDeviceTest, BufferFormSwitchKeepsTheSizeValid)
{
    SimulatedDevice device;
    device.SetBufferForm(SimulatedDevice::BufferForm::Linear);
    EXPECT_EQ(Numbers(device.Read(QUOR_PARAM_BUFFER_SIZE_RANGE)), (std::vector<double>{32, 2048, 32}));
    // In the linear form the step is 32, so 96 is accepted and 100 is not.
    ASSERT_EQ(device.Write(QUOR_PARAM_BUFFER_SIZE, DeviceValue::Int32(96)), QUOR_S_OK);
    EXPECT_EQ(device.Write(QUOR_PARAM_BUFFER_SIZE, DeviceValue::Int32(100)), QUOR_E_INVALIDARG);
    device.SetBufferForm(SimulatedDevice::BufferForm::PowersOfTwo);
    // Switching back to powers of two replaces the 96, which that form cannot hold, with 128.
    EXPECT_EQ(device.Read(QUOR_PARAM_BUFFER_SIZE), DeviceValue::Int32(128));
}

TEST(SimulatedDeviceTest, LatenciesFollowBufferSizeAndRate)
{
    SimulatedDevice device;
    ASSERT_EQ(device.Write(QUOR_PARAM_BUFFER_SIZE, DeviceValue::Int32(480)), QUOR_E_INVALIDARG);
    ASSERT_EQ(device.Write(QUOR_PARAM_BUFFER_SIZE, DeviceValue::Int32(512)), QUOR_S_OK);
    // Latencies are two numbers: 1000 * buffer / rate ms, plus 0.4 and plus 0.6. At 512 frames and
    // 48000 Hz that is about 10.667 + 0.4 = 11.067 ms; doubling the rate halves the buffer part.
    const std::vector<double> at48k = Numbers(device.Read(QUOR_PARAM_LATENCIES));
    ASSERT_EQ(device.Write(QUOR_PARAM_SAMPLE_RATE, DeviceValue::Double(96000)), QUOR_S_OK);
    const std::vector<double> at96k = Numbers(device.Read(QUOR_PARAM_LATENCIES));
    ASSERT_EQ(at48k.size(), 2u);
    EXPECT_NEAR(at48k[0], 1000.0 * 512 / 48000 + 0.4, 1e-9);
    EXPECT_NEAR(at48k[1], 1000.0 * 512 / 48000 + 0.6, 1e-9);
    EXPECT_NEAR(at96k[0], 1000.0 * 512 / 96000 + 0.4, 1e-9);
}

TEST(SimulatedDeviceTest, BrokenSettingsFallBackToDefaults)
{
    SimulatedDevice::Settings settings;
    // Every field here is invalid: rate index 17, pinned index -2, a size of 100 that is not a
    // power of two, clock source 9 and a negative external rate. Each falls back, so the result
    // equals the defaults.
    settings.rateIndex = 17;
    settings.pinnedRateIndex = -2;
    settings.bufferSize = 100;
    settings.clockSource = 9;
    settings.externalRate = -1;
    EXPECT_EQ(SimulatedDevice(settings).GetCurrentSettings(), SimulatedDevice::Settings());

    settings = SimulatedDevice::Settings();
    // A valid pinned index overrides rateIndex, so index 5 gives 192000 even though rateIndex says
    // 0.
    settings.pinnedRateIndex = 5;
    settings.rateIndex = 0;
    EXPECT_EQ(SimulatedDevice(settings).GetSampleRate(), 192000);
}
