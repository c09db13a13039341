/*
 * Assembles an in-memory skin, registers control classes with a factory and loads that skin, then
 * opens an OSWindow on its own event loop that hosts "top" and takes synthetic input. Events pass
 * through Send, which runs an idle pass so each one is painted and presented before it returns.
 * SendTimed records each send's duration, ReportLatency turns the records into percentiles, and
 * GetPresentedPixels sums what the last pass presented. The constructor must run before Open, and
 * Open must succeed before any event is sent.
 */
#include "bench/BenchWindow.h"

#include "framework/controlbase/LControl.h"
#include "framework/renderer/LFont.h"
#include "framework/renderer/LRenderer.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <span>
#include <string>

namespace Orvo::Bench
{

std::string BenchWindow::SkinDocument(std::string_view lookLists, std::string_view controls)
{
    // The caller's lookLists are spliced in after the "Background" list, and its controls go
    // inside the "top" SubControl, so both must be well-formed XML fragments.
    std::string document = R"(<Orvo_Skin_Definitions>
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
)";
    document.append(lookLists).append(R"(
</LookLists>
<Skins><Skin Name="Bench">
<SubControl Class="Bench.Control" Name="top" XSizeAbs="324" YSizeAbs="200"><Skin Name="top" LookList="Background"/>
)");
    document.append(controls).append(R"(
</SubControl>
</Skin></Skins></Orvo_Skin_Definitions>)");
    return document;
}

BenchWindow::BenchWindow(const std::string& skinDocument, std::initializer_list<ControlClass> classes)
{
    IControlHost::SetCurrent(this);
    // "Bench.Control" is always registered because the skin's "top" control uses it; the caller's
    // classes are registered after it.
    m_factory->RegisterControlClass(L"Bench.Control", &LControl::Create<LControl>);
    for (const ControlClass& controlClass : classes)
        m_factory->RegisterControlClass(controlClass.name, controlClass.create);
    m_factory->LoadSkinsFromMemory(
        std::span<const unsigned char>(reinterpret_cast<const unsigned char*>(skinDocument.data()),
                                       skinDocument.size()),
        L"bench.xml");
    m_factory->SetCurrentSkinIndex(0);
}

BenchWindow::~BenchWindow()
{
    // Teardown runs in reverse of Open: the measurement renderer belongs to the window, so it is
    // cleared before the window goes, and the window goes before the loop it was created on.
    LFont::SetMeasurementRenderer(nullptr);
    m_window.reset();
    m_loop.reset();
    IControlHost::SetCurrent(nullptr);
}

OSWindow* BenchWindow::Open(const char* title, benchmark::State& state)
{
    // The offscreen driver is chosen only when neither X11 nor Wayland is present, and overwrite 0
    // keeps any driver already set in the environment.
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    m_loop = std::make_unique<Platform::EventLoop>();
    std::string error;
    m_window = OSWindow::Create(*m_loop, {title, {0, 0, Width, Height}}, 1, &error);
    // Only S_OK counts as success; any other result skips the benchmark.
    if (!m_window || m_window->HostControl(L"top") != S_OK)
    {
        state.SkipWithError(("no window: " + error).c_str());
        return nullptr;
    }
    LFont::SetMeasurementRenderer(m_window->GetRenderer().Get());
    m_window->SetSyntheticInput(true);
    m_window->UpdateNow();
    return m_window.get();
}

void BenchWindow::Send(const Platform::WindowEvent& event)
{
    m_window->OnWindowEvent(*m_window->GetNativeWindow(), event);
    // The idle pass runs inside Send, so timed sends include painting and presenting.
    m_window->ProcessIdle(false);
}

void BenchWindow::SendTimed(const Platform::WindowEvent& event)
{
    const auto start = std::chrono::steady_clock::now();
    Send(event);
    const auto end = std::chrono::steady_clock::now();
    // Samples are never cleared, so ReportLatency covers every timed send this object has made.
    m_micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
}

void BenchWindow::ReportLatency(benchmark::State& state)
{
    if (m_micros.empty())
        return;
    std::sort(m_micros.begin(), m_micros.end());
    // This is the upper middle for even counts: with 4 samples it reads index 2.
    state.counters["median_us"] = m_micros[m_micros.size() / 2];
    // With 50 samples, 50*99/100 is 49 (the largest); with 1 sample, both terms give index 0.
    state.counters["p99_us"] = m_micros[std::min(m_micros.size() - 1, m_micros.size() * 99 / 100)];
}

long long BenchWindow::GetPresentedPixels() const
{
    long long pixels = 0;
    for (const Platform::Rect& rect : m_window->GetPresented())
        pixels += Area(rect);
    return pixels;
}

Platform::WindowEvent BenchWindow::Pointer(Platform::WindowEvent::Kind kind, bool down, int x, int y)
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

long long BenchWindow::Area(const Platform::Rect& rect)
{
    // The width is widened before multiplying, so the product is computed in 64 bits.
    return static_cast<long long>(rect.width) * rect.height;
}

ConstRCPtr<LFont> BenchWindow::GetDefaultFont() const
{
    return LFont::GetFont(L"Liberation Sans", 9.0f, 0);
}

} // namespace Orvo::Bench
