#pragma once

#include "framework/objectbase/RCPtr.h"
#include "framework/utilities/HashedList.h"
#include "framework/utilities/StringT.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace Orvo
{

// A fixed-capacity cache of a back-end's converted objects (pre-scaled bitmaps, paths, textures),
// one per key. When full, a lookup of a new key takes an entry whose object was released, else the
// least recently used one. Purge releases what has not been used since a given stamp. Owned by the
// back-end whose objects it holds. Key needs ==; BucketOf picks one of 256 buckets from a key.
template <class T, class Key, auto BucketOf> class PurgableObjectCache
{
public:
    explicit PurgableObjectCache(std::int32_t capacity) : m_entries(static_cast<std::size_t>(capacity)) {}

    // The object slot of the key's entry; the caller fills an empty slot. With drop, the entry's
    // object is released first and its use count and stamp start again.
    RCPtr<T>& Get(const Key& key, bool drop = false)
    {
        std::int32_t index = m_lookup.Find(key, LookupItem{key, -1}).index;
        if (index >= 0 && drop)
            Reset(m_entries[static_cast<std::size_t>(index)]);
        if (index < 0)
            index = TakeEntry(key);
        Entry& entry = m_entries[static_cast<std::size_t>(index)];
        if (entry.useCount != std::numeric_limits<std::uint32_t>::max())
            ++entry.useCount;
        entry.lastUse = ++m_useCounter;
        return entry.object;
    }

    // The key's object, or empty; counts no use.
    RCPtr<T> Find(const Key& key) const
    {
        const std::int32_t index = m_lookup.Find(key, LookupItem{key, -1}).index;
        return index >= 0 ? m_entries[static_cast<std::size_t>(index)].object : RCPtr<T>();
    }

    // Releases the object of the key's entry, if the key has one.
    void Drop(const Key& key)
    {
        const std::int32_t index = m_lookup.Find(key, LookupItem{key, -1}).index;
        if (index >= 0)
            Reset(m_entries[static_cast<std::size_t>(index)]);
    }

    // Releases every object last used before the stamp; returns how many entries it emptied.
    std::int32_t Purge(std::uint32_t stamp)
    {
        std::int32_t emptied = 0;
        for (Entry& entry : m_entries)
            if (entry.used && static_cast<std::int32_t>(entry.lastUse - stamp) < 0)
            {
                if (entry.object)
                    ++emptied;
                Reset(entry);
            }
        return emptied;
    }

    std::uint32_t GetUseCounter() const { return m_useCounter; }
    std::int32_t GetCapacity() const { return static_cast<std::int32_t>(m_entries.size()); }
    std::int32_t GetObjectCount() const
    {
        std::int32_t count = 0;
        for (const Entry& entry : m_entries)
            count += entry.object ? 1 : 0;
        return count;
    }

private:
    struct Entry
    {
        Key key{};
        RCPtr<T> object;
        std::uint32_t lastUse = 0;
        std::uint32_t useCount = 0;
        bool used = false;
    };
    struct LookupItem
    {
        Key key;
        std::int32_t index;
    };
    static std::size_t Bucket(const Key& key) { return BucketOf(key); }
    static StringW NoText(const Key&) { return StringW(); }

    static void Reset(Entry& entry)
    {
        entry.object = nullptr;
        entry.lastUse = 0;
        entry.useCount = 0;
    }

    std::int32_t TakeEntry(const Key& key)
    {
        std::int32_t index = -1;
        if (m_nextUnused < m_entries.size())
            index = static_cast<std::int32_t>(m_nextUnused++);
        else
        {
            for (std::size_t i = 0; i < m_entries.size() && index < 0; ++i)
                if (!m_entries[i].object)
                    index = static_cast<std::int32_t>(i);
            if (index < 0)
                index = LeastRecentlyUsed();
        }
        Entry& entry = m_entries[static_cast<std::size_t>(index)];
        if (entry.used)
            m_lookup.Remove(entry.key);
        Reset(entry);
        entry.key = key;
        entry.used = true;
        m_lookup.Set(LookupItem{key, index});
        return index;
    }

    std::int32_t LeastRecentlyUsed() const
    {
        std::size_t best = 0;
        for (std::size_t i = 1; i < m_entries.size(); ++i)
        {
            const std::uint32_t age = m_useCounter - m_entries[i].lastUse;
            const std::uint32_t bestAge = m_useCounter - m_entries[best].lastUse;
            if (age > bestAge || (age == bestAge && m_entries[i].useCount < m_entries[best].useCount))
                best = i;
        }
        return static_cast<std::int32_t>(best);
    }

    std::vector<Entry> m_entries;
    std::size_t m_nextUnused = 0;
    std::uint32_t m_useCounter = 0;
    HashedList<LookupItem, Key, &LookupItem::key, 8, &Bucket, &NoText> m_lookup;
};

} // namespace Orvo
