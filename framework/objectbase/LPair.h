#pragma once

#include "framework/objectbase/LRefCountedObject.h"
#include "framework/utilities/StringFormat.h"

namespace Orvo
{

// A key with its value as a reference-counted object: a device parameter identifier with its new
// value, a hashed-list entry, a font-map entry. Its text is KeyToString(key). Shared through RCPtr;
// whoever holds it may replace the value, never the key.
template <class K, class V, auto KeyToString = &UnsignedToString>
class LPair : public virtual LRefCountedObject
{
public:
    LPair(const K& key, const V& value) : m_key(key), m_value(value) {}

    const K& GetKey() const { return m_key; }
    const V& GetValue() const { return m_value; }
    V& GetValue() { return m_value; }
    void SetValue(const V& value) { m_value = value; }

    StringT<wchar_t, char> ToString() const override { return KeyToString(m_key); }

private:
    const K m_key;
    V m_value;
};

} // namespace Orvo
