// From a pointer move during a thumb drag handed to the window bridge to the moved thumb on
// screen: the root window hands the move to the thumb that holds the capture, the slider moves
// the thumb along its track and takes its value, and the end of the idle pass paints and presents
// what that invalidated. Reports the median and the 99th percentile of that time, the most pixels
// one move puts on screen and how many of them lie outside the slider's rectangle (none should).
// Runs on SDL's offscreen driver when there is no display.
#include "framework/controlbase/IControlHost.h"
#include "framework/controlbase/LControl.h"
#include "framework/controlbase/LControlFactory.h"
#include "framework/controls/LButton.h"
#include "framework/controls/LSlider.h"
#include "framework/platform/EventLoop.h"
#include "framework/platform/WindowEvent.h"
#include "framework/renderer/LFont.h"
#include "framework/renderer/LRenderer.h"
#include "framework/system/OSWindow.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

namespace
{

using namespace Orvo;

// A panel-sized window: a background and the panel's slider of 100 x 12 with a 13 x 12 thumb.
const char* Skin = R"(<Orvo_Skin_Definitions>
<Colorizer Name="Grey" ColorType="SolidFill" Color="0xFF808080"/>
<Colorizer Name="Blue" ColorType="SolidFill" Color="0xFF2040C0"/>
<Colorizer Name="Ramp" ColorType="LinearGradient" Color="0xFF000000" GradientEndColor="0xFFFFFFFF" GradientStartX="0" GradientStartY="0" GradientEndX="1" GradientEndY="1"/>
<Part Name="Grey" Width="8" Height="8" ResizeType="Tile" ColorizerName="Grey" ColorizerAlphaMod="1"/>
<Part Name="Blue" Width="8" Height="8" ResizeType="Tile" ColorizerName="Blue" ColorizerAlphaMod="1"/>
<Part Name="Ramp" Width="64" Height="64" ResizeType="Stretch" ColorizerName="Ramp" ColorizerAlphaMod="1"/>
<Looks>
<Look Name="Ramp"><ClientPart Name="Ramp" OffsetLeft="0" OffsetTop="0" OffsetRight="0" OffsetBottom="0"/></Look>
<Look Name="Grey"><ClientPart Name="Grey" OffsetLeft="0" OffsetTop="0" OffsetRight="0" OffsetBottom="0"/></Look>
<Look Name="Blue"><ClientPart Name="Blue" OffsetLeft="0" OffsetTop="0" OffsetRight="0" OffsetBottom="0"/></Look>
</Looks>
<LookLists>
<LookList Name="Background" NumLooks="1"><Look Name="Ramp" Index="0"/></LookList>
<LookList Name="Track" NumLooks="3"><Look Name="Grey" Index="0"/><Look Name="Grey" Index="1"/><Look Name="Grey" Index="2"/></LookList>
<LookList Name="Thumb" NumLooks="1"><Look Name="Blue" Index="0"/></LookList>
</LookLists>
<Skins><Skin Name="Bench">
<SubControl Class="Bench.Control" Name="top" XSizeAbs="324" YSizeAbs="200"><Skin Name="top" LookList="Background"/>
<SubControl Class="Framework.Slider" Name="slider" TabStop="1" XPositionAbs="40" YPositionAbs="90" XSizeAbs="100" YSizeAbs="12"><Skin Name="slider" LookList="Track"/>
<SubControl Class="Framework.Button" Name="thumbStart" TabStop="1" XPositionAbs="0" YPositionAbs="0" XSizeAbs="13" YSizeAbs="12"><Skin Name="thumbStart" LookList="Thumb"/></SubControl>
<SubControl Class="Framework.Button" Name="thumbEnd" TabStop="-1" XPlacementAnchor="1" XPositionRel="1" XPositionAbs="0" YPositionAbs="0" XSizeAbs="13" YSizeAbs="12"><Skin Name="thumbEnd" LookList="Thumb"/></SubControl>
</SubControl>
</SubControl>
</Skin></Skins></Orvo_Skin_Definitions>)";

class BenchHost : public IControlHost
{
public:
    BenchHost()
    {
        IControlHost::SetCurrent(this);
        m_factory->RegisterControlClass(L"Bench.Control", &LControl::Create<LControl>);
        m_factory->RegisterControlClass(LSlider::ClassName, &LSlider::Create);
        m_factory->RegisterControlClass(LButton::ClassName, &LButton::Create);
        const std::string document = Skin;
        m_factory->LoadSkinsFromMemory(
            std::span<const unsigned char>(reinterpret_cast<const unsigned char*>(document.data()),
                                           document.size()),
            L"bench.xml");
        m_factory->SetCurrentSkinIndex(0);
    }
    ~BenchHost() override { IControlHost::SetCurrent(nullptr); }
    BenchHost(const BenchHost&) = delete;
    BenchHost& operator=(const BenchHost&) = delete;

    LControlFactory* GetHostFactory() const override { return m_factory.Get(); }
    ConstRCPtr<LFont> GetDefaultFont() const override { return LFont::GetFont(L"Liberation Sans", 9.0f, 0); }
    double GetElapsedSeconds() const override { return 0.0; }

private:
    RCPtr<LControlFactory> m_factory = MakeRC<LControlFactory>(L"Bench");
};

Platform::WindowEvent Pointer(Platform::WindowEvent::Kind kind, bool down, int x, int y)
{
    Platform::WindowEvent event;
    event.kind = kind;
    event.button = 1;
    event.down = down;
    event.clicks = 1;
    event.x = x;
    event.y = y;
    return event;
}

long long Area(const Platform::Rect& rect)
{
    return static_cast<long long>(rect.width) * rect.height;
}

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
    using Event = Platform::WindowEvent;
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    BenchHost host;
    Platform::EventLoop loop;
    std::string error;
    auto window = OSWindow::Create(loop, {"slider drag", {0, 0, 324, 200}}, 1, &error);
    if (!window || window->HostControl(L"top") != S_OK)
    {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    LFont::SetMeasurementRenderer(window->GetRenderer().Get());
    window->SetSyntheticInput(true);
    window->UpdateNow();
    const auto* slider = window->GetRootWindow()->GetRootControl()->FindChild<LSlider>(L"slider");
    Platform::NativeWindow& native = *window->GetNativeWindow();

    // Grabs the thumb at its middle and drags it far enough to start the drag.
    const int y = 90 + 6;
    const int grabX = 40 + 6;
    window->OnWindowEvent(native, Pointer(Event::MouseButton, true, grabX, y));
    window->ProcessIdle(false);
    window->OnWindowEvent(native, Pointer(Event::MouseMove, false, grabX + 20, y));
    window->ProcessIdle(false);
    if (slider == nullptr || !slider->IsDragging())
    {
        state.SkipWithError("the thumb drag did not start");
        return;
    }

    // Back and forth along the track, a few pixels a move as a hand drags.
    std::vector<double> micros;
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
        const auto start = std::chrono::steady_clock::now();
        window->OnWindowEvent(native, Pointer(Event::MouseMove, false, x, y));
        window->ProcessIdle(false);
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        long long pixels = 0;
        for (const Platform::Rect& rect : window->GetPresented())
        {
            pixels += Area(rect);
            outsideSlider = std::max(outsideSlider, Area(rect) - Area(Overlap(rect, sliderRect)));
        }
        presentedPixels = std::max(presentedPixels, pixels);
    }
    window->OnWindowEvent(native, Pointer(Event::MouseButton, false, x, y));
    window->ProcessIdle(false);
    std::sort(micros.begin(), micros.end());
    if (!micros.empty())
    {
        state.counters["median_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    }
    state.counters["presented_px_max"] = static_cast<double>(presentedPixels);
    state.counters["outside_slider_px_max"] = static_cast<double>(outsideSlider);
    state.counters["slider_px"] = 100.0 * 12.0;
    state.counters["window_px"] = 324.0 * 200.0;
    LFont::SetMeasurementRenderer(nullptr);
}
BENCHMARK(ThumbMoveToPresent)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
