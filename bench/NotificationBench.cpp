#include "framework/notification/LNotificationCenterManager.h"
#include "framework/notification/LNotificationClient.h"
#include "framework/notification/NotificationParams.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>
#include <vector>

// Every heap allocation of this program passes through these, so each benchmark can report how many
// allocations one notification costs in steady state. GCC takes the malloc/free pairing inside the
// replaced operators for a mismatch once they are inlined.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
namespace
{
std::atomic<long long> g_allocations{0};
}

void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept
{
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

namespace
{

using namespace Orvo;

constexpr const wchar_t* ValueChange = L"NID_VALUE_CHANGE";

class Sink : public LNotificationClient
{
public:
    HRESULT Receive(LNotificationDistributor*, LNotification* notification) override
    {
        benchmark::DoNotOptimize(notification->GetParameter());
        received.fetch_add(1, std::memory_order_relaxed);
        return S_OK;
    }

    std::atomic<long long> received{0};
};

// Reports heap allocations per processed item, counted from construction on.
class AllocationCounter
{
public:
    AllocationCounter() : m_start(g_allocations.load()) {}
    void Report(benchmark::State& state, long long itemsPerIteration)
    {
        const long long items = static_cast<long long>(state.iterations()) * itemsPerIteration;
        state.counters["allocs_per_item"] =
            static_cast<double>(g_allocations.load() - m_start) / static_cast<double>(items);
        state.SetItemsProcessed(items);
    }

private:
    long long m_start;
};

// Switches the notification pool on for one benchmark, as the framework application does.
class RecyclingScope
{
public:
    RecyclingScope() { LNotification::EnableRecycling(); }
    ~RecyclingScope() { LNotification::DisableRecycling(); }
};

// A synchronous send of one prepared notification to n registered clients.
void SendToClients(benchmark::State& state)
{
    const auto distributor = MakeRC<LNotificationDistributor>();
    std::vector<RCPtr<Sink>> sinks;
    for (long i = 0; i < state.range(0); ++i)
    {
        sinks.emplace_back(new Sink);
        sinks.back()->Register(distributor.Get(), ValueChange);
    }
    const RCPtr<LNotification> notification = LNotification::Create(ValueChange, new LValueParam(0.5, 1.0));
    AllocationCounter counter;
    for (auto _ : state)
        distributor->Distribute(notification.Get());
    counter.Report(state, 1);
}
BENCHMARK(SendToClients)->Arg(1)->Arg(10);

// What a slider does per mouse move: a fresh value record and notification, sent to one client.
void SendFreshValueChange(benchmark::State& state)
{
    const RecyclingScope recycling;
    const auto distributor = MakeRC<LNotificationDistributor>();
    const auto sink = MakeRC<Sink>();
    sink->Register(distributor.Get(), ValueChange);
    AllocationCounter counter;
    for (auto _ : state)
    {
        const RCPtr<LNotification> notification =
            LNotification::Create(ValueChange, new LValueParam(0.5, 1.0));
        distributor->Distribute(notification.Get());
    }
    counter.Report(state, 1);
}
BENCHMARK(SendFreshValueChange);

// Post one notification and drain it at once: the cost of one posted notification end to end.
void PostAndDrainOne(benchmark::State& state)
{
    const RecyclingScope recycling;
    const RCPtr<LNotificationCenter> center = LNotificationCenterManager::GetDefaultCenter();
    const auto sink = MakeRC<Sink>();
    sink->Register(center.Get(), ValueChange);
    // One untimed round fills the pool and gives the ring its slots.
    center->Post(LNotification::Create(ValueChange));
    center->Process(false);
    AllocationCounter counter;
    for (auto _ : state)
    {
        center->Post(LNotification::Create(ValueChange));
        center->Process(false);
    }
    counter.Report(state, 1);
    sink->UnregisterFromAll();
    LNotificationCenterManager::ReleaseInstance();
}
BENCHMARK(PostAndDrainOne);

// 100 000 notifications posted by one thread, drained afterwards in one pass.
void PostThenDrain100k(benchmark::State& state)
{
    constexpr int Count = 100000;
    const RecyclingScope recycling;
    const RCPtr<LNotificationCenter> center = LNotificationCenterManager::GetDefaultCenter();
    const auto sink = MakeRC<Sink>();
    sink->Register(center.Get(), ValueChange);
    // One untimed round brings the ring and the pool to their working size.
    for (int i = 0; i < Count; ++i)
        center->Post(LNotification::Create(ValueChange));
    center->Process(false);
    AllocationCounter counter;
    for (auto _ : state)
    {
        for (int i = 0; i < Count; ++i)
            center->Post(LNotification::Create(ValueChange));
        center->Process(false);
    }
    counter.Report(state, Count);
    sink->UnregisterFromAll();
    LNotificationCenterManager::ReleaseInstance();
}
BENCHMARK(PostThenDrain100k)->Unit(benchmark::kMillisecond);

// 100 000 notifications posted by n threads while the owning thread drains, as the run loop does.
void ConcurrentPostAndDrain100k(benchmark::State& state)
{
    static constexpr long long Count = 100000;
    const int posters = static_cast<int>(state.range(0));
    const RecyclingScope recycling;
    const RCPtr<LNotificationCenter> center = LNotificationCenterManager::GetDefaultCenter();
    const auto sink = MakeRC<Sink>();
    sink->Register(center.Get(), ValueChange);
    const auto round = [&]
    {
        const long long target = sink->received.load() + Count;
        std::vector<std::thread> threads;
        for (int t = 0; t < posters; ++t)
        {
            threads.emplace_back(
                [&center, posters]
                {
                    for (long long i = 0; i < Count / posters; ++i)
                        center->Post(LNotification::Create(ValueChange));
                });
        }
        while (sink->received.load() < target)
            center->Process(false);
        for (std::thread& thread : threads)
            thread.join();
    };
    // Untimed rounds bring the pool and the ring near the largest backlog the posters build up;
    // what remains is thread start-up and the occasional new record backlog.
    round();
    round();
    AllocationCounter counter;
    for (auto _ : state)
        round();
    counter.Report(state, Count);
    sink->UnregisterFromAll();
    LNotificationCenterManager::ReleaseInstance();
}
BENCHMARK(ConcurrentPostAndDrain100k)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same fields as LValueParam, from the plain heap.
class PlainValueParam : public virtual LRefCountedObject
{
public:
    PlainValueParam(double normalizedValue, double scaledValue)
        : normalizedValue(normalizedValue), scaledValue(scaledValue)
    {
    }

    double normalizedValue;
    double scaledValue;
};

void ValueParamFromPool(benchmark::State& state)
{
    AllocationCounter counter;
    for (auto _ : state)
    {
        const auto value = MakeRC<LValueParam>(0.5, 1.0);
        benchmark::DoNotOptimize(value.Get());
    }
    counter.Report(state, 1);
}
BENCHMARK(ValueParamFromPool);

void ValueParamNewDelete(benchmark::State& state)
{
    AllocationCounter counter;
    for (auto _ : state)
    {
        const auto value = MakeRC<PlainValueParam>(0.5, 1.0);
        benchmark::DoNotOptimize(value.Get());
    }
    counter.Report(state, 1);
}
BENCHMARK(ValueParamNewDelete);

// Notification objects with the pool on (argument 1) and off (argument 0).
void CreateNotification(benchmark::State& state)
{
    if (state.range(0) != 0)
        LNotification::EnableRecycling();
    AllocationCounter counter;
    for (auto _ : state)
    {
        const RCPtr<LNotification> notification = LNotification::Create(ValueChange);
        benchmark::DoNotOptimize(notification.Get());
    }
    counter.Report(state, 1);
    LNotification::DisableRecycling();
}
BENCHMARK(CreateNotification)->Arg(0)->Arg(1);

} // namespace
BENCHMARK_MAIN();
