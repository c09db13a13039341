/*
 * Checks how gtest prints framework strings. Wide strings come out as quoted literals with an L
 * prefix and C escapes, and narrow strings come out without the prefix. A failed EXPECT_EQ shows
 * both texts in that form.
 */
#include "framework/utilities/StringT.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace Orvo
{
namespace
{

TEST(StringPrinterTest, FrameworkStringsPrintAsEscapedText)
{
    const struct
    {
        StringW text;
        const char* printed;
    } cases[] = {
        {StringW(L"Control Panel"), "L\"Control Panel\""},
        {StringW(L"Caf\u00E9 44.1 kHz"), "L\"Caf\xC3\xA9 44.1 kHz\""},
        {StringW(L"say \"hi\"\\\n\t\x01"), "L\"say \\\"hi\\\"\\\\\\n\\t\\x01\""},
        {StringW(), "L\"\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(::testing::PrintToString(c.text), c.printed);
    EXPECT_EQ(::testing::PrintToString(StringU8("UserSettings.ini")), "\"UserSettings.ini\"");
}

TEST(StringPrinterTest, AFailedComparisonShowsBothTexts)
{
    // EXPECT_NONFATAL_FAILURE matches a single substring of the failure message, so each side of
    // the comparison gets its own check.
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(StringW(L"48000 Hz"), StringW(L"44100 Hz")), "L\"48000 Hz\"");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(StringW(L"48000 Hz"), StringW(L"44100 Hz")), "L\"44100 Hz\"");
}

} // namespace
} // namespace Orvo
