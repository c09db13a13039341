/*
 * Checks that HexDigit maps 0-9 and a-f, in either case, to 0 through 15 and returns -1 for
 * anything else.
 */
#include "framework/utilities/HexDigit.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string_view>

using namespace Orvo;

TEST(HexDigitTest, ReadsBothCasesAndRejectsEverythingElse)
{
    const std::string_view digits = "0123456789abcdef";
    for (std::size_t i = 0; i < digits.size(); ++i)
    {
        EXPECT_EQ(HexDigit(digits[i]), static_cast<int>(i)) << digits[i];
        EXPECT_EQ(HexDigit(static_cast<char>(std::toupper(digits[i]))), static_cast<int>(i)) << digits[i];
    }
    // '/', ':', '@' and '`' sit just outside the digit and letter ranges.
    for (const char c : {'g', 'G', 'x', ' ', '/', ':', '@', '`', '\0', '\xFF'})
        EXPECT_EQ(HexDigit(c), -1) << static_cast<int>(c);
}
