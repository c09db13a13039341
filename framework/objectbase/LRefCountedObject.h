#pragma once

#include "framework/utilities/Result.h"

#include <atomic>
#include <cstdint>

#if __has_include(<sys/single_threaded.h>)
#include <sys/single_threaded.h>
#endif

namespace Orvo
{

template <class C, class O> class StringT;
template <class T> class RCPtr;

// Anything that can describe itself as a wide text.
class IStringable
{
public:
    virtual ~IStringable() = default;
    virtual StringT<wchar_t, char> ToString() const = 0;
};

class IUndoable : public IStringable
{
public:
    virtual void Undo() = 0;
};

// Common base of every shared framework object: an intrusive reference count held through RCPtr and
// ConstRCPtr. Always inherited virtually, so that an object combining several counted bases has one
// count. Objects live on the heap and are destroyed by the Release that brings the count to 0.
//
// Internal references are references that an object's own registrations hold back on the object.
// When the last reference not held by those registrations is released, ReleaseInternalReferences
// is called so that the object drops them and the cycle breaks.
//
// An object marked unshareable is cloned (CreateCopy) by every new smart pointer that comes to hold
// it, so whoever marked it keeps exclusive use of it.
//
// Threads: AddRef, Release and smart-pointer copies may run on any thread (the count is atomic).
// Internal-reference bookkeeping, SetUnshareable and ReleaseInternalReferences overrides belong to
// the thread that owns the object's registrations (the user-interface thread).
class LRefCountedObject : public IUndoable
{
public:
    LRefCountedObject() = default;
    // A copy is a new object: it starts unheld, shareable and without internal references.
    LRefCountedObject(const LRefCountedObject&) noexcept {}
    LRefCountedObject& operator=(const LRefCountedObject&) noexcept { return *this; }

    // Default: the type name of this base class, the same for every class that does not override it.
    StringT<wchar_t, char> ToString() const override;
    // Default: throws a logic error.
    void Undo() override;

    // Counting is logically const: a ConstRCPtr holds and releases const objects.
    virtual std::int32_t AddRef() const
    {
        if (IsSingleThreaded())
        {
            const std::int32_t count = m_refCount.load(std::memory_order_relaxed) + 1;
            m_refCount.store(count, std::memory_order_relaxed);
            return count;
        }
        return m_refCount.fetch_add(1, std::memory_order_relaxed) + 1;
    }
    virtual std::int32_t Release() const;

    // Overrides drop the object's internal references first, then return this default test:
    // S_OK when only one (outside) reference remains and no internal ones, else E_FAIL.
    virtual HRESULT ReleaseInternalReferences();

    // A deep copy; the default throws a logic error.
    virtual RCPtr<LRefCountedObject> CreateCopy() const;

    virtual ~LRefCountedObject() = default;

    // Throws a runtime error (flag unchanged) when asked to become unshareable while shared.
    void SetUnshareable(bool unshareable);
    bool IsShareable() const { return m_shareable.load(std::memory_order_relaxed); }

    std::int32_t GetRefCount() const { return m_refCount.load(std::memory_order_acquire); }
    std::int32_t GetInternalRefCount() const { return m_internalRefCount.load(std::memory_order_relaxed); }

    // Called by an object's registrations that hold a reference back on it.
    void AddInternalReference();
    void RemoveInternalReference();

private:
    // As std::shared_ptr does, a process that has never started a second thread counts without
    // locked instructions; once a thread has started this stays false for good.
    static bool IsSingleThreaded() noexcept
    {
#if __has_include(<sys/single_threaded.h>)
        return __libc_single_threaded != 0;
#else
        return false;
#endif
    }

    mutable std::atomic<std::int32_t> m_refCount{0};
    std::atomic<std::int32_t> m_internalRefCount{0};
    mutable std::atomic<std::int32_t> m_releaseGuard{0};
    std::atomic<bool> m_shareable{true};
};

inline std::int32_t LRefCountedObject::Release() const
{
    const std::int32_t count = m_refCount.load(std::memory_order_relaxed);
    const std::int32_t internal = m_internalRefCount.load(std::memory_order_relaxed);
    // The last reference not held by the object's own registrations is going: let it drop them.
    // The guard keeps the releases made by ReleaseInternalReferences from re-entering it.
    if (internal > 0 && count == internal + 1 && m_releaseGuard.load(std::memory_order_relaxed) == 0)
    {
        m_releaseGuard.fetch_add(1, std::memory_order_relaxed);
        const_cast<LRefCountedObject*>(this)->ReleaseInternalReferences();
        m_releaseGuard.fetch_sub(1, std::memory_order_relaxed);
    }
    std::int32_t remaining;
    if (IsSingleThreaded())
    {
        remaining = m_refCount.load(std::memory_order_relaxed) - 1;
        m_refCount.store(remaining, std::memory_order_relaxed);
    }
    else
        remaining = m_refCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (remaining == 0)
        delete this;
    return remaining;
}

} // namespace Orvo
