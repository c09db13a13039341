// The device engine against the built DeviceInterface.so: how long a change inside the simulator
// takes to reach the user interface as a notification delivered by a drain, and how many writes per
// second pass through SetParamValueRel (each one sent to the device, stored and announced).
#include "app/engine/LRootModuleEngine.h"
#include "framework/notification/LNotificationCenterManager.h"
#include "framework/notification/NotificationIds.h"
#include "framework/objectbase/LPair.h"
#include "framework/utilities/LRegistryKey.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TemporaryFolder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace Tavik
{
namespace
{

using namespace Orvo;

// Remembers the last clock-source announcement delivered.
class ClockSourceWatcher : public LNotificationClient
{
public:
    HRESULT Receive(LNotificationDistributor*, LNotification* notification) override
    {
        if (const auto* pair = notification->GetParameterAs<LPair<unsigned int, Variant>>();
            pair && pair->GetKey() == 6)
            lastClockSource = pair->GetValue().ToInt32();
        return S_OK;
    }

    std::int32_t lastClockSource = -1;
};

// An engine on the built library, with the simulator's files and the registry in folders of its own.
class EngineSession
{
public:
    EngineSession()
        : m_environment({{"TAVIK_SIM_DIR", m_simulatorFolder.Path()}}),
          m_center(LNotificationCenterManager::GetDefaultCenter()), m_watcher(new ClockSourceWatcher()),
          m_engine(new LRootModuleEngine(L"{7D1C52A4-3E0B-4F6A-9C1D-2B8E5F0A6C13}"))
    {
        LRegistryKey::SetStoreFolder(m_registryFolder.Path());
        m_watcher->Register(m_center.Get(), Nid::ParamModuleStateChange);
        m_engine->Initialize(0);
    }

    ~EngineSession()
    {
        m_engine = nullptr;
        m_watcher->UnregisterFromAll();
        m_center = nullptr;
        LNotificationCenterManager::ReleaseInstance();
    }

    bool HasDevice() const { return !LRootModuleEngine::GetRootModule()->HasNoDevice(); }

    Test::TemporaryFolder m_simulatorFolder;
    Test::TemporaryFolder m_registryFolder;
    Test::ScopedEnvironment m_environment;
    RCPtr<LNotificationCenter> m_center;
    RCPtr<ClockSourceWatcher> m_watcher;
    RCPtr<LRootModuleEngine> m_engine;
};

void BM_DeviceChangeToDeliveredNotification(benchmark::State& state)
{
    EngineSession session;
    if (!session.HasDevice())
    {
        state.SkipWithError("DeviceInterface.so not found beside the benchmark");
        return;
    }
    const RCPtr<LRootModule> root = LRootModuleEngine::GetRootModule();
    QUOR_DeviceInterface& device = root->GetDeviceInterface();
    const QUOR_DeviceInterface::Description desc = root->GetDeviceDescription();
    std::int32_t source = 0;
    for (auto _ : state)
    {
        source = (source + 1) % 4;
        const auto start = std::chrono::steady_clock::now();
        // The change happens inside the simulator, as if made on the hardware; the library's
        // thread reports it, the engine posts it, and the run loop's drain delivers it.
        device.SetParamValue(desc, 6, Variant(source));
        while (session.m_watcher->lastClockSource != source)
            session.m_center->Process(false);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_DeviceChangeToDeliveredNotification)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_SetParamValueRel(benchmark::State& state)
{
    EngineSession session;
    if (!session.HasDevice())
    {
        state.SkipWithError("DeviceInterface.so not found beside the benchmark");
        return;
    }
    const Variant sizes[] = {Variant(std::int32_t{256}), Variant(std::int32_t{512})};
    std::int64_t writes = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(session.m_engine->SetParamValueRel(3, sizes[writes & 1]));
        // The run loop drains about thirty times a second; draining every 64 writes keeps the
        // queue as short as the program would.
        if ((++writes & 63) == 0)
            session.m_center->Process(false);
    }
    state.SetItemsProcessed(writes);
}
BENCHMARK(BM_SetParamValueRel)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Tavik

BENCHMARK_MAIN();
