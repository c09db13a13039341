#pragma once

#include "framework/objectbase/LRefCountedObject.h"

namespace Orvo
{

// One number as a reference-counted object, for notification parameters and tags. Receivers
// find it with a dynamic_cast from LRefCountedObject; a holder of another type gives null.
// Shared through RCPtr; the value never changes.
template <class T> class LHolder : public virtual LRefCountedObject
{
public:
    explicit LHolder(const T& value) : m_value(value) {}

    const T& GetValue() const { return m_value; }

private:
    T m_value;
};

} // namespace Orvo
