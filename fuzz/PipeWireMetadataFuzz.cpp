// Feeds arbitrary bytes to the PipeWire library's state as the audio server's "settings" metadata,
// which any client of the server may write: one entry a line, "<key>[:<type>]=<value>". Whatever the
// values, the device values read must stay usable (a positive rate in the offered list, a power-of-two
// buffer range), writing the value in force must be "nothing to do", and a write the rules pass
// must read back once the server has applied it.
#include "fuzz/FuzzRequire.h"
#include "libs/pipewire/PipeWireGraphState.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

using DeviceSim::DeviceValue;
using PipeWireDevice::PipeWireGraphState;

namespace
{

using Fuzz::Require;

// Upper bound for any rate or buffer size read from the state, 1 << 30 = 1073741824; it also keeps
// the doubling loop in CheckBufferWrites far from int64 overflow.
constexpr int64_t MaxSettingValue = int64_t{1} << 30;

// Subtracting one clears the lowest set bit, so only a single set bit leaves zero: 256 & 255 == 0,
// but 96 & 95 == 64; zero and negatives fail the first test.
bool IsPowerOfTwo(int64_t value)
{
    return value > 0 && (value & (value - 1)) == 0;
}

// Each rate must be positive, at most the cap, and not repeated: find over the rates before it
// must run to its own position, so a second 48000 is found earlier and fails.
void RequireRateList(const std::vector<int64_t>& rates, size_t limit)
{
    Require(rates.size() <= limit);
    for (auto rate = rates.begin(); rate != rates.end(); ++rate)
        Require(*rate > 0 && *rate <= MaxSettingValue && std::find(rates.begin(), rate, *rate) == rate);
}

// The rules passed the write: the server applies it, and the state must then read what was written.
void RequireApplied(const PipeWireGraphState& state, const PipeWireGraphState::Write& write, int64_t value)
{
    // The accepted write carries the value as decimal text, which must parse back to exactly the
    // value asked for.
    Require(std::stoll(write.value) == value);
    // Applied to a copy, so the state under test stays unchanged for the remaining writes of the
    // caller's loop.
    PipeWireGraphState applied = state;
    applied.SetSetting(write.key, write.type, write.value);
    // After an applied rate write, the rate must read back and must no longer count as held by
    // another client; any other accepted write must be the quantum key.
    if (write.key == "clock.force-rate")
        Require(applied.GetRate() == value && !applied.IsRateLockedByOthers());
    else
        Require(write.key == "clock.force-quantum" && applied.GetQuantum() == value);
}

void CheckRateWrites(const PipeWireGraphState& state)
{
    // Writing the rate already in force must report nothing to do.
    Require(
        state.CheckWrite(QUOR_PARAM_SAMPLE_RATE, DeviceValue::Double(static_cast<double>(state.GetRate())))
            .result == QUOR_S_FALSE);
    for (const int64_t rate : state.GetRates())
    {
        const PipeWireGraphState::Write write =
            state.CheckWrite(QUOR_PARAM_SAMPLE_RATE, DeviceValue::Double(static_cast<double>(rate)));
        // Only a refusal is tied to a rule here: a failed write is allowed only while another
        // client holds the rate.
        if (write.result == QUOR_S_OK)
            RequireApplied(state, write, rate);
        else if (write.result == QUOR_E_FAIL)
            Require(state.IsRateLockedByOthers());
    }
}

void CheckBufferWrites(const PipeWireGraphState& state)
{
    const int64_t smallest = state.GetMinQuantum();
    const int64_t largest = state.GetMaxQuantum();
    Require(IsPowerOfTwo(smallest) && IsPowerOfTwo(largest) && smallest <= largest &&
            largest <= MaxSettingValue);
    Require(state.CheckWrite(QUOR_PARAM_BUFFER_SIZE, DeviceValue::Int64(state.GetQuantum())).result ==
            QUOR_S_FALSE);
    // Both ends are powers of two, so doubling lands exactly on largest: 64 to 1024 tries 64, 128,
    // 256, 512 and 1024.
    for (int64_t size = smallest; size <= largest; size *= 2)
    {
        const PipeWireGraphState::Write write =
            state.CheckWrite(QUOR_PARAM_BUFFER_SIZE, DeviceValue::Int32(static_cast<int32_t>(size)));
        // A size inside the offered range is never refused.
        Require(write.result == QUOR_S_OK || write.result == QUOR_S_FALSE);
        if (write.result == QUOR_S_OK)
            RequireApplied(state, write, size);
    }
}

void CheckValues(const PipeWireGraphState& state)
{
    const int64_t rate = state.GetRate();
    const std::vector<int64_t> rates = state.GetRates();
    Require(rate > 0 && std::find(rates.begin(), rates.end(), rate) != rates.end());
    const DeviceValue rateList = state.GetValue(QUOR_PARAM_SAMPLE_RATE_LIST);
    const DeviceValue::List& list = *rateList.GetItems();
    // The list holds every rate plus two more items; its first item must be an index into the
    // rates.
    Require(list.size() == rates.size() + 2);
    const int64_t current = *list[0].GetExactInteger();
    Require(current >= 0 && static_cast<size_t>(current) < rates.size());
    const DeviceValue latencies = state.GetValue(QUOR_PARAM_LATENCIES);
    for (const DeviceValue& latency : *latencies.GetItems())
        Require(std::isfinite(*latency.GetNumber()) && *latency.GetNumber() >= 0.0);
    // Every id in this range must give a non-empty value.
    for (int32_t id = QUOR_PARAM_VERSION_FIRMWARE; id <= QUOR_PARAM_STREAMING_SESSIONS; ++id)
        Require(!state.GetValue(id).IsEmpty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    PipeWireGraphState state("Tavik");
    state.SetConnected(true);
    state.SetHasSettings(true);
    state.SetVersions("1.0.5", "0.3.65");
    state.SetNode(40, {"Audio/Duplex", "alsa_card.usb-Tavik", false, 256});
    state.SetNode(41, {"Stream/Output/Audio", "player", true, 0});

    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    while (!bytes.empty())
    {
        // A line runs up to the next newline or to the end; remove_prefix also drops the newline,
        // and min stops it at the end of a last line without one, so "a=1\nb" gives "a=1", then
        // "b".
        const std::string_view line = bytes.substr(0, bytes.find('\n'));
        bytes.remove_prefix(std::min(bytes.size(), line.size() + 1));
        // Without "=", equals becomes the line's length: the whole line is the name and the value
        // is empty.
        const size_t equals = std::min(line.find('='), line.size());
        const std::string_view name = line.substr(0, equals);
        // Without ":", the whole name is the key and the type is empty.
        const size_t colon = std::min(name.find(':'), name.size());
        const std::string value(line.substr(std::min(line.size(), equals + 1)));
        state.SetSetting(std::string(name.substr(0, colon)),
                         std::string(name.substr(std::min(name.size(), colon + 1))), value);
        // Each value is also read directly as a rate list, which may hold at most 64 rates.
        RequireRateList(PipeWireGraphState::ParseRateList(value), 64);
    }

    RequireRateList(state.GetRates(), 65);
    CheckValues(state);
    CheckRateWrites(state);
    CheckBufferWrites(state);
    return 0;
}
