/*
 * Tests HashedList, which finds items by a key taken from each item and places them in buckets
 * chosen by a bit-extracting function. HandleList keys each Glyph by its id and picks the bucket
 * from bits 4 to 11 of that id, so the cases below can put different keys into one bucket on
 * purpose.
 */
#include "framework/utilities/HashedList.h"
#include "framework/utilities/StringT.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace Orvo
{
namespace
{

struct Glyph
{
    std::uint32_t id;
    int advance;
    std::uint32_t GetUniqueID() const { return id; }
};

constexpr auto HandleBits = &GetBits<8, 4, std::uint32_t>;
using HandleList = HashedList<Glyph, std::uint32_t, &Glyph::GetUniqueID, 8, HandleBits>;

TEST(HashedListTest, BucketIsTheSelectedByteOfTheKey)
{
    // GetBits<8, 4> takes 8 bits starting at bit 4: 0x1234 gives 0x23, and -1 has every bit set,
    // so it gives 0xFF.
    EXPECT_EQ((GetBits<8, 0, long>(0x1234)), 0x34u);
    EXPECT_EQ((GetBits<8, 4, long>(0x1234)), 0x23u);
    EXPECT_EQ((GetBits<8, 4, long>(-1)), 0xFFu);
}

TEST(HashedListTest, SetReplacesAnItemWithTheSameKey)
{
    HandleList list;
    // Set returns true for a new key and false when it replaces the item with that key, so the
    // count stays at 2.
    EXPECT_TRUE(list.Set({0x40, 1}));
    EXPECT_TRUE(list.Set({0x50, 2}));
    EXPECT_FALSE(list.Set({0x40, 3}));
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.Find(0x40, {0, -1}).advance, 3);
    EXPECT_EQ(list.Find(0x60, {0, -1}).advance, -1);
}

TEST(HashedListTest, KeysSharingABucketAreAllFound)
{
    struct Case
    {
        const char* name;
        std::uint32_t first;
        std::uint32_t second;
    };
    const Case cases[] = {
        {"differ only above bit 11", 0x010, 0x1010},
        {"differ only below the shift", 0x123, 0x12F},
        {"differ in the high word", 0x0000'0230, 0xFFFF'F230},
    };
    for (const Case& c : cases)
    {
        // Confirms that each pair really shares bits 4 to 11 (0x010 and 0x1010 both give 0x01), so
        // the finds and removes exercise the search inside one bucket.
        ASSERT_EQ(HandleBits(c.first), HandleBits(c.second)) << c.name;
        HandleList list;
        list.Set({c.first, 1});
        list.Set({c.second, 2});
        EXPECT_EQ(list.Find(c.first, {}).advance, 1) << c.name;
        EXPECT_EQ(list.Find(c.second, {}).advance, 2) << c.name;
        EXPECT_TRUE(list.Remove(c.first)) << c.name;
        EXPECT_FALSE(list.Remove(c.first)) << c.name;
        EXPECT_EQ(list.Find(c.second, {}).advance, 2) << c.name;
        EXPECT_EQ(list.GetCount(), 1) << c.name;
    }
}

TEST(HashedListTest, HoldsReferenceCountedItems)
{
    using Item = RCPtr<LPair<std::uint32_t, int>>;
    HashedList<Item, std::uint32_t, [](const Item& item) { return item->GetKey(); }> list;
    auto item = MakeRC<LPair<std::uint32_t, int>>(7, 70);
    list.Set(item);
    // The list holds its own reference, and Clear releases it.
    EXPECT_EQ(item->GetRefCount(), 2);
    EXPECT_EQ(list.Find(7, nullptr), item);
    EXPECT_TRUE(list.Find(8, nullptr).IsNull());
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(item->GetRefCount(), 1);
}

} // namespace
} // namespace Orvo
