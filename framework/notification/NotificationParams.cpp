/*
 * Gives the parameter records made for steady input their class-specific operator new and delete.
 * Each pair is backed by its own ReuseAllocator, so creating and destroying these records goes
 * through a per-type pool instead of the global heap.
 */
#include "framework/notification/NotificationParams.h"

#include "framework/notification/ReuseAllocator.h"

namespace Orvo
{

namespace
{

template <class T> ReuseAllocator<T, 4>& RecordPool()
{
    // Never destroyed: records may still be freed during static destruction.
    static auto* pool = new ReuseAllocator<T, 4>;
    return *pool;
}

} // namespace

// Defines the two operators that each pooled record class declares: new draws memory from that
// type's pool, and delete returns the memory to the same pool.
#define ORVO_POOLED_RECORD(T)                                                                                \
    void* T::operator new(std::size_t size)                                                                  \
    {                                                                                                        \
        return RecordPool<T>().Allocate(size);                                                               \
    }                                                                                                        \
    void T::operator delete(void* pointer)                                                                   \
    {                                                                                                        \
        RecordPool<T>().Free(pointer);                                                                       \
    }

// Only these six types are pooled. LMouseButtonParam and LMouseWheelParam each get a pool of their
// own instead of sharing their base class's pool.
ORVO_POOLED_RECORD(LPointWithModifiersParam)
ORVO_POOLED_RECORD(LMouseButtonParam)
ORVO_POOLED_RECORD(LMouseWheelParam)
ORVO_POOLED_RECORD(LValueParam)
ORVO_POOLED_RECORD(LConditionsParam)
ORVO_POOLED_RECORD(LMenuActivationParam)

#undef ORVO_POOLED_RECORD

} // namespace Orvo
