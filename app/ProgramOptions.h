#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tavik
{

// The options the control panel's usage lists, checked as the person typed them before the
// program does anything with its command line: a mistake is reported by the first start and by
// a later one alike, instead of being handed silently to the panel already running. Used by the
// program's entry and by the application when it reads the values.
class ProgramOptions
{
public:
    // What is wrong with the first argument that is not an option of the usage, or not one with
    // a value it takes; empty when every argument is right.
    static std::string FindMistake(const std::vector<std::string>& arguments);
    // The factor of "--scale=": a decimal number from the smallest to the largest display scale,
    // with nothing before or after it.
    static std::optional<double> ParseScale(std::string_view text);
    // Why ParseScale refuses a text, as the user is told.
    static std::string ScaleMistake(std::string_view text);
};

} // namespace Tavik
