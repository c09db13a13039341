// The main window's steady full frame (the skin's "mainControl", 324 x 200, the panel classes as
// stand-ins) painted through the OpenGL renderer and through the 2D renderer in the same run, each
// in its own window, from the invalidation to the frame on screen. Needs a display (run it under
// Xvfb); the OpenGL renderer runs on Mesa's software rasteriser (llvmpipe), whose worker threads
// the CPU time of the calling thread leaves out, so both report wall time.
#include "bench/PanelSkinHost.h"
#include "framework/platform/EventLoop.h"
#include "framework/system/OSWindow.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace
{

using namespace Orvo;

constexpr int Width = 324;
constexpr int Height = 200;

void BM_MainWindowFullFrame(benchmark::State& state)
{
    const auto kind = static_cast<std::int32_t>(state.range(0));
    if (std::getenv("DISPLAY") == nullptr)
    {
        state.SkipWithError("no display: run under Xvfb");
        return;
    }
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    // One loop for the process: SDL's video does not start again once GL has been loaded.
    static Platform::EventLoop loop;
    PanelSkinHost host;
    std::string error;
    const std::unique_ptr<OSWindow> window =
        OSWindow::Create(loop, {"main window frame", {0, 0, Width, Height}}, kind, &error);
    if (!window || window->GetRenderer()->GetRendererKind() != kind ||
        window->HostControl(L"mainControl") != S_OK)
    {
        state.SkipWithError(("no window of that renderer: " + error).c_str());
        return;
    }
    window->Show(IWindowOSServices::ShowCommand::Show);
    window->UpdateNow();
    for (auto _ : state)
        window->UpdateNow();
    state.counters["pixels"] = Width * Height;
    state.SetLabel(kind == 0 ? "OpenGL (llvmpipe)" : "2D (Cairo)");
}
BENCHMARK(BM_MainWindowFullFrame)
    ->ArgName("kind")
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
