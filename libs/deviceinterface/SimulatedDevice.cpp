/*
 * Models an audio interface: DeviceSettings holds what persists, while the streaming flag and
 * session count are live state. The constructor repairs out-of-rule settings, Read and Write serve
 * host parameter access with result codes, and the methods taking an error string stand for
 * changes made at the device and report refusals in words. Rate, buffer size and clock source are
 * each checked against the fixed tables in the header, and a pinned rate takes precedence over the
 * chosen one.
 */
#include "libs/deviceinterface/SimulatedDevice.h"

namespace DeviceSim
{

namespace
{

constexpr int32_t FirmwareVersion = 0x00010400;
constexpr int32_t ProtocolVersion = 3;
// Converter group delay is a fixed time, so it weighs the same at every rate.
constexpr double InputConverterDelayMs = 0.4;
constexpr double OutputConverterDelayMs = 0.6;

// Rounds up to a power of two within the range: 96 steps 32, 64, 128 and gives 128; anything above
// 2048 stops at 2048.
int32_t NextPowerOfTwoSize(int32_t size)
{
    int32_t candidate = SimulatedDevice::MinBufferSize;
    while (candidate < size && candidate < SimulatedDevice::MaxBufferSize)
        candidate *= 2;
    return candidate;
}

} // namespace

SimulatedDevice::SimulatedDevice(const Settings& settings) : m_settings(settings)
{
    const Settings defaults;
    // The pin is checked before it overrides the rate, so an out-of-range pin is dropped and the
    // stored rate index stands, while a valid pin always wins over it.
    if (m_settings.rateIndex < 0 || m_settings.rateIndex >= static_cast<int>(SampleRates.size()))
        m_settings.rateIndex = defaults.rateIndex;
    if (m_settings.pinnedRateIndex && (*m_settings.pinnedRateIndex < 0 ||
                                       *m_settings.pinnedRateIndex >= static_cast<int>(SampleRates.size())))
        m_settings.pinnedRateIndex.reset();
    if (m_settings.pinnedRateIndex)
        m_settings.rateIndex = *m_settings.pinnedRateIndex;
    // A size that breaks the stored form, such as 100 under powers of two, becomes the default
    // 256.
    if (!IsValidBufferSize(m_settings.bufferForm, m_settings.bufferSize))
        m_settings.bufferSize = defaults.bufferSize;
    if (m_settings.clockSource < 0 || m_settings.clockSource >= static_cast<int32_t>(ClockSources.size()))
        m_settings.clockSource = defaults.clockSource;
    // Written as a negated range test so a NaN rate is replaced as well.
    if (!(m_settings.externalRate >= MinExternalRate && m_settings.externalRate <= MaxExternalRate))
        m_settings.externalRate = defaults.externalRate;
}

int32_t SimulatedDevice::GetClockStatus() const
{
    // Returns 1 on the internal clock, 0 when an external source is chosen but no signal is
    // present, 1 when the external rate matches the device rate and 2 when it differs.
    if (m_settings.clockSource == 0)
        return 1;
    if (!m_settings.externalPresent)
        return 0;
    return m_settings.externalRate == GetSampleRate() ? 1 : 2;
}

double SimulatedDevice::GetInputLatency() const
{
    // A 256-sample buffer at 48000 Hz gives 5.333 ms, so input reports 5.733 ms and output 5.933
    // ms.
    return 1000.0 * m_settings.bufferSize / GetSampleRate() + InputConverterDelayMs;
}

double SimulatedDevice::GetOutputLatency() const
{
    return 1000.0 * m_settings.bufferSize / GetSampleRate() + OutputConverterDelayMs;
}

DeviceValue SimulatedDevice::Read(int32_t id) const
{
    if (id == QUOR_PARAM_ATTACHED)
        return DeviceValue::Bool(m_settings.attached);
    // Checking attachment after the ATTACHED case keeps that one parameter readable while every
    // other read is empty.
    if (!m_settings.attached)
        return {};
    switch (id)
    {
    case QUOR_PARAM_VERSION_FIRMWARE:
        return DeviceValue::Int32(FirmwareVersion);
    case QUOR_PARAM_VERSION_PROTOCOL:
        return DeviceValue::Int32(ProtocolVersion);
    case QUOR_PARAM_BUFFER_SIZE_RANGE:
        return GetBufferSizeRange();
    case QUOR_PARAM_BUFFER_SIZE:
        return DeviceValue::Int32(m_settings.bufferSize);
    case QUOR_PARAM_SAMPLE_RATE_LIST:
        return GetSampleRateList();
    case QUOR_PARAM_SAMPLE_RATE:
        return DeviceValue::Double(GetSampleRate());
    case QUOR_PARAM_CLOCK_SOURCE:
        return DeviceValue::Int32(m_settings.clockSource);
    case QUOR_PARAM_CLOCK_STATUS:
        return DeviceValue::Int32(GetClockStatus());
    case QUOR_PARAM_CLOCK_SOURCE_LIST:
        return GetClockSourceList();
    case QUOR_PARAM_STREAMING:
        return DeviceValue::Bool(m_streaming);
    case QUOR_PARAM_STREAMING_SESSIONS:
        return DeviceValue::Int32(m_sessions);
    case QUOR_PARAM_LATENCIES:
        return DeviceValue::MakeList(
            {DeviceValue::Double(GetInputLatency()), DeviceValue::Double(GetOutputLatency())});
    default:
        return {};
    }
}

int32_t SimulatedDevice::Write(int32_t id, const DeviceValue& value)
{
    // The unplugged check comes before the identifier, so an unknown identifier on an unplugged
    // device gives QUOR_E_FAIL rather than QUOR_E_INVALIDARG.
    if (!m_settings.attached)
        return QUOR_E_FAIL;
    switch (id)
    {
    case QUOR_PARAM_BUFFER_SIZE:
        return WriteBufferSize(value);
    case QUOR_PARAM_SAMPLE_RATE:
        return WriteSampleRate(value);
    case QUOR_PARAM_CLOCK_SOURCE:
        return WriteClockSource(value);
    default:
        return QUOR_E_INVALIDARG;
    }
}

void SimulatedDevice::Plug(bool attached)
{
    m_settings.attached = attached;
    // Unplugging stops streaming; plugging back in does not restart it, and the other settings are
    // kept.
    if (!attached)
        m_streaming = false;
}

bool SimulatedDevice::SetStreaming(bool streaming, std::string& error)
{
    if (streaming && !m_settings.attached)
    {
        error = "the device is unplugged";
        return false;
    }
    // A session is counted only on a change from stopped to streaming, so repeated start requests
    // add nothing; stopping is allowed even while unplugged.
    if (streaming && !m_streaming)
        ++m_sessions;
    m_streaming = streaming;
    return true;
}

bool SimulatedDevice::SetExternalRate(double rate, std::string& error)
{
    if (!(rate >= MinExternalRate && rate <= MaxExternalRate))
    {
        error = "an external clock runs at 8000 to 768000 Hz";
        return false;
    }
    m_settings.externalRate = rate;
    return true;
}

bool SimulatedDevice::PinRate(std::optional<double> rate, std::string& error)
{
    // Releasing the pin leaves the current rate where the pin put it.
    if (!rate)
    {
        m_settings.pinnedRateIndex.reset();
        return true;
    }
    // The rate must equal an entry exactly: 48000 matches, 48000.5 does not.
    const std::optional<int> index = FindRateIndex(*rate);
    if (!index)
    {
        error = "the device has no sample rate of that value";
        return false;
    }
    m_settings.pinnedRateIndex = index;
    // Pinning also moves the current rate to the pinned one.
    m_settings.rateIndex = *index;
    return true;
}

bool SimulatedDevice::SelectClockSource(int64_t index, std::string& error)
{
    if (index < 0 || index >= static_cast<int64_t>(ClockSources.size()))
    {
        error = "the device has no clock source of that number";
        return false;
    }
    m_settings.clockSource = static_cast<int32_t>(index);
    return true;
}

void SimulatedDevice::SetBufferForm(BufferForm form)
{
    m_settings.bufferForm = form;
    // Every power of two in the range is also a linear step, so only this way needs a new size.
    if (!IsValidBufferSize(form, m_settings.bufferSize))
        m_settings.bufferSize = NextPowerOfTwoSize(m_settings.bufferSize);
}

bool SimulatedDevice::IsKnownParam(int32_t id)
{
    // Every identifier from firmware version through streaming sessions counts as known, plus the
    // two outside that span.
    return (id >= QUOR_PARAM_VERSION_FIRMWARE && id <= QUOR_PARAM_STREAMING_SESSIONS) ||
           id == QUOR_PARAM_ATTACHED || id == QUOR_PARAM_LATENCIES;
}

bool SimulatedDevice::IsValidBufferSize(BufferForm form, int32_t size)
{
    if (size < MinBufferSize || size > MaxBufferSize)
        return false;
    if (form == BufferForm::Linear)
        return (size - MinBufferSize) % LinearBufferStep == 0;
    return (size & (size - 1)) == 0;
}

std::optional<int> SimulatedDevice::FindRateIndex(double rate)
{
    for (size_t i = 0; i < SampleRates.size(); ++i)
        if (SampleRates[i] == rate)
            return static_cast<int>(i);
    return std::nullopt;
}

DeviceValue SimulatedDevice::GetBufferSizeRange() const
{
    // The list reads [32, 2048, granularity], with -1 as the granularity for powers of two and 32
    // for linear steps.
    const int32_t granularity = m_settings.bufferForm == BufferForm::PowersOfTwo ? -1 : LinearBufferStep;
    return DeviceValue::MakeList({DeviceValue::Int32(MinBufferSize), DeviceValue::Int32(MaxBufferSize),
                                  DeviceValue::Int32(granularity)});
}

DeviceValue SimulatedDevice::GetSampleRateList() const
{
    // A locked index past the list means no rate is pinned.
    const int32_t locked = m_settings.pinnedRateIndex.value_or(static_cast<int>(SampleRates.size()));
    // With rate 48000 and no pin the list is [1, 6, 44100, 48000, 88200, 96000, 176400, 192000].
    DeviceValue::List items = {DeviceValue::Int32(m_settings.rateIndex), DeviceValue::Int32(locked)};
    for (double rate : SampleRates)
        items.push_back(DeviceValue::Double(rate));
    return DeviceValue::MakeList(std::move(items));
}

DeviceValue SimulatedDevice::GetClockSourceList() const
{
    DeviceValue::List items;
    for (const ClockSource& source : ClockSources)
        items.push_back(
            DeviceValue::MakeList({DeviceValue::Int32(source.kind), DeviceValue::Int32(source.id)}));
    return DeviceValue::MakeList(std::move(items));
}

int32_t SimulatedDevice::WriteBufferSize(const DeviceValue& value)
{
    const std::optional<int64_t> size = value.GetExactInteger();
    // The range is checked on the 64-bit value before the narrowing cast, so a huge integer cannot
    // wrap into a valid size.
    if (!size || *size < MinBufferSize || *size > MaxBufferSize ||
        !IsValidBufferSize(m_settings.bufferForm, static_cast<int32_t>(*size)))
        return QUOR_E_INVALIDARG;
    // Writing the current size succeeds with QUOR_S_FALSE and changes nothing.
    if (*size == m_settings.bufferSize)
        return QUOR_S_FALSE;
    m_settings.bufferSize = static_cast<int32_t>(*size);
    return QUOR_S_OK;
}

int32_t SimulatedDevice::WriteSampleRate(const DeviceValue& value)
{
    const std::optional<double> rate = value.GetNumber();
    const std::optional<int> index = rate ? FindRateIndex(*rate) : std::nullopt;
    if (!index)
        return QUOR_E_INVALIDARG;
    // This comes before the pin check, so writing the pinned rate itself gives QUOR_S_FALSE, while
    // any other listed rate gives QUOR_E_FAIL while a pin is held.
    if (*index == m_settings.rateIndex)
        return QUOR_S_FALSE;
    // A pinned rate belongs to someone else; the device holds it until it is released.
    if (m_settings.pinnedRateIndex)
        return QUOR_E_FAIL;
    m_settings.rateIndex = *index;
    return QUOR_S_OK;
}

int32_t SimulatedDevice::WriteClockSource(const DeviceValue& value)
{
    // GetExactInteger lets a whole-valued double such as 2.0 select source 2.
    const std::optional<int64_t> index = value.GetExactInteger();
    if (!index || *index < 0 || *index >= static_cast<int64_t>(ClockSources.size()))
        return QUOR_E_INVALIDARG;
    if (*index == m_settings.clockSource)
        return QUOR_S_FALSE;
    m_settings.clockSource = static_cast<int32_t>(*index);
    return QUOR_S_OK;
}

} // namespace DeviceSim
