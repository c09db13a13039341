/*
 * Keeps a copy of the audio server's clock settings and graph nodes, fed through the Set and
 * Remove calls, and derives from them the device values and the checks on writes. Each getter
 * recomputes from the stored texts on every call, so what it returns follows the latest metadata;
 * numbers are parsed leniently and clamped into range. SetConnected(false) drops everything the
 * server reported, but the count of streaming starts is kept across reconnects. CheckWrite only
 * decides: the caller sets the metadata key it returns.
 */
#include "libs/pipewire/PipeWireGraphState.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace PipeWireDevice
{

namespace
{

// The server's own defaults, for keys its settings metadata does not carry.
constexpr int64_t DefaultRate = 48000;
constexpr int64_t DefaultQuantum = 1024;
constexpr int64_t DefaultMinQuantum = 32;
constexpr int64_t DefaultMaxQuantum = 2048;
// Metadata values are anyone's text: numbers beyond any rate or quantum are held to this.
constexpr int64_t MaxSettingValue = int64_t{1} << 30;
// ParseRateList stops after this many distinct rates; later entries are ignored.
constexpr size_t MaxRates = 64;

// One internal clock: every graph driver runs on a clock of the machine's own, and the panel's
// clock kinds name only external digital inputs.
constexpr int32_t InternalClockKind = 0;
constexpr int32_t InternalClockId = 0;
constexpr int32_t ClockStatusLocked = 1;

bool StartsWith(const std::string& text, const char* prefix)
{
    // rfind starting at position 0 can only match at the start, so this is a prefix test.
    return text.rfind(prefix, 0) == 0;
}

bool IsDeviceClass(const std::string& mediaClass)
{
    return StartsWith(mediaClass, "Audio/");
}

bool IsStreamClass(const std::string& mediaClass)
{
    // "Stream/Output/Audio" counts; "Stream/Output/Video" and "Audio/Sink" do not.
    return StartsWith(mediaClass, "Stream/") && mediaClass.find("/Audio") != std::string::npos;
}

bool IsPowerOfTwo(int64_t value)
{
    // Subtracting 1 and masking clears the lowest set bit: 64 & 63 is 0, but 48 & 47 is 32.
    return value > 0 && (value & (value - 1)) == 0;
}

// "0.3.65" as 0x000341, the way the simulator packs its firmware version.
int32_t PackVersion(const std::string& text)
{
    int32_t packed = 0;
    const char* cursor = text.c_str();
    for (int part = 0; part < 3; ++part)
    {
        char* end = nullptr;
        const long number = std::strtol(cursor, &end, 10);
        if (end == cursor)
            break;
        // Each part takes one byte, clamped to 0..255: "1.2.3" packs as 0x010203. Missing parts
        // are not shifted in, so "1.2" gives 0x0102 and "2.x" gives 0x02.
        packed = (packed << 8) | static_cast<int32_t>(std::clamp(number, 0L, 255L));
        cursor = *end == '.' ? end + 1 : end;
    }
    return packed;
}

std::optional<int64_t> ParseInteger(const std::string& text)
{
    char* end = nullptr;
    // strtoll skips leading blanks and stops at the first non-digit, so "48000 extra" reads 48000.
    // Only text with no leading number gives nothing.
    const long long number = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str())
        return std::nullopt;
    return number;
}

} // namespace

PipeWireGraphState::PipeWireGraphState(std::string deviceName) : m_deviceName(std::move(deviceName)) {}

void PipeWireGraphState::SetConnected(bool connected)
{
    m_connected = connected;
    if (connected)
        return;
    // Settings and nodes go, and UpdateStreaming then reads false, but m_streamingStarts is left
    // as it was.
    m_hasSettings = false;
    m_serverVersion = 0;
    m_libraryVersion = 0;
    m_settings.clear();
    m_nodes.clear();
    UpdateStreaming();
}

void PipeWireGraphState::SetVersions(const std::string& server, const std::string& library)
{
    m_serverVersion = PackVersion(server);
    m_libraryVersion = PackVersion(library);
}

void PipeWireGraphState::SetHasSettings(bool hasSettings)
{
    m_hasSettings = hasSettings;
    // A server without a settings object has no clock keys, so the getters fall back to the
    // defaults.
    if (!hasSettings)
        m_settings.clear();
}

void PipeWireGraphState::SetSetting(const std::string& key, const std::string& type, const std::string& value)
{
    // A repeated key replaces both the type tag and the value.
    m_settings[key] = Setting{type, value};
}

void PipeWireGraphState::RemoveSetting(const std::string& key)
{
    m_settings.erase(key);
}

void PipeWireGraphState::ClearSettings()
{
    m_settings.clear();
}

void PipeWireGraphState::SetNode(uint32_t id, Node node)
{
    m_nodes[id] = std::move(node);
    UpdateStreaming();
}

void PipeWireGraphState::RemoveNode(uint32_t id)
{
    m_nodes.erase(id);
    UpdateStreaming();
}

void PipeWireGraphState::UpdateStreaming()
{
    // The graph streams while any running node has an audio stream class; device nodes alone do
    // not count.
    const bool streaming = std::any_of(
        m_nodes.begin(), m_nodes.end(),
        [](const auto& entry) { return entry.second.running && IsStreamClass(entry.second.mediaClass); });
    // Only a change from not streaming to streaming counts, so a stream that keeps running is
    // counted once.
    if (streaming && !m_streaming)
        ++m_streamingStarts;
    m_streaming = streaming;
}

bool PipeWireGraphState::IsAttached() const
{
    if (!m_connected)
        return false;
    return std::any_of(m_nodes.begin(), m_nodes.end(),
                       [this](const auto& entry)
                       {
                           // find with an empty filter returns 0, so then every audio device node
                           // matches.
                           return IsDeviceClass(entry.second.mediaClass) &&
                                  entry.second.name.find(m_deviceName) != std::string::npos;
                       });
}

const PipeWireGraphState::Setting* PipeWireGraphState::FindSetting(const std::string& key) const
{
    const auto found = m_settings.find(key);
    // The pointer stays valid only until the settings map next changes.
    return found != m_settings.end() ? &found->second : nullptr;
}

int64_t PipeWireGraphState::GetSetting(const std::string& key, int64_t fallback) const
{
    const Setting* setting = FindSetting(key);
    if (setting == nullptr)
        return fallback;
    // Text that is not a number gives the fallback; the result is held to 0..2^30, so "-5" reads 0
    // and "99999999999" reads 1073741824.
    return std::clamp(ParseInteger(setting->value).value_or(fallback), int64_t{0}, MaxSettingValue);
}

int64_t PipeWireGraphState::GetRate() const
{
    const int64_t forced = GetSetting("clock.force-rate", 0);
    // A forced rate above 0 wins over clock.rate.
    const int64_t rate = forced > 0 ? forced : GetSetting("clock.rate", DefaultRate);
    // A clock.rate of 0, or a negative one clamped to 0, gives the default rate.
    return rate > 0 ? rate : DefaultRate;
}

int64_t PipeWireGraphState::GetQuantum() const
{
    const int64_t forced = GetSetting("clock.force-quantum", 0);
    // The quantum is returned as the server holds it, without rounding to a power of two.
    return forced > 0 ? forced : GetSetting("clock.quantum", DefaultQuantum);
}

int64_t PipeWireGraphState::GetMinQuantum() const
{
    int64_t minimum = 1;
    // Rounds up to a power of two: a min-quantum of 48 gives 64, and one of 0 gives 1.
    while (minimum < GetSetting("clock.min-quantum", DefaultMinQuantum))
        minimum *= 2;
    return minimum;
}

int64_t PipeWireGraphState::GetMaxQuantum() const
{
    const int64_t limit = GetSetting("clock.max-quantum", DefaultMaxQuantum);
    int64_t maximum = 1;
    // Rounds down to a power of two: a max-quantum of 3000 gives 2048, and one of 0 gives 1.
    while (maximum * 2 <= limit)
        maximum *= 2;
    // Keeps the range ordered: min-quantum 4096 with max-quantum 2048 gives 4096 for both.
    return std::max(maximum, GetMinQuantum());
}

std::vector<int64_t> PipeWireGraphState::ParseRateList(const std::string& text)
{
    std::vector<int64_t> rates;
    const char* cursor = text.c_str();
    while (*cursor != '\0' && rates.size() < MaxRates)
    {
        char* end = nullptr;
        const long long number = std::strtoll(cursor, &end, 10);
        // Any character that starts no number is stepped over, so separators and brackets are
        // skipped.
        if (end == cursor)
        {
            ++cursor;
            continue;
        }
        // "[ 44100, 48000, 48000, -1 ]" gives {44100, 48000}: the second 48000 is a repeat and -1
        // is not positive.
        if (number > 0 && number <= MaxSettingValue &&
            std::find(rates.begin(), rates.end(), number) == rates.end())
            rates.push_back(number);
        cursor = end;
    }
    return rates;
}

std::vector<int64_t> PipeWireGraphState::GetRates() const
{
    const Setting* allowed = FindSetting("clock.allowed-rates");
    std::vector<int64_t> rates = allowed != nullptr ? ParseRateList(allowed->value) : std::vector<int64_t>{};
    const int64_t rate = GetRate();
    // The rate in force goes last when missing, so GetRates is never empty and always holds
    // GetRate().
    if (std::find(rates.begin(), rates.end(), rate) == rates.end())
        rates.push_back(rate);
    return rates;
}

bool PipeWireGraphState::IsRateLockedByOthers() const
{
    const Setting* forced = FindSetting("clock.force-rate");
    // A forced rate carrying this library's tag, or a forced value of 0, leaves the rate free; an
    // empty type tag counts as another client's.
    return forced != nullptr && ParseInteger(forced->value).value_or(0) > 0 && forced->type != OwnRateType;
}

bool PipeWireGraphState::IsKnownParam(int32_t id)
{
    return (id >= QUOR_PARAM_VERSION_FIRMWARE && id <= QUOR_PARAM_STREAMING_SESSIONS) ||
           id == QUOR_PARAM_ATTACHED || id == QUOR_PARAM_LATENCIES;
}

PipeWireGraphState::DeviceValue PipeWireGraphState::GetLatencies() const
{
    int64_t inputHeadroom = 0;
    int64_t outputHeadroom = 0;
    for (const auto& [id, node] : m_nodes)
    {
        if (!IsDeviceClass(node.mediaClass) || node.name.find(m_deviceName) == std::string::npos)
            continue;
        // "Audio/Source" is matched as a prefix, so its subclasses count for input; output takes
        // only exact "Audio/Sink". Duplex nodes count for both.
        if (StartsWith(node.mediaClass, "Audio/Source") || node.mediaClass == "Audio/Duplex")
            inputHeadroom = std::max(inputHeadroom, node.headroom);
        if (node.mediaClass == "Audio/Sink" || node.mediaClass == "Audio/Duplex")
            outputHeadroom = std::max(outputHeadroom, node.headroom);
    }
    // Latency in ms is (quantum + headroom) * 1000 / rate: quantum 1024 with no headroom at 48000
    // Hz gives about 21.33 ms each way.
    const double msPerSample = 1000.0 / static_cast<double>(GetRate());
    const double quantum = static_cast<double>(GetQuantum());
    return DeviceValue::MakeList(
        {DeviceValue::Double((quantum + static_cast<double>(inputHeadroom)) * msPerSample),
         DeviceValue::Double((quantum + static_cast<double>(outputHeadroom)) * msPerSample)});
}

PipeWireGraphState::DeviceValue PipeWireGraphState::GetValue(int32_t id) const
{
    // Attachment is answered even while disconnected, and IsAttached then gives false.
    if (id == QUOR_PARAM_ATTACHED)
        return DeviceValue::Bool(IsAttached());
    if (!m_connected)
        return {};
    switch (id)
    {
    case QUOR_PARAM_VERSION_FIRMWARE:
        return DeviceValue::Int32(m_serverVersion);
    case QUOR_PARAM_VERSION_PROTOCOL:
        return DeviceValue::Int32(m_libraryVersion);
    case QUOR_PARAM_BUFFER_SIZE_RANGE:
        return DeviceValue::MakeList({DeviceValue::Int32(static_cast<int32_t>(GetMinQuantum())),
                                      DeviceValue::Int32(static_cast<int32_t>(GetMaxQuantum())),
                                      DeviceValue::Int32(-1)});
    case QUOR_PARAM_BUFFER_SIZE:
        return DeviceValue::Int32(static_cast<int32_t>(GetQuantum()));
    case QUOR_PARAM_SAMPLE_RATE_LIST:
    {
        const std::vector<int64_t> rates = GetRates();
        // GetRates always holds GetRate(), so this index is always inside the list: rates {44100,
        // 48000} at 48000 give index 1.
        const auto current = std::find(rates.begin(), rates.end(), GetRate()) - rates.begin();
        DeviceValue::List items = {
            DeviceValue::Int32(static_cast<int32_t>(current)),
            DeviceValue::Int32(static_cast<int32_t>(IsRateLockedByOthers() ? current : rates.size()))};
        for (const int64_t rate : rates)
            items.push_back(DeviceValue::Double(static_cast<double>(rate)));
        return DeviceValue::MakeList(std::move(items));
    }
    case QUOR_PARAM_SAMPLE_RATE:
        return DeviceValue::Double(static_cast<double>(GetRate()));
    case QUOR_PARAM_CLOCK_SOURCE:
        // There is one internal clock, so the source is always index 0 and its status always reads
        // locked.
        return DeviceValue::Int32(0);
    case QUOR_PARAM_CLOCK_STATUS:
        return DeviceValue::Int32(ClockStatusLocked);
    case QUOR_PARAM_CLOCK_SOURCE_LIST:
        return DeviceValue::MakeList({DeviceValue::MakeList(
            {DeviceValue::Int32(InternalClockKind), DeviceValue::Int32(InternalClockId)})});
    case QUOR_PARAM_STREAMING:
        return DeviceValue::Bool(m_streaming);
    case QUOR_PARAM_STREAMING_SESSIONS:
        return DeviceValue::Int32(m_streamingStarts);
    case QUOR_PARAM_LATENCIES:
        return GetLatencies();
    default:
        return {};
    }
}

PipeWireGraphState::Write PipeWireGraphState::CheckWrite(int32_t id, const DeviceValue& value) const
{
    // Only buffer size, sample rate and clock source can be written; every other identifier is
    // refused before its value is looked at.
    if (id != QUOR_PARAM_BUFFER_SIZE && id != QUOR_PARAM_SAMPLE_RATE && id != QUOR_PARAM_CLOCK_SOURCE)
        return {QUOR_E_INVALIDARG, {}, {}, {}};
    const std::optional<int64_t> number = value.GetExactInteger();
    // The value must be an exact integer; the clock source check below therefore happens even
    // while disconnected.
    if (!number)
        return {QUOR_E_INVALIDARG, {}, {}, {}};
    if (id == QUOR_PARAM_CLOCK_SOURCE)
        return {*number == 0 ? QUOR_S_FALSE : QUOR_E_INVALIDARG, {}, {}, {}};
    // Quantum and rate both change through the settings metadata, so a session without it cannot
    // take them.
    if (!m_connected || !m_hasSettings)
        return {QUOR_E_FAIL, {}, {}, {}};
    // The value in force is never refused, even where the server holds one the rules would not
    // let through (a rate forced outside the allowed rates, a quantum off the powers of two).
    if (id == QUOR_PARAM_BUFFER_SIZE)
    {
        if (*number == GetQuantum())
            return {QUOR_S_FALSE, {}, {}, {}};
        // Example with min-quantum 32 and max-quantum 2048: 256 passes, 48 is not a power of two,
        // and 4096 is out of range.
        if (!IsPowerOfTwo(*number) || *number < GetMinQuantum() || *number > GetMaxQuantum())
            return {QUOR_E_INVALIDARG, {}, {}, {}};
        // Writes go to the force key, which GetQuantum and GetRate read ahead of clock.quantum and
        // clock.rate.
        return {QUOR_S_OK, "clock.force-quantum", std::to_string(*number), {}};
    }
    if (*number == GetRate())
        return {QUOR_S_FALSE, {}, {}, {}};
    const Setting* allowed = FindSetting("clock.allowed-rates");
    const std::vector<int64_t> rates = allowed != nullptr
                                           ? ParseRateList(allowed->value)
                                           : std::vector<int64_t>{GetSetting("clock.rate", DefaultRate)};
    if (std::find(rates.begin(), rates.end(), *number) == rates.end())
        return {QUOR_E_INVALIDARG, {}, {}, {}};
    // Checked only after the rate is found allowed, so a rate outside the list reads as a bad
    // argument even while locked.
    if (IsRateLockedByOthers())
        return {QUOR_E_FAIL, {}, {}, {}};
    // The tag keeps this rate from counting as forced by others when it is next checked.
    return {QUOR_S_OK, "clock.force-rate", std::to_string(*number), OwnRateType};
}

} // namespace PipeWireDevice
