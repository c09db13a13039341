#pragma once

#include "framework/utilities/IAllocator.h"

namespace Orvo
{

// The allocator on the C run-time heap. One process-wide instance, reached through
// GetSystemAllocator(); every buffer type takes it as its last template argument.
class SystemAllocator final : public IAllocator
{
public:
    void* Allocate(std::size_t size) override;
    void* AllocateZeroed(std::size_t count, std::size_t size) override;
    void* Reallocate(void* block, std::size_t size) override;
    void Free(void* block) override;
};

// Created on first use; never destroyed, so buffers released during static destruction still work.
IAllocator& GetSystemAllocator();

} // namespace Orvo
