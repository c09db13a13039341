#pragma once

#include "framework/objectbase/RCPtr.h"
#include "framework/utilities/Exception.h"
#include "framework/utilities/TypeName.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace Orvo
{

// A first-in first-out ring of owning references, guarded by a lock that its owner may share with
// other rings. It grows one slot at a time, only when full, without an upper bound; its storage
// grows in steps of Grow references and never shrinks, so a queue in steady use does not allocate.
// A ring of s slots holds at most s - 1 items before it grows.
template <class T, int Grow> class RCPtrQueue
{
public:
    explicit RCPtrQueue(std::recursive_mutex& lock) : m_lock(lock) {}
    RCPtrQueue(const RCPtrQueue&) = delete;
    RCPtrQueue& operator=(const RCPtrQueue&) = delete;

    void Enqueue(T* item)
    {
        const Guard guard(m_lock);
        if (m_slots.empty())
        {
            m_slots.resize(2);
            m_head = m_tail = 0;
        }
        else if (CountLocked() == SlotCount() - 1)
        {
            // Open one empty slot in front of the oldest item; order is kept on both sides of it.
            if (m_head < m_tail)
                ++m_tail;
            if (m_slots.size() == m_slots.capacity())
                m_slots.reserve(m_slots.size() + Grow);
            m_slots.emplace(m_slots.begin() + m_head);
            m_head = (m_head + 1) % SlotCount();
        }
        m_slots[static_cast<std::size_t>(m_tail)] = item;
        m_tail = (m_tail + 1) % SlotCount();
    }

    // Null when the ring is empty.
    RCPtr<T> TryDequeue()
    {
        const Guard guard(m_lock);
        if (CountLocked() == 0)
            return nullptr;
        RCPtr<T> item = std::move(m_slots[static_cast<std::size_t>(m_head)]);
        m_head = (m_head + 1) % SlotCount();
        return item;
    }

    // Takes out the oldest item that `matches`, closing its gap so that the others keep their order;
    // null when none does.
    template <class Match> RCPtr<T> TakeFirst(Match matches)
    {
        const Guard guard(m_lock);
        const std::int32_t count = CountLocked();
        for (std::int32_t i = 0; i < count; ++i)
        {
            if (!matches(*m_slots[SlotAt(i)]))
                continue;
            RCPtr<T> item = std::move(m_slots[SlotAt(i)]);
            for (std::int32_t j = i; j + 1 < count; ++j)
                m_slots[SlotAt(j)] = std::move(m_slots[SlotAt(j + 1)]);
            m_tail = (m_tail + SlotCount() - 1) % SlotCount();
            return item;
        }
        return nullptr;
    }

    // Dequeuing from an empty ring is a broken caller and raises a runtime error.
    RCPtr<T> Dequeue()
    {
        RCPtr<T> item = TryDequeue();
        if (item == nullptr)
        {
            const std::string function =
                "Orvo::RCPtrQueue<" + TypeName<T>() + "," + std::to_string(Grow) + ">::Dequeue";
            Throw<std::runtime_error>(ThrowSite{function, "utilities\\Storage/RCPtrQueue", 106});
        }
        return item;
    }

    std::int32_t GetCount() const
    {
        const Guard guard(m_lock);
        return CountLocked();
    }

    std::int32_t GetSlotCount() const
    {
        const Guard guard(m_lock);
        return SlotCount();
    }

private:
    using Guard = std::lock_guard<std::recursive_mutex>;

    std::int32_t SlotCount() const { return static_cast<std::int32_t>(m_slots.size()); }
    // The slot of the item `offset` places after the oldest.
    std::size_t SlotAt(std::int32_t offset) const
    {
        return static_cast<std::size_t>((m_head + offset) % SlotCount());
    }
    std::int32_t CountLocked() const
    {
        const std::int32_t count = m_tail - m_head;
        return count < 0 ? count + SlotCount() : count;
    }

    std::vector<RCPtr<T>> m_slots;
    std::int32_t m_tail = 0;
    std::int32_t m_head = 0;
    std::recursive_mutex& m_lock;
};

} // namespace Orvo
