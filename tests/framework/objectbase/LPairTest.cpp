/*
 * Checks LPair as a key-and-value parameter. The key and value read back, SetValue replaces the
 * value even with another variant type, and ToString gives the key's text through the optional
 * third template argument.
 */
#include "framework/objectbase/LPair.h"

#include "framework/objectbase/RCPtr.h"
#include "framework/objectbase/Variant.h"

#include <gtest/gtest.h>

using namespace Orvo;

TEST(LPairTest, ParameterChangeCarriesIdentifierAndValue)
{
    using ParamChange = LPair<unsigned int, Variant, UnsignedToString>;
    const RCPtr<LRefCountedObject> parameter = MakeRC<ParamChange>(5u, Variant(48000.0));
    const RCPtr<ParamChange> change(parameter);
    ASSERT_TRUE(change);
    EXPECT_EQ(change->GetKey(), 5u);
    EXPECT_DOUBLE_EQ(change->GetValue().ToDouble(), 48000.0);
    EXPECT_EQ(parameter->ToString(), L"5");

    change->SetValue(Variant(std::int32_t{3}));
    EXPECT_EQ(change->GetValue().ToInt32(), 3);
    // The identifier -2 travels as its unsigned value.
    const LPair<unsigned int, Variant> attached(static_cast<unsigned int>(-2), Variant());
    // With no third argument the unsigned key still prints in decimal: -2 becomes 2^32 - 2 =
    // 4294967294 for a 32-bit unsigned int.
    EXPECT_EQ(attached.ToString(), L"4294967294");
}

TEST(LPairTest, KeyTextComesFromTheGivenFunction)
{
    const LPair<StringW, int, StringToString> named(StringW(L"Arial"), 7);
    EXPECT_EQ(named.ToString(), L"Arial");
}
