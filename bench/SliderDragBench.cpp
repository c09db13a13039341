// From a pointer move during a thumb drag handed to the window bridge to the moved thumb on
// screen: the root window hands the move to the thumb that holds the capture, the slider moves
// the thumb along its track and takes its value, and the end of the idle pass paints and presents
// what that invalidated. Reports the median and the 99th percentile of that time, the most pixels
// one move puts on screen and how many of them lie outside the slider's rectangle (none should).
// Runs on SDL's offscreen driver when there is no display.
#include "bench/BenchWindow.h"
#include "framework/controls/LButton.h"
#include "framework/controls/LSlider.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace
{

using namespace Orvo;

// A panel-sized window: a background and the panel's slider of 100 x 12 with a 13 x 12 thumb.
const std::string Skin = Bench::BenchWindow::SkinDocument(
    R"(<LookList Name="Track" NumLooks="3"><Look Name="Grey" Index="0"/><Look Name="Grey" Index="1"/><Look Name="Grey" Index="2"/></LookList>
<LookList Name="Thumb" NumLooks="1"><Look Name="Blue" Index="0"/></LookList>)",
    R"(<SubControl Class="Framework.Slider" Name="slider" TabStop="1" XPositionAbs="40" YPositionAbs="90" XSizeAbs="100" YSizeAbs="12"><Skin Name="slider" LookList="Track"/>
<SubControl Class="Framework.Button" Name="thumbStart" TabStop="1" XPositionAbs="0" YPositionAbs="0" XSizeAbs="13" YSizeAbs="12"><Skin Name="thumbStart" LookList="Thumb"/></SubControl>
<SubControl Class="Framework.Button" Name="thumbEnd" TabStop="-1" XPlacementAnchor="1" XPositionRel="1" XPositionAbs="0" YPositionAbs="0" XSizeAbs="13" YSizeAbs="12"><Skin Name="thumbEnd" LookList="Thumb"/></SubControl>
</SubControl>)");

Platform::Rect Overlap(const Platform::Rect& a, const Platform::Rect& b)
{
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width);
    const int bottom = std::min(a.y + a.height, b.y + b.height);
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

void ThumbMoveToPresent(benchmark::State& state)
{
    using Bench::BenchWindow;
    using Event = Platform::WindowEvent;
    BenchWindow bench(Skin, {{LSlider::ClassName, &LSlider::Create}, {LButton::ClassName, &LButton::Create}});
    OSWindow* window = bench.Open("slider drag", state);
    if (window == nullptr)
        return;
    const auto* slider = window->GetRootWindow()->GetRootControl()->FindChild<LSlider>(L"slider");

    // Grabs the thumb at its middle and drags it far enough to start the drag.
    const int y = 90 + 6;
    const int grabX = 40 + 6;
    bench.Send(BenchWindow::Pointer(Event::MouseButton, true, grabX, y));
    bench.Send(BenchWindow::Pointer(Event::MouseMove, false, grabX + 20, y));
    if (slider == nullptr || !slider->IsDragging())
    {
        state.SkipWithError("the thumb drag did not start");
        return;
    }

    // Back and forth along the track, a few pixels a move as a hand drags.
    long long presentedPixels = 0;
    long long outsideSlider = 0;
    const Platform::Rect sliderRect{40, 90, 100, 12};
    int x = grabX + 20;
    int direction = 3;
    for (auto _ : state)
    {
        x += direction;
        if (x > grabX + 80 || x < grabX + 10)
            direction = -direction;
        bench.SendTimed(BenchWindow::Pointer(Event::MouseMove, false, x, y));
        for (const Platform::Rect& rect : window->GetPresented())
            outsideSlider = std::max(outsideSlider,
                                     BenchWindow::Area(rect) - BenchWindow::Area(Overlap(rect, sliderRect)));
        presentedPixels = std::max(presentedPixels, bench.GetPresentedPixels());
    }
    bench.Send(BenchWindow::Pointer(Event::MouseButton, false, x, y));
    bench.ReportLatency(state);
    state.counters["presented_px_max"] = static_cast<double>(presentedPixels);
    state.counters["outside_slider_px_max"] = static_cast<double>(outsideSlider);
    state.counters["slider_px"] = 100.0 * 12.0;
    state.counters["window_px"] = 324.0 * 200.0;
}
BENCHMARK(ThumbMoveToPresent)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
