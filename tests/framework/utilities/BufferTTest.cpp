/*
 * Tests the growth, slack and fill rules of the BufferT template and the copy and unsharing rules
 * of its reference-counted LBufferT form. LimitedAllocator forwards to the system allocator but
 * returns null for any block larger than limit, so out-of-memory paths can be reached on demand.
 * It is one static object shared by every test, so each test that uses it sets limit first. Buffer
 * types pick this allocator by taking GetLimitedAllocator as a template argument.
 */
#include "framework/utilities/BufferT.h"
#include "framework/objectbase/RCPtr.h"
#include "framework/utilities/LBufferT.h"
#include "tests/support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Orvo
{
namespace
{

// The system allocator with a ceiling on block sizes, to exercise out-of-memory paths.
class LimitedAllocator final : public IAllocator
{
public:
    void* Allocate(std::size_t size) override
    {
        return size > limit ? nullptr : GetSystemAllocator().Allocate(size);
    }
    void* AllocateZeroed(std::size_t count, std::size_t size) override
    {
        return count * size > limit ? nullptr : GetSystemAllocator().AllocateZeroed(count, size);
    }
    void* Reallocate(void* block, std::size_t size) override
    {
        return size > limit ? nullptr : GetSystemAllocator().Reallocate(block, size);
    }
    void Free(void* block) override { GetSystemAllocator().Free(block); }
    std::size_t limit = 64;
};

LimitedAllocator& GetLimited()
{
    static LimitedAllocator allocator;
    return allocator;
}
IAllocator& GetLimitedAllocator()
{
    return GetLimited();
}

// Allocates first bytes, resizes to second and returns the capacity the resize left, so one table
// can check many buffer types.
template <class Buffer> std::size_t CapacityAfter(std::size_t first, std::size_t second)
{
    Buffer buffer;
    EXPECT_EQ(buffer.Allocate(first), S_OK);
    EXPECT_EQ(buffer.Resize(second), S_OK);
    EXPECT_EQ(buffer.GetSize(), second);
    return buffer.GetCapacity();
}

TEST(BufferTTest, GrowthAndSlackDecideWhenTheBlockChanges)
{
    struct Case
    {
        const char* name;
        std::size_t (*capacityAfter)(std::size_t, std::size_t);
        std::size_t from;
        std::size_t to;
        std::size_t expectedCapacity;
    };
    // Traced from the rows: with granule 4, going from 8 to 5 keeps 8 because less than a granule
    // is free, while 8 to 4 frees a whole granule, and 4 to 9 rounds up to 12. With granule 1 and
    // slack 128, 200 to 72 frees 128 and keeps the block, but 200 to 71 frees 129 and shrinks to
    // 71.
    const Case cases[] = {
        {"granule 4: one spare granule is kept", &CapacityAfter<BufferT<4, 0, 8, int*>>, 8, 5, 8},
        {"granule 4: a whole free granule is given back", &CapacityAfter<BufferT<4, 0, 8, int*>>, 8, 4, 4},
        {"granule 4: growth rounds up", &CapacityAfter<BufferT<4, 0, 8, int*>>, 4, 9, 12},
        {"granule 1024: growth inside the block", &CapacityAfter<BufferT<1024, 1024, 8, char*>>, 4, 8, 1024},
        {"granule 1024: shrinking within slack", &CapacityAfter<BufferT<1024, 1024, 8, char*>>, 2000, 1500,
         2048},
        {"granule 1024: shrinking past slack", &CapacityAfter<BufferT<1024, 1024, 8, char*>>, 2000, 1, 1024},
        {"granule 1, slack 128: small shrink kept", &CapacityAfter<BufferT<1, 128, 8, char*>>, 200, 72, 200},
        {"granule 1, slack 128: large shrink given back", &CapacityAfter<BufferT<1, 128, 8, char*>>, 200, 71,
         71},
        {"granule 1, slack 0: every change", &CapacityAfter<BufferT<1, 0, 8, char*>>, 10, 9, 9},
        {"resize to zero frees", &CapacityAfter<BufferT<4, 0, 8, int*>>, 8, 0, 0},
        {"resize of an empty buffer allocates", &CapacityAfter<BufferT<16, 6400, 8, int*>>, 0, 5, 16},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.capacityAfter(c.from, c.to), c.expectedCapacity) << c.name;
}

TEST(BufferTTest, ResizeKeepsContentsAndAllocateOfZeroFrees)
{
    BufferT<1, 0, 8, char*> buffer;
    ASSERT_EQ(buffer.Allocate(4), S_OK);
    // Four bytes copy "abc" together with its terminator, so STREQ after the resize reads only
    // bytes that were kept.
    std::memcpy(buffer.GetData(), "abc", 4);
    ASSERT_EQ(buffer.Resize(100), S_OK);
    EXPECT_STREQ(buffer.GetData(), "abc");
    ASSERT_EQ(buffer.Allocate(0), S_OK);
    EXPECT_EQ(buffer.GetCapacity(), 0u);
    EXPECT_EQ(buffer.GetDataPointer(), nullptr);
}

TEST(BufferTTest, FillsCheckTheirRange)
{
    BufferT<4, 0, 8, unsigned char*> buffer;
    ASSERT_EQ(buffer.Allocate(8), S_OK);
    struct Case
    {
        std::size_t offset;
        std::ptrdiff_t length;
        HRESULT expected;
    };
    // A length of -1 means up to the end, so offset 8 with -1 is an empty fill and allowed, while
    // offset 9 starts past the end; offset 4 with length 5 would reach byte 9 of 8.
    for (const Case& c : {Case{0, 8, S_OK}, Case{8, 0, S_OK}, Case{4, -1, S_OK}, Case{8, -1, S_OK},
                          Case{9, -1, E_INVALIDARG}, Case{4, 5, E_INVALIDARG}})
        EXPECT_EQ(buffer.FillBytes(0xAB, c.offset, c.length), c.expected) << c.offset << "," << c.length;

    ASSERT_EQ(buffer.FillBytes(0, 0, -1), S_OK);
    ASSERT_EQ(buffer.FillBytes(7, 2, 3), S_OK);
    const unsigned char expectedBytes[] = {0, 0, 7, 7, 7, 0, 0, 0};
    EXPECT_EQ(std::memcmp(buffer.GetData(), expectedBytes, 8), 0);

    // FillWords takes its offset in bytes and its length in words: offset 2 leaves words[0] zero
    // and overwrites the 7s from byte 2 on; from offset 4 only 2 words fit, so a length of 3 is
    // rejected.
    ASSERT_EQ(buffer.FillWords(0x0102, 2, -1), S_OK);
    std::uint16_t words[4];
    std::memcpy(words, buffer.GetData(), 8);
    EXPECT_EQ(words[0], 0u);
    EXPECT_EQ(words[1], 0x0102u);
    EXPECT_EQ(words[3], 0x0102u);
    EXPECT_EQ(buffer.FillWords(1, 4, 3), E_INVALIDARG);
    EXPECT_EQ(buffer.FillWords(1, 4, 2), S_OK);
}

TEST(BufferTTest, SharedBufferCopiesItsBytes)
{
    using SharedBytes = LBufferT<1, 128, 8, char*>;
    auto original = MakeRC<SharedBytes>(6);
    std::memcpy(original->GetData(), "hello", 6);
    RCPtr<LIBuffer> asInterface = original;

    // CreateCopy returns the new buffer as a plain reference-counted object; the conversion back
    // to LIBuffer must succeed for the checks below.
    const RCPtr<LRefCountedObject> copy = asInterface->CreateCopy();
    const RCPtr<LIBuffer> copied(copy);
    ASSERT_TRUE(copied);
    EXPECT_NE(copied.Get(), asInterface.Get());
    EXPECT_EQ(copied->GetSize(), 6u);
    EXPECT_STREQ(static_cast<const char*>(copied->GetDataPointer()), "hello");
    EXPECT_EQ(copied->GetRefCount(), 2) << "held by copy and copied only";
    EXPECT_EQ(original->GetRefCount(), 2);
}

TEST(BufferTTest, LockedSharedBufferIsClonedForEachNewHolder)
{
    // How strings keep a buffer private while a writer holds it.
    RCPtr<LIBuffer> writer = MakeRC<LBufferT<1, 128, 8, char*>>(3);
    writer->FillBytes('x', 0, -1);
    // Once the buffer is unshareable, giving it to another holder makes a clone instead of adding
    // a reference, so writer stays the only holder, at count 1.
    writer->SetUnshareable(true);
    ConstRCPtr<LIBuffer> reader = writer;
    EXPECT_NE(reader.Get(), writer.Get());
    EXPECT_EQ(writer->GetRefCount(), 1);
    EXPECT_EQ(static_cast<const char*>(reader->GetDataPointer())[2], 'x');
}

TEST(BufferTTest, FailedAllocationsReportFailure)
{
    GetLimited().limit = 64;
    BufferT<1, 0, 8, char*, &GetLimitedAllocator> buffer;
    ASSERT_EQ(buffer.Allocate(4), S_OK);
    std::memcpy(buffer.GetData(), "abc", 4);
    // 65 is one byte over the limit of 64.
    EXPECT_EQ(buffer.Resize(65), E_FAIL);
    EXPECT_EQ(buffer.GetSize(), 4u) << "a failed resize keeps the buffer as it was";
    EXPECT_STREQ(buffer.GetData(), "abc");
    // Unlike Resize, a failed Allocate leaves the buffer empty and without a block: size and
    // capacity both read 0.
    EXPECT_EQ(buffer.Allocate(65), E_FAIL);
    EXPECT_EQ(buffer.GetSize(), 0u);
    EXPECT_EQ(buffer.GetCapacity(), 0u);
}

TEST(BufferTTest, CopyOfALockedBufferThatCannotBeMadeLeavesTheHolderNull)
{
    GetLimited().limit = 64;
    RCPtr<LIBuffer> owner = MakeRC<LBufferT<1, 0, 8, char*, &GetLimitedAllocator>>(32);
    owner->SetUnshareable(true);
    // The 32 bytes fit under 64 when owner is made, but lowering the limit to 16 makes the clone
    // that the assignment needs fail.
    GetLimited().limit = 16;
    ConstRCPtr<LIBuffer> other;
    // The failure comes out of ConstRCPtr's unsharing as a logic error, and other stays null
    // instead of sharing the locked buffer.
    EXPECT_EQ(Orvo::Test::ThrownMessage<std::logic_error>([&] { other = owner; }),
              "Logic Error : class Orvo::LIBuffer : Orvo::ConstRCPtr<class Orvo::LIBuffer>::Unshare : "
              "objectbase\\RefCountedObject : Line 363");
    EXPECT_TRUE(other.IsNull());
    EXPECT_EQ(owner->GetRefCount(), 1);
    // Restored because the allocator is a shared static and other tests expect 64.
    GetLimited().limit = 64;
}

} // namespace
} // namespace Orvo
