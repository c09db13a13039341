/*
 * Runs a libpipewire thread loop that connects to the audio server, follows its registry, binds
 * each node global and the first metadata object named "settings", and feeds what they report into
 * a PipeWireGraphState. TryConnect starts a connection or goes Offline and arms the retry timer;
 * two core sync answers make it Ready; a broken pipe makes it Lost, after which the timer tears
 * down and reconnects. Calls from other threads take the loop lock and read or check the same
 * state that the loop callbacks update, and Write sets metadata and waits for the server's answer.
 * Changes go out through the registered report callback, each identifier only when its value
 * differs from the one last reported.
 */
#include "libs/pipewire/PipeWireSession.h"

#include <pipewire/extensions/metadata.h>
#include <pipewire/pipewire.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace PipeWireDevice
{

namespace
{

constexpr int64_t FirstAnswerTimeoutNs = 2'000'000'000;
constexpr int64_t WriteAnswerTimeoutNs = 2'000'000'000;
// Delay before the next try after the server could not be reached.
constexpr uint64_t RetryDelayNs = 200'000'000;
// Tearing down from inside the core's own error event would free what the event still uses.
constexpr uint64_t LostDelayNs = 1'000'000;
constexpr const char* DeviceNameVariable = "TAVIK_PIPEWIRE_DEVICE";

// The order of a full report: attachment first, then the device's values.
constexpr int32_t ReportOrder[] = {
    QUOR_PARAM_ATTACHED,          QUOR_PARAM_VERSION_FIRMWARE, QUOR_PARAM_VERSION_PROTOCOL,
    QUOR_PARAM_BUFFER_SIZE_RANGE, QUOR_PARAM_BUFFER_SIZE,      QUOR_PARAM_SAMPLE_RATE_LIST,
    QUOR_PARAM_SAMPLE_RATE,       QUOR_PARAM_CLOCK_SOURCE,     QUOR_PARAM_CLOCK_STATUS,
    QUOR_PARAM_CLOCK_SOURCE_LIST, QUOR_PARAM_STREAMING,        QUOR_PARAM_STREAMING_SESSIONS};

QUOR_DeviceDescription MakeDescription()
{
    QUOR_DeviceDescription description{};
    const char name[] = "PipeWire graph";
    // sizeof name counts the closing zero; the remaining bytes stay zero from the {}
    // initialisation, so Describes can compare the whole array.
    std::memcpy(description.bytes, name, sizeof name);
    return description;
}

std::string DeviceNameFilter()
{
    const char* name = std::getenv(DeviceNameVariable);
    // An unset variable gives an empty filter, which counts every audio device node as the
    // hardware.
    return name != nullptr ? name : "";
}

// libpipewire calls back into C++ here; nothing it cannot handle may escape into it.
template <typename Body> void Shielded(Body&& body) noexcept
{
    try
    {
        // A throwing body leaves its event half handled; nothing it already changed is rolled
        // back.
        body();
    }
    catch (...)
    {
    }
}

class LoopLock
{
public:
    // The lock is held for the whole scope and released on every return path.
    explicit LoopLock(pw_thread_loop* loop) : m_loop(loop) { pw_thread_loop_lock(m_loop); }
    ~LoopLock() { pw_thread_loop_unlock(m_loop); }
    LoopLock(const LoopLock&) = delete;
    LoopLock& operator=(const LoopLock&) = delete;

private:
    pw_thread_loop* m_loop;
};

} // namespace

struct PipeWireSession::Hooks
{
    // libpipewire keeps pointers to these hooks and event tables while they are registered, so
    // they live in one heap block owned by the session.
    spa_hook core{};
    spa_hook registry{};
    spa_hook metadata{};
    pw_core_events coreEvents{};
    pw_registry_events registryEvents{};
    pw_metadata_events metadataEvents{};
    pw_node_events nodeEvents{};
};

struct PipeWireSession::BoundNode
{
    // OnNodeInfo gets the BoundNode as its data and reaches the session through this pointer.
    PipeWireSession* session;
    uint32_t id;
    pw_proxy* proxy;
    spa_hook listener{};
    // Kept between info events, because the properties come only when their change bit is set
    // while the state comes every time.
    PipeWireGraphState::Node node;
};

PipeWireSession::PipeWireSession() : m_hooks(std::make_unique<Hooks>()), m_state(DeviceNameFilter())
{
    // The event tables are filled before TryConnect registers any listener with them.
    m_hooks->coreEvents.version = PW_VERSION_CORE_EVENTS;
    m_hooks->coreEvents.info = &PipeWireSession::OnCoreInfo;
    m_hooks->coreEvents.done = &PipeWireSession::OnCoreDone;
    m_hooks->coreEvents.error = &PipeWireSession::OnCoreError;
    m_hooks->registryEvents.version = PW_VERSION_REGISTRY_EVENTS;
    m_hooks->registryEvents.global = &PipeWireSession::OnGlobal;
    m_hooks->registryEvents.global_remove = &PipeWireSession::OnGlobalRemove;
    m_hooks->metadataEvents.version = PW_VERSION_METADATA_EVENTS;
    m_hooks->metadataEvents.property = &PipeWireSession::OnMetadataProperty;
    m_hooks->nodeEvents.version = PW_VERSION_NODE_EVENTS;
    m_hooks->nodeEvents.info = &PipeWireSession::OnNodeInfo;

    // Any failed step returns early and leaves the later pointers null; the public methods then
    // degrade (Read answers from the empty state, Write fails).
    pw_init(nullptr, nullptr);
    m_loop = pw_thread_loop_new("quor-pipewire", nullptr);
    if (m_loop != nullptr)
        m_context = pw_context_new(pw_thread_loop_get_loop(m_loop), nullptr, 0);
    if (m_context == nullptr)
        return;
    m_retryTimer = pw_loop_add_timer(pw_thread_loop_get_loop(m_loop), &PipeWireSession::OnRetry, this);
    if (m_retryTimer == nullptr || pw_thread_loop_start(m_loop) < 0)
        return;
    // TryConnect and the wait need the lock; WaitUntil lets it go while sleeping, so the loop's
    // callbacks can run.
    const LoopLock lock(m_loop);
    TryConnect();
    // Returns after the first outcome or after 2 s; on a timeout the phase can still be Starting,
    // and later events finish the start.
    WaitUntil(FirstAnswerTimeoutNs, [this]
              { return m_phase == Phase::Ready || m_phase == Phase::Offline || m_phase == Phase::Lost; });
}

PipeWireSession::~PipeWireSession()
{
    // Shutdown runs first because TearDown destroys proxies that belong to the context and the
    // loop destroyed below.
    Shutdown();
    if (m_context != nullptr)
        pw_context_destroy(m_context);
    if (m_loop != nullptr)
        pw_thread_loop_destroy(m_loop);
    pw_deinit();
}

const QUOR_DeviceDescription& PipeWireSession::GetDescription()
{
    static const QUOR_DeviceDescription s_description = MakeDescription();
    return s_description;
}

bool PipeWireSession::Describes(const QUOR_DeviceDescription* desc)
{
    // All bytes are compared, padding included.
    return desc != nullptr && std::memcmp(desc->bytes, GetDescription().bytes, sizeof desc->bytes) == 0;
}

template <typename Done> bool PipeWireSession::WaitUntil(int64_t timeoutNs, Done done)
{
    timespec deadline{};
    // Turns the relative timeout into an absolute deadline, so wake-ups that do not satisfy `done`
    // do not lengthen the wait.
    pw_thread_loop_get_time(m_loop, &deadline, timeoutNs);
    while (!done())
    {
        // The wait gives up the loop lock while sleeping and takes it back; a non-zero result is
        // the timeout, and `done` is tested once more after it.
        if (pw_thread_loop_timed_wait_full(m_loop, &deadline) != 0)
            return done();
    }
    return true;
}

void PipeWireSession::Connect(QUOR_ReportCallback callback, void* context)
{
    if (m_loop == nullptr)
        return;
    const LoopLock lock(m_loop);
    // After Shutdown no callback can be registered again.
    if (m_stopped)
        return;
    // Registering does not replay current values; the callback sees the next changes, or the full
    // report once the session becomes Ready.
    m_callback = callback;
    m_callbackContext = context;
}

void PipeWireSession::Disconnect()
{
    if (m_loop == nullptr)
        return;
    const LoopLock lock(m_loop);
    m_callback = nullptr;
    m_callbackContext = nullptr;
}

bool PipeWireSession::IsConnected() const
{
    if (m_loop == nullptr)
        return false;
    const LoopLock lock(m_loop);
    return m_callback != nullptr;
}

PipeWireSession::DeviceValue PipeWireSession::Read(int32_t id) const
{
    if (m_loop == nullptr)
        return m_state.GetValue(id);
    // The loop thread changes m_state, so reads hold the same lock.
    const LoopLock lock(m_loop);
    return m_state.GetValue(id);
}

int32_t PipeWireSession::Write(int32_t id, const DeviceValue& value)
{
    if (m_loop == nullptr)
        return QUOR_E_FAIL;
    const LoopLock lock(m_loop);
    const PipeWireGraphState::Write write = m_state.CheckWrite(id, value);
    // Refused and unchanged values return here and never reach the server; S_FALSE goes back as it
    // is.
    if (write.result != QUOR_S_OK)
        return write.result;
    if (m_metadata == nullptr || m_phase != Phase::Ready)
        return QUOR_E_FAIL;
    // An empty type tag is sent as null.
    pw_metadata_set_property(reinterpret_cast<pw_metadata*>(m_metadata), PW_ID_CORE, write.key.c_str(),
                             write.type.empty() ? nullptr : write.type.c_str(), write.value.c_str());
    // The loop's own thread cannot wait for the loop; a callback that writes is answered later.
    if (IsOnLoopThread())
        return QUOR_S_OK;
    // The server answers this sync only after the property set sent before it; OnCoreDone stores
    // the answer in m_lastDoneSeq.
    const int seq = pw_core_sync(m_core, PW_ID_CORE, 0);
    const bool answered = WaitUntil(WriteAnswerTimeoutNs,
                                    [this, seq] { return m_phase != Phase::Ready || m_lastDoneSeq >= seq; });
    // Success needs both the answer in time and a session still Ready; losing the server while
    // waiting gives failure.
    return answered && m_phase == Phase::Ready ? QUOR_S_OK : QUOR_E_FAIL;
}

bool PipeWireSession::IsOnLoopThread() const
{
    return m_loop != nullptr && pw_thread_loop_in_thread(m_loop);
}

bool PipeWireSession::Shutdown()
{
    if (m_loop == nullptr)
        return true;
    // pw_thread_loop_stop joins the loop thread, so it cannot run on it; false tells the caller
    // that nothing was done.
    if (IsOnLoopThread())
        return false;
    {
        const LoopLock lock(m_loop);
        if (m_stopped)
            return true;
        // Set under the lock, so OnRetry and Connect see it and stop acting.
        m_stopped = true;
        m_callback = nullptr;
        m_callbackContext = nullptr;
    }
    // Once the loop thread has stopped nothing else touches the proxies, so TearDown and the
    // timer's removal run without the lock.
    pw_thread_loop_stop(m_loop);
    TearDown();
    if (m_retryTimer != nullptr)
        pw_loop_destroy_source(pw_thread_loop_get_loop(m_loop), m_retryTimer);
    m_retryTimer = nullptr;
    return true;
}

void PipeWireSession::TryConnect()
{
    // A new connection numbers its answers again, so a sequence number from the old one must not
    // satisfy a Write waiting on this one.
    m_lastDoneSeq = 0;
    m_core = pw_context_connect(m_context, nullptr, 0);
    if (m_core == nullptr)
    {
        m_phase = Phase::Offline;
        // The timer tries again after 200 ms, through OnRetry.
        ArmRetry(RetryDelayNs);
        return;
    }
    pw_core_add_listener(m_core, &m_hooks->core, &m_hooks->coreEvents, this);
    m_registry = pw_core_get_registry(m_core, PW_VERSION_REGISTRY, 0);
    pw_registry_add_listener(m_registry, &m_hooks->registry, &m_hooks->registryEvents, this);
    // The first answer lists the globals; the second follows what binding them sent back.
    m_phase = Phase::Starting;
    m_startStage = 0;
    // OnCoreDone advances the start only on the answer with this number.
    m_startSeq = pw_core_sync(m_core, PW_ID_CORE, 0);
}

void PipeWireSession::TearDown()
{
    ReleaseMetadata();
    for (auto& [id, bound] : m_nodes)
    {
        // Each listener is removed before its proxy is destroyed, so no event reaches freed
        // memory.
        spa_hook_remove(&bound->listener);
        pw_proxy_destroy(bound->proxy);
    }
    m_nodes.clear();
    if (m_registry != nullptr)
    {
        spa_hook_remove(&m_hooks->registry);
        pw_proxy_destroy(reinterpret_cast<pw_proxy*>(m_registry));
        m_registry = nullptr;
    }
    if (m_core != nullptr)
    {
        spa_hook_remove(&m_hooks->core);
        // The core goes last, after every proxy made from it.
        pw_core_disconnect(m_core);
        m_core = nullptr;
    }
}

void PipeWireSession::ArmRetry(uint64_t delayNs)
{
    timespec value{};
    value.tv_sec = static_cast<time_t>(delayNs / SPA_NSEC_PER_SEC);
    value.tv_nsec = static_cast<long>(delayNs % SPA_NSEC_PER_SEC);
    // One shot (no interval) and relative (not absolute); arming again replaces the pending
    // expiry.
    pw_loop_update_timer(pw_thread_loop_get_loop(m_loop), m_retryTimer, &value, nullptr, false);
}

void PipeWireSession::OnRetry(void* data, uint64_t)
{
    Shielded(
        [data]
        {
            auto* session = static_cast<PipeWireSession*>(data);
            if (session->m_stopped)
                return;
            // Clears what the last attempt left before connecting again; TearDown skips what is
            // already null.
            session->TearDown();
            session->TryConnect();
        });
}

void PipeWireSession::OnCoreInfo(void* data, const pw_core_info* info)
{
    Shielded(
        [data, info]
        {
            auto* session = static_cast<PipeWireSession*>(data);
            // A missing server version packs as 0.
            session->m_state.SetVersions(info->version != nullptr ? info->version : "",
                                         pw_get_library_version());
            if (session->m_phase == Phase::Ready)
                session->Publish(false);
        });
}

void PipeWireSession::OnCoreDone(void* data, uint32_t id, int seq)
{
    Shielded(
        [data, id, seq]
        {
            auto* session = static_cast<PipeWireSession*>(data);
            if (id != PW_ID_CORE)
                return;
            // Every answer is recorded, for Write's wait.
            session->m_lastDoneSeq = seq;
            if (session->m_phase == Phase::Starting && seq == session->m_startSeq)
            {
                // The first start answer sends a second sync; the second one makes the session
                // Ready, marks the state connected and sends a full report.
                if (session->m_startStage++ == 0)
                {
                    session->m_startSeq = pw_core_sync(session->m_core, PW_ID_CORE, 0);
                    return;
                }
                session->m_phase = Phase::Ready;
                session->m_state.SetConnected(true);
                session->Publish(true);
            }
            // Wakes threads in WaitUntil; the first start answer returns before this, since no
            // waiter can be done while the session is still Starting.
            pw_thread_loop_signal(session->m_loop, false);
        });
}

void PipeWireSession::OnCoreError(void* data, uint32_t id, int, int res, const char*)
{
    Shielded(
        [data, id, res]
        {
            auto* session = static_cast<PipeWireSession*>(data);
            // Only a broken pipe on the core counts as losing the server; other errors are left
            // alone.
            if (id == PW_ID_CORE && res == -EPIPE)
                session->OnServerLost();
        });
}

void PipeWireSession::OnServerLost()
{
    // Handled once per loss; an Offline session already has its retry armed.
    if (m_phase == Phase::Lost || m_phase == Phase::Offline)
        return;
    m_phase = Phase::Lost;
    m_state.SetConnected(false);
    // With the state disconnected, Publish reports only attachment, which now reads false.
    Publish(false);
    ArmRetry(LostDelayNs);
    // Wakes the constructor or a Write waiting for an answer that will not come.
    pw_thread_loop_signal(m_loop, false);
}

void PipeWireSession::OnGlobal(void* data, uint32_t id, uint32_t, const char* type, uint32_t,
                               const spa_dict* props)
{
    Shielded([data, id, type, props] { static_cast<PipeWireSession*>(data)->AddGlobal(id, type, props); });
}

void PipeWireSession::AddGlobal(uint32_t id, const char* type, const spa_dict* props)
{
    // Nodes of every kind are bound; the graph state picks out device and stream nodes by class.
    if (std::strcmp(type, PW_TYPE_INTERFACE_Node) == 0)
    {
        auto bound = std::make_unique<BoundNode>();
        bound->session = this;
        bound->id = id;
        bound->proxy = static_cast<pw_proxy*>(pw_registry_bind(m_registry, id, type, PW_VERSION_NODE, 0));
        // A node that cannot be bound is not followed at all.
        if (bound->proxy == nullptr)
            return;
        pw_proxy_add_object_listener(bound->proxy, &bound->listener, &m_hooks->nodeEvents, bound.get());
        m_nodes[id] = std::move(bound);
        return;
    }
    const char* name = props != nullptr ? spa_dict_lookup(props, PW_KEY_METADATA_NAME) : nullptr;
    // Only the first "settings" metadata is bound; any later one is ignored while it stays.
    if (std::strcmp(type, PW_TYPE_INTERFACE_Metadata) != 0 || name == nullptr ||
        std::strcmp(name, "settings") != 0 || m_metadata != nullptr)
        return;
    m_metadata = static_cast<pw_proxy*>(pw_registry_bind(m_registry, id, type, PW_VERSION_METADATA, 0));
    if (m_metadata == nullptr)
        return;
    m_metadataId = id;
    pw_proxy_add_object_listener(m_metadata, &m_hooks->metadata, &m_hooks->metadataEvents, this);
    // Marked before its first property event arrives.
    m_state.SetHasSettings(true);
}

void PipeWireSession::OnGlobalRemove(void* data, uint32_t id)
{
    Shielded([data, id] { static_cast<PipeWireSession*>(data)->RemoveGlobal(id); });
}

void PipeWireSession::RemoveGlobal(uint32_t id)
{
    if (m_metadata != nullptr && id == m_metadataId)
    {
        ReleaseMetadata();
        // Also clears the settings, so the getters fall back to the defaults.
        m_state.SetHasSettings(false);
    }
    const auto found = m_nodes.find(id);
    if (found != m_nodes.end())
    {
        spa_hook_remove(&found->second->listener);
        pw_proxy_destroy(found->second->proxy);
        m_nodes.erase(found);
        // The node leaves the graph state too, which may end streaming.
        m_state.RemoveNode(id);
    }
    if (m_phase == Phase::Ready)
        Publish(false);
}

void PipeWireSession::ReleaseMetadata()
{
    if (m_metadata == nullptr)
        return;
    spa_hook_remove(&m_hooks->metadata);
    pw_proxy_destroy(m_metadata);
    m_metadata = nullptr;
}

int PipeWireSession::OnMetadataProperty(void* data, uint32_t subject, const char* key, const char* type,
                                        const char* value)
{
    Shielded(
        [data, subject, key, type, value]
        {
            auto* session = static_cast<PipeWireSession*>(data);
            if (subject != PW_ID_CORE)
                return;
            // A null key clears every setting and a null value removes one key; a missing type is
            // stored as empty, which counts as another client's tag.
            if (key == nullptr)
                session->m_state.ClearSettings();
            else if (value == nullptr)
                session->m_state.RemoveSetting(key);
            else
                session->m_state.SetSetting(key, type != nullptr ? type : "", value);
            if (session->m_phase == Phase::Ready)
                session->Publish(false);
        });
    // libpipewire expects 0 from this event.
    return 0;
}

void PipeWireSession::OnNodeInfo(void* data, const pw_node_info* info)
{
    Shielded(
        [data, info]
        {
            auto* bound = static_cast<BoundNode*>(data);
            bound->session->UpdateNode(*bound, *info);
        });
}

void PipeWireSession::UpdateNode(BoundNode& bound, const pw_node_info& info)
{
    // The state comes with every info event, even without new properties.
    bound.node.running = info.state == PW_NODE_STATE_RUNNING;
    if ((info.change_mask & PW_NODE_CHANGE_MASK_PROPS) != 0 && info.props != nullptr)
    {
        const char* mediaClass = spa_dict_lookup(info.props, PW_KEY_MEDIA_CLASS);
        const char* name = spa_dict_lookup(info.props, PW_KEY_NODE_NAME);
        const char* headroom = spa_dict_lookup(info.props, "api.alsa.headroom");
        bound.node.mediaClass = mediaClass != nullptr ? mediaClass : "";
        bound.node.name = name != nullptr ? name : "";
        // Headroom text that is not a number reads 0.
        bound.node.headroom = headroom != nullptr ? std::strtoll(headroom, nullptr, 10) : 0;
    }
    // The state gets a copy, so it holds the latest properties and state together.
    m_state.SetNode(bound.id, bound.node);
    if (m_phase == Phase::Ready)
        Publish(false);
}

void PipeWireSession::Publish(bool all)
{
    // Attachment is first in ReportOrder, so while disconnected only it is reported before the
    // loop breaks. Latencies are not in the order: they are read, never pushed.
    for (const int32_t id : ReportOrder)
    {
        // A server that went away leaves the device's values as they were; only its absence is news.
        if (!m_state.IsConnected() && id != QUOR_PARAM_ATTACHED)
            break;
        DeviceValue value = m_state.GetValue(id);
        const auto reported = m_reported.find(id);
        // A full report sends every identifier, changed or not.
        if (!all && reported != m_reported.end() && reported->second == value)
            continue;
        Report(id, value);
        // Recorded even when no callback is set or the record could not be built, so the value is
        // not sent again until it changes.
        m_reported[id] = std::move(value);
    }
}

void PipeWireSession::Report(int32_t id, const DeviceValue& value)
{
    if (m_callback == nullptr)
        return;
    QUOR_Variant record{};
    // Out of memory loses this report, never the host program.
    if (!value.WriteRecord(record))
        return;
    // The record is freed as soon as the callback returns, so the callback must copy whatever it
    // keeps.
    m_callback(m_callbackContext, 0, id, &record);
    DeviceValue::FreeRecord(record);
}

} // namespace PipeWireDevice
