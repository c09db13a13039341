// From a pointer press handed to the window bridge to the changed rectangle on screen: the root
// window routes the press to the button under the pointer, the button shows its pressed look,
// and the end of the idle pass paints and presents what that invalidated. Reports the median and
// the 99th percentile of that time, and how many pixels one press puts on screen (only the
// button's rectangle, never the whole window). Runs on SDL's offscreen driver when there is no
// display.
#include "bench/BenchWindow.h"
#include "framework/controlbase/LControl.h"

#include <benchmark/benchmark.h>

namespace
{

using namespace Orvo;

// Shows its second look while the left button is pressed on it.
class PressedLookControl : public LControl
{
public:
    using LControl::LControl;

protected:
    void ConditionsChanged(std::uint32_t) override
    {
        SelectLook((GetConditions() & LeftPressedCondition) != 0 ? 1 : 0);
    }
};

// A panel-sized window: a background and six buttons of 90 x 24.
const std::string Skin = Bench::BenchWindow::SkinDocument(
    R"(<LookList Name="Button" NumLooks="2"><Look Name="Grey" Index="0"/><Look Name="Blue" Index="1"/></LookList>)",
    R"(<SubControl Class="Bench.Button" Name="b0" LayoutOrder="0" TabStop="1" XPositionAbs="10" YPositionAbs="20" XSizeAbs="90" YSizeAbs="24"><Skin Name="b" LookList="Button"/></SubControl>
<SubControl Class="Bench.Button" Name="b1" LayoutOrder="1" TabStop="2" XPositionAbs="115" YPositionAbs="20" XSizeAbs="90" YSizeAbs="24"><Skin Name="b" LookList="Button"/></SubControl>
<SubControl Class="Bench.Button" Name="b2" LayoutOrder="2" TabStop="3" XPositionAbs="220" YPositionAbs="20" XSizeAbs="90" YSizeAbs="24"><Skin Name="b" LookList="Button"/></SubControl>
<SubControl Class="Bench.Button" Name="b3" LayoutOrder="3" TabStop="4" XPositionAbs="10" YPositionAbs="150" XSizeAbs="90" YSizeAbs="24"><Skin Name="b" LookList="Button"/></SubControl>
<SubControl Class="Bench.Button" Name="b4" LayoutOrder="4" TabStop="5" XPositionAbs="115" YPositionAbs="150" XSizeAbs="90" YSizeAbs="24"><Skin Name="b" LookList="Button"/></SubControl>
<SubControl Class="Bench.Button" Name="b5" LayoutOrder="5" TabStop="6" XPositionAbs="220" YPositionAbs="150" XSizeAbs="90" YSizeAbs="24"><Skin Name="b" LookList="Button"/></SubControl>)");

void PressToPresent(benchmark::State& state)
{
    using Bench::BenchWindow;
    BenchWindow bench(Skin, {{L"Bench.Button", &LControl::Create<PressedLookControl>}});
    if (bench.Open("input latency", state) == nullptr)
        return;
    const int x = 115 + 45;
    const int y = 20 + 12;
    long long presentedPixels = 0;
    for (auto _ : state)
    {
        bench.SendTimed(BenchWindow::Pointer(Platform::WindowEvent::MouseButton, true, x, y));
        presentedPixels = bench.GetPresentedPixels();
        state.PauseTiming();
        bench.Send(BenchWindow::Pointer(Platform::WindowEvent::MouseButton, false, x, y));
        state.ResumeTiming();
    }
    bench.ReportLatency(state);
    state.counters["presented_px"] = static_cast<double>(presentedPixels);
    state.counters["window_px"] = 324.0 * 200.0;
}
BENCHMARK(PressToPresent)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
