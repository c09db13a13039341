/*
 * Checks the helpers that turn integers, doubles, strings and LRefCountedObject pointers into
 * StringW text.
 */
#include "framework/utilities/StringFormat.h"

#include "framework/objectbase/LRefCountedObject.h"

#include <gtest/gtest.h>

#include <climits>

using namespace Orvo;

TEST(StringFormatTest, IntegersWithImpliedDecimals)
{
    struct Case
    {
        int value;
        int decimals;
        const wchar_t* expected;
    };
    // decimals places the point that many digits from the right with no leading zero, so 5 at 2
    // gives ".05", while 0 or a negative value prints the plain number; INT_MIN checks that its
    // full magnitude 2147483648 comes out.
    const Case cases[] = {
        {5, 2, L".05"},
        {12345, 2, L"123.45"},
        {7, 0, L"7"},
        {7, -1, L"7"},
        {42, 2, L".42"},
        {0, 2, L".00"},
        {0, 0, L"0"},
        {100, 1, L"10.0"},
        {-5, 2, L"-.05"},
        {-12345, 2, L"-123.45"},
        {-7, 0, L"-7"},
        {INT_MIN, 3, L"-2147483.648"},
        {INT_MAX, 0, L"2147483647"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IntegerToString(c.value, c.decimals), c.expected) << c.value << ", " << c.decimals;
}

TEST(StringFormatTest, UnsignedIntegers)
{
    EXPECT_EQ(UnsignedIntegerToString(5, 2), L".05");
    EXPECT_EQ(UnsignedIntegerToString(4294967295u, 3), L"4294967.295");
    EXPECT_EQ(UnsignedToString(4294967295u), L"4294967295");
    EXPECT_EQ(UnsignedToString(0), L"0");
}

TEST(StringFormatTest, DoublesWithPrecision)
{
    EXPECT_EQ(DoubleToString(1.5, 2), L"1.50");
    // A negative precision falls back to six places, and 2.5 at no places gives "2", the even
    // neighbour.
    EXPECT_EQ(DoubleToString(1.5, -1), L"1.500000");
    EXPECT_EQ(DoubleToString(2.5, 0), L"2");
    EXPECT_EQ(DoubleToString(-0.125, 3), L"-0.125");
    EXPECT_EQ(DoubleToString(44100.0, 1), L"44100.0");
}

TEST(StringFormatTest, StringsAndObjects)
{
    const StringW text(L"item");
    // The result shares the original's buffer, seen as the same address.
    EXPECT_EQ(StringToString(text).GetData(), text.GetData());

    struct Named : LRefCountedObject
    {
        StringW ToString() const override { return StringW(L"named"); }
    };
    const Named named;
    EXPECT_EQ(ToString(&named), L"named");
    // A null pointer gives empty text.
    EXPECT_TRUE(ToString(static_cast<const Named*>(nullptr)).IsEmpty());
}
