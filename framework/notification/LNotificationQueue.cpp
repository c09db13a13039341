#include "framework/notification/LNotificationQueue.h"

#include "framework/notification/NotificationIds.h"
#include "framework/notification/NotificationQueueLock.h"

#include <mutex>
#include <thread>
#include <utility>

namespace Orvo
{

namespace
{

using QueueLockGuard = std::lock_guard<std::recursive_mutex>;

// Guarded by the shared queue lock.
struct PostWaker
{
    LNotificationQueue::Waker waker = nullptr;
    void* context = nullptr;
    std::thread::id loopThread;
};

PostWaker& ThePostWaker()
{
    static PostWaker postWaker;
    return postWaker;
}

} // namespace

LNotificationQueue::LNotificationQueue()
    : m_ring(NotificationQueueLock()), m_postingReceiver(MakeRC<LPostingReceiver>(this)),
      m_idleNotification(LNotification::Create(Nid::Idle))
{
    AddInternalReference();
}

LNotificationQueue::~LNotificationQueue() = default;

HRESULT LNotificationQueue::Post(LNotification* notification)
{
    return Enqueue(notification, std::nullopt);
}

HRESULT LNotificationQueue::PostLatest(LNotification* notification, std::int64_t key)
{
    return Enqueue(notification, key);
}

HRESULT LNotificationQueue::Enqueue(LNotification* notification, std::optional<std::int64_t> latestKey)
{
    if (notification == nullptr)
        return E_INVALIDARG;
    // Released after the lock: its parameter's destruction may run arbitrary code.
    RCPtr<LNotification> superseded;
    // One critical region for the whole post, so that "latest" matches the order of the ring even
    // when several threads post at once.
    const QueueLockGuard guard(NotificationQueueLock());
    if (notification->IsQueued())
        return E_INVALIDARG;
    if (m_target == nullptr)
        return E_FAIL;
    if (latestKey)
    {
        superseded = m_ring.TakeFirst(
            [&](const LNotification& queued) {
                return queued.m_latestKey == latestKey &&
                       queued.GetIdentifier() == notification->GetIdentifier();
            });
        if (superseded != nullptr)
            superseded->SetQueued(false);
    }
    notification->m_latestKey = latestKey;
    m_target->MarkLatestPosted(notification);
    notification->SetQueued(true);
    m_ring.Enqueue(notification);
    // Posts made on the loop's own thread are picked up by the idle pass already under way.
    const PostWaker& postWaker = ThePostWaker();
    if (postWaker.waker != nullptr && std::this_thread::get_id() != postWaker.loopThread)
        postWaker.waker(postWaker.context);
    return S_OK;
}

void LNotificationQueue::SetWaker(Waker waker, void* context)
{
    const QueueLockGuard guard(NotificationQueueLock());
    ThePostWaker() = {waker, context, std::this_thread::get_id()};
}

bool LNotificationQueue::Process(bool idle)
{
    // Receivers may release this queue or its target while they run.
    const RCPtr<LNotificationQueue> protector(this);
    const RCPtr<LNotificationDistributor> target = m_target;
    if (!m_busy)
    {
        m_busy = true;
        struct BusyReset
        {
            bool& busy;
            ~BusyReset() { busy = false; }
        } busyReset{m_busy};

        // The bound is read once: anything posted from here on waits for the next call.
        for (std::int32_t remaining = m_ring.GetCount(); remaining > 0; --remaining)
        {
            const RCPtr<LNotification> notification = m_ring.TryDequeue();
            // A receiver may have discarded the queue meanwhile.
            if (notification == nullptr)
                break;
            if (target != nullptr)
                target->Distribute(notification.Get());
            notification->SetQueued(false);
        }
    }
    if (idle && target != nullptr)
        target->Distribute(m_idleNotification.Get());
    return m_ring.GetCount() != 0;
}

bool LNotificationQueue::DiscardAll()
{
    for (std::int32_t remaining = m_ring.GetCount(); remaining > 0; --remaining)
    {
        const RCPtr<LNotification> notification = m_ring.TryDequeue();
        if (notification == nullptr)
            break;
        notification->SetQueued(false);
    }
    return m_ring.GetCount() != 0;
}

void LNotificationQueue::SetTarget(LNotificationDistributor* target)
{
    RCPtr<LNotificationDistributor> previous;
    {
        const QueueLockGuard guard(NotificationQueueLock());
        if (target == m_target.Get())
            return;
        // A queue that delivers through itself would otherwise never be released.
        if (IsSelf(target))
            AddInternalReference();
        if (IsSelf(m_target.Get()))
            RemoveInternalReference();
        previous = std::exchange(m_target, RCPtr<LNotificationDistributor>(target));
    }
}

LNotificationReceiver* LNotificationQueue::GetPostingReceiver() const
{
    return m_postingReceiver.Get();
}

HRESULT LNotificationQueue::ReleaseInternalReferences()
{
    ShutDownQueue();
    return LRefCountedObject::ReleaseInternalReferences();
}

void LNotificationQueue::ShutDownQueue()
{
    DiscardAll();
    SetTarget(nullptr);
    if (m_postingReceiver != nullptr)
    {
        const RCPtr<LPostingReceiver> receiver = std::move(m_postingReceiver);
        RemoveInternalReference();
        receiver->m_queue = nullptr;
    }
}

bool LNotificationQueue::IsSelf(const LNotificationDistributor* target) const
{
    return target != nullptr &&
           static_cast<const LRefCountedObject*>(target) == static_cast<const LRefCountedObject*>(this);
}

HRESULT LNotificationQueue::LPostingReceiver::Receive(LNotificationDistributor*, LNotification* notification)
{
    if (m_queue == nullptr || notification == nullptr)
        return E_FAIL;
    const RCPtr<LNotification> copy =
        LNotification::Create(notification->GetIdentifier(), notification->GetParameter());
    return m_queue->Post(copy);
}

HRESULT LNotificationQueue::LPostingReceiver::Unregister(LNotificationDistributor*, const wchar_t*)
{
    return E_FAIL;
}

} // namespace Orvo
