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
};

struct GlyphId
{
    std::uint32_t operator()(const Glyph& glyph) const { return glyph.id; }
};

using HandleBits = GetBits<8, 4, std::uint32_t>;
using HandleList = HashedList<Glyph, std::uint32_t, GlyphId, 8, HandleBits>;

TEST(HashedListTest, SetReplacesAnItemWithTheSameKey)
{
    HandleList list;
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
        ASSERT_EQ(HandleBits()(c.first), HandleBits()(c.second)) << c.name;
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
    struct ByValue
    {
        std::uint32_t operator()(const RCPtr<LPair<std::uint32_t, int>>& item) const { return item->GetKey(); }
    };
    HashedList<RCPtr<LPair<std::uint32_t, int>>, std::uint32_t, ByValue> list;
    RCPtr<LPair<std::uint32_t, int>> item(new LPair<std::uint32_t, int>(7, 70));
    list.Set(item);
    EXPECT_EQ(item->GetRefCount(), 2);
    EXPECT_EQ(list.Find(7, nullptr), item);
    EXPECT_TRUE(list.Find(8, nullptr).IsNull());
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(item->GetRefCount(), 1);
}

} // namespace
} // namespace Orvo
