/*
 * Forwards each allocator call to the matching C run-time heap function, so any block it returns
 * can go to Reallocate or Free.
 */
#include "framework/utilities/SystemAllocator.h"

#include <cstdlib>
#include <new>

namespace Orvo
{

void* SystemAllocator::Allocate(std::size_t size)
{
    return std::malloc(size);
}

void* SystemAllocator::AllocateZeroed(std::size_t count, std::size_t size)
{
    return std::calloc(count, size);
}

void* SystemAllocator::Reallocate(void* block, std::size_t size)
{
    return std::realloc(block, size);
}

void SystemAllocator::Free(void* block)
{
    std::free(block);
}

IAllocator& GetSystemAllocator()
{
    // Initialized once, even when first calls race.
    static SystemAllocator* const instance = new SystemAllocator;
    return *instance;
}

} // namespace Orvo
