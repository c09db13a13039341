#pragma once

#include "framework/objectbase/LRefCountedObject.h"
#include "framework/utilities/Exception.h"
#include "framework/utilities/TypeName.h"

#include <cstddef>
#include <type_traits>
#include <utility>

namespace Orvo
{

// Owning smart pointer with read-only access to a reference-counted object. Taking a pointee adds a
// reference and letting go releases it. A pointee marked unshareable is cloned on the way in
// (copy-on-assign), so its original holder keeps exclusive use. Conversions between pointer classes
// that are not plain up-casts use dynamic_cast; a failed cast yields null.
//
// Like std::shared_ptr: distinct pointers to one object may be copied and released on different
// threads; one pointer object must not be written by two threads at once.
template <class T> class ConstRCPtr
{
public:
    ConstRCPtr() noexcept = default;
    ConstRCPtr(std::nullptr_t) noexcept {}
    ConstRCPtr(const T* pointee) { Assign(const_cast<T*>(pointee)); }
    ConstRCPtr(const ConstRCPtr& other) { Assign(other.m_pointee); }
    ConstRCPtr(ConstRCPtr&& other) noexcept : m_pointee(std::exchange(other.m_pointee, nullptr)) {}
    template <class U> explicit(!std::is_convertible_v<U*, T*>) ConstRCPtr(const ConstRCPtr<U>& other)
    {
        Assign(Convert(other.m_pointee));
    }
    ~ConstRCPtr()
    {
        if (m_pointee != nullptr)
            m_pointee->Release();
    }

    ConstRCPtr& operator=(const ConstRCPtr& other)
    {
        Assign(other.m_pointee);
        return *this;
    }
    ConstRCPtr& operator=(ConstRCPtr&& other) noexcept
    {
        if (this != &other)
        {
            T* previous = std::exchange(m_pointee, std::exchange(other.m_pointee, nullptr));
            if (previous != nullptr)
                previous->Release();
        }
        return *this;
    }
    ConstRCPtr& operator=(const T* pointee)
    {
        Assign(const_cast<T*>(pointee));
        return *this;
    }
    ConstRCPtr& operator=(std::nullptr_t)
    {
        Reset();
        return *this;
    }

    void Reset() { Assign(nullptr); }

    const T* Get() const noexcept { return m_pointee; }
    const T* operator->() const noexcept { return m_pointee; }
    const T& operator*() const noexcept { return *m_pointee; }
    explicit operator bool() const noexcept { return m_pointee != nullptr; }
    bool IsNull() const noexcept { return m_pointee == nullptr; }

    // Makes this pointer the only holder of its object, cloning it when it is shared.
    void Unshare();

    template <class U> bool operator==(const ConstRCPtr<U>& other) const noexcept
    {
        return m_pointee == other.m_pointee;
    }
    bool operator==(const T* pointee) const noexcept { return m_pointee == pointee; }
    bool operator==(std::nullptr_t) const noexcept { return m_pointee == nullptr; }

    // Hands the reference over to the caller without releasing it (containers that store raw
    // owning pointers); the counterpart of Adopt.
    [[nodiscard]] T* Detach() noexcept { return std::exchange(m_pointee, nullptr); }
    // Takes over a reference the caller already owns.
    static ConstRCPtr Adopt(T* pointee) noexcept
    {
        ConstRCPtr result;
        result.m_pointee = pointee;
        return result;
    }

protected:
    template <class U> static T* Convert(U* pointee)
    {
        if constexpr (std::is_convertible_v<U*, T*>)
            return pointee;
        else
            return dynamic_cast<T*>(pointee);
    }

    void Assign(T* pointee);

    T* m_pointee = nullptr;

    template <class U> friend class ConstRCPtr;
};

// Owning smart pointer with writable access; same counting and copy-on-assign rules as ConstRCPtr.
template <class T> class RCPtr : public ConstRCPtr<T>
{
    using Base = ConstRCPtr<T>;

public:
    RCPtr() noexcept = default;
    RCPtr(std::nullptr_t) noexcept {}
    RCPtr(T* pointee) { this->Assign(pointee); }
    RCPtr(const RCPtr& other) : Base(other) {}
    RCPtr(RCPtr&& other) noexcept : Base(std::move(other)) {}
    template <class U> explicit(!std::is_convertible_v<U*, T*>) RCPtr(const RCPtr<U>& other)
    {
        this->Assign(Base::Convert(other.m_pointee));
    }

    RCPtr& operator=(const RCPtr& other)
    {
        Base::operator=(other);
        return *this;
    }
    RCPtr& operator=(RCPtr&& other) noexcept
    {
        Base::operator=(std::move(other));
        return *this;
    }
    RCPtr& operator=(T* pointee)
    {
        this->Assign(pointee);
        return *this;
    }
    RCPtr& operator=(std::nullptr_t)
    {
        this->Reset();
        return *this;
    }

    T* Get() const noexcept { return this->m_pointee; }
    T* operator->() const noexcept { return this->m_pointee; }
    T& operator*() const noexcept { return *this->m_pointee; }

    static RCPtr Adopt(T* pointee) noexcept
    {
        RCPtr result;
        result.m_pointee = pointee;
        return result;
    }

    template <class U> friend class RCPtr;
};

// Creates a shared object and its first holder in one step, so no raw owning pointer is ever in
// sight; a constructor that throws leaves nothing behind.
template <class T, class... Arguments> RCPtr<T> MakeRC(Arguments&&... arguments)
{
    return RCPtr<T>(new T(std::forward<Arguments>(arguments)...));
}

template <class T> void ConstRCPtr<T>::Assign(T* pointee)
{
    if (pointee == m_pointee)
        return;
    T* previous = std::exchange(m_pointee, pointee);
    if (pointee != nullptr)
    {
        pointee->AddRef();
        if (!pointee->IsShareable())
        {
            try
            {
                Unshare();
            }
            catch (...)
            {
                // Never hold an unshareable object alongside its owner: leave this pointer null.
                if (T* held = std::exchange(m_pointee, nullptr); held != nullptr)
                    held->Release();
                if (previous != nullptr)
                    previous->Release();
                throw;
            }
        }
    }
    if (previous != nullptr)
        previous->Release();
}

template <class T> void ConstRCPtr<T>::Unshare()
{
    if (m_pointee == nullptr || m_pointee->GetRefCount() <= 1)
        return;
    const RCPtr<LRefCountedObject> copy = m_pointee->CreateCopy();
    Assign(dynamic_cast<T*>(copy.Get()));
    if (m_pointee == nullptr)
    {
        const std::string pointeeType = TypeName<T>();
        const std::string function = "Orvo::ConstRCPtr<" + pointeeType + ">::Unshare";
        Throw<std::logic_error>(pointeeType, ThrowSite{function, "objectbase\\RefCountedObject", 363});
    }
}

} // namespace Orvo
