// The application's main control ("mainControl", every class a stand-in) in its 324 x 200 window:
// creating the whole tree from its descriptors and laying it out, one relayout after a resize, and
// a relayout of every control that moves nothing, which should not touch the heap. Counters: the
// controls of the tree, heap allocations per relayout that moves nothing, and the bytes allocated
// per control while the tree is created.
#include "bench/BenchRootWindow.h"
#include "bench/PanelSkinHost.h"
#include "framework/controlbase/LControl.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <vector>

namespace
{

std::size_t s_allocations = 0;
std::size_t s_allocatedBytes = 0;

} // namespace

[[gnu::noinline]] void* operator new(std::size_t size)
{
    ++s_allocations;
    s_allocatedBytes += size;
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

// Kept out of line: inlined into a delete expression, free would look mismatched with new.
[[gnu::noinline]] void operator delete(void* memory) noexcept
{
    std::free(memory);
}

[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace
{

using namespace Orvo;
using Bench::BenchRootWindow;

// The application's factory and text measurement, and a window of the panel's fixed size.
class TreeHost : public PanelSkinHost, public BenchRootWindow
{
public:
    RCPtr<LControl> CreateMainControl()
    {
        RCPtr<LControl> control = GetHostFactory()->CreateTopLevelControl(L"mainControl", this);
        control->SetRect({0.0, 0.0, Width, Height});
        return control;
    }
};

void CollectControls(LControl& control, std::vector<LControl*>& controls)
{
    controls.push_back(&control);
    for (const RCPtr<LControl>& child : control.GetChildren().GetCreationOrder())
        CollectControls(*child, controls);
}

void BM_CreateMainControlTree(benchmark::State& state)
{
    TreeHost host;
    // Fonts are measured once per process; the first tree pays for it.
    RCPtr<LControl> warm = host.CreateMainControl();
    std::vector<LControl*> controls;
    CollectControls(*warm, controls);
    TreeHost::Release(warm);
    std::size_t bytes = 0;
    for (auto _ : state)
    {
        const std::size_t before = s_allocatedBytes;
        RCPtr<LControl> control = host.CreateMainControl();
        bytes = s_allocatedBytes - before;
        state.PauseTiming();
        TreeHost::Release(control);
        state.ResumeTiming();
    }
    state.counters["controls"] = static_cast<double>(controls.size());
    state.counters["bytes_per_control"] = static_cast<double>(bytes) / static_cast<double>(controls.size());
}
BENCHMARK(BM_CreateMainControlTree)->Unit(benchmark::kMicrosecond);

// The device view, which fills the main control, resized: every child places itself again.
void BM_RelayoutAfterResize(benchmark::State& state)
{
    TreeHost host;
    RCPtr<LControl> control = host.CreateMainControl();
    LControl& view = *control->FindChild(L"viewDevice");
    bool larger = false;
    for (auto _ : state)
    {
        larger = !larger;
        view.SetRect({0.0, 0.0, larger ? TreeHost::Width + 40.0 : TreeHost::Width,
                      larger ? TreeHost::Height + 30.0 : TreeHost::Height});
    }
    TreeHost::Release(control);
}
BENCHMARK(BM_RelayoutAfterResize)->Unit(benchmark::kMicrosecond);

// Every control computes its rectangle again and finds it where it is.
void BM_RelayoutMovingNothing(benchmark::State& state)
{
    TreeHost host;
    RCPtr<LControl> control = host.CreateMainControl();
    std::vector<LControl*> controls;
    CollectControls(*control, controls);
    for (LControl* each : controls)
        each->Layout();
    std::size_t allocations = 0;
    for (auto _ : state)
    {
        const std::size_t before = s_allocations;
        for (LControl* each : controls)
            each->Layout();
        allocations = s_allocations - before;
    }
    state.counters["allocations"] = static_cast<double>(allocations);
    TreeHost::Release(control);
}
BENCHMARK(BM_RelayoutMovingNothing)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
