/*
 * Turns skin attribute text into bools, integers, reals and colours without ever failing: text
 * that does not parse yields 0, false or a default ColorF, and text with trailing junk yields what
 * its valid prefix gives.
 */
#include "framework/controlbase/SkinValues.h"

#include "framework/utilities/HexDigit.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace Orvo::SkinValues
{

namespace
{

bool IsCSpace(char c)
{
    // The same characters as isspace in the C locale, without depending on the current locale.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view SkipSpace(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && IsCSpace(text[i]))
        ++i;
    return text.substr(i);
}

} // namespace

bool ReadBool(std::string_view text)
{
    // Only the exact text True; "true", "TRUE" and "1" all read as false.
    return text == "True";
}

std::int32_t ReadInt(std::string_view text)
{
    text = SkipSpace(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-'))
    {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    constexpr std::int64_t limit = static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1;
    std::int64_t value = 0;
    for (const char c : text)
    {
        if (c < '0' || c > '9')
            break;
        // Saturates at 2^31 while reading, so long digit strings cannot overflow: "-99999999999"
        // gives -2147483648, "3000000000" gives 2147483647, and "12px" gives 12.
        value = std::min(value * 10 + (c - '0'), limit);
    }
    if (negative)
        return static_cast<std::int32_t>(-value);
    return static_cast<std::int32_t>(std::min<std::int64_t>(value, limit - 1));
}

std::int32_t ReadIntOrHex(std::string_view text)
{
    // Only lowercase 0x selects hex; "0X10" goes to ReadInt and reads as 0.
    if (!text.starts_with("0x"))
        return ReadInt(text);
    std::int32_t value = 0;
    // At most four hex digits are read, so "0x1A2B3" gives 0x1A2B and no value exceeds 0xFFFF.
    for (std::size_t i = 2; i < text.size() && i < 6; ++i)
    {
        const int digit = HexDigit(text[i]);
        if (digit < 0)
            break;
        value = value * 16 + digit;
    }
    return value;
}

float ReadReal(std::string_view text)
{
    text = SkipSpace(text);
    // from_chars rejects a leading '+', so it is removed here; "+-1" then fails the check below
    // and reads as 0.
    const bool plus = text.starts_with('+');
    if (plus)
        text.remove_prefix(1);
    // from_chars would also take "inf" and "nan", which are not decimal numbers.
    const std::size_t first = !plus && text.starts_with('-') ? 1 : 0;
    if (first >= text.size() || !(text[first] == '.' || (text[first] >= '0' && text[first] <= '9')))
        return 0.0f;
    // Read in single precision directly: a value beyond float range gives 0, never infinity.
    float value = 0.0f;
    // Trailing text is ignored, so "2.5px" reads 2.5, while "." alone fails and gives 0.
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() ? value : 0.0f;
}

ColorF ReadColor(std::string_view text)
{
    if (text.starts_with("0x") || text.starts_with("0X"))
        text.remove_prefix(2);
    std::uint32_t bits = 0;
    for (const char c : text)
    {
        const int digit = HexDigit(c);
        // Any non-hex character, a space included, makes the whole colour the default.
        if (digit < 0)
            return ColorF{};
        bits = bits << 4 | static_cast<std::uint32_t>(digit);
    }
    const auto component = [bits](int shift) { return static_cast<float>(bits >> shift & 0xFF) / 255.0f; };
    // Eight digits are alpha, red, green, blue; six are red, green, blue with alpha 0, so "FF0000"
    // is fully transparent red; two set only alpha on black. Example: "0x80FF0000" gives red 1 and
    // alpha 128/255.
    switch (text.size())
    {
    case 8:
        return ColorF{component(16), component(8), component(0), component(24)};
    case 6:
        return ColorF{component(16), component(8), component(0), 0.0f};
    case 2:
        return ColorF{0.0f, 0.0f, 0.0f, component(0)};
    default:
        return ColorF{};
    }
}

} // namespace Orvo::SkinValues
