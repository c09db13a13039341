#pragma once

#include "framework/objectbase/LPair.h"
#include "framework/utilities/RCPtrArray.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace Orvo
{

// Bucket index from Bits bits of a key, starting at bit Shift: Shift 4 skips the low bits that
// handle-like keys share, 0 suits dense keys such as glyph identifiers.
template <unsigned Bits, unsigned Shift, class Key> std::size_t GetBits(Key key)
{
    return static_cast<std::size_t>((static_cast<std::uint64_t>(key) >> Shift) &
                                    ((std::uint64_t{1} << Bits) - 1));
}

// A map from integer keys to items, for the renderer and font caches: a count and 2^Bits buckets,
// each a small array of reference-counted key-value pairs searched from its newest entry. GetKey
// extracts the key from an item (a member function of the item, a function or a lambda); Hash
// picks the bucket from the key. The list owns copies of its items.
template <class T, class Key, auto GetKey, unsigned Bits = 8, auto Hash = &GetBits<Bits, 0, Key>,
          auto KeyToString = &UnsignedToString>
class HashedList
{
public:
    static constexpr std::size_t BucketCount = std::size_t{1} << Bits;
    using Entry = LPair<Key, T, KeyToString>;

    // True when the item was added, false when it replaced the item with the same key.
    bool Set(const T& item)
    {
        const Key key = std::invoke(GetKey, item);
        Bucket& bucket = m_buckets[Hash(key)];
        if (Entry* entry = FindEntry(bucket, key))
        {
            entry->SetValue(item);
            return false;
        }
        bucket.Add(MakeRC<Entry>(key, item));
        ++m_count;
        return true;
    }

    T Find(const Key& key, const T& defaultValue) const
    {
        const Entry* entry = FindEntry(m_buckets[Hash(key)], key);
        return entry != nullptr ? entry->GetValue() : defaultValue;
    }

    // True when an item with that key was there.
    bool Remove(const Key& key)
    {
        Bucket& bucket = m_buckets[Hash(key)];
        for (std::int32_t i = bucket.GetCount() - 1; i >= 0; --i)
            if (bucket[i]->GetKey() == key)
            {
                bucket.RemoveRange(i, 1);
                --m_count;
                return true;
            }
        return false;
    }

    std::int32_t GetCount() const { return m_count; }

    void Clear()
    {
        for (Bucket& bucket : m_buckets)
            bucket.Clear();
        m_count = 0;
    }

private:
    using Bucket = RCPtrArray<Entry, 1, 0>;

    static Entry* FindEntry(const Bucket& bucket, const Key& key)
    {
        for (std::int32_t i = bucket.GetCount() - 1; i >= 0; --i)
            if (bucket[i]->GetKey() == key)
                return bucket[i];
        return nullptr;
    }

    std::array<Bucket, BucketCount> m_buckets;
    std::int32_t m_count = 0;
};

} // namespace Orvo
