#pragma once

#include "framework/notification/NotificationId.h"
#include "framework/objectbase/RCPtr.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace Orvo
{

// One event travelling through the system: an interned identifier plus an optional parameter object.
// Built once by Create and then read-only; whoever holds it shares it through RCPtr. Posting marks it
// queued until the queue has delivered or discarded it.
//
// When recycling is on (the framework application switches it on for its lifetime), the last
// Release puts the object into a process-wide pool instead of destroying it, and Create takes it
// back from there, so steady event traffic allocates no notifications. Create and Release are safe
// on any thread; the pool has its own lock.
class LNotification : public virtual LRefCountedObject
{
public:
    // Null when the identifier text is null or empty.
    static RCPtr<LNotification> Create(const wchar_t* identifier, LRefCountedObject* parameter = nullptr);

    NotificationId GetIdentifier() const { return m_identifier; }
    LRefCountedObject* GetParameter() const { return m_parameter.Get(); }
    // The parameter as the record class the receiver expects; null when it is something else.
    template <class P> P* GetParameterAs() const { return dynamic_cast<P*>(m_parameter.Get()); }

    bool IsQueued() const { return m_queued.load(std::memory_order_acquire); }
    void SetQueued(bool queued) { m_queued.store(queued, std::memory_order_release); }

    std::int32_t Release() const override;

    static void EnableRecycling();
    // Also destroys every pooled notification.
    static void DisableRecycling();
    static bool IsRecyclingEnabled();
    static std::size_t GetPooledCount();

private:
    friend class LNotificationQueue;

    LNotification() = default;

    std::int32_t ReturnToPool();

    NotificationId m_identifier = nullptr;
    RCPtr<LRefCountedObject> m_parameter;
    std::atomic<bool> m_queued{false};
    // While queued by PostLatest: the key under which a later post of the same identifier replaces
    // it. Read and written under the shared queue lock.
    std::optional<std::int64_t> m_latestKey;
    // Set while the last Release hands the object to the pool, so the pool's own release of it does
    // not start another return.
    std::atomic<bool> m_recycling{false};
};

} // namespace Orvo
