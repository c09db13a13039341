/*
 * Checks Narrow and Wide, which convert between StringW and UTF-8 std::string, for exact round
 * trips, U+FFFD for ill-formed input in either direction, and Wide's reading of a string_view.
 */
#include "framework/utilities/StringConversion.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

using namespace Orvo;

namespace
{

struct ConversionCase
{
    const char* name;
    std::string utf8;
    std::wstring wide;
};

} // namespace

TEST(StringConversionTest, NarrowAndWideAreExactInverses)
{
    // The last case stores a code point above U+FFFF in a single wchar_t, so wide text here holds
    // one element per code point.
    const ConversionCase cases[] = {
        {"empty", "", L""},
        {"ascii", "UserSettings.ini", L"UserSettings.ini"},
        {"two-byte", "Caf\xC3\xA9", L"Caf\u00E9"},
        {"three-byte", "\xE2\x82\xAC 5", L"\u20AC 5"},
        {"outside the BMP", "\xF0\x9F\x8E\xB5", std::wstring(1, wchar_t(0x1F3B5))},
    };
    for (const ConversionCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Narrow(StringW(c.wide.c_str())), c.utf8);
        EXPECT_EQ(std::wstring(Wide(c.utf8).GetData()), c.wide);
    }
}

TEST(StringConversionTest, IllFormedInputBecomesReplacementCharacters)
{
    // The overlong C0 AF gives one replacement per byte; EF BF BD below is U+FFFD in UTF-8.
    EXPECT_EQ(std::wstring(Wide("a\xC0\xAFz").GetData()), L"a\uFFFD\uFFFDz");
    const wchar_t surrogate[] = {L'x', wchar_t(0xD800), 0};
    EXPECT_EQ(Narrow(StringW(surrogate)), "x\xEF\xBF\xBD");
}

TEST(StringConversionTest, WideReadsOnlyTheViewAndStopsAtNul)
{
    const std::string_view head = std::string_view("abcdef").substr(0, 3);
    EXPECT_EQ(std::wstring(Wide(head).GetData()), L"abc");
    EXPECT_EQ(std::wstring(Wide(std::string_view("ab\0cd", 5)).GetData()), L"ab");
}
