// Feeds arbitrary bytes to the panel's command-line handling, once as its arguments (split at
// zero bytes, as the kernel hands them over) and once as the text a later start hands over, and
// reads every option the program looks for, as a start and a running panel do. Checks: a debug
// port is one the tracer can use, and comes alone or with a host; an option's value is one word
// that follows the option in the text; option names hold no separator.
#include "app/LApplication.h"
#include "framework/application/MFCFrameworkApp.h"
#include "framework/utilities/StringConversion.h"
#include "fuzz/FuzzRequire.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace
{

using Fuzz::Require;

void ReadOptions(const std::string& text)
{
    const Orvo::MFCFrameworkAppBase::DebugConsoleOption debug =
        Orvo::MFCFrameworkAppBase::ParseDebugConsoleOption(text);
    Require(!debug.port || (*debug.port >= 1 && *debug.port <= 65535));
    Require(debug.host.empty() || debug.port);
    Require(!(debug.openConsole && debug.port));
    for (const std::string_view option : {Tavik::LApplication::SkinOption, Tavik::LApplication::ScaleOption})
    {
        if (const auto value = Tavik::LApplication::FindOptionValue(text, option))
        {
            Require(value->find(' ') == std::string::npos);
            Require(text.find(std::string(option) + *value) != std::string::npos);
        }
    }
    for (const std::string& option : Tavik::LApplication::FindOptions(text))
        Require(option.find_first_of("-/ ") == std::string::npos);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> arguments = {"TavikControlPanel"};
    for (std::size_t start = 0; start <= bytes.size();)
    {
        const std::size_t end = std::min(bytes.find('\0', start), bytes.size());
        arguments.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    std::vector<const char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    ReadOptions(
        Orvo::Narrow(Orvo::MFCFrameworkAppBase::JoinCommandLine(static_cast<int>(argv.size()), argv.data())));

    // A hand-over arrives as bytes from the socket and is read up to its first zero byte.
    ReadOptions(Orvo::Narrow(Orvo::StringW(bytes.c_str())));
    return 0;
}
