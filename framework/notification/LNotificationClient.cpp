/*
 * Registers the client at distributors through its own calls and keeps the count and distributor
 * list in step: each new registration adds one internal reference and notes its distributor once.
 * Unregistering reverses this, and leaving everywhere drops all counted references first, then
 * asks each distributor to remove every registration of this client.
 */
#include "framework/notification/LNotificationClient.h"

#include "framework/notification/LNotificationDistributor.h"
#include "framework/objectbase/RCPtr.h"

#include <algorithm>

namespace Orvo
{

HRESULT LNotificationClient::Receive(LNotificationDistributor*, LNotification*)
{
    return S_OK;
}

NotificationId LNotificationClient::Register(LNotificationDistributor* source, const wchar_t* identifier,
                                             std::uint32_t flags)
{
    if (source == nullptr)
        return nullptr;
    const NotificationId interned = InternNotificationId(identifier);
    if (interned == nullptr)
        return nullptr;
    const HRESULT result = source->RegisterClient(this, interned, flags);
    if (result == S_OK)
    {
        // Only a new registration counts; S_FALSE, a repeat, still returns the identifier but adds
        // no reference.
        AddInternalReference();
        ++m_registrationCount;
        if (std::find(m_distributors.begin(), m_distributors.end(), source) == m_distributors.end())
            m_distributors.push_back(source);
    }
    return Succeeded(result) ? interned : nullptr;
}

HRESULT LNotificationClient::Unregister(LNotificationDistributor* source, const wchar_t* identifier)
{
    if (source == nullptr || identifier == nullptr)
        return E_INVALIDARG;
    // With no counted registrations the distributor is not asked.
    if (m_registrationCount == 0)
        return S_FALSE;
    // The distributor drops its reference to this client on the way.
    const RCPtr<LNotificationClient> protector(this);
    const HRESULT result = source->UnregisterClient(this, identifier);
    if (result == S_OK)
    {
        RemoveInternalReference();
        --m_registrationCount;
        // The distributor is forgotten only when no other identifier of this client is still
        // registered there.
        if (!source->IsRegistered(this))
            std::erase(m_distributors, source);
    }
    return result;
}

std::int32_t LNotificationClient::UnregisterFromAll()
{
    const std::int32_t removed = m_registrationCount;
    if (removed == 0)
        return 0;
    for (std::int32_t i = 0; i < removed; ++i)
        RemoveInternalReference();
    while (!m_distributors.empty())
    {
        LNotificationDistributor* distributor = m_distributors.back();
        m_distributors.pop_back();
        // Popped before the call; the distributor removes the registrations itself and does not
        // come back through Unregister.
        distributor->UnregisterClientEverywhere(this);
    }
    m_registrationCount = 0;
    return removed;
}

HRESULT LNotificationClient::ReleaseInternalReferences()
{
    UnregisterFromAll();
    return LRefCountedObject::ReleaseInternalReferences();
}

} // namespace Orvo
