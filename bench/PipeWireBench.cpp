// PipeWireDeviceInterface.so against a private PipeWire daemon: how long a change made with
// pw-metadata, as a user or another tool makes it, takes to reach the library's callback (the figure
// includes starting pw-metadata itself), and the same change made by a client already connected (a
// second copy of the library), which leaves the server and the library's own path. The goal is
// well under one idle tick (33 ms).
#include "tests/libs/pipewire/LoadedDeviceLibrary.h"
#include "tests/libs/pipewire/PrivatePipeWire.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace PipeWireDevice
{
namespace
{

using Clock = std::chrono::steady_clock;
using DeviceSim::DeviceValue;
using Test::LoadedDeviceLibrary;

constexpr int Changes = 200;

const std::string LibraryPath = std::string(ORVO_BIN_DIR) + "/PipeWireDeviceInterface.so";

// Times `change(quantum)` to the report of that quantum, 200 times, alternating two quanta.
void TimeChanges(benchmark::State& state, const std::function<void(int32_t)>& change)
{
    if (!Test::PrivatePipeWire::IsInstalled())
    {
        state.SkipWithError("the pipewire program is not installed");
        return;
    }
    LoadedDeviceLibrary library(LibraryPath);
    if (!library.Connect())
    {
        state.SkipWithError("PipeWireDeviceInterface.so did not connect");
        return;
    }
    std::mutex mutex;
    Clock::time_point reportedAt;
    library.SetObserver(
        [&](const LoadedDeviceLibrary::Report& report)
        {
            if (report.id == QUOR_PARAM_BUFFER_SIZE)
            {
                std::lock_guard lock(mutex);
                reportedAt = Clock::now();
            }
        });
    std::vector<double> millis;
    int32_t quantum = 256;
    for (auto _ : state)
    {
        quantum = quantum == 256 ? 128 : 256;
        const DeviceValue wanted = DeviceValue::Int32(quantum);
        const auto start = Clock::now();
        change(quantum);
        library.WaitForReports([&](const std::vector<LoadedDeviceLibrary::Report>& reports)
                               { return !reports.empty() && reports.back().value == wanted; });
        std::lock_guard lock(mutex);
        const double elapsed = std::chrono::duration<double>(reportedAt - start).count();
        state.SetIterationTime(elapsed);
        millis.push_back(elapsed * 1000);
    }
    std::sort(millis.begin(), millis.end());
    state.counters["median_ms"] = millis[millis.size() / 2];
    state.counters["p99_ms"] = millis[std::min(millis.size() - 1, millis.size() * 99 / 100)];
}

void BM_PwMetadataChangeToCallback(benchmark::State& state)
{
    Test::PrivatePipeWire server;
    if (Test::PrivatePipeWire::IsInstalled() && !server.Start())
    {
        state.SkipWithError("the private PipeWire daemon did not start");
        return;
    }
    TimeChanges(state, [&](int32_t quantum)
                { server.WriteSetting("clock.force-quantum", std::to_string(quantum)); });
}
BENCHMARK(BM_PwMetadataChangeToCallback)->Iterations(Changes)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ConnectedClientChangeToCallback(benchmark::State& state)
{
    Test::PrivatePipeWire server;
    if (Test::PrivatePipeWire::IsInstalled() && !server.Start())
    {
        state.SkipWithError("the private PipeWire daemon did not start");
        return;
    }
    // A copy under another name loads as a library of its own, with its own connection.
    const std::string otherPath = server.GetFolder() + "/OtherClient.so";
    std::filesystem::copy_file(LibraryPath, otherPath);
    LoadedDeviceLibrary other(otherPath);
    if (!other.Connect())
    {
        state.SkipWithError("the second copy of the library did not connect");
        return;
    }
    TimeChanges(state,
                [&](int32_t quantum) { other.Write(QUOR_PARAM_BUFFER_SIZE, DeviceValue::Int32(quantum)); });
}
BENCHMARK(BM_ConnectedClientChangeToCallback)
    ->Iterations(Changes)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace PipeWireDevice

BENCHMARK_MAIN();
