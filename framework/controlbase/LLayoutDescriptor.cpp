/*
 * Copy-constructs a fresh descriptor so a control can change its layout alone.
 */
#include "framework/controlbase/LLayoutDescriptor.h"

#include "framework/objectbase/RCPtr.h"

namespace Orvo
{

RCPtr<LRefCountedObject> LLayoutDescriptor::CreateCopy() const
{
    return MakeRC<LLayoutDescriptor>(*this);
}

} // namespace Orvo
