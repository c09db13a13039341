/*
 * Checks that an LHolder carrying one value and held through the LRefCountedObject base converts
 * back only to an RCPtr of the same holder type. Any other type, even int to long, gives null.
 */
#include "framework/objectbase/LHolder.h"

#include "framework/objectbase/RCPtr.h"

#include <gtest/gtest.h>

using namespace Orvo;

TEST(LHolderTest, CarriesOneValueFoundByItsType)
{
    const RCPtr<LRefCountedObject> parameter = MakeRC<LHolder<int>>(44100);
    const RCPtr<LHolder<int>> asInt(parameter);
    ASSERT_TRUE(asInt);
    EXPECT_EQ(asInt->GetValue(), 44100);
    EXPECT_FALSE(RCPtr<LHolder<double>>(parameter)) << "a holder of another type gives null";
    EXPECT_FALSE(RCPtr<LHolder<long>>(parameter));

    const RCPtr<LRefCountedObject> flag = MakeRC<LHolder<bool>>(true);
    EXPECT_TRUE(RCPtr<LHolder<bool>>(flag)->GetValue());
    EXPECT_DOUBLE_EQ(
        RCPtr<LHolder<double>>(RCPtr<LRefCountedObject>(MakeRC<LHolder<double>>(1.5)))->GetValue(), 1.5);
}
