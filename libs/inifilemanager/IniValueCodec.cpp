/*
 * Turns value texts into the form written after "=" and back, and reads integers from them. Encode
 * quotes and escapes only values that need it; Decode undoes it and passes every other text
 * through unchanged, so unquoted hand-written values are read as they stand.
 */
#include "libs/inifilemanager/IniValueCodec.h"

#include "libs/inifilemanager/IniKeyPath.h"

#include <charconv>

namespace Ini
{

namespace
{

bool NeedsQuotes(std::string_view value)
{
    // An empty value is written as nothing. A quote only at the end needs no quoting, because
    // Decode unquotes only text that both starts and ends with one.
    return !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()) || value.front() == '"' ||
                              value.find_first_of("\r\n") != std::string_view::npos);
}

} // namespace

std::string IniValueCodec::Encode(std::string_view value)
{
    if (!NeedsQuotes(value))
        return std::string(value);
    std::string written = "\"";
    for (const char c : value)
    {
        switch (c)
        {
        case '\\':
            written += "\\\\";
            break;
        case '"':
            written += "\\\"";
            break;
        case '\n':
            written += "\\n";
            break;
        case '\r':
            written += "\\r";
            break;
        default:
            written += c;
            break;
        }
    }
    return written + "\"";
}

std::string IniValueCodec::Decode(std::string_view written)
{
    // A lone '"' or text not framed by quotes is returned as written.
    if (written.size() < 2 || written.front() != '"' || written.back() != '"')
        return std::string(written);
    // Hand-written quoted values ("C:\data") keep a backslash that starts no known escape.
    const std::string_view inner = written.substr(1, written.size() - 2);
    std::string value;
    value.reserve(inner.size());
    for (size_t i = 0; i < inner.size(); ++i)
    {
        const char next = i + 1 < inner.size() ? inner[i + 1] : '\0';
        // A backslash before any other character, or at the very end, is kept: "\d" stays two
        // characters and "\\" becomes one backslash.
        if (inner[i] != '\\' || (next != '\\' && next != '"' && next != 'n' && next != 'r'))
        {
            value += inner[i];
            continue;
        }
        value += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
        ++i;
    }
    return value;
}

std::optional<std::int32_t> IniValueCodec::ParseInt(std::string_view value)
{
    value = TrimBlanks(value);
    // "0xFFFFFFFF" reads as -1 through the 32-bit wrap. "0x" on its own goes the decimal way and
    // fails there.
    if (value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X'))
    {
        std::uint32_t bits = 0;
        const auto [end, error] = std::from_chars(value.data() + 2, value.data() + value.size(), bits, 16);
        if (error != std::errc() || end != value.data() + value.size())
            return std::nullopt;
        return static_cast<std::int32_t>(bits);
    }
    // from_chars refuses a leading '+', so it is dropped first; "+-5" keeps its plus and so fails.
    if (value.size() > 1 && value[0] == '+' && value[1] != '-')
        value.remove_prefix(1);
    std::int32_t number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number, 10);
    // Blank input trims to nothing and gives no value.
    if (value.empty() || error != std::errc() || end != value.data() + value.size())
        return std::nullopt;
    return number;
}

} // namespace Ini
