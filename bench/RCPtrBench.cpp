#include "framework/objectbase/RCPtr.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

class LPayload : public virtual Orvo::LRefCountedObject
{
public:
    int value = 1;
};

struct Payload
{
    int value = 1;
};

// Copy and release of a smart pointer: one atomic increment and one decrement each time.
void RCPtrCopy(benchmark::State& state)
{
    const auto source = Orvo::MakeRC<LPayload>();
    for (auto _ : state)
    {
        Orvo::RCPtr<LPayload> copy(source);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(RCPtrCopy);

void SharedPtrCopy(benchmark::State& state)
{
    const auto source = std::make_shared<Payload>();
    for (auto _ : state)
    {
        std::shared_ptr<Payload> copy(source);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(SharedPtrCopy);

// Assignment between two held objects: release one, take the other.
void RCPtrAssign(benchmark::State& state)
{
    const auto a = Orvo::MakeRC<LPayload>();
    const auto b = Orvo::MakeRC<LPayload>();
    Orvo::RCPtr<LPayload> target;
    bool flip = false;
    for (auto _ : state)
    {
        target = (flip = !flip) ? a : b;
        benchmark::DoNotOptimize(target);
    }
}
BENCHMARK(RCPtrAssign);

void SharedPtrAssign(benchmark::State& state)
{
    const auto a = std::make_shared<Payload>();
    const auto b = std::make_shared<Payload>();
    std::shared_ptr<Payload> target;
    bool flip = false;
    for (auto _ : state)
    {
        target = (flip = !flip) ? a : b;
        benchmark::DoNotOptimize(target);
    }
}
BENCHMARK(SharedPtrAssign);

// Copies of one object from several threads at once (contended count).
void RCPtrCopyContended(benchmark::State& state)
{
    static const auto source = Orvo::MakeRC<LPayload>();
    for (auto _ : state)
    {
        Orvo::RCPtr<LPayload> copy(source);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(RCPtrCopyContended)->Threads(2);

void SharedPtrCopyContended(benchmark::State& state)
{
    static const auto source = std::make_shared<Payload>();
    for (auto _ : state)
    {
        std::shared_ptr<Payload> copy(source);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(SharedPtrCopyContended)->Threads(2);

// Copies in a process that runs several threads, each on its own object (atomic, uncontended).
void RCPtrCopyPerThread(benchmark::State& state)
{
    const auto source = Orvo::MakeRC<LPayload>();
    for (auto _ : state)
    {
        Orvo::RCPtr<LPayload> copy(source);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(RCPtrCopyPerThread)->Threads(2);

void SharedPtrCopyPerThread(benchmark::State& state)
{
    const auto source = std::make_shared<Payload>();
    for (auto _ : state)
    {
        std::shared_ptr<Payload> copy(source);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(SharedPtrCopyPerThread)->Threads(2);

} // namespace

BENCHMARK_MAIN();
