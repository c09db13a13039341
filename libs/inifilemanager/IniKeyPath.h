#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Ini
{

// Where a key text points: the section is everything before the last "/", the name what follows.
// A key text without "/" addresses the unnamed section at the top of the file. Parsing refuses
// texts that could not be written back as one line of the file, so every accepted path can be
// stored and found again. Value type, owned by whoever parses it.
struct IniKeyPath
{
    std::string section;
    std::string name;

    // A key or array name with its section.
    static std::optional<IniKeyPath> ParseKey(std::string_view text);
    // A whole key text naming a section ("" is the unnamed top section).
    static std::optional<std::string> ParseSection(std::string_view text);
    // The key under which item `index` of the array `name` is stored: "name[index]".
    static std::string ItemName(std::string_view name, int index);
};

// Blanks around names and values are not part of them, here as in the file. Carriage returns
// count as blanks so that files edited with mixed line ends still read.
bool IsBlank(char c);
std::string_view TrimBlanks(std::string_view text);

// INI names compare without regard to ASCII case.
bool NamesEqual(std::string_view a, std::string_view b);

} // namespace Ini
