/*
 * Checks that VariantEx parses text into bool and number values, converts its other kinds as a
 * plain Variant does, and prints each kind as a wide string. It also checks that VariantEx copies
 * share an owned block, while copies to or from a plain Variant are deep. The tests are table
 * driven: each row holds an input and the result expected from every conversion. Each row's name
 * or text is streamed into a failing expectation, so the broken row can be found.
 */
#include "framework/objectbase/VariantEx.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using namespace Orvo;

namespace
{

// Nine bytes, more than an int64 holds, so a test can see that conversions read only the leading
// bytes of a block.
const unsigned char blockBytes[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09};

} // namespace

TEST(VariantExTest, TextIsParsedAsAValue)
{
    struct Case
    {
        const char* text;
        bool asBool;
        std::int32_t asInt32;
        std::int64_t asInt64;
        double asDouble;
    };
    // Only true in the three casings shown gives true, so yes and the longer Truest are false.
    // Numbers come from the leading part after blanks, so "  -17 apples" gives -17. Text 1.5
    // truncates to 1 for the integers but stays 1.5 as a double. Ten digits overflow int32 and
    // saturate at its limits, while int64 and double keep the full value.
    const Case cases[] = {
        {"TRUE", true, 0, 0, 0.0},
        {"True", true, 0, 0, 0.0},
        {"true", true, 0, 0, 0.0},
        {"yes", false, 0, 0, 0.0},
        {"Truest", false, 0, 0, 0.0},
        {"42", false, 42, 42, 42.0},
        {"  -17 apples", false, -17, -17, -17.0},
        {"1.5", false, 1, 1, 1.5},
        {"9999999999", false, std::numeric_limits<std::int32_t>::max(), 9999999999, 9999999999.0},
        {"-9999999999", false, std::numeric_limits<std::int32_t>::min(), -9999999999, -9999999999.0},
        {"", false, 0, 0, 0.0},
    };
    for (const Case& c : cases)
    {
        const VariantEx value(c.text);
        EXPECT_EQ(value.ToBool(), c.asBool) << c.text;
        EXPECT_EQ(value.ToInt32(), c.asInt32) << c.text;
        EXPECT_EQ(value.ToInt64(), c.asInt64) << c.text;
        EXPECT_DOUBLE_EQ(value.ToDouble(), c.asDouble) << c.text;
        // Float is checked against the double result narrowed to float, so both paths must agree.
        EXPECT_FLOAT_EQ(value.ToFloat(), static_cast<float>(c.asDouble)) << c.text;
    }
    // Seen as a plain Variant, it still parses.
    const VariantEx answer("42");
    // Calling through a Variant reference shows the text still parses when reached through the
    // base type.
    const Variant& asVariant = answer;
    EXPECT_EQ(asVariant.ToInt32(), 42);
    EXPECT_DOUBLE_EQ(asVariant.ToDouble(), 42.0);
    // The other kinds convert as a plain Variant does.
    EXPECT_EQ(VariantEx(2.5).ToInt32(), 3);
    EXPECT_TRUE(VariantEx(std::int64_t{2}).ToBool());
}

TEST(VariantExTest, ToString)
{
    struct Case
    {
        const char* name;
        VariantEx value;
        const wchar_t* expected;
    };
    // Floats and doubles print with six decimals, and UTF-8 text is widened into the wide string.
    // Byte blocks print as the hex of their leading bytes, taken as a little-endian number with no
    // leading zeros. A list prints as empty.
    const Case cases[] = {
        {"empty", VariantEx(), L""},
        {"bool", VariantEx(true), L"true"},
        {"false", VariantEx(false), L"false"},
        {"int32", VariantEx(std::int32_t{-5}), L"-5"},
        {"int64", VariantEx(std::int64_t{-9876543210}), L"-9876543210"},
        {"float", VariantEx(0.25f), L"0.250000"},
        {"double", VariantEx(1.5), L"1.500000"},
        {"text",
         VariantEx("Gr\xC3\xBC\xC3\x9F"
                   "e"),
         L"Gr\u00FC\u00DFe"},
        {"bytes", VariantEx(VariantKind::Bytes, blockBytes, 9), L"807060504030201"},
        {"external block", VariantEx(VariantKind::ExternalBlock, blockBytes, 2), L"201"},
        {"list", VariantEx(VariantKind::List, blockBytes, 9), L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value.ToString(), c.expected) << c.name;
}

TEST(VariantExTest, CopiesShareBlocks)
{
    const VariantEx original(VariantKind::Bytes, blockBytes, 9);
    std::uint32_t size = 0;
    const VariantEx copy(original);
    // Equal data pointers show that the copy shares the original's block rather than holding its
    // own.
    EXPECT_EQ(copy.GetData(size), original.GetData(size));

    VariantEx assigned("before");
    assigned = original;
    EXPECT_EQ(assigned.GetData(size), original.GetData(size));

    // Through the base class too: a VariantEx seen as a Variant still shares.
    const Variant& asVariant = original;
    // The source is a VariantEx seen only as a Variant, yet the copy still shares, so sharing
    // follows the object and not the static type.
    const VariantEx fromBase(asVariant);
    EXPECT_EQ(fromBase.GetData(size), original.GetData(size));

    // A plain Variant gets a deep copy in either direction.
    const Variant plain(original);
    // A plain Variant holds its own copy: a different pointer but the same value.
    EXPECT_NE(plain.GetData(size), original.GetData(size));
    EXPECT_EQ(plain.ToInt64(), original.ToInt64());
    const VariantEx fromPlain(plain);
    EXPECT_NE(fromPlain.GetData(size), plain.GetData(size));
    EXPECT_EQ(fromPlain.ToInt64(), plain.ToInt64());

    VariantEx target(std::int32_t{1});
    // Assigning a plain Variant, or a temporary one, replaces both the kind and the value of the
    // VariantEx.
    target = plain;
    EXPECT_EQ(target.ToInt64(), original.ToInt64());
    target = Variant("text");
    EXPECT_EQ(target.ToString(), L"text");
}

TEST(VariantExTest, IsStringable)
{
    const VariantEx value(std::int32_t{12});
    const IStringable& stringable = value;
    EXPECT_EQ(stringable.ToString(), L"12");
}
