#pragma once

#include "framework/notification/LNotification.h"
#include "framework/notification/LNotificationDistributor.h"
#include "framework/notification/NotificationId.h"

#include <cstdint>
#include <map>
#include <tuple>

namespace Orvo
{

// The key of a handler binding: which distributor, which identifier. Ordered by distributor address,
// then identifier address.
class Receivable
{
public:
    Receivable(const LNotificationDistributor* source, NotificationId identifier)
        : m_source(source), m_identifier(identifier)
    {
    }
    Receivable(const Receivable&) = default;
    Receivable& operator=(const Receivable&) = default;
    virtual ~Receivable() = default;

    const LNotificationDistributor* GetSource() const { return m_source; }
    NotificationId GetIdentifier() const { return m_identifier; }

    bool operator<(const Receivable& other) const
    {
        return std::tie(m_source, m_identifier) < std::tie(other.m_source, other.m_identifier);
    }

private:
    const LNotificationDistributor* m_source;
    NotificationId m_identifier;
};

// Binds (distributor, identifier) pairs to member functions of its owner, a notification client, so
// that the owner's Receive becomes a table lookup. The owner creates and holds its handler and
// forwards its Receive to Dispatch; the handler points back at the owner.
template <class T> class LNotificationHandler : public virtual LRefCountedObject
{
public:
    using Method = HRESULT (T::*)(LNotificationDistributor* sender, LNotification* notification);

    explicit LNotificationHandler(T* owner) : m_owner(owner) {}

    // E_INVALIDARG for a null source, E_FAIL when the owner could not register, else S_OK; the
    // binding is stored only on success.
    HRESULT Register(Method method, LNotificationDistributor* source, const wchar_t* identifier,
                     std::uint32_t flags = 0)
    {
        if (source == nullptr)
            return E_INVALIDARG;
        const NotificationId interned = m_owner->Register(source, identifier, flags);
        if (interned == nullptr)
            return E_FAIL;
        m_bindings.insert_or_assign(Receivable(source, interned), Binding{method, flags});
        return S_OK;
    }

    // Calls the bound member function and returns its result; S_OK when nothing is bound.
    HRESULT Dispatch(LNotificationDistributor* sender, LNotification* notification)
    {
        if (notification == nullptr)
            return S_OK;
        const auto binding = m_bindings.find(Receivable(sender, notification->GetIdentifier()));
        if (binding == m_bindings.end())
            return S_OK;
        return (m_owner->*binding->second.method)(sender, notification);
    }

    HRESULT FetchBinding(const LNotificationDistributor* source, const wchar_t* identifier, Method& method,
                         std::uint32_t& flags) const
    {
        const auto binding = m_bindings.find(Receivable(source, InternNotificationId(identifier)));
        if (binding == m_bindings.end())
            return E_FAIL;
        method = binding->second.method;
        flags = binding->second.flags;
        return S_OK;
    }

    bool RemoveBinding(const LNotificationDistributor* source, const wchar_t* identifier)
    {
        return m_bindings.erase(Receivable(source, InternNotificationId(identifier))) != 0;
    }

    T* GetOwner() const { return m_owner; }

private:
    struct Binding
    {
        Method method;
        std::uint32_t flags;
    };

    T* m_owner;
    std::map<Receivable, Binding> m_bindings;
};

} // namespace Orvo
