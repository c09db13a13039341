#include "framework/notification/LNotification.h"

#include <mutex>
#include <utility>
#include <vector>

namespace Orvo
{

namespace
{

struct NotificationPool
{
    std::recursive_mutex lock;
    std::vector<RCPtr<LNotification>> items;
    bool enabled = false;
};

NotificationPool& Pool()
{
    // Never destroyed: notifications are still released during static destruction.
    static NotificationPool* pool = new NotificationPool;
    return *pool;
}

} // namespace

RCPtr<LNotification> LNotification::Create(const wchar_t* identifier, LRefCountedObject* parameter)
{
    const NotificationId interned = InternNotificationId(identifier);
    if (interned == nullptr)
        return nullptr;
    RCPtr<LNotification> notification;
    {
        NotificationPool& pool = Pool();
        const std::lock_guard<std::recursive_mutex> guard(pool.lock);
        if (pool.enabled && !pool.items.empty())
        {
            notification = std::move(pool.items.back());
            pool.items.pop_back();
        }
    }
    if (notification == nullptr)
        notification = new LNotification;
    notification->m_identifier = interned;
    notification->m_parameter = parameter;
    return notification;
}

std::int32_t LNotification::Release() const
{
    // Only the last holder may recycle; nobody else can reach the object to add a reference meanwhile.
    if (GetRefCount() == 1 && !m_recycling.load(std::memory_order_relaxed))
        return const_cast<LNotification*>(this)->ReturnToPool();
    return LRefCountedObject::Release();
}

std::int32_t LNotification::ReturnToPool()
{
    m_recycling.store(true, std::memory_order_relaxed);
    // A pooled notification is always clean, whatever path brought it here. The parameter goes
    // outside the pool lock: its destruction may run arbitrary code.
    m_parameter.Reset();
    m_queued.store(false, std::memory_order_relaxed);
    m_latestKey.reset();

    {
        NotificationPool& pool = Pool();
        const std::lock_guard<std::recursive_mutex> guard(pool.lock);
        if (pool.enabled)
        {
            // The pool's reference replaces ours; both steps happen under the lock so that no other
            // thread takes the object out while this one still counts on it.
            pool.items.emplace_back(this);
            m_recycling.store(false, std::memory_order_relaxed);
            return LRefCountedObject::Release();
        }
    }
    m_recycling.store(false, std::memory_order_relaxed);
    return LRefCountedObject::Release();
}

void LNotification::EnableRecycling()
{
    NotificationPool& pool = Pool();
    const std::lock_guard<std::recursive_mutex> guard(pool.lock);
    pool.enabled = true;
}

void LNotification::DisableRecycling()
{
    std::vector<RCPtr<LNotification>> pooled;
    {
        NotificationPool& pool = Pool();
        const std::lock_guard<std::recursive_mutex> guard(pool.lock);
        pool.enabled = false;
        pooled.swap(pool.items);
    }
}

bool LNotification::IsRecyclingEnabled()
{
    NotificationPool& pool = Pool();
    const std::lock_guard<std::recursive_mutex> guard(pool.lock);
    return pool.enabled;
}

std::size_t LNotification::GetPooledCount()
{
    NotificationPool& pool = Pool();
    const std::lock_guard<std::recursive_mutex> guard(pool.lock);
    return pool.items.size();
}

} // namespace Orvo
