#pragma once

#include "framework/notification/LNotificationReceiver.h"
#include "framework/notification/NotificationId.h"

#include <cstdint>
#include <vector>

namespace Orvo
{

// A receiver that keeps book of its own registrations, so that it can leave every distributor when
// its last outside holder lets go. Each registration is a reference the distributor holds on the
// client; the client counts it as an internal reference, and its ReleaseInternalReferences
// unregisters everywhere, which breaks the cycle and lets the client be destroyed.
//
// Register and unregister clients through the client's own Register and Unregister (not through the
// distributor directly), so that this bookkeeping stays right. User-interface thread only.
class LNotificationClient : public LNotificationReceiver
{
public:
    // Does nothing; subclasses override it, usually to forward to their handler.
    HRESULT Receive(LNotificationDistributor* sender, LNotification* notification) override;

    // The interned identifier, or null when source or identifier is null or the source refused.
    // Registering again for the same identifier only updates the flags.
    NotificationId Register(LNotificationDistributor* source, const wchar_t* identifier,
                            std::uint32_t flags = 0);
    // S_OK when removed, S_FALSE when there was no such registration.
    HRESULT Unregister(LNotificationDistributor* source, const wchar_t* identifier) override;
    // Returns the number of registrations removed.
    std::int32_t UnregisterFromAll();

    // Unregisters everywhere, then S_OK only when the caller holds the last reference.
    HRESULT ReleaseInternalReferences() override;

    std::int32_t GetRegistrationCount() const { return m_registrationCount; }
    const std::vector<LNotificationDistributor*>& GetDistributors() const { return m_distributors; }

private:
    std::int32_t m_registrationCount = 0;
    // Back-references: every registration keeps its distributor alive.
    std::vector<LNotificationDistributor*> m_distributors;
};

} // namespace Orvo
