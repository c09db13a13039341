/*
 * Checks ConvertUtf8ToWide and ConvertWideToUtf8 on caller-sized buffers: exact decoding of
 * well-formed UTF-8, U+FFFD for ill-formed bytes and truncated sequences, encoding of each scalar
 * value with replacement for surrogates and values past U+10FFFF, and a full round trip. ToWide
 * and ToUtf8 wrap the two calls for the tests.
 */
#include "framework/utilities/UtfConversion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace Orvo;

namespace
{

std::wstring ToWide(const std::string& bytes)
{
    // A heap block of exactly the input size lets the address sanitizer catch any read past it.
    auto copy = std::make_unique<char[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), copy.get());
    // One byte never decodes to more than one wide character, so the input size bounds the output;
    // the call's result, the count written, trims it.
    std::wstring out(bytes.size(), L'\0');
    out.resize(ConvertUtf8ToWide(copy.get(), bytes.size(), out.data()));
    return out;
}

std::string ToUtf8(const std::wstring& text)
{
    // MaxUtf8BytesPerWideCharacter per character bounds the encoded size in the same way.
    std::string out(text.size() * MaxUtf8BytesPerWideCharacter, '\0');
    out.resize(ConvertWideToUtf8(text.data(), text.size(), out.data()));
    return out;
}

struct DecodeCase
{
    const char* name;
    std::string bytes;
    std::wstring expected;
};

const wchar_t R = ReplacementCharacter;

} // namespace

TEST(UtfConversionTest, DecodesWellFormedAndReplacesIllFormedUtf8)
{
    // Each byte of an overlong form, a surrogate, a value past U+10FFFF or a lead from F5 up gives
    // its own replacement, while a lead followed by too few continuations gives one replacement
    // for all it read and decoding resumes at the next byte: F0 9F 8E then C3 A9 is R, é.
    const std::vector<DecodeCase> cases = {
        {"empty", "", L""},
        {"ascii", "Hello, world: 0123456789", L"Hello, world: 0123456789"},
        {"two-byte", "\xC3\xA9t\xC3\xA9", L"\u00E9t\u00E9"},
        {"three-byte", "\xE2\x82\xAC", L"\u20AC"},
        {"four-byte", "\xF0\x9F\x8E\xB5", std::wstring(1, wchar_t(0x1F3B5))},
        {"largest scalar", "\xF4\x8F\xBF\xBF", std::wstring(1, wchar_t(0x10FFFF))},
        {"lone continuation", "a\x80z", {L'a', R, L'z'}},
        {"two continuations", "\x80\xBF", {R, R}},
        {"overlong slash", "\xC0\xAF", {R, R}},
        {"overlong three-byte", "\xE0\x80\xAF", {R, R, R}},
        {"overlong four-byte", "\xF0\x80\x80\xAF", {R, R, R, R}},
        {"surrogate D800", "\xED\xA0\x80", {R, R, R}},
        {"surrogate DFFF", "\xED\xBF\xBF", {R, R, R}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"F5 lead", "\xF5\x80\x80\x80", {R, R, R, R}},
        {"five-byte form", "\xF8\x88\x80\x80\x80", {R, R, R, R, R}},
        {"FE and FF", "\xFE\xFF", {R, R}},
        {"truncated two-byte then ascii", "\xC3z", {R, L'z'}},
        {"truncated three-byte then ascii", "\xE2\x82z", {R, L'z'}},
        {"truncated four-byte then lead", "\xF0\x9F\x8E\xC3\xA9", {R, L'\u00E9'}},
        {"cut at end, two-byte", "ab\xC3", {L'a', L'b', R}},
        {"cut at end, three-byte", "ab\xE2\x82", {L'a', L'b', R}},
        {"cut at end, four-byte", "\xF0\x9F\x8E", {R}},
        {"embedded zero", std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
        {"long ascii then multibyte", "abcdefghijklmnop\xC3\xA9qrstuvwxyz",
         L"abcdefghijklmnop\u00E9qrstuvwxyz"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToWide(c.bytes), c.expected) << c.name;
}

TEST(UtfConversionTest, EncodesScalarValuesAndReplacesTheRest)
{
    struct EncodeCase
    {
        uint32_t value;
        std::string expected;
    };
    // Surrogates D800 to DFFF and values from 0x110000 up encode as EF BF BD, U+FFFD in UTF-8; the
    // pairs 7F/80, 7FF/800 and FFFF/10000 check each switch of length.
    const std::vector<EncodeCase> cases = {
        {0x41, "A"},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0xD7FF, "\xED\x9F\xBF"},
        {0xD800, "\xEF\xBF\xBD"},
        {0xDBFF, "\xEF\xBF\xBD"},
        {0xDC00, "\xEF\xBF\xBD"},
        {0xDFFF, "\xEF\xBF\xBD"},
        {0xE000, "\xEE\x80\x80"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        {0x110000, "\xEF\xBF\xBD"},
        {0xFFFFFFFF, "\xEF\xBF\xBD"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToUtf8(std::wstring(1, static_cast<wchar_t>(c.value))), c.expected) << std::hex << c.value;
}

TEST(UtfConversionTest, EveryScalarValueRoundTrips)
{
    std::wstring all;
    for (uint32_t value = 1; value <= 0x10FFFF; ++value)
    {
        // Surrogates are skipped since they have no UTF-8 form and would come back as U+FFFD.
        if (value < 0xD800 || value > 0xDFFF)
            all.push_back(static_cast<wchar_t>(value));
    }
    const std::string bytes = ToUtf8(all);
    EXPECT_EQ(ToWide(bytes), all);
}

TEST(UtfConversionTest, ALoneSurrogateSurvivesARoundTripAsReplacement)
{
    const std::wstring text = {L'a', static_cast<wchar_t>(0xD800), L'b'};
    // The surrogate is replaced when encoded, so decoding gives U+FFFD in its place.
    EXPECT_EQ(ToWide(ToUtf8(text)), (std::wstring{L'a', R, L'b'}));
}

TEST(UtfConversionTest, EveryTwoByteInputDecodesWithinBounds)
{
    // Exhaustive over all byte pairs: each one yields one or two characters and never more.
    for (int first = 0; first < 256; ++first)
    {
        for (int second = 0; second < 256; ++second)
        {
            const std::string bytes = {static_cast<char>(first), static_cast<char>(second)};
            const std::wstring text = ToWide(bytes);
            ASSERT_GE(text.size(), 1u);
            ASSERT_LE(text.size(), 2u);
        }
    }
}
