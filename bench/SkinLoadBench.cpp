#include "framework/controlbase/LControlFactory.h"
#include "resources/EmbeddedResources.h"

#include <benchmark/benchmark.h>

// The three embedded documents are read at every start of the program, before the first window
// can appear; the goal for all three is under 5 ms.
namespace
{

using Orvo::LControlFactory;
using Orvo::MakeRC;
using Orvo::RCPtr;

void BM_LoadEmbeddedDocuments(benchmark::State& state)
{
    Orvo::ResourceCatalog::Register(Orvo::EmbeddedResources());
    for (auto _ : state)
    {
        auto factory = MakeRC<LControlFactory>(L"Tavik");
        if (Orvo::Failed(factory->LoadResources(L"::", 0x0409)))
            state.SkipWithError("the embedded documents did not load");
        benchmark::DoNotOptimize(factory.Get());
    }
}
BENCHMARK(BM_LoadEmbeddedDocuments)->Unit(benchmark::kMillisecond);

// The parts of the start: the skin alone, then the two string-table documents with the
// fallback a German user goes through (application document three times, framework twice).
void BM_LoadSkinDocument(benchmark::State& state)
{
    for (auto _ : state)
    {
        auto factory = MakeRC<LControlFactory>(L"Tavik");
        factory->LoadSkins(LControlFactory::SkinsResource);
        benchmark::DoNotOptimize(factory.Get());
    }
}
BENCHMARK(BM_LoadSkinDocument)->Unit(benchmark::kMillisecond);

void BM_LoadStringTables(benchmark::State& state)
{
    const std::int32_t locale = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state)
    {
        auto factory = MakeRC<LControlFactory>(L"Tavik");
        factory->LoadStringTables(LControlFactory::AppStringsResource,
                                  LControlFactory::FrameworkStringsResource, locale);
        benchmark::DoNotOptimize(factory.Get());
    }
}
BENCHMARK(BM_LoadStringTables)->Arg(0x0409)->Arg(0x0407)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
