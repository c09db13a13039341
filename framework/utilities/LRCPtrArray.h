#pragma once

#include "framework/objectbase/LTaggableObject.h"
#include "framework/utilities/RCPtrArray.h"

namespace Orvo
{

// An RCPtrArray that is itself reference-counted and taggable, so that one list can be shared by
// several holders (for example the items of a list box and their source).
template <class T, std::size_t GrowCount = 1, std::size_t SlackCount = 0>
class LRCPtrArray : public RCPtrArray<T, GrowCount, SlackCount>, public virtual LTaggableObject
{
};

} // namespace Orvo
