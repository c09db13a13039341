// SetSkin between the control panel's two skins, up to the frame on screen. The panel's own
// application object runs with its simulated device, its skin documents and its panel classes,
// and hosts "mainControl" in a real window as the program does. Each iteration applies the other
// skin (the whole tree re-applied, the window resized to the new main control, the new frame
// painted and presented) and runs the idle pass after it; median_us and p99_us report that time,
// goal under 20 ms. With stored:1 SetSkin also writes CurrentSkinIndex to UserSettings.ini, which
// reaches the disk (fsync) after the frame is presented; with stored:0 there is no settings file,
// so the figure is the time to the presented frame alone. Without a display the window runs on
// SDL's offscreen driver.
#include "app/LApplication.h"
#include "framework/controlbase/LControlFactory.h"
#include "framework/notification/LNotificationCenterManager.h"
#include "framework/platform/EventLoop.h"
#include "framework/renderer/LFont.h"
#include "framework/renderer/LRenderer.h"
#include "framework/system/OSWindow.h"
#include "framework/utilities/LRegistryKey.h"
#include "framework/utilities/ResourceCatalog.h"
#include "resources/EmbeddedResources.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TemporaryFolder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace Orvo;

void SetSkinToPresentedFrame(benchmark::State& state)
{
    const Orvo::Test::TemporaryFolder folder;
    const bool stored = state.range(0) != 0;
    // A data folder that cannot exist leaves the application without its user settings.
    const Orvo::Test::ScopedEnvironment environment(
        {{"TAVIK_SIM_DIR", folder.GetPath() + "/sim"},
         {"XDG_CONFIG_HOME", folder.GetPath() + "/config"},
         {"XDG_DATA_HOME", stored ? folder.GetPath() + "/data" : std::string("/dev/null/data")},
         {"XDG_STATE_HOME", folder.GetPath() + "/state"}});
    const std::string previousStore = LRegistryKey::GetStoreFolder();
    LRegistryKey::SetStoreFolder(folder.GetPath());
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ResourceCatalog::Register(EmbeddedResources());
    const auto factory = MakeRC<LControlFactory>(L"Tavik");
    if (factory->LoadResources(LControlFactory::ResourceBase, 0x0409) < 0 || factory->GetSkinCount() < 2)
    {
        state.SkipWithError("the skin documents did not load");
        return;
    }
    auto application =
        MakeRC<Tavik::LApplication>(factory, factory->GetApplicationStringTable(), StringW(), nullptr);
    if (application->RunApplicationStartup() < 0)
    {
        state.SkipWithError("the application did not start");
        return;
    }
    auto loop = std::make_unique<Platform::EventLoop>();
    std::string error;
    auto window = OSWindow::Create(*loop, {"SkinSwitchBench", {0, 0, 324, 200}}, 1, &error);
    if (!window)
    {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    LFont::SetMeasurementRenderer(window->GetRenderer().Get());
    application->AddRootWindow(window.get());
    window->HostControl(application->GetMainControlName());
    application->ProcessIdle(true);
    window->UpdateNow();

    std::vector<double> micros;
    std::int32_t skin = 0;
    long long presented = 0;
    for (auto _ : state)
    {
        skin = 1 - skin;
        const auto start = std::chrono::steady_clock::now();
        application->SetSkin(skin);
        application->ProcessIdle(false);
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        for (const Platform::Rect& rect : window->GetPresented())
            presented += static_cast<long long>(rect.width) * rect.height;
    }
    std::sort(micros.begin(), micros.end());
    if (!micros.empty())
    {
        state.counters["median_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
        state.counters["presented_px"] = static_cast<double>(presented) / static_cast<double>(micros.size());
    }

    application->RemoveRootWindow(window.get());
    window->Close();
    LFont::SetMeasurementRenderer(nullptr);
    application->Shutdown();
    application = nullptr;
    window.reset();
    loop.reset();
    LNotificationCenterManager::ReleaseInstance();
    LRegistryKey::SetStoreFolder(previousStore);
}
BENCHMARK(SetSkinToPresentedFrame)
    ->ArgName("stored")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

} // namespace

BENCHMARK_MAIN();
