// PipeWireDeviceInterface.so against a private PipeWire daemon: how long a change made with
// pw-metadata, as a user or another tool makes it, takes to reach the library's callback. The
// figure includes starting pw-metadata itself; the goal is well under one idle tick (33 ms).
#include "tests/libs/pipewire/LoadedDeviceLibrary.h"
#include "tests/libs/pipewire/PrivatePipeWire.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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

void BM_PwMetadataChangeToCallback(benchmark::State& state)
{
    if (!Test::PrivatePipeWire::IsInstalled())
    {
        state.SkipWithError("the pipewire program is not installed");
        return;
    }
    Test::PrivatePipeWire server;
    if (!server.Start())
    {
        state.SkipWithError("the private PipeWire daemon did not start");
        return;
    }
    LoadedDeviceLibrary library(std::string(ORVO_BIN_DIR) + "/PipeWireDeviceInterface.so");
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
        server.WriteSetting("clock.force-quantum", std::to_string(quantum));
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
BENCHMARK(BM_PwMetadataChangeToCallback)->Iterations(Changes)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace PipeWireDevice

BENCHMARK_MAIN();
