#pragma once

#include "framework/objectbase/LRefCountedObject.h"
#include "framework/utilities/IBuffer.h"

namespace Orvo
{

// A byte buffer that can be shared through RCPtr (string characters, variant blocks). Its holders
// share it until one of them needs to write, which clones it (CreateCopy).
class LIBuffer : public virtual IBuffer, public virtual LRefCountedObject
{
};

} // namespace Orvo
