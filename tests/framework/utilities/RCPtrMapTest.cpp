/*
 * Checks that RCPtrMap keys entries by object identity rather than content, replaces the value on
 * a repeated Set, and holds one reference to each stored key and value until Remove or Clear lets
 * it go.
 */
#include "framework/utilities/RCPtrMap.h"

#include "framework/objectbase/LPair.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace Orvo
{
namespace
{

class LKey : public virtual LRefCountedObject
{
};

TEST(RCPtrMapTest, MapsKeyObjectsByIdentityAndHoldsBoth)
{
    using Value = LPair<std::uint32_t, int>;
    RCPtrMap<LKey, Value> map;
    auto first = MakeRC<LKey>();
    auto second = MakeRC<LKey>();
    auto value = MakeRC<Value>(1, 10);

    EXPECT_TRUE(map.Set(first, value));
    // Set on a key that is already present returns false but still replaces its value, hence the
    // 11 found below.
    EXPECT_FALSE(map.Set(first, MakeRC<Value>(1, 11)));
    EXPECT_TRUE(map.Set(second, value));
    EXPECT_EQ(map.GetCount(), 2);
    EXPECT_EQ(map.Find(first)->GetValue(), 11);
    EXPECT_EQ(map.Find(second), value);
    EXPECT_TRUE(map.Find(MakeRC<LKey>()).IsNull());
    EXPECT_EQ(first->GetRefCount(), 2);
    // Two references: the local one and second's entry, since first's entry now holds the
    // replacement value.
    EXPECT_EQ(value->GetRefCount(), 2);

    EXPECT_TRUE(map.Remove(first));
    EXPECT_EQ(first->GetRefCount(), 1);
    map.Clear();
    EXPECT_EQ(value->GetRefCount(), 1);
}

} // namespace
} // namespace Orvo
