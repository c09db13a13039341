// skincheck: reads a skin the way the control panel does at start-up and either lists what
// went wrong (file and line) or prints the canonical dump of what was read.

#include "framework/controlbase/LControlFactory.h"
#include "framework/controlbase/SkinDump.h"
#include "framework/controlbase/SkinValues.h"
#include "framework/utilities/StringConversion.h"
#include "resources/EmbeddedResources.h"

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

namespace
{

using namespace Orvo;

constexpr int ExitErrors = 1;
constexpr int ExitUsage = 2;

void PrintUsage(std::FILE* out)
{
    std::fputs(
        "usage: skincheck [--locale LCID] [--application NAME] [SOURCE]\n"
        "  SOURCE         a skin folder holding Skins.xml, StringTables.xml and FrameworkStrings.xml,\n"
        "                 or :: for the documents built into the program (the default)\n"
        "  --locale       locale identifier, decimal or 0x hexadecimal (default 0x0409)\n"
        "  --application  application name until the documents give one (default Tavik)\n"
        "Prints the dump of what was read and exits 0, or lists the errors as\n"
        "FILE:LINE: MESSAGE on standard error and exits 1.\n",
        out);
}

} // namespace

int main(int argc, char** argv)
{
    Orvo::ResourceCatalog::Register(Orvo::EmbeddedResources());
    std::string source = "::";
    std::string application = "Tavik";
    std::int32_t locale = 0x0409;
    for (int i = 1; i < argc; ++i)
    {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h")
        {
            PrintUsage(stdout);
            return 0;
        }
        if ((argument == "--locale" || argument == "--application") && i + 1 < argc)
        {
            const std::string_view value = argv[++i];
            if (argument == "--locale")
                locale = SkinValues::ReadIntOrHex(value);
            else
                application = value;
        }
        else if (!argument.starts_with("-") && i == argc - 1)
            source = argument;
        else
        {
            PrintUsage(stderr);
            return ExitUsage;
        }
    }

    bool missing = false;
    if (source != "::")
        // The factory skips a missing string-table document silently; a skin author wants to know.
        for (const char* file : {"Skins.xml", "StringTables.xml", "FrameworkStrings.xml"})
            if (const auto path = std::filesystem::path(source) / file;
                !std::filesystem::is_regular_file(path))
            {
                std::fprintf(stderr, "%s:0: missing\n", path.c_str());
                missing = true;
            }
    if (missing)
        return ExitErrors;

    auto factory = MakeRC<LControlFactory>(StringW(application.c_str()));
    const HRESULT result = factory->LoadResources(StringW(source.c_str()), locale);

    // A string-table document read again for the locale fallback fails again the same way.
    std::set<std::tuple<std::string, std::int64_t, std::string>> reported;
    for (const auto& failure : factory->GetParseFailures())
        if (reported.emplace(Narrow(failure.location), failure.line, failure.message).second)
            std::fprintf(stderr, "%s:%lld: %s\n", Narrow(failure.location).c_str(),
                         static_cast<long long>(failure.line), failure.message.c_str());
    if (Failed(result) || !reported.empty())
        return ExitErrors;

    const std::string dump = DumpSkin(*factory);
    std::fwrite(dump.data(), 1, dump.size(), stdout);
    return 0;
}
