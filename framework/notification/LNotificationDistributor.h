#pragma once

#include "framework/notification/NotificationId.h"
#include "framework/objectbase/RCPtr.h"
#include "framework/utilities/Result.h"

#include <cstdint>
#include <vector>

namespace Orvo
{

class LNotification;
class LNotificationReceiver;

// Delivers notifications synchronously to the receivers registered with it for their identifier,
// the most recent registration first. Every control distributes its own events; notification
// centres are named distributors with a queue.
//
// Each registration holds its receiver and a reference on the distributor itself, counted as
// internal; a distributor with registrations is also listed process-wide (one more internal
// reference). When its last outside holder lets go, ReleaseInternalReferences asks every receiver
// to unregister, which lets both sides be destroyed.
//
// Delivery and registration belong to the user-interface thread. Queues read the latest-only
// registrations from posting threads under the shared queue lock, which registration changes take.
class LNotificationDistributor : public virtual LRefCountedObject
{
public:
    // A latest-only registration receives only posted notifications, and of those only the most
    // recently posted one with its identifier. Other flag bits are kept but mean nothing here.
    static constexpr std::uint32_t LatestOnly = 1;

    LNotificationDistributor();
    LNotificationDistributor(const LNotificationDistributor&) = delete;
    LNotificationDistributor& operator=(const LNotificationDistributor&) = delete;
    ~LNotificationDistributor() override;

    // S_OK, S_FALSE when nobody is registered for the identifier, E_INVALIDARG for null. Receivers
    // may register and unregister anyone, themselves included, while receiving: removed receivers
    // that were not reached yet are skipped, new ones first hear the next notification.
    HRESULT Distribute(LNotification* notification);

    // S_OK for a new registration; S_FALSE when the receiver was registered already (its flags are
    // updated) or the identifier is null or empty; E_INVALIDARG for a null receiver.
    HRESULT RegisterClient(LNotificationReceiver* receiver, const wchar_t* identifier,
                           std::uint32_t flags = 0);
    // S_OK when removed, S_FALSE when not registered, E_INVALIDARG for a null receiver.
    HRESULT UnregisterClient(LNotificationReceiver* receiver, const wchar_t* identifier);
    // Returns the number of registrations removed.
    std::int32_t UnregisterClientEverywhere(LNotificationReceiver* receiver);
    bool IsRegistered(const LNotificationReceiver* receiver) const;
    // S_OK with the flags, or E_FAIL when the receiver is not registered for the identifier.
    HRESULT GetFlags(const LNotificationReceiver* receiver, const wchar_t* identifier,
                     std::uint32_t& flags) const;
    std::int32_t GetRegisteredClientCount() const { return m_registeredClientCount; }

    // True while the distributor has at least one registration.
    static bool IsActive(const LNotificationDistributor* distributor);

    // Shuts distribution down, then S_OK only when the caller holds the last reference.
    HRESULT ReleaseInternalReferences() override;

protected:
    // Asks every registered receiver to unregister; registrations that stay (a receiver that refuses)
    // are removed anyway so that the distributor can be released. Classes that combine this with
    // other internal references call it from their own ReleaseInternalReferences.
    void ShutDownDistribution();

private:
    class LNotificationRegisteredClientInfo;
    class LNotificationClientPool;
    friend class LNotificationQueue;

    LNotificationClientPool* FindPool(NotificationId identifier) const;
    // Called by a queue, under the shared queue lock, for each notification posted towards this
    // distributor: it becomes the pending one of every latest-only registration for its identifier.
    void MarkLatestPosted(LNotification* notification);
    // Whether a latest-only registration should receive notification now; consumes its pending one.
    static bool TakePending(LNotificationRegisteredClientInfo& registration,
                            const LNotification* notification);

    void AddSelfReference();
    void DropSelfReference();

    // One pool per identifier ever registered; pools are never removed.
    std::vector<RCPtr<LNotificationClientPool>> m_pools;
    std::int32_t m_registeredClientCount = 0;
};

} // namespace Orvo
