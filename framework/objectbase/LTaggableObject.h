#pragma once

#include "framework/objectbase/LRefCountedObject.h"
#include "framework/objectbase/RCPtr.h"

namespace Orvo
{

// A reference-counted object that can carry one application object as its tag (list items, menu
// descriptors, wrapped strings). The tag is owned and released with the object.
class LTaggableObject : public virtual LRefCountedObject
{
public:
    const RCPtr<LRefCountedObject>& GetTag() const { return m_tag; }
    void SetTag(const RCPtr<LRefCountedObject>& tag) { m_tag = tag; }

private:
    RCPtr<LRefCountedObject> m_tag;
};

} // namespace Orvo
