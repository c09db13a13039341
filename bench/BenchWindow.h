#pragma once

#include "framework/controlbase/IControlHost.h"
#include "framework/controlbase/LControlDescriptor.h"
#include "framework/controlbase/LControlFactory.h"
#include "framework/platform/EventLoop.h"
#include "framework/platform/WindowEvent.h"
#include "framework/platform/WindowGeometry.h"
#include "framework/system/OSWindow.h"

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <memory>
#include <vector>

namespace Orvo::Bench
{

// The panel-sized window of a benchmark that times input up to the picture on screen, and the
// control host of its skin. The window runs on SDL's offscreen driver when there is no display,
// takes synthetic input and measures text with its own renderer. A benchmark function owns one
// for its run and hands events to it from the loop.
class BenchWindow : public IControlHost
{
public:
    struct ControlClass
    {
        const wchar_t* name;
        ControlCreateFunction create;
    };

    static constexpr int Width = 324;
    static constexpr int Height = 200;

    // The skin's top control "top" is of class "Bench.Control"; classes are the others it uses.
    BenchWindow(const std::string& skinDocument, std::initializer_list<ControlClass> classes);

    // A skin document of the benchmarks' own colours: grey and blue solid looks and a ramp
    // background for "top", which holds the given controls; lookLists adds to the "Background" list.
    static std::string SkinDocument(std::string_view lookLists, std::string_view controls);
    ~BenchWindow() override;
    BenchWindow(const BenchWindow&) = delete;
    BenchWindow& operator=(const BenchWindow&) = delete;

    // The window with "top" hosted and its first frame presented; null, with the benchmark
    // skipped, when it cannot be opened.
    OSWindow* Open(const char* title, benchmark::State& state);

    // Hands the event to the window and runs the idle pass that paints and presents its effect.
    void Send(const Platform::WindowEvent& event);
    // Send, timed for ReportLatency.
    void SendTimed(const Platform::WindowEvent& event);
    // The median and 99th percentile of the timed sends, as median_us and p99_us.
    void ReportLatency(benchmark::State& state);
    // The pixels the last idle pass put on screen.
    long long GetPresentedPixels() const;

    // A left-button event at a point of the window's client area.
    static Platform::WindowEvent Pointer(Platform::WindowEvent::Kind kind, bool down, int x, int y);
    static long long Area(const Platform::Rect& rect);

    LControlFactory* GetHostFactory() const override { return m_factory.Get(); }
    ConstRCPtr<LFont> GetDefaultFont() const override;
    double GetElapsedSeconds() const override { return 0.0; }

private:
    RCPtr<LControlFactory> m_factory = MakeRC<LControlFactory>(L"Bench");
    std::unique_ptr<Platform::EventLoop> m_loop;
    std::unique_ptr<OSWindow> m_window;
    std::vector<double> m_micros;
};

} // namespace Orvo::Bench
