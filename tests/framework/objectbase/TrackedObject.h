#pragma once

#include "framework/objectbase/LRefCountedObject.h"
#include "framework/objectbase/RCPtr.h"

namespace Orvo::Test
{

// Counts live instances, so a test sees exactly when an object is destroyed.
class TrackedObject : public virtual LRefCountedObject
{
public:
    explicit TrackedObject(int value = 0) : value(value) { ++live; }
    TrackedObject(const TrackedObject& other) : LRefCountedObject(other), value(other.value) { ++live; }
    ~TrackedObject() override { --live; }
    int value;
    static inline int live = 0;
};

// A tracked object that can be cloned, counting its clones.
class CopyableObject : public TrackedObject
{
public:
    using TrackedObject::TrackedObject;
    RCPtr<LRefCountedObject> CreateCopy() const override
    {
        ++copies;
        return MakeRC<CopyableObject>(*this);
    }
    static inline int copies = 0;
};

} // namespace Orvo::Test
