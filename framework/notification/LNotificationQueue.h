#pragma once

#include "framework/notification/LNotification.h"
#include "framework/notification/LNotificationDistributor.h"
#include "framework/notification/LNotificationReceiver.h"
#include "framework/notification/RCPtrQueue.h"

#include <cstdint>
#include <optional>

namespace Orvo
{

// Decouples senders from delivery: posted notifications wait here until the run loop, on the
// user-interface thread, drains the queue through its target distributor. Posting is the only way
// other threads reach receivers and is safe from any thread; everything else belongs to the
// user-interface thread. Every notification centre is a queue whose target is the centre itself;
// root windows and the status bar carry queues as well.
//
// The posting receiver, registered with another distributor, turns that distributor's synchronous
// deliveries into posted ones. Its reference back to the queue, and the queue's reference to itself
// when it is its own target, count as internal references; ReleaseInternalReferences drops them.
class LNotificationQueue : public virtual LRefCountedObject
{
public:
    class LPostingReceiver;

    LNotificationQueue();
    LNotificationQueue(const LNotificationQueue&) = delete;
    LNotificationQueue& operator=(const LNotificationQueue&) = delete;
    ~LNotificationQueue() override;

    // S_OK; E_INVALIDARG for null or for a notification already queued; E_FAIL without a target.
    // The notification is queued as it is, not copied: the poster must not post it elsewhere.
    HRESULT Post(LNotification* notification);
    HRESULT Post(const RCPtr<LNotification>& notification) { return Post(notification.Get()); }
    // Posts a report that makes older ones of the same identifier and key worthless, such as a
    // parameter's new value (the key being the parameter): one of them still queued is dropped, so
    // the queue holds one per key however fast they come, and receivers hear only the latest, in
    // the place of the latest post. Results as Post.
    HRESULT PostLatest(LNotification* notification, std::int64_t key);

    // Called, under the shared queue lock, after a post from any thread but the one that set it,
    // so that the run loop delivers such posts at once instead of at its next tick. The application
    // shell sets it for the life of its loop; null removes it, and once that returns no call is
    // under way.
    using Waker = void (*)(void* context);
    static void SetWaker(Waker waker, void* context);

    // Delivers what was queued when the call began (notifications posted meanwhile, also by
    // receivers, wait for the next call), then "NID_IDLE" when idle is set. A call made while the
    // queue is already draining delivers only the idle notification. Returns whether notifications
    // are still queued.
    bool Process(bool idle);
    // Drops what was queued when the call began; returns whether notifications are still queued.
    bool DiscardAll();
    std::int32_t GetCount() const { return m_ring.GetCount(); }
    std::int32_t GetSlotCount() const { return m_ring.GetSlotCount(); }

    void SetTarget(LNotificationDistributor* target);
    LNotificationDistributor* GetTarget() const { return m_target.Get(); }
    LNotificationReceiver* GetPostingReceiver() const;

    // Shuts the queue down, then S_OK only when the caller holds the last reference.
    HRESULT ReleaseInternalReferences() override;

protected:
    // Discards everything, drops the target and detaches the posting receiver. Safe to repeat.
    void ShutDownQueue();

private:
    HRESULT Enqueue(LNotification* notification, std::optional<std::int64_t> latestKey);
    bool IsSelf(const LNotificationDistributor* target) const;

    bool m_busy = false;
    RCPtrQueue<LNotification, 256> m_ring;
    // Written under the shared queue lock, because posting threads read it there.
    RCPtr<LNotificationDistributor> m_target;
    RCPtr<LPostingReceiver> m_postingReceiver;
    RCPtr<LNotification> m_idleNotification;
};

// Forwards each notification it receives to its queue as a fresh notification with the same
// identifier and parameter. It cannot be asked to unregister; its queue detaches it on shut-down.
class LNotificationQueue::LPostingReceiver : public LNotificationReceiver
{
public:
    explicit LPostingReceiver(LNotificationQueue* queue) : m_queue(queue) {}

    HRESULT Receive(LNotificationDistributor* sender, LNotification* notification) override;
    // Always E_FAIL.
    HRESULT Unregister(LNotificationDistributor* source, const wchar_t* identifier) override;

private:
    friend class LNotificationQueue;

    RCPtr<LNotificationQueue> m_queue;
};

} // namespace Orvo
