/*
 * Keeps, per interned identifier, a pool of registrations and delivers each notification to that
 * pool's receivers, newest registration first. Registrations hold their receivers strongly and
 * each adds a self-reference to the distributor, so a distributor with registrations stays alive
 * until they are removed; the first one also enters it into the process-wide active list. Delivery
 * keeps its position in a stack of cursors on the pool, so receivers may register, unregister or
 * send nested notifications inside Receive. Latest-only registrations receive only the
 * notification last marked by MarkLatestPosted, so a burst of posts collapses to its final one.
 */
#include "framework/notification/LNotificationDistributor.h"

#include "framework/notification/LNotification.h"
#include "framework/notification/LNotificationReceiver.h"
#include "framework/notification/NotificationQueueLock.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace Orvo
{

namespace
{

using QueueLockGuard = std::lock_guard<std::recursive_mutex>;

// Every distributor that has at least one registration; guarded by the shared queue lock. Never
// destroyed, as distributors still leave it during static destruction.
std::vector<const LNotificationDistributor*>& ActiveDistributors()
{
    static auto* active = new std::vector<const LNotificationDistributor*>;
    return *active;
}

// One delivery in progress over a pool. Nested deliveries through the same pool stack up, and a
// removal corrects the position of each of them, so a nested send never makes an outer one skip or
// repeat receivers.
struct DeliveryCursor
{
    // Position of the registration being delivered to; counts down to -1.
    std::int32_t index;
    // The delivery this one interrupted on the same pool, or null.
    DeliveryCursor* outer;
};

} // namespace

class LNotificationDistributor::LNotificationRegisteredClientInfo : public LRefCountedObject
{
public:
    LNotificationRegisteredClientInfo(LNotificationReceiver* receiver, std::uint32_t flags)
        : receiver(receiver), flags(flags)
    {
    }

    // Strong reference: a registered receiver lives at least as long as its registration.
    RCPtr<LNotificationReceiver> receiver;
    // For latest-only registrations: the most recently posted notification, until delivered.
    RCPtr<LNotification> pending;
    // Flags as given at registration; the pool keeps the OR of all of them.
    std::uint32_t flags;
};

class LNotificationDistributor::LNotificationClientPool : public LRefCountedObject
{
public:
    explicit LNotificationClientPool(NotificationId identifier) : identifier(identifier) {}

    // Searches from the back and returns the receiver's index, or -1; RegisterClient refuses a
    // second entry for the same receiver.
    std::int32_t Find(const LNotificationReceiver* receiver) const
    {
        for (auto i = static_cast<std::int32_t>(registrations.size()) - 1; i >= 0; --i)
        {
            if (registrations[static_cast<std::size_t>(i)]->receiver.Get() == receiver)
                return i;
        }
        return -1;
    }

    RCPtr<LNotificationRegisteredClientInfo> RemoveAt(std::int32_t index)
    {
        RCPtr<LNotificationRegisteredClientInfo> removed =
            std::move(registrations[static_cast<std::size_t>(index)]);
        registrations.erase(registrations.begin() + index);
        // Every active cursor above the removed entry moves down. Example: a delivery at index 3
        // when index 1 is removed moves to 2, still the same receiver, so the next step reaches
        // the one formerly at 2. A removal at or above a cursor leaves it alone, as those entries
        // were already delivered to.
        for (DeliveryCursor* cursor = innermost; cursor != nullptr; cursor = cursor->outer)
        {
            if (index < cursor->index)
                --cursor->index;
        }
        RecomputeFlags();
        return removed;
    }

    // Rebuilt from scratch after a removal or flag change, since an OR cannot be undone bit by
    // bit.
    void RecomputeFlags()
    {
        flags = 0;
        for (const auto& registration : registrations)
            flags |= registration->flags;
    }

    std::uint32_t flags = 0;
    NotificationId identifier;
    std::vector<RCPtr<LNotificationRegisteredClientInfo>> registrations;
    // Top of the stack of deliveries now running over this pool.
    DeliveryCursor* innermost = nullptr;
};

LNotificationDistributor::LNotificationDistributor() = default;

LNotificationDistributor::~LNotificationDistributor() = default;

HRESULT LNotificationDistributor::Distribute(LNotification* notification)
{
    if (notification == nullptr)
        return E_INVALIDARG;
    // Held so that nothing a receiver does can free the pool while the loop still reads it.
    const RCPtr<LNotificationClientPool> pool = FindPool(notification->GetIdentifier());
    // A pool stays after its last registration goes, so it may be empty.
    if (pool == nullptr || pool->registrations.empty())
        return S_FALSE;

    // A receiver may release this distributor or the notification; both stay alive until the end.
    const RCPtr<LNotificationDistributor> protector(this);
    const RCPtr<LNotification> heldNotification(notification);

    // Starts at the newest registration; ones added during delivery land above the cursor and miss
    // this notification.
    DeliveryCursor cursor{static_cast<std::int32_t>(pool->registrations.size()) - 1, pool->innermost};
    pool->innermost = &cursor;
    // Pops this cursor on every exit, an exception from a receiver included, so the pool never
    // points at a dead stack frame.
    struct CursorRestorer
    {
        LNotificationClientPool& pool;
        DeliveryCursor& cursor;
        ~CursorRestorer() { pool.innermost = cursor.outer; }
    } restorer{*pool, cursor};

    for (; cursor.index >= 0; --cursor.index)
    {
        // Copied so the registration survives its own removal inside Receive.
        const RCPtr<LNotificationRegisteredClientInfo> registration =
            pool->registrations[static_cast<std::size_t>(cursor.index)];
        // A latest-only registration skips any notification a later post has superseded; taking
        // the pending one clears it, so the same notification is not delivered to it twice.
        if ((registration->flags & LatestOnly) != 0 && !TakePending(*registration, notification))
            continue;
        const RCPtr<LNotificationReceiver> receiver = registration->receiver;
        receiver->Receive(this, notification);
    }
    // S_OK once there were registrations, even when each one was skipped; results from Receive are
    // ignored.
    return S_OK;
}

bool LNotificationDistributor::TakePending(LNotificationRegisteredClientInfo& registration,
                                           const LNotification* notification)
{
    // Declared outside the lock so the released reference, possibly the last, drops after the lock
    // is let go.
    RCPtr<LNotification> pending;
    {
        const QueueLockGuard guard(NotificationQueueLock());
        if (registration.pending.Get() != notification)
            return false;
        pending = std::move(registration.pending);
    }
    return true;
}

HRESULT LNotificationDistributor::RegisterClient(LNotificationReceiver* receiver, const wchar_t* identifier,
                                                 std::uint32_t flags)
{
    if (receiver == nullptr)
        return E_INVALIDARG;
    const NotificationId interned = InternNotificationId(identifier);
    // An empty identifier is not an error, just nothing to register.
    if (interned == nullptr)
        return S_FALSE;

    const QueueLockGuard guard(NotificationQueueLock());
    LNotificationClientPool* pool = FindPool(interned);
    if (pool != nullptr)
    {
        if (const std::int32_t index = pool->Find(receiver); index >= 0)
        {
            LNotificationRegisteredClientInfo& registration =
                *pool->registrations[static_cast<std::size_t>(index)];
            // A repeat only updates the flags and reports S_FALSE, so the caller counts no second
            // reference.
            if (registration.flags != flags)
            {
                registration.flags = flags;
                pool->RecomputeFlags();
            }
            return S_FALSE;
        }
    }
    else
    {
        pool = m_pools.emplace_back(MakeRC<LNotificationClientPool>(interned)).Get();
    }

    pool->registrations.emplace_back(MakeRC<LNotificationRegisteredClientInfo>(receiver, flags));
    pool->flags |= flags;
    // One self-reference per registration, plus one more while active: with two registrations the
    // distributor holds three.
    AddSelfReference();
    if (++m_registeredClientCount == 1)
    {
        ActiveDistributors().push_back(this);
        AddSelfReference();
    }
    return S_OK;
}

HRESULT LNotificationDistributor::UnregisterClient(LNotificationReceiver* receiver, const wchar_t* identifier)
{
    if (receiver == nullptr)
        return E_INVALIDARG;
    // A null or empty identifier finds no pool.
    LNotificationClientPool* pool = FindPool(InternNotificationId(identifier));
    if (pool == nullptr)
        return S_FALSE;

    // Dropping the registration's references may otherwise destroy this distributor mid-call.
    const RCPtr<LNotificationDistributor> protector(this);
    // Released after the lock: the receiver's destruction may run arbitrary code.
    RCPtr<LNotificationRegisteredClientInfo> removed;
    {
        const QueueLockGuard guard(NotificationQueueLock());
        const std::int32_t index = pool->Find(receiver);
        if (index < 0)
            return S_FALSE;
        removed = pool->RemoveAt(index);
        // The active entry and its extra reference go with the last registration, before that
        // registration's own reference.
        if (--m_registeredClientCount == 0)
        {
            std::erase(ActiveDistributors(), this);
            DropSelfReference();
        }
        DropSelfReference();
    }
    return S_OK;
}

std::int32_t LNotificationDistributor::UnregisterClientEverywhere(LNotificationReceiver* receiver)
{
    std::int32_t removed = 0;
    // Walks pools from the back; UnregisterClient removes no pools, so the indices stay valid.
    for (auto i = static_cast<std::int32_t>(m_pools.size()) - 1; i >= 0; --i)
    {
        if (UnregisterClient(receiver, m_pools[static_cast<std::size_t>(i)]->identifier) == S_OK)
            ++removed;
    }
    return removed;
}

bool LNotificationDistributor::IsRegistered(const LNotificationReceiver* receiver) const
{
    // True when the receiver is in any pool; the client uses this to decide whether to forget the
    // distributor.
    return std::any_of(m_pools.begin(), m_pools.end(),
                       [receiver](const RCPtr<LNotificationClientPool>& pool)
                       { return pool->Find(receiver) >= 0; });
}

HRESULT LNotificationDistributor::GetFlags(const LNotificationReceiver* receiver, const wchar_t* identifier,
                                           std::uint32_t& flags) const
{
    const LNotificationClientPool* pool = FindPool(InternNotificationId(identifier));
    const std::int32_t index = pool != nullptr ? pool->Find(receiver) : -1;
    // E_FAIL when there is no such registration; flags is then left untouched.
    if (index < 0)
        return E_FAIL;
    flags = pool->registrations[static_cast<std::size_t>(index)]->flags;
    return S_OK;
}

bool LNotificationDistributor::IsActive(const LNotificationDistributor* distributor)
{
    const QueueLockGuard guard(NotificationQueueLock());
    const auto& active = ActiveDistributors();
    return std::find(active.begin(), active.end(), distributor) != active.end();
}

HRESULT LNotificationDistributor::ReleaseInternalReferences()
{
    ShutDownDistribution();
    return LRefCountedObject::ReleaseInternalReferences();
}

void LNotificationDistributor::ShutDownDistribution()
{
    // Asks each receiver to unregister itself first, so a client's own count and list stay right;
    // if the registration is still there afterwards it is removed directly, which also makes sure
    // the loop ends.
    for (auto p = static_cast<std::int32_t>(m_pools.size()) - 1; p >= 0; --p)
    {
        const RCPtr<LNotificationClientPool> pool = m_pools[static_cast<std::size_t>(p)];
        while (!pool->registrations.empty())
        {
            // Held across both calls, as unregistering drops the registration's reference to the
            // receiver.
            const RCPtr<LNotificationReceiver> receiver = pool->registrations.back()->receiver;
            receiver->Unregister(this, pool->identifier);
            if (pool->Find(receiver.Get()) >= 0)
                UnregisterClient(receiver.Get(), pool->identifier);
        }
    }
}

LNotificationDistributor::LNotificationClientPool*
LNotificationDistributor::FindPool(NotificationId identifier) const
{
    // Pools match by interned pointer, not by text.
    if (identifier == nullptr)
        return nullptr;
    for (auto pool = m_pools.rbegin(); pool != m_pools.rend(); ++pool)
    {
        if ((*pool)->identifier == identifier)
            return pool->Get();
    }
    return nullptr;
}

void LNotificationDistributor::MarkLatestPosted(LNotification* notification)
{
    LNotificationClientPool* pool = FindPool(notification->GetIdentifier());
    // The pool's flags are the OR of all its registrations, so one with no latest-only
    // registration returns at once. Posting A then B before delivery leaves B pending, so
    // Distribute skips A and delivers B.
    if (pool == nullptr || (pool->flags & LatestOnly) == 0)
        return;
    for (auto registration = pool->registrations.rbegin(); registration != pool->registrations.rend();
         ++registration)
    {
        if (((*registration)->flags & LatestOnly) != 0)
            (*registration)->pending = notification;
    }
}

void LNotificationDistributor::AddSelfReference()
{
    // Each self-reference is an ordinary reference that is also counted as internal, so it is told
    // apart from outside holders.
    AddRef();
    AddInternalReference();
}

void LNotificationDistributor::DropSelfReference()
{
    // Undoes AddSelfReference in reverse order.
    RemoveInternalReference();
    Release();
}

} // namespace Orvo
