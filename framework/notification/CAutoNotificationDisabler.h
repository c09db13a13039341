#pragma once

#include "framework/notification/LNotificationHandler.h"
#include "framework/utilities/Exception.h"
#include "framework/utilities/TypeName.h"

#include <exception>
#include <string>

namespace Orvo
{

// Suspends one handler binding for the length of a scope, so that a change a control makes itself
// does not come back to it as a notification. Held on the stack by the control making the change.
// Failing to suspend or to restore the binding raises a failed-result error.
template <class T> class CAutoNotificationDisabler
{
public:
    CAutoNotificationDisabler(LNotificationHandler<T>* handler, LNotificationDistributor* source,
                              const wchar_t* identifier)
        : m_handler(handler), m_source(source), m_identifier(InternNotificationId(identifier)),
          m_uncaughtOnEntry(std::uncaught_exceptions())
    {
        Check(m_handler->FetchBinding(m_source.Get(), m_identifier, m_method, m_flags), "", 249);
        const HRESULT unregistered = m_handler->GetOwner()->Unregister(m_source.Get(), m_identifier);
        const bool unbound = m_handler->RemoveBinding(m_source.Get(), m_identifier);
        Check(unbound ? unregistered : E_FAIL, "", 250);
    }

    CAutoNotificationDisabler(const CAutoNotificationDisabler&) = delete;
    CAutoNotificationDisabler& operator=(const CAutoNotificationDisabler&) = delete;

    // Throws only when no other exception is already on its way out of the scope.
    ~CAutoNotificationDisabler() noexcept(false)
    {
        const HRESULT result = m_handler->Register(m_method, m_source.Get(), m_identifier, m_flags);
        if (std::uncaught_exceptions() == m_uncaughtOnEntry)
            Check(result, "~", 255);
    }

private:
    static void Check(HRESULT result, const char* prefix, int line)
    {
        if (Succeeded(result))
            return;
        const std::string className = "Orvo::CAutoNotificationDisabler<" + TypeName<T>() + ">";
        const std::string function = className + "::" + prefix + "CAutoNotificationDisabler";
        CheckResult(result, ThrowSite{function, "Notification\\NotificationHandler", line});
    }

    RCPtr<LNotificationHandler<T>> m_handler;
    RCPtr<LNotificationDistributor> m_source;
    NotificationId m_identifier;
    typename LNotificationHandler<T>::Method m_method = nullptr;
    std::uint32_t m_flags = 0;
    int m_uncaughtOnEntry;
};

} // namespace Orvo
