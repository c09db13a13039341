#pragma once

#include <cstddef>

namespace Orvo
{

// Source of all raw memory used by the framework's buffers.
class IAllocator
{
public:
    virtual ~IAllocator() = default;
    virtual void* Allocate(std::size_t size) = 0;
    virtual void* AllocateZeroed(std::size_t count, std::size_t size) = 0;
    virtual void* Reallocate(void* block, std::size_t size) = 0;
    virtual void Free(void* block) = 0;
};

} // namespace Orvo
