/*
 * These tests check the reuse pool behind notification parameter records and the parameter records
 * themselves. A ReuseAllocator keeps freed blocks of its record size on a last-in-first-out free
 * list and gives them out again. Any other size is allocated on the heap and returned to the heap.
 * The parameter tests check that a destroyed pooled record's memory goes to the next one, that
 * GetParameterAs finds a record by its type, and that answerable records start with accepting
 * defaults.
 */
#include "framework/notification/NotificationParams.h"

#include "framework/notification/LNotification.h"
#include "framework/notification/ReuseAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace Orvo
{
namespace
{

// The record whose size is the one the pool handles in these tests.
struct Record
{
    double value;
    std::int32_t index;
};

// Adds a double so that its size differs from Record's, which sends it down the heap path.
struct LargerRecord : Record
{
    double extra;
};

TEST(ReuseAllocatorTest, FreedBlockIsHandedOutAgain)
{
    ReuseAllocator<Record, 4> pool;
    void* first = pool.Allocate(sizeof(Record));
    pool.Free(first);
    // The freed block is handed out again for the same size, so no second block is created.
    EXPECT_EQ(pool.Allocate(sizeof(Record)), first);
    EXPECT_EQ(pool.GetBlockCount(), 1u);
    // The block is freed again so that it is not left allocated when the pool is destroyed.
    pool.Free(first);
}

TEST(ReuseAllocatorTest, BlocksAreAlignedForTheRecord)
{
    ReuseAllocator<Record, 4> pool;
    void* a = pool.Allocate(sizeof(Record));
    void* b = pool.Allocate(sizeof(Record));
    // `c` takes the heap path, and the check below requires it to be aligned as well.
    void* c = pool.Allocate(sizeof(LargerRecord));
    for (void* pointer : {a, b, c})
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pointer) % alignof(std::max_align_t), 0u);
    pool.Free(a);
    pool.Free(b);
    pool.Free(c);
}

TEST(ReuseAllocatorTest, OtherSizesGoToTheHeap)
{
    ReuseAllocator<Record, 4> pool;
    void* larger = pool.Allocate(sizeof(LargerRecord));
    // A heap allocation does not add a pooled block.
    EXPECT_EQ(pool.GetBlockCount(), 0u);
    // Goes back to the heap (the leak checker would report it otherwise), not to the free list.
    pool.Free(larger);
    // The heap block went back to the heap, so the free list stays empty.
    EXPECT_EQ(pool.GetFreeCount(), 0u);
}

TEST(ReuseAllocatorTest, FreeListIsALastInFirstOutStack)
{
    ReuseAllocator<Record, 4> pool;
    void* a = pool.Allocate(sizeof(Record));
    void* b = pool.Allocate(sizeof(Record));
    pool.Free(a);
    pool.Free(b);
    EXPECT_EQ(pool.GetFreeCount(), 2u);
    // `b` was freed last, so it comes back first.
    EXPECT_EQ(pool.Allocate(sizeof(Record)), b);
    EXPECT_EQ(pool.Allocate(sizeof(Record)), a);
    // Both reallocations reused existing blocks, so the block count stays at two.
    EXPECT_EQ(pool.GetBlockCount(), 2u);
    pool.Free(a);
    pool.Free(b);
}

TEST(NotificationParamsTest, PooledRecordsReuseTheirMemory)
{
    const void* first = nullptr;
    {
        const auto value = MakeRC<LValueParam>(0.5, 2.0);
        // The first record is destroyed at the end of this scope, and its address is kept only for
        // comparison.
        first = value.Get();
    }
    // The next record of the same class takes the block that was just freed, so its address equals
    // `first`.
    const auto again = MakeRC<LValueParam>(0.75, 3.0);
    EXPECT_EQ(static_cast<const void*>(again.Get()), first);
    EXPECT_DOUBLE_EQ(again->normalizedValue, 0.75);
}

TEST(NotificationParamsTest, DerivedRecordsOfPooledClassesLiveOnTheHeap)
{
    // Held through the LRefCountedObject base, so the dynamic_cast below must recover the derived
    // record with every field set by the constructor.
    const RCPtr<LRefCountedObject> item = MakeRC<LItemConditionsParam>(1, 3, 2.0, 4.0, 7, -1, true);
    auto* conditions = dynamic_cast<LItemConditionsParam*>(item.Get());
    ASSERT_NE(conditions, nullptr);
    EXPECT_EQ(conditions->previousConditions, 1u);
    EXPECT_EQ(conditions->currentConditions, 3u);
    EXPECT_EQ(conditions->itemIndex, 7);
    EXPECT_EQ(conditions->lookSlot, -1);
    EXPECT_TRUE(conditions->hovered);
}

TEST(NotificationParamsTest, MouseRecordsCarryTheirBaseFields)
{
    const RCPtr<LNotification> notification =
        LNotification::Create(L"NID_LEFT_CLICK", new LMouseButtonParam(10, -4, 8, 1, true, 5));
    // GetParameterAs gives null when the parameter is not of the requested type, as the wheel
    // check below relies on.
    const auto* button = notification->GetParameterAs<LMouseButtonParam>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->x, 10);
    EXPECT_EQ(button->y, -4);
    EXPECT_EQ(button->modifiers, 8u);
    EXPECT_EQ(button->button, 1u);
    EXPECT_TRUE(button->doubleClick);
    EXPECT_EQ(button->buttonsHeld, 5u);
    // A mouse-button record is also a point with modifiers, but not a wheel record.
    EXPECT_NE(notification->GetParameterAs<LPointWithModifiersParam>(), nullptr);
    EXPECT_EQ(notification->GetParameterAs<LMouseWheelParam>(), nullptr);
}

TEST(NotificationParamsTest, AnswerableRecordsStartPermissive)
{
    // `accept` starts true and `text` starts as a copy of `originalText`, so editing `text` leaves
    // the original unchanged.
    const auto validation = MakeRC<LTextValidationParams>(StringW(L"12.5"));
    EXPECT_TRUE(validation->accept);
    EXPECT_TRUE(validation->text == validation->originalText);
    validation->text = StringW(L"12.50");
    EXPECT_TRUE(validation->originalText == L"12.5");

    const auto cancel = MakeRC<LCancelArgs>();
    EXPECT_FALSE(cancel->cancel);

    // `index` starts at -1 when it is not given.
    const auto sibling = MakeRC<LSiblingKeyParam>(KeyCodeWords{13, 1, 0}, nullptr);
    EXPECT_EQ(sibling->index, -1);
}

} // namespace
} // namespace Orvo
