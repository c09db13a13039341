/*
 * Holds the out-of-line defaults of the counted base. Copying, undo and the default description
 * either throw or return fixed results. Unshareable marking and internal-reference counting keep
 * their bookkeeping on the object's counters.
 */
#include "framework/objectbase/LRefCountedObject.h"

#include "framework/objectbase/RCPtr.h"
#include "framework/utilities/Exception.h"
#include "framework/utilities/StringT.h"
#include "framework/utilities/TypeName.h"

namespace Orvo
{

StringT<wchar_t, char> LRefCountedObject::ToString() const
{
    // The name is computed once and reused by every later call.
    static const std::string typeName = TypeName<LRefCountedObject>();
    return StringT<wchar_t, char>(typeName.c_str());
}

void LRefCountedObject::Undo()
{
    Throw<std::logic_error>("Undo() not implemented for RefCountedObject",
                            ThrowSite{"Orvo::LRefCountedObject::Undo", "objectbase\\RefCountedObject", 157});
}

HRESULT LRefCountedObject::ReleaseInternalReferences()
{
    // An object held by one pointer with no internal references returns S_OK. A second holder or
    // an internal reference makes it E_FAIL.
    return (GetInternalRefCount() == 0 && GetRefCount() == 1) ? S_OK : E_FAIL;
}

RCPtr<LRefCountedObject> LRefCountedObject::CreateCopy() const
{
    Throw<std::logic_error>(
        "CreateCopy() not implemented for RefCountedObject",
        ThrowSite{"Orvo::LRefCountedObject::CreateCopy", "objectbase\\RefCountedObject", 225});
}

void LRefCountedObject::SetUnshareable(bool unshareable)
{
    // The check happens before the store, so a shared object keeps its flag when this throws.
    if (unshareable && GetRefCount() > 1)
        Throw<std::runtime_error>(
            ThrowSite{"Orvo::LRefCountedObject::SetUnshareable", "ObjectBase\\RefCountedObject", 28});
    m_shareable.store(!unshareable, std::memory_order_relaxed);
}

void LRefCountedObject::AddInternalReference()
{
    // This is a plain load followed by a store, not an atomic increment. Calls therefore have to
    // stay on the thread that owns the object's registrations.
    m_internalRefCount.store(m_internalRefCount.load(std::memory_order_relaxed) + 1,
                             std::memory_order_relaxed);
}

void LRefCountedObject::RemoveInternalReference()
{
    m_internalRefCount.store(m_internalRefCount.load(std::memory_order_relaxed) - 1,
                             std::memory_order_relaxed);
}

} // namespace Orvo
