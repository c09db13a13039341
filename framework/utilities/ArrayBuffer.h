#pragma once

#include "framework/utilities/BufferT.h"
#include "framework/utilities/IArray.h"

#include <cstring>
#include <type_traits>

namespace Orvo
{

// IArray of plain values (integers, floats, rectangles, pool block pointers) stored in a BufferT and
// moved with memmove/memset. GrowCount and SlackCount are the buffer's granularity and slack in
// elements: 1 and 0 grow element by element, larger values suit arrays that grow and shrink often.
// GetAt does no range test; range errors elsewhere return E_INVALIDARG. ElementsPerSlot is always 1
// (one value per array slot) and Alignment is handed to the buffer.
template <class T, std::size_t GrowCount = 1, std::size_t SlackCount = 0, std::size_t ElementsPerSlot = 1,
          std::size_t Alignment = 8>
class ArrayBuffer : public IArray<T>
{
    static_assert(std::is_trivially_copyable_v<T>, "ArrayBuffer moves its elements as raw bytes");
    static_assert(ElementsPerSlot == 1, "each slot holds one value");

public:
    using Buffer = BufferT<GrowCount * sizeof(T), SlackCount * sizeof(T), Alignment, T*>;

    ArrayBuffer() = default;
    ArrayBuffer(const ArrayBuffer&) = default;
    ArrayBuffer(ArrayBuffer&&) noexcept = default;
    ArrayBuffer& operator=(const ArrayBuffer&) = default;
    ArrayBuffer& operator=(ArrayBuffer&&) noexcept = default;
    ~ArrayBuffer() override = default;

    std::int32_t GetCount() const override
    {
        return static_cast<std::int32_t>(m_buffer.GetSize() / sizeof(T));
    }
    T* GetAt(std::int32_t index) override { return m_buffer.GetData() + index; }
    const T* GetAt(std::int32_t index) const override { return m_buffer.GetData() + index; }
    T* GetData() override { return GetCount() == 0 ? nullptr : m_buffer.GetData(); }
    const T* GetData() const override { return GetCount() == 0 ? nullptr : m_buffer.GetData(); }

    HRESULT SetCount(std::int32_t count) override
    {
        const std::int32_t previous = GetCount();
        if (count < 0)
            return E_INVALIDARG;
        if (Failed(m_buffer.Resize(static_cast<std::size_t>(count) * sizeof(T))))
            return E_FAIL;
        if (count > previous)
            std::memset(static_cast<void*>(m_buffer.GetData() + previous), 0,
                        static_cast<std::size_t>(count - previous) * sizeof(T));
        return S_OK;
    }

    HRESULT InsertSpace(std::int32_t index, std::int32_t count) override
    {
        const std::int32_t previous = GetCount();
        if (index < 0 || count < 0 || index > previous || count > IArray<T>::MaxCount - previous)
            return E_INVALIDARG;
        if (count == 0)
            return S_OK;
        if (Failed(m_buffer.Resize(static_cast<std::size_t>(previous + count) * sizeof(T))))
            return E_FAIL;
        T* data = m_buffer.GetData();
        std::memmove(static_cast<void*>(data + index + count), data + index,
                     static_cast<std::size_t>(previous - index) * sizeof(T));
        std::memset(static_cast<void*>(data + index), 0, static_cast<std::size_t>(count) * sizeof(T));
        return S_OK;
    }

    HRESULT RemoveRange(std::int32_t index, std::int32_t count) override
    {
        const std::int32_t previous = GetCount();
        if (index < 0 || count < 0 || index > previous - count)
            return E_INVALIDARG;
        if (count == 0)
            return S_OK;
        T* data = m_buffer.GetData();
        std::memmove(static_cast<void*>(data + index), data + index + count,
                     static_cast<std::size_t>(previous - index - count) * sizeof(T));
        return m_buffer.Resize(static_cast<std::size_t>(previous - count) * sizeof(T));
    }

    std::int32_t InsertAt(std::int32_t index, const T& item) override
    {
        const T value = item; // item may live in this array, which InsertSpace can move
        const HRESULT result = InsertSpace(index, 1);
        if (Failed(result))
            return result;
        m_buffer.GetData()[index] = value;
        return index;
    }

    std::int32_t Add(const T& item) override
    {
        const std::int32_t count = GetCount();
        if (count == IArray<T>::MaxCount)
            return E_INVALIDARG;
        const T value = item; // item may live in this array, which Resize can move
        if (Failed(m_buffer.Resize(static_cast<std::size_t>(count + 1) * sizeof(T))))
            return E_FAIL;
        m_buffer.GetData()[count] = value;
        return count;
    }

    std::int32_t RemoveItem(std::int32_t index, T& out) override
    {
        if (index < 0 || index >= GetCount())
            return E_INVALIDARG;
        out = m_buffer.GetData()[index];
        const HRESULT result = RemoveRange(index, 1);
        return Failed(result) ? result : GetCount();
    }

    HRESULT Append(const IArray<T>& other) override
    {
        const std::int32_t previous = GetCount();
        const std::int32_t added = other.GetCount();
        if (added == 0)
            return S_OK;
        const HRESULT result = InsertSpace(previous, added);
        if (Failed(result))
            return result;
        // When appending to itself the source elements are the first 'added' ones, still in place.
        std::memcpy(static_cast<void*>(m_buffer.GetData() + previous),
                    &other == this ? m_buffer.GetData() : other.GetData(),
                    static_cast<std::size_t>(added) * sizeof(T));
        return S_OK;
    }

    HRESULT Swap(std::int32_t first, std::int32_t second) override
    {
        const std::int32_t count = GetCount();
        if (first < 0 || second < 0 || first >= count || second >= count)
            return E_INVALIDARG;
        T* data = m_buffer.GetData();
        const T held = data[first];
        data[first] = data[second];
        data[second] = held;
        return S_OK;
    }

    std::size_t GetCapacity() const { return m_buffer.GetCapacity() / sizeof(T); }

private:
    Buffer m_buffer;
};

} // namespace Orvo
