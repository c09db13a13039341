/*
 * Uses Google Benchmark to compare the framework's Array, ArrayBuffer and RCPtrArray with
 * std::vector. Each container is built empty and has n copies of one item appended, with n set to
 * 16 and to 1024. The vector runs are done twice: with its normal growth, and again asking for
 * room for exactly one more element before each append. Strings, ints and reference-counted
 * pointers are measured, since each item type has its own copy cost. A last pair grows an int
 * container to 1024 elements in one step. The append runs report items per second from iterations
 * times n.
 */
#include "framework/objectbase/RCPtr.h"
#include "framework/utilities/Array.h"
#include "framework/utilities/ArrayBuffer.h"
#include "framework/utilities/RCPtrArray.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// Empty payloads: only the cost of copying the reference-counted or shared pointer is measured.
class LPayload : public virtual Orvo::LRefCountedObject
{
};

struct Payload
{
};

// Appending n elements to an empty container, the container destroyed each time.
template <class Container, class Item> void Append(benchmark::State& state, const Item& item)
{
    const auto count = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        // Built inside the loop, so allocation, growth and destruction are all timed.
        Container container;
        for (int i = 0; i < count; ++i)
            container.Add(item);
        // Keeps the container's data observable, so the appends cannot be optimized away.
        benchmark::DoNotOptimize(container.GetData());
    }
    // 1000 iterations at n = 1024 report 1,024,000 items.
    state.SetItemsProcessed(state.iterations() * count);
}

template <class Item> void VectorAppend(benchmark::State& state, const Item& item)
{
    const auto count = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        std::vector<Item> container;
        for (int i = 0; i < count; ++i)
            container.push_back(item);
        benchmark::DoNotOptimize(container.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// The same element-by-element growth policy with a vector, for a like-for-like comparison.
template <class Item> void VectorExactGrowthAppend(benchmark::State& state, const Item& item)
{
    const auto count = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        std::vector<Item> container;
        for (int i = 0; i < count; ++i)
        {
            // Asks for exactly one more element before each push, so growth follows the size
            // instead of the vector's own policy.
            container.reserve(container.size() + 1);
            container.push_back(item);
        }
        benchmark::DoNotOptimize(container.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void ArrayStringAppend(benchmark::State& state)
{
    Append<Orvo::Array<std::string>>(state, std::string("name"));
}
void VectorStringAppend(benchmark::State& state)
{
    VectorAppend(state, std::string("name"));
}

// Element-by-element growth reallocates on every append, as plain-value lists are configured.
void ArrayBufferIntAppend(benchmark::State& state)
{
    Append<Orvo::ArrayBuffer<int>>(state, 7);
}
// The pool configuration: 4-element granules and a large slack.
void ArrayBufferPoolAppend(benchmark::State& state)
{
    Append<Orvo::ArrayBuffer<int, 4, 1600>>(state, 7);
}
void VectorIntAppend(benchmark::State& state)
{
    VectorAppend(state, 7);
}
void VectorIntExactGrowthAppend(benchmark::State& state)
{
    VectorExactGrowthAppend(state, 7);
}

void RCPtrArrayAppend(benchmark::State& state)
{
    // A single object is created outside the timing; each Add copies the pointer, so only the
    // reference counting is timed.
    const auto item = Orvo::MakeRC<LPayload>();
    Append<Orvo::RCPtrArray<LPayload, 1, 0>>(state, item);
}
// The notification queue configuration: 256-element steps.
void RCPtrArrayQueueAppend(benchmark::State& state)
{
    const auto item = Orvo::MakeRC<LPayload>();
    Append<Orvo::RCPtrArray<LPayload, 256, 256>>(state, item);
}
void VectorSharedPtrAppend(benchmark::State& state)
{
    // One shared_ptr is copied n times, which matches the RCPtr runs.
    VectorAppend(state, std::make_shared<Payload>());
}
void VectorSharedPtrExactGrowthAppend(benchmark::State& state)
{
    VectorExactGrowthAppend(state, std::make_shared<Payload>());
}

// Growing by SetCount in one step (zero-filled) against resize.
void ArrayBufferSetCount(benchmark::State& state)
{
    const auto count = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state)
    {
        Orvo::ArrayBuffer<int> container;
        // Grows in one call instead of n appends.
        container.SetCount(count);
        benchmark::DoNotOptimize(container.GetData());
    }
}
void VectorResize(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    for (auto _ : state)
    {
        std::vector<int> container;
        container.resize(count);
        benchmark::DoNotOptimize(container.data());
    }
}

// Each append benchmark runs at 16 and 1024 elements, so small and large growth can be compared.
BENCHMARK(ArrayStringAppend)->Arg(16)->Arg(1024);
BENCHMARK(VectorStringAppend)->Arg(16)->Arg(1024);
BENCHMARK(ArrayBufferIntAppend)->Arg(16)->Arg(1024);
BENCHMARK(ArrayBufferPoolAppend)->Arg(16)->Arg(1024);
BENCHMARK(VectorIntAppend)->Arg(16)->Arg(1024);
BENCHMARK(VectorIntExactGrowthAppend)->Arg(16)->Arg(1024);
BENCHMARK(RCPtrArrayAppend)->Arg(16)->Arg(1024);
BENCHMARK(RCPtrArrayQueueAppend)->Arg(16)->Arg(1024);
BENCHMARK(VectorSharedPtrAppend)->Arg(16)->Arg(1024);
BENCHMARK(VectorSharedPtrExactGrowthAppend)->Arg(16)->Arg(1024);
// The one-step growth pair runs only at 1024 elements.
BENCHMARK(ArrayBufferSetCount)->Arg(1024);
BENCHMARK(VectorResize)->Arg(1024);

} // namespace

// Supplies main, which parses the benchmark flags and runs every registered benchmark.
BENCHMARK_MAIN();
