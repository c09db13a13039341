/*
 * Manages one allocator-owned block of raw bytes for a container, tracking the used size
 * separately from the rounded capacity. Allocate sets a new size without keeping the old contents
 * whenever the rounded capacity changes, while Resize goes through the allocator's Reallocate and
 * only when the size outgrows the block or leaves too much of it unused. FillBytes and FillWords
 * write over a checked part of the used bytes. Every path that gives the block back goes through
 * FreeBlock, which also zeroes size and capacity.
 */
#pragma once

#include "framework/utilities/IBuffer.h"
#include "framework/utilities/SystemAllocator.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>

namespace Orvo
{

// A byte buffer typed by its element pointer TPtr. Capacity is a multiple of Granularity bytes and
// is given back only when more than max(Granularity - 1, Slack) bytes would stay unused, so each
// container picks its trade-off between reallocation and waste. Alignment is fixed at 8 and has no
// effect with the system allocator. Owned by value by the container or string that uses it; copies
// are deep.
template <std::size_t Granularity, std::size_t Slack, std::size_t Alignment, class TPtr,
          IAllocator& (*GetAllocator)() = &GetSystemAllocator>
class BufferT : public virtual IBuffer
{
    static_assert(Granularity > 0, "a buffer grows by at least one byte");
    static_assert(std::is_pointer_v<TPtr>, "buffers are typed by an element pointer");
    static_assert(Alignment != 0 && (Alignment & (Alignment - 1)) == 0 &&
                      Alignment <= alignof(std::max_align_t),
                  "the system allocator aligns to max_align_t");

public:
    using Element = std::remove_pointer_t<TPtr>;

    BufferT() = default;
    BufferT(const BufferT& other)
    {
        // When allocation fails, Allocate has already freed everything, so the copy is left empty
        // rather than half-built.
        if (other.m_size != 0 && Succeeded(Allocate(other.m_size)))
            std::memcpy(m_data, other.m_data, other.m_size);
    }
    BufferT(BufferT&& other) noexcept
        : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)),
          m_capacity(std::exchange(other.m_capacity, 0))
    {
    }
    BufferT& operator=(const BufferT& other)
    {
        // Allocate keeps the existing block when the rounded capacity is unchanged, so only the
        // bytes are overwritten; on failure this buffer ends up empty.
        if (this != &other && Succeeded(Allocate(other.m_size)) && other.m_size != 0)
            std::memcpy(m_data, other.m_data, other.m_size);
        return *this;
    }
    BufferT& operator=(BufferT&& other) noexcept
    {
        if (this != &other)
        {
            // Our own block is given back before adopting the other's, otherwise it would leak.
            FreeBlock();
            m_data = std::exchange(other.m_data, nullptr);
            m_size = std::exchange(other.m_size, 0);
            m_capacity = std::exchange(other.m_capacity, 0);
        }
        return *this;
    }
    ~BufferT() override { FreeBlock(); }

    std::size_t GetSize() const override { return m_size; }
    std::size_t GetCapacity() const override { return m_capacity; }
    void* GetDataPointer() override { return m_data; }
    const void* GetDataPointer() const override { return m_data; }

    TPtr GetData() noexcept { return m_data; }
    const Element* GetData() const noexcept { return m_data; }

    // When the rounded capacity differs, the old block is freed before the new one is requested,
    // so earlier contents are lost; an equal rounded capacity keeps the block and its bytes.
    HRESULT Allocate(std::size_t size) override
    {
        if (size == 0)
        {
            FreeBlock();
            return S_OK;
        }
        const std::size_t rounded = RoundUp(size);
        if (rounded != m_capacity)
        {
            FreeBlock();
            m_data = static_cast<TPtr>(GetAllocator().Allocate(rounded));
            // FreeBlock has already run, so a failure leaves data null, size 0 and capacity 0.
            if (m_data == nullptr)
                return E_FAIL;
            m_capacity = rounded;
        }
        m_size = size;
        return S_OK;
    }

    HRESULT Resize(std::size_t size) override
    {
        if (m_capacity == 0)
            return Allocate(size);
        // With Granularity 8 and Slack 0 the limit is 7: at capacity 16, Resize(9) leaves 7 bytes
        // unused and keeps the block, while Resize(8) leaves 8 and shrinks it to 8.
        if (size > m_capacity || m_capacity - size > std::max(Granularity - 1, Slack))
        {
            const std::size_t rounded = RoundUp(size);
            if (rounded == 0)
            {
                FreeBlock();
                return S_OK;
            }
            void* block = GetAllocator().Reallocate(m_data, rounded);
            // On failure m_data is not overwritten, so the old block, size and capacity stay as
            // they were.
            if (block == nullptr)
                return E_FAIL;
            m_data = static_cast<TPtr>(block);
            m_capacity = rounded;
        }
        m_size = size;
        return S_OK;
    }

    HRESULT FillBytes(std::uint8_t value, std::size_t offset, std::ptrdiff_t length) override
    {
        std::size_t count = 0;
        if (!FillRange(offset, length, 1, count))
            return E_INVALIDARG;
        if (count != 0)
            std::memset(reinterpret_cast<unsigned char*>(m_data) + offset, value, count);
        return S_OK;
    }

    HRESULT FillWords(std::uint16_t value, std::size_t byteOffset, std::ptrdiff_t count) override
    {
        std::size_t units = 0;
        if (!FillRange(byteOffset, count, sizeof(std::uint16_t), units))
            return E_INVALIDARG;
        unsigned char* target = reinterpret_cast<unsigned char*>(m_data) + byteOffset;
        // Copying each unit byte by byte allows an odd byteOffset, where a direct 16-bit store
        // would be misaligned.
        for (std::size_t i = 0; i < units; ++i)
            std::memcpy(target + i * sizeof(value), &value, sizeof(value));
        return S_OK;
    }

private:
    static constexpr std::size_t RoundUp(std::size_t size)
    {
        // For example, with Granularity 8 a size of 9 rounds to 16 and a size of 16 stays 16.
        return (size + Granularity - 1) / Granularity * Granularity;
    }

    // Validates offset and a unit count (negative: up to the end) against the size.
    bool FillRange(std::size_t offset, std::ptrdiff_t count, std::size_t unitSize, std::size_t& units) const
    {
        if (offset > m_size)
            return false;
        if (count < 0)
        {
            // A negative count covers whole units up to the end: size 10 and offset 3 give 7 / 2 =
            // 3 words, and the trailing byte is left alone.
            units = (m_size - offset) / unitSize;
            return true;
        }
        units = static_cast<std::size_t>(count);
        return units <= (m_size - offset) / unitSize;
    }

    void FreeBlock() noexcept
    {
        if (m_data != nullptr)
            GetAllocator().Free(m_data);
        m_data = nullptr;
        m_size = 0;
        m_capacity = 0;
    }

    TPtr m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

} // namespace Orvo
