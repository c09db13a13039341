// A level meter fed as an audio program feeds it, 60 updates a second: each update sets level,
// peak and clip count, and the idle pass that follows paints and presents what it invalidated.
// Reports the CPU time of one update (set, paint, present), the most pixels one update puts on
// screen and how many of them lie outside the meter's rectangle (none should). Runs on SDL's
// offscreen driver when there is no display.
#include "bench/BenchWindow.h"
#include "framework/controls/LButton.h"
#include "framework/controls/LLevelMeter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{

using namespace Orvo;

constexpr int MeterX = 40;
constexpr int MeterY = 90;
constexpr int MeterWidth = 200;
constexpr int MeterHeight = 12;

// A horizontal meter with its lit overlay, a peak marker running to the clip light at its right
// end, all inside the meter's rectangle.
const std::string Skin = Bench::BenchWindow::SkinDocument(
    R"(<LookList Name="Off" NumLooks="1"><Look Name="Grey" Index="0"/></LookList>
<LookList Name="Lit" NumLooks="1"><Look Name="Blue" Index="0"/></LookList>
<LookList Name="Light" NumLooks="14"><Look Name="Grey" Index="0"/><Look Name="Blue" Index="7"/></LookList>)",
    R"(<SubControl Class="Framework.LevelMeter" Name="meter" TabStop="-1" XPositionAbs="40" YPositionAbs="90" XSizeAbs="200" YSizeAbs="12"><Skin Name="meter" LookList="Off"/>
<SubControl Class="Bench.Control" Name="peakLo" TabStop="-1" XPositionAbs="0" YPositionAbs="0" XSizeAbs="2" YSizeAbs="12"><Skin Name="peakLo" LookList="Lit"/></SubControl>
<SubControl Class="Bench.Control" Name="peakHi" TabStop="-1" XPositionAbs="186" YPositionAbs="0" XSizeAbs="2" YSizeAbs="12"><Skin Name="peakHi" LookList="Lit"/></SubControl>
<SubControl Class="Bench.Control" Name="activeOverlay" TabStop="-1" XPositionAbs="0" YPositionAbs="0" XSizeAbs="10" YSizeAbs="12"><Skin Name="activeOverlay" LookList="Lit"/></SubControl>
<SubControl Class="Framework.Button" Name="clipButton" TabStop="-1" XPositionAbs="188" YPositionAbs="0" XSizeAbs="12" YSizeAbs="12"><Skin Name="clipButton" LookList="Light"/></SubControl>
</SubControl>)");

Platform::Rect Overlap(const Platform::Rect& a, const Platform::Rect& b)
{
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width);
    const int bottom = std::min(a.y + a.height, b.y + b.height);
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

void LevelMeterUpdateAt60Hz(benchmark::State& state)
{
    using Bench::BenchWindow;
    BenchWindow bench(
        Skin, {{LLevelMeter::ClassName, &LLevelMeter::Create}, {LButton::ClassName, &LButton::Create}});
    OSWindow* window = bench.Open("level meter", state);
    if (window == nullptr)
        return;
    auto* meter = window->GetRootWindow()->GetRootControl()->FindChild<LLevelMeter>(L"meter");
    if (meter == nullptr)
    {
        state.SkipWithError("no level meter");
        return;
    }

    // A signal sampled 60 times a second: a beat that now and then reaches the top, with the
    // peak held and falling slowly.
    constexpr double Frame = 1.0 / 60.0;
    const Platform::Rect meterRect{MeterX, MeterY, MeterWidth, MeterHeight};
    long long frame = 0;
    double peak = 0.0;
    std::int32_t clips = 0;
    long long presentedPixels = 0;
    long long outsideMeter = 0;
    // The first frame after opening presents the whole window.
    meter->SetLevelPeakAndClipCount(0.5, 0.5, 0);
    window->ProcessIdle(false);
    for (auto _ : state)
    {
        const double t = Frame * static_cast<double>(frame++);
        const double level = std::min(1.0, std::abs(std::sin(2.0 * std::numbers::pi * 1.7 * t)) *
                                               (0.7 + 0.35 * std::sin(2.0 * std::numbers::pi * 0.3 * t)));
        if (level >= 1.0)
            ++clips;
        peak = std::max(level, peak - 0.4 * Frame);
        meter->SetLevelPeakAndClipCount(level, peak, clips);
        window->ProcessIdle(false);
        for (const Platform::Rect& rect : window->GetPresented())
            outsideMeter =
                std::max(outsideMeter, BenchWindow::Area(rect) - BenchWindow::Area(Overlap(rect, meterRect)));
        presentedPixels = std::max(presentedPixels, bench.GetPresentedPixels());
    }
    state.counters["presented_px_max"] = static_cast<double>(presentedPixels);
    state.counters["outside_meter_px_max"] = static_cast<double>(outsideMeter);
    state.counters["meter_px"] = static_cast<double>(MeterWidth * MeterHeight);
    state.counters["window_px"] = static_cast<double>(BenchWindow::Width * BenchWindow::Height);
}
BENCHMARK(LevelMeterUpdateAt60Hz)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
