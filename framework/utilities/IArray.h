#pragma once

#include "framework/utilities/Result.h"

#include <cstdint>

namespace Orvo
{

// Begin-to-end iteration over contiguous elements in index order; also usable with range-for.
template <class T> class IIterable
{
public:
    virtual ~IIterable() = default;
    virtual T* GetBegin() = 0;
    virtual const T* GetBegin() const = 0;
    virtual T* GetEnd() = 0;
    virtual const T* GetEnd() const = 0;

    T* begin() { return GetBegin(); }
    const T* begin() const { return GetBegin(); }
    T* end() { return GetEnd(); }
    const T* end() const { return GetEnd(); }
};

// The framework's array interface, so that containers can be handed around independently of their
// storage. Indices are 0-based element positions; counts are element counts. Operations that can
// fail return result codes (E_INVALIDARG for bad ranges) or a negative index.
template <class T> class IArray : public IIterable<T>
{
public:
    static constexpr std::int32_t MaxCount = 0x7FFFFFFF;

    virtual std::int32_t GetCount() const = 0;
    virtual std::int32_t GetMaxCount() const { return MaxCount; }
    virtual T* GetAt(std::int32_t index) = 0;
    virtual const T* GetAt(std::int32_t index) const = 0;
    // Null when empty.
    virtual T* GetData() = 0;
    virtual const T* GetData() const = 0;

    // New elements are zero-filled (buffer arrays) or default-constructed (value arrays).
    virtual HRESULT SetCount(std::int32_t count) = 0;
    // Makes room for count new elements before index; index equal to the count appends.
    virtual HRESULT InsertSpace(std::int32_t index, std::int32_t count) = 0;
    virtual HRESULT RemoveRange(std::int32_t index, std::int32_t count) = 0;
    virtual HRESULT Clear() { return Failed(SetCount(0)) ? E_FAIL : S_OK; }
    // Returns the index of the new element or a negative result code.
    virtual std::int32_t InsertAt(std::int32_t index, const T& item) = 0;
    // Moves the element into out, removes it and returns the new count.
    virtual std::int32_t RemoveItem(std::int32_t index, T& out) = 0;
    virtual HRESULT Append(const IArray& other) = 0;
    virtual std::int32_t Add(const T& item) { return InsertAt(GetCount(), item); }
    virtual std::int32_t RemoveLast(T& out) { return RemoveItem(GetCount() - 1, out); }
    virtual HRESULT Assign(const IArray& other)
    {
        if (&other == this)
            return S_OK;
        const HRESULT cleared = Clear();
        return Failed(cleared) ? cleared : Append(other);
    }
    virtual HRESULT Swap(std::int32_t first, std::int32_t second) = 0;

    T* GetBegin() override { return GetData(); }
    const T* GetBegin() const override { return GetData(); }
    T* GetEnd() override { return GetData() == nullptr ? nullptr : GetData() + GetCount(); }
    const T* GetEnd() const override { return GetData() == nullptr ? nullptr : GetData() + GetCount(); }

    T& operator[](std::int32_t index) { return *GetAt(index); }
    const T& operator[](std::int32_t index) const { return *GetAt(index); }
};

} // namespace Orvo
