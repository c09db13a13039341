// The main window's steady full frame (the skin's "mainControl", 324 x 200, the panel classes as
// stand-ins) painted through the OpenGL renderer and through the 2D renderer in the same run, each
// in its own window, from the invalidation to the frame on screen. Needs a display (run it under
// Xvfb); the OpenGL renderer runs on Mesa's software rasteriser (llvmpipe), whose worker threads
// the CPU time of the calling thread leaves out, so both report wall time.
#include "framework/application/FrameworkControlClasses.h"
#include "framework/controlbase/IControlHost.h"
#include "framework/controlbase/LControlFactory.h"
#include "framework/controlbase/LStandInControl.h"
#include "framework/platform/EventLoop.h"
#include "framework/renderer/LFont.h"
#include "framework/renderer/LFontFileInfo.h"
#include "framework/renderer/LGDIRenderer.h"
#include "framework/system/OSWindow.h"
#include "resources/EmbeddedResources.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace
{

using namespace Orvo;

constexpr int Width = 324;
constexpr int Height = 200;

// The application's factory, with the panel's own classes standing in, and one text measurement
// for both renderers, so that both lay out the same tree.
class PanelHost : public IControlHost
{
public:
    PanelHost()
    {
        ResourceCatalog::Register(EmbeddedResources());
        m_factory->LoadResources(LControlFactory::ResourceBase, 0x0409);
        for (const FrameworkControlClass& controlClass : GetFrameworkControlClasses())
            m_factory->RegisterControlClass(controlClass.name, controlClass.create);
        for (const wchar_t* name :
             {L"ControlPanel.MainControl", L"ControlPanel.Panel.DriverStandardProperties",
              L"ControlPanel.View.Device", L"ControlPanel.Panel.SampleRate",
              L"ControlPanel.Panel.BufferSize"})
            m_factory->RegisterControlClass(name, &LStandInControl::Create);
        StringW fontName = L"Liberation Sans";
        float fontSize = 9.0f;
        std::int32_t fontStyle = 0;
        LFontFileInfo::SetSystemFontName(fontName);
        m_factory->GetSkinFont(fontName, fontSize, fontStyle);
        m_font = LFont::GetFont(fontName, fontSize, fontStyle);
        IControlHost::SetCurrent(this);
        LFont::SetMeasurementRenderer(m_measurer.Get());
    }
    ~PanelHost() override
    {
        LFont::SetMeasurementRenderer(nullptr);
        IControlHost::SetCurrent(nullptr);
    }
    PanelHost(const PanelHost&) = delete;
    PanelHost& operator=(const PanelHost&) = delete;

    LControlFactory* GetHostFactory() const override { return m_factory.Get(); }
    ConstRCPtr<LFont> GetDefaultFont() const override { return m_font; }
    double GetElapsedSeconds() const override { return 0.0; }

private:
    RCPtr<LControlFactory> m_factory = MakeRC<LControlFactory>(L"Tavik");
    RCPtr<LGDIRenderer> m_measurer = MakeRC<LGDIRenderer>();
    ConstRCPtr<LFont> m_font;
};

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
    PanelHost host;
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
