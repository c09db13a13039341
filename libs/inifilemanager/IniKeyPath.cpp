/*
 * Parses and checks the key texts that address an INI file: ParseKey splits at the last "/" and
 * hands the section part to ParseSection, and both refuse texts that could not be written back as
 * one line. The free helpers trim blanks and compare names without regard to ASCII case; the rest
 * of the library uses them as well.
 */
#include "libs/inifilemanager/IniKeyPath.h"

#include <algorithm>

namespace Ini
{

namespace
{

bool HasLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsValidSection(std::string_view section)
{
    return !HasLineBreak(section) && section.find(']') == std::string_view::npos;
}

// A name that would read back as a comment, a section header or with a different split at "=".
bool IsValidName(std::string_view name)
{
    return !name.empty() && !HasLineBreak(name) && name.find('=') == std::string_view::npos &&
           name[0] != '[' && name[0] != ';' && name[0] != '#';
}

} // namespace

bool IsBlank(char c)
{
    // Line feed is not a blank, so trimming leaves it in place and HasLineBreak still refuses a
    // name or section that contains one.
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool NamesEqual(std::string_view a, std::string_view b)
{
    // The lengths must match as well: "Rate" equals "RATE", "Rate" does not equal "Rates", and
    // bytes outside A to Z compare exactly.
    return std::ranges::equal(a, b, [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

std::optional<IniKeyPath> IniKeyPath::ParseKey(std::string_view text)
{
    // The last slash splits, so "a/b/c" gives section "a/b" and name "c".
    const size_t slash = text.rfind('/');
    IniKeyPath path;
    if (slash != std::string_view::npos)
    {
        const auto section = ParseSection(text.substr(0, slash));
        // "/name" is refused: a slash must name a section, and the unnamed top section is reached
        // by leaving the slash out.
        if (!section || section->empty())
            return std::nullopt;
        path.section = *section;
        text.remove_prefix(slash + 1);
    }
    path.name = TrimBlanks(text);
    if (!IsValidName(path.name))
        return std::nullopt;
    return path;
}

std::optional<std::string> IniKeyPath::ParseSection(std::string_view text)
{
    const std::string_view section = TrimBlanks(text);
    if (!IsValidSection(section))
        return std::nullopt;
    return std::string(section);
}

std::string IniKeyPath::ItemName(std::string_view name, int index)
{
    return std::string(name) + "[" + std::to_string(index) + "]";
}

} // namespace Ini
