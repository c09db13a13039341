#pragma once

#include "libs/deviceinterface/DeviceValue.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace DeviceSim
{

enum class BufferSizeForm
{
    PowersOfTwo,
    Linear,
};

// What the hardware keeps across power cycles; written to the state file.
struct DeviceSettings
{
    bool attached = true;
    int rateIndex = 1;
    std::optional<int> pinnedRateIndex;
    BufferSizeForm bufferForm = BufferSizeForm::PowersOfTwo;
    int32_t bufferSize = 256;
    int32_t clockSource = 0;
    bool externalPresent = false;
    double externalRate = 48000.0;

    bool operator==(const DeviceSettings&) const = default;
};

// The simulated audio interface itself: its settings, its live state and the rules real hardware
// applies to them. It has no threads and no locks; the simulator session that owns it
// serialises every call and turns the changes it reports into notifications.
class SimulatedDevice
{
public:
    using BufferForm = BufferSizeForm;
    using Settings = DeviceSettings;

    struct ClockSource
    {
        int32_t kind;
        int32_t id;
        const char* name;
    };

    static constexpr std::array<double, 6> SampleRates = {44100, 48000, 88200, 96000, 176400, 192000};
    static constexpr std::array<ClockSource, 5> ClockSources = {{
        {0, 1, "Internal"},
        {0x73706466, 2, "S/PDIF Coax"},
        {0x6164746F, 3, "ADAT"},
        {0x77726463, 4, "Word Clock"},
        {0x7370646F, 5, "S/PDIF Optical"},
    }};
    static constexpr int32_t MinBufferSize = 32;
    static constexpr int32_t MaxBufferSize = 2048;
    static constexpr int32_t LinearBufferStep = 32;
    static constexpr double MinExternalRate = 8000;
    static constexpr double MaxExternalRate = 768000;
    // Everything the device reports on its own; the attached state first, so a device coming back
    // is known to be there before its values arrive.
    static constexpr std::array<int32_t, 12> ReportedParams = {
        QUOR_PARAM_ATTACHED, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

    // Settings that break a rule (an unknown rate, a size off the range) fall back to defaults.
    explicit SimulatedDevice(const Settings& settings = Settings());

    const Settings& GetCurrentSettings() const { return m_settings; }
    bool IsAttached() const { return m_settings.attached; }
    bool IsStreaming() const { return m_streaming; }
    int32_t GetStreamingSessions() const { return m_sessions; }
    double GetSampleRate() const { return SampleRates[m_settings.rateIndex]; }
    int32_t GetClockStatus() const;
    double GetInputLatency() const;
    double GetOutputLatency() const;

    // The value of a parameter as the host reads it: empty while unplugged or for an unknown
    // identifier; the attached state is always readable.
    DeviceValue Read(int32_t id) const;
    // A host write: a result code, negative when the hardware would refuse the value.
    int32_t Write(int32_t id, const DeviceValue& value);

    // Changes made at the device itself; false with a reason when the change is refused.
    void Plug(bool attached);
    bool SetStreaming(bool streaming, std::string& error);
    void SetExternalPresent(bool present) { m_settings.externalPresent = present; }
    bool SetExternalRate(double rate, std::string& error);
    bool PinRate(std::optional<double> rate, std::string& error);
    // Chooses the clock source by its index in ClockSources, as a user at the device would.
    bool SelectClockSource(int64_t index, std::string& error);
    void SetBufferForm(BufferForm form);

    static bool IsKnownParam(int32_t id);
    static bool IsValidBufferSize(BufferForm form, int32_t size);
    static std::optional<int> FindRateIndex(double rate);

private:
    DeviceValue GetBufferSizeRange() const;
    DeviceValue GetSampleRateList() const;
    DeviceValue GetClockSourceList() const;
    int32_t WriteBufferSize(const DeviceValue& value);
    int32_t WriteSampleRate(const DeviceValue& value);
    int32_t WriteClockSource(const DeviceValue& value);

    Settings m_settings;
    bool m_streaming = false;
    int32_t m_sessions = 0;
};

} // namespace DeviceSim
