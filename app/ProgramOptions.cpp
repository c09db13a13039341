/*
 * Validates the program's arguments before anything acts on them. FindMistake walks the arguments
 * and returns the text of the first error, or an empty string. It accepts exact switches, then
 * "--scale=" values through ParseScale, "--skin=" values, and "-DEBUG_CONSOLE:" targets through
 * DebugConsoleMistake. ScaleMistake builds the message for a refused scale. LApplication reuses
 * ParseScale and ScaleMistake when it applies the scale.
 */
#include "app/ProgramOptions.h"

#include "app/LApplication.h"
#include "framework/application/MFCFrameworkApp.h"
#include "framework/renderer/DisplayScale.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace Tavik
{
namespace
{

constexpr std::string_view DebugConsole = "-DEBUG_CONSOLE";

bool StartsWith(std::string_view text, std::string_view start)
{
    return text.substr(0, start.size()) == start;
}

std::string DebugConsoleMistake(const std::string& argument)
{
    // The caller guarantees the "-DEBUG_CONSOLE:" prefix, and the +1 skips its colon. For
    // "-DEBUG_CONSOLE:5000:x" the port text is "5000".
    const std::string_view target = std::string_view(argument).substr(DebugConsole.size() + 1);
    const std::string_view port = target.substr(0, target.find(':'));
    const bool digits =
        !port.empty() && std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; });
    // The port text must be all digits, and the framework parser must also accept the whole
    // argument and yield a port.
    if (digits && Orvo::MFCFrameworkAppBase::ParseDebugConsoleOption(argument).port)
        return {};
    return argument + ": the port is a number from 1 to 65535 of two digits or more";
}

} // namespace

std::string ProgramOptions::FindMistake(const std::vector<std::string>& arguments)
{
    for (const std::string& argument : arguments)
    {
        // Exact switches are checked first and are accepted without further checks.
        if (argument == "-renderer_gdi" || argument == "/renderer_gdi" || argument == DebugConsole ||
            argument == "--help" || argument == "--version")
            continue;
        // The text after the prefix must parse. "--scale=abc" returns "--scale=abc is not a scale
        // from …".
        if (StartsWith(argument, LApplication::ScaleOption))
        {
            const std::string_view factor =
                std::string_view(argument).substr(LApplication::ScaleOption.size());
            if (!ParseScale(factor))
                return ScaleMistake(factor);
            continue;
        }
        if (StartsWith(argument, LApplication::SkinOption))
        {
            // "--skin=" with nothing after it is refused. The name itself is only checked against
            // the loaded skins later.
            if (argument.size() == LApplication::SkinOption.size())
                return argument + " names no skin";
            continue;
        }
        if (StartsWith(argument, std::string(DebugConsole) + ":"))
        {
            if (std::string mistake = DebugConsoleMistake(argument); !mistake.empty())
                return mistake;
            continue;
        }
        // Anything else stops the check at once, so only the first mistake is ever returned.
        return "unknown option \"" + argument + "\"";
    }
    return {};
}

std::optional<double> ProgramOptions::ParseScale(std::string_view text)
{
    // strtod would also take blanks in front, a sign, hexadecimal and "inf".
    const bool plain =
        !text.empty() &&
        std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
    if (!plain)
        return std::nullopt;
    const std::string copy(text);
    char* end = nullptr;
    // The character filter lets "1.2.3" and "." through. strtod then stops early on these, and the
    // end check rejects them.
    const double scale = std::strtod(copy.c_str(), &end);
    // Written as !(scale >= Smallest) so a value that fails to compare is also refused. For
    // example, "1.5" is returned only if it lies between Smallest and Largest, both inclusive.
    if (end != copy.c_str() + copy.size() || !(scale >= Orvo::DisplayScale::Smallest) ||
        scale > Orvo::DisplayScale::Largest)
        return std::nullopt;
    return scale;
}

std::string ProgramOptions::ScaleMistake(std::string_view text)
{
    char range[64];
    // snprintf truncates rather than overflowing if the formatted range exceeds 64 bytes.
    std::snprintf(range, sizeof range, " is not a scale from %g to %g", Orvo::DisplayScale::Smallest,
                  Orvo::DisplayScale::Largest);
    return std::string(LApplication::ScaleOption).append(text).append(range);
}

} // namespace Tavik
