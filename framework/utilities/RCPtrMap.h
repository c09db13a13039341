#pragma once

#include "framework/objectbase/RCPtr.h"
#include "framework/utilities/HashedList.h"

#include <cstdint>

namespace Orvo
{

// A map from reference-counted key objects to reference-counted values, compared by object identity
// (the font-to-family map). Built on HashedList, keyed by the key object's address; each entry
// holds a reference to its key, so an address cannot be reused while it is in the map.
template <class K, class V, unsigned Bits = 8> class RCPtrMap
{
public:
    // True when the key was added, false when its value was replaced.
    bool Set(const ConstRCPtr<K>& key, const RCPtr<V>& value) { return m_list.Set(Entry{key, value}); }

    // The value stored for key, or null.
    RCPtr<V> Find(const ConstRCPtr<K>& key) const { return m_list.Find(HandleOf(key.Get()), Entry{}).value; }

    bool Remove(const ConstRCPtr<K>& key) { return m_list.Remove(HandleOf(key.Get())); }
    std::int32_t GetCount() const { return m_list.GetCount(); }
    void Clear() { m_list.Clear(); }

private:
    struct Entry
    {
        ConstRCPtr<K> key;
        RCPtr<V> value;
        std::uintptr_t GetHandle() const { return HandleOf(key.Get()); }
    };

    static std::uintptr_t HandleOf(const K* key) { return reinterpret_cast<std::uintptr_t>(key); }

    // Heap addresses share their low bits, so the bucket comes from bits 4 to 11.
    HashedList<Entry, std::uintptr_t, &Entry::GetHandle, Bits, &GetBits<Bits, 4, std::uintptr_t>> m_list;
};

} // namespace Orvo
