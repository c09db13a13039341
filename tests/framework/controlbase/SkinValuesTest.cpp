/*
 * Checks the SkinValues text readers against tables of inputs and expected values. Each failing
 * row prints its input. The rows fix how prefixes, blanks, trailing text, hexadecimal forms and
 * out-of-range numbers are read.
 */
#include "framework/controlbase/SkinValues.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

namespace
{

using namespace Orvo;
using namespace Orvo::SkinValues;

TEST(SkinValuesTest, OnlyTrueIsTrue)
{
    // Only the exact spelling "True" counts. Other letter cases, blanks and other yes-like words
    // all read as false.
    EXPECT_TRUE(ReadBool("True"));
    for (const std::string_view text : {"true", "TRUE", "1", " True", "True ", "", "Yes"})
        EXPECT_FALSE(ReadBool(text)) << text;
}

struct IntCase
{
    std::string_view text;
    std::int32_t asInt;
    std::int32_t asIntOrHex;
};

TEST(SkinValuesTest, IntegersReadAsTheCLibraryDoesWithAnOptionalShortHexForm)
{
    // ReadIntOrHex takes hex only with a lowercase "0x" at the very start and at most four digits.
    // "0x0409" is 4*256+9 = 1033 and "0x12345" stops at 0x1234. ReadInt stops at the "x" and gives
    // 0. Out-of-range decimals clamp to the int32 limits.
    const IntCase cases[] = {
        {"0", 0, 0},
        {"42", 42, 42},
        {"  -13", -13, -13},
        {"+7", 7, 7},
        {"12abc", 12, 12},
        {"abc", 0, 0},
        {"", 0, 0},
        {"-", 0, 0},
        {"0x10", 0, 16},
        {"0x0409", 0, 1033},
        {"0x7c04", 0, 31748},
        {"0x7C04", 0, 31748},
        {"0x12345", 0, 0x1234},
        {"0x", 0, 0},
        {"0xg1", 0, 0},
        {"0X10", 0, 0},
        {" 0x10", 0, 0},
        {"99999999999", 2147483647, 2147483647},
        {"-99999999999", -2147483647 - 1, -2147483647 - 1},
    };
    for (const IntCase& c : cases)
    {
        EXPECT_EQ(ReadInt(c.text), c.asInt) << '"' << c.text << '"';
        EXPECT_EQ(ReadIntOrHex(c.text), c.asIntOrHex) << '"' << c.text << '"';
    }
}

TEST(SkinValuesTest, RealsAreDecimalOnly)
{
    // Hex floats, "inf", "nan" and overflow ("1e999") all give 0. Leading blanks and trailing text
    // ("1.5px") are accepted.
    const struct
    {
        std::string_view text;
        float value;
    } cases[] = {
        {"0.5", 0.5f},   {"11.25", 11.25f}, {"-13", -13.0f}, {" +1e2", 100.0f}, {".25", 0.25f},
        {"1.5px", 1.5f}, {"", 0.0f},        {"abc", 0.0f},   {"inf", 0.0f},     {"nan", 0.0f},
        {"+-1", 0.0f},   {"1e999", 0.0f},   {"0x10", 0.0f},  {"-.5", -0.5f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadReal(c.text), c.value) << '"' << c.text << '"';
}

TEST(SkinValuesTest, ColourDigitCountDecidesTheMeaning)
{
    // The number of digits decides the meaning. Eight are ARGB with alpha first, six are RGB with
    // alpha 0, and two are alpha alone. "0x" or "0X" is optional. Any other length, or a trailing
    // blank, gives the default colour.
    const struct
    {
        std::string_view text;
        ColorF color;
    } cases[] = {
        {"0xFFFF0000", {1.0f, 0.0f, 0.0f, 1.0f}},
        {"0XFF0000FF", {0.0f, 0.0f, 1.0f, 1.0f}},
        {"80B4B4B4", {180.0f / 255, 180.0f / 255, 180.0f / 255, 128.0f / 255}},
        {"0xFF0000", {1.0f, 0.0f, 0.0f, 0.0f}},
        {"0x80", {0.0f, 0.0f, 0.0f, 128.0f / 255}},
        {"0xFFFF0000 ", {}},
        {"0xFFF", {}},
        {"0x", {}},
        {"", {}},
        {"0xFFFF00000", {}},
        {"0xGG", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadColor(c.text), c.color) << '"' << c.text << '"';
}

} // namespace
