#pragma once

#include "framework/objectbase/RCPtr.h"
#include "framework/utilities/BufferT.h"
#include "framework/utilities/LIBuffer.h"

namespace Orvo
{

// A reference-counted BufferT. CreateCopy gives a new buffer of the same size holding the same bytes,
// which is how a writer gets its own copy of shared string characters or blocks.
template <std::size_t Granularity, std::size_t Slack, std::size_t Alignment, class TPtr,
          IAllocator& (*GetAllocator)() = &GetSystemAllocator>
class LBufferT : public BufferT<Granularity, Slack, Alignment, TPtr, GetAllocator>, public LIBuffer
{
public:
    LBufferT() = default;
    LBufferT(const LBufferT&) = default;
    // Check GetSize() afterwards: a failed allocation leaves the buffer empty.
    explicit LBufferT(std::size_t size)
    {
        BufferT<Granularity, Slack, Alignment, TPtr, GetAllocator>::Allocate(size);
    }

    RCPtr<LRefCountedObject> CreateCopy() const override
    {
        auto copy = MakeRC<LBufferT>(*this);
        if (copy->GetSize() != this->GetSize())
            return nullptr;
        return copy;
    }
};

} // namespace Orvo
