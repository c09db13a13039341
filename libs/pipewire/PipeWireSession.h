#pragma once

#include "libs/deviceinterface/DeviceInterface.h"
#include "libs/deviceinterface/DeviceValue.h"
#include "libs/pipewire/PipeWireGraphState.h"

#include <cstdint>
#include <map>
#include <memory>

struct pw_thread_loop;
struct pw_context;
struct pw_core;
struct pw_registry;
struct pw_proxy;
struct pw_core_info;
struct pw_node_info;
struct spa_dict;
struct spa_source;

namespace PipeWireDevice
{

// The library's link to the audio server, from discovery to QUOR_ReleaseAll: a pw_thread_loop
// that follows the "settings" metadata and the graph's nodes, reports every change of a device
// identifier to the host's callback from that loop in the order the changes happened, and
// reconnects whenever the server goes away. Every public call takes the loop's lock, so a report
// never runs beside one, and none runs once Disconnect or Shutdown has returned.
class PipeWireSession
{
public:
    using DeviceValue = DeviceSim::DeviceValue;

    // Starts the loop and waits, briefly, for the server's first answer; without a server the
    // session keeps trying in the background.
    PipeWireSession();
    ~PipeWireSession();
    PipeWireSession(const PipeWireSession&) = delete;
    PipeWireSession& operator=(const PipeWireSession&) = delete;

    static const QUOR_DeviceDescription& GetDescription();
    static bool Describes(const QUOR_DeviceDescription* desc);

    void Connect(QUOR_ReportCallback callback, void* context);
    void Disconnect();
    bool IsConnected() const;

    DeviceValue Read(int32_t id) const;
    // Sets the metadata and waits until the server has answered, so that a reader of the metadata
    // sees the new value once this returns.
    int32_t Write(int32_t id, const DeviceValue& value);

    bool IsOnLoopThread() const;
    // Stops the loop and lets go of the server; refused (false) on the loop's own thread.
    bool Shutdown();

private:
    struct BoundNode;
    enum class Phase
    {
        Offline,
        Starting,
        Ready,
        Lost,
    };

    static void OnCoreInfo(void* data, const pw_core_info* info);
    static void OnCoreDone(void* data, uint32_t id, int seq);
    static void OnCoreError(void* data, uint32_t id, int seq, int res, const char* message);
    static void OnGlobal(void* data, uint32_t id, uint32_t permissions, const char* type, uint32_t version,
                         const spa_dict* props);
    static void OnGlobalRemove(void* data, uint32_t id);
    static int OnMetadataProperty(void* data, uint32_t subject, const char* key, const char* type,
                                  const char* value);
    static void OnNodeInfo(void* data, const pw_node_info* info);
    static void OnRetry(void* data, uint64_t expirations);

    void TryConnect();
    void TearDown();
    void ArmRetry(uint64_t delayNs);
    void AddGlobal(uint32_t id, const char* type, const spa_dict* props);
    void RemoveGlobal(uint32_t id);
    void ReleaseMetadata();
    void UpdateNode(BoundNode& bound, const pw_node_info& info);
    void OnServerLost();
    // Reports what changed since the last report; `all` reports -2 and 0 to 10 whatever changed.
    void Publish(bool all);
    void Report(int32_t id, const DeviceValue& value);
    // Waits on the loop (lock held) until `done` holds or the time is up; false then.
    template <typename Done> bool WaitUntil(int64_t timeoutNs, Done done);

    pw_thread_loop* m_loop = nullptr;
    pw_context* m_context = nullptr;
    pw_core* m_core = nullptr;
    pw_registry* m_registry = nullptr;
    pw_proxy* m_metadata = nullptr;
    uint32_t m_metadataId = 0;
    spa_source* m_retryTimer = nullptr;
    // Listener hooks live in their own blocks so that this header needs no libpipewire types.
    struct Hooks;
    std::unique_ptr<Hooks> m_hooks;
    std::map<uint32_t, std::unique_ptr<BoundNode>> m_nodes;

    Phase m_phase = Phase::Offline;
    int m_startSeq = 0;
    int m_startStage = 0;
    int m_lastDoneSeq = 0;
    bool m_stopped = false;
    PipeWireGraphState m_state;
    std::map<int32_t, DeviceValue> m_reported;

    QUOR_ReportCallback m_callback = nullptr;
    void* m_callbackContext = nullptr;
};

} // namespace PipeWireDevice
