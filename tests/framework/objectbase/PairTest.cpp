/*
 * Checks that Pair exposes first and second and that == compares both, so pairs that differ only
 * in second are unequal.
 */
#include "framework/objectbase/Pair.h"

#include "framework/utilities/StringT.h"

#include <gtest/gtest.h>

using namespace Orvo;

TEST(PairTest, HoldsTwoValuesAndComparesBoth)
{
    const Pair<StringW, StringW> entry{StringW(L"name"), StringW(L"value")};
    EXPECT_EQ(entry.first, L"name");
    EXPECT_EQ(entry.second, L"value");
    EXPECT_TRUE((entry == Pair<StringW, StringW>{StringW(L"name"), StringW(L"value")}));
    EXPECT_FALSE((entry == Pair<StringW, StringW>{StringW(L"name"), StringW(L"other")}));
}
