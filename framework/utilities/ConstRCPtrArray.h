#pragma once

#include "framework/objectbase/RCPtr.h"
#include "framework/utilities/BufferT.h"
#include "framework/utilities/Exception.h"
#include "framework/utilities/TypeName.h"

#include <cstring>
#include <string>
#include <vector>

namespace Orvo
{

// An array of owning references to reference-counted objects, with read-only access to them. The
// references are stored as raw pointers in a BufferT whose granularity and slack are GrowCount and
// SlackCount pointers. Storing an element takes a reference (cloning an unshareable object, as any
// smart pointer does); removing or overwriting releases it; destruction releases all. Elements are
// released only after the array itself is consistent again, so a destructor that reaches back into
// the array sees a valid one.
template <class T, std::size_t GrowCount = 1, std::size_t SlackCount = 0> class ConstRCPtrArray
{
public:
    using Buffer = BufferT<GrowCount * sizeof(T*), SlackCount * sizeof(T*), 8, T**>;

    ConstRCPtrArray() = default;
    ConstRCPtrArray(const ConstRCPtrArray& other) { Append(other); }
    ConstRCPtrArray(ConstRCPtrArray&& other) noexcept = default;
    ConstRCPtrArray& operator=(const ConstRCPtrArray& other)
    {
        if (this != &other)
        {
            ConstRCPtrArray copy(other);
            std::swap(m_buffer, copy.m_buffer);
        }
        return *this;
    }
    ConstRCPtrArray& operator=(ConstRCPtrArray&& other) noexcept
    {
        if (this != &other)
        {
            ConstRCPtrArray taken(std::move(other));
            std::swap(m_buffer, taken.m_buffer);
        }
        return *this;
    }
    ~ConstRCPtrArray() { Clear(); }

    std::int32_t GetCount() const { return static_cast<std::int32_t>(m_buffer.GetSize() / sizeof(T*)); }
    // No range test, as in every buffer-based array.
    const T* GetAt(std::int32_t index) const { return m_buffer.GetData()[index]; }
    const T* operator[](std::int32_t index) const { return GetAt(index); }
    const T* const* begin() const { return m_buffer.GetData(); }
    const T* const* end() const { return m_buffer.GetData() + GetCount(); }

    // Index of the first slot holding object, or -1.
    std::int32_t IndexOf(const T* object) const
    {
        for (std::int32_t i = 0; i < GetCount(); ++i)
            if (m_buffer.GetData()[i] == object)
                return i;
        return -1;
    }

    // New slots hold null.
    HRESULT SetCount(std::int32_t count)
    {
        const std::int32_t previous = GetCount();
        if (count < 0)
            return E_INVALIDARG;
        if (count < previous)
            return RemoveRange(count, previous - count);
        if (Failed(m_buffer.Resize(static_cast<std::size_t>(count) * sizeof(T*))))
            return E_FAIL;
        if (count > previous)
            std::memset(static_cast<void*>(m_buffer.GetData() + previous), 0,
                        static_cast<std::size_t>(count - previous) * sizeof(T*));
        return S_OK;
    }

    HRESULT InsertSpace(std::int32_t index, std::int32_t count)
    {
        const std::int32_t previous = GetCount();
        if (index < 0 || count < 0 || index > previous || count > 0x7FFFFFFF - previous)
            return E_INVALIDARG;
        if (count == 0)
            return S_OK;
        if (Failed(m_buffer.Resize(static_cast<std::size_t>(previous + count) * sizeof(T*))))
            return E_FAIL;
        T** data = m_buffer.GetData();
        std::memmove(static_cast<void*>(data + index + count), data + index,
                     static_cast<std::size_t>(previous - index) * sizeof(T*));
        std::memset(static_cast<void*>(data + index), 0, static_cast<std::size_t>(count) * sizeof(T*));
        return S_OK;
    }

    HRESULT RemoveRange(std::int32_t index, std::int32_t count)
    {
        const std::int32_t previous = GetCount();
        if (index < 0 || count < 0 || index > previous - count)
            return E_INVALIDARG;
        if (count == 0)
            return S_OK;
        T** data = m_buffer.GetData();
        std::vector<T*> removed(data + index, data + index + count);
        std::memmove(static_cast<void*>(data + index), data + index + count,
                     static_cast<std::size_t>(previous - index - count) * sizeof(T*));
        m_buffer.Resize(static_cast<std::size_t>(previous - count) * sizeof(T*));
        for (T* object : removed)
            if (object != nullptr)
                object->Release();
        return S_OK;
    }

    HRESULT Clear() { return Failed(SetCount(0)) ? E_FAIL : S_OK; }

    // Returns the index of the new element or a negative result code.
    std::int32_t InsertAt(std::int32_t index, const ConstRCPtr<T>& item)
    {
        ConstRCPtr<T> held(item);
        const HRESULT result = InsertSpace(index, 1);
        if (Failed(result))
            return result;
        m_buffer.GetData()[index] = const_cast<T*>(held.Get());
        (void)held.Detach();
        return index;
    }
    std::int32_t Add(const ConstRCPtr<T>& item)
    {
        const std::int32_t count = GetCount();
        if (count == 0x7FFFFFFF)
            return E_INVALIDARG;
        ConstRCPtr<T> held(item);
        if (Failed(m_buffer.Resize(static_cast<std::size_t>(count + 1) * sizeof(T*))))
            return E_FAIL;
        m_buffer.GetData()[count] = const_cast<T*>(held.Get());
        (void)held.Detach();
        return count;
    }

    // Overwrites a slot; E_INVALIDARG when index is outside the array.
    HRESULT SetAt(std::int32_t index, const ConstRCPtr<T>& item)
    {
        if (index < 0 || index >= GetCount())
            return E_INVALIDARG;
        ConstRCPtr<T> held(item);
        T* previous = std::exchange(m_buffer.GetData()[index], const_cast<T*>(held.Get()));
        (void)held.Detach();
        if (previous != nullptr)
            previous->Release();
        return S_OK;
    }

    // Moves the element's reference into out and returns the new count; an index outside the
    // array throws an out-of-range error and changes nothing.
    std::int32_t RemoveItem(std::int32_t index, ConstRCPtr<T>& out)
    {
        if (index < 0 || index >= GetCount())
            ThrowRemoveOutOfRange("ConstRCPtrArray", "utilities\\Storage/ConstRCPtrArray", 218);
        out = ConstRCPtr<T>::Adopt(Take(index));
        return GetCount();
    }
    std::int32_t RemoveLast(ConstRCPtr<T>& out) { return RemoveItem(GetCount() - 1, out); }

    HRESULT Append(const ConstRCPtrArray& other)
    {
        const std::int32_t previous = GetCount();
        const std::int32_t added = other.GetCount();
        const HRESULT result = InsertSpace(previous, added);
        if (Failed(result))
            return result;
        // Reading through index keeps self-append valid: the source slots stay where they were.
        T** data = m_buffer.GetData();
        for (std::int32_t i = 0; i < added; ++i)
        {
            ConstRCPtr<T> held(&other == this ? data[i] : other.m_buffer.GetData()[i]);
            data[previous + i] = const_cast<T*>(held.Get());
            (void)held.Detach();
        }
        return S_OK;
    }

    HRESULT Assign(const ConstRCPtrArray& other)
    {
        if (this != &other)
            *this = other;
        return S_OK;
    }

    HRESULT Swap(std::int32_t first, std::int32_t second)
    {
        const std::int32_t count = GetCount();
        if (first < 0 || second < 0 || first >= count || second >= count)
            return E_INVALIDARG;
        std::swap(m_buffer.GetData()[first], m_buffer.GetData()[second]);
        return S_OK;
    }

    std::int32_t GetCapacity() const
    {
        return static_cast<std::int32_t>(m_buffer.GetCapacity() / sizeof(T*));
    }

protected:
    // Removes a slot without releasing its reference, which passes to the caller.
    T* Take(std::int32_t index)
    {
        T** data = m_buffer.GetData();
        T* taken = data[index];
        const std::int32_t count = GetCount();
        std::memmove(static_cast<void*>(data + index), data + index + 1,
                     static_cast<std::size_t>(count - index - 1) * sizeof(T*));
        m_buffer.Resize(static_cast<std::size_t>(count - 1) * sizeof(T*));
        return taken;
    }

    [[noreturn]] static void ThrowRemoveOutOfRange(const char* arrayClass, const char* file, int line)
    {
        const std::string function = std::string("Orvo::") + arrayClass + "<" + TypeName<T>() + "," +
                                     std::to_string(GrowCount) + "," + std::to_string(SlackCount) +
                                     ">::RemoveItem";
        Throw<std::out_of_range>(ThrowSite{function, file, line});
    }

    T** MutableData() { return m_buffer.GetData(); }

private:
    Buffer m_buffer;
};

} // namespace Orvo
