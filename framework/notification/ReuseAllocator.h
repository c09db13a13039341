#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace Orvo
{

// Allocation pool for the most frequent parameter records: blocks sized for exactly one T are kept
// after use and handed out again, so steady event traffic does not touch the heap. Each pooled class
// owns one process-wide instance through its operator new and delete; blocks are released only when
// that instance is destroyed at process exit.
//
// Every pointer handed out carries a header in front of it: the block's index, or NotPooled for a
// heap allocation (a derived class of another size). The header is at least HeaderSize bytes and
// padded to the strictest fundamental alignment so the object behind it is always aligned. Free
// accepts only pointers from Allocate.
template <class T, std::size_t HeaderSize> class ReuseAllocator
{
public:
    ReuseAllocator() = default;
    ReuseAllocator(const ReuseAllocator&) = delete;
    ReuseAllocator& operator=(const ReuseAllocator&) = delete;
    ~ReuseAllocator()
    {
        for (unsigned char* block : m_blocks)
            ::operator delete(block);
    }

    void* Allocate(std::size_t size)
    {
        if (size != sizeof(T))
            return Stamp(AllocateBlock(size), NotPooled);
        const std::lock_guard<SpinLock> guard(m_lock);
        if (!m_free.empty())
        {
            const std::uint32_t index = m_free.back();
            m_free.pop_back();
            return m_blocks[index] + Header;
        }
        const auto index = static_cast<std::uint32_t>(m_blocks.size());
        // Reserved first so that neither push_back nor a later Free can fail after the block exists.
        m_blocks.reserve(m_blocks.size() + 1);
        m_free.reserve(m_blocks.size() + 1);
        m_blocks.push_back(AllocateBlock(sizeof(T)));
        return Stamp(m_blocks.back(), index);
    }

    void Free(void* pointer)
    {
        if (pointer == nullptr)
            return;
        unsigned char* block = static_cast<unsigned char*>(pointer) - Header;
        std::uint32_t index;
        std::memcpy(&index, block, sizeof(index));
        {
            const std::lock_guard<SpinLock> guard(m_lock);
            if (index < m_blocks.size() && m_blocks[index] == block)
            {
                m_free.push_back(index);
                return;
            }
        }
        ::operator delete(block);
    }

    std::size_t GetBlockCount() const
    {
        const std::lock_guard<SpinLock> guard(m_lock);
        return m_blocks.size();
    }
    std::size_t GetFreeCount() const
    {
        const std::lock_guard<SpinLock> guard(m_lock);
        return m_free.size();
    }

private:
    static constexpr std::uint32_t NotPooled = 0xFFFFFFFFu;
    static constexpr std::size_t Header = std::max(HeaderSize, alignof(std::max_align_t));
    static_assert(HeaderSize >= sizeof(std::uint32_t), "the header holds a 32-bit block index");
    static_assert(alignof(T) <= alignof(std::max_align_t), "over-aligned records are not pooled");

    static unsigned char* AllocateBlock(std::size_t size)
    {
        return static_cast<unsigned char*>(::operator new(Header + size));
    }

    static void* Stamp(unsigned char* block, std::uint32_t index)
    {
        std::memcpy(block, &index, sizeof(index));
        return block + Header;
    }

    // Parameter records are normally made on the user-interface thread, but nothing stops a worker
    // from posting one. The critical sections are a few instructions long, so a spin lock that
    // yields under contention costs less than a mutex and is never held for long.
    class SpinLock
    {
    public:
        void lock()
        {
            while (m_locked.exchange(true, std::memory_order_acquire))
                std::this_thread::yield();
        }
        void unlock() { m_locked.store(false, std::memory_order_release); }

    private:
        std::atomic<bool> m_locked{false};
    };

    mutable SpinLock m_lock;
    std::vector<unsigned char*> m_blocks;
    std::vector<std::uint32_t> m_free;
};

} // namespace Orvo
