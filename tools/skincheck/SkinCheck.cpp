// skincheck: reads a skin the way the control panel does at start-up, reports what is wrong with
// it as FILE:LINE: SEVERITY: MESSAGE, and prints the canonical dump of what was read.

#include "framework/controlbase/ControlTreeDump.h"
#include "framework/controlbase/SkinDump.h"
#include "tools/skincheck/SkinChecker.h"
#include "tools/skincheck/SkinLayout.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

namespace
{

using namespace Orvo;

void PrintUsage(std::FILE* out)
{
    std::fputs(
        "usage: skincheck [--strict] [--layout] [--locale LCID] [--application NAME] [--class NAME]...\n"
        "                 [SOURCE]\n"
        "  SOURCE         a skin folder holding Skins.xml, StringTables.xml (or the application's\n"
        "                 StringTables.xml.in) and FrameworkStrings.xml, or :: for the documents\n"
        "                 built into the program (the default)\n"
        "  --strict       warnings fail the check as errors do\n"
        "  --layout       print the control tree of \"mainControl\" laid out in the panel's 324 x 200\n"
        "                 window instead of the dump of what was read\n"
        "  --locale       locale identifier, decimal or 0x hexadecimal (default 0x0409)\n"
        "  --application  application name until the documents give one (default Tavik)\n"
        "  --class        a control class registered besides the control panel's own\n"
        "  --help, --version\n"
        "Reports FILE:LINE: SEVERITY: MESSAGE on standard error and, when the check passes, prints the\n"
        "dump of what was read (or the layout). Exit status: 0 passed, 1 errors (or warnings with\n"
        "--strict, or no \"mainControl\" with --layout), 2 usage.\n",
        out);
}

// A 16-bit locale identifier in decimal or 0x hexadecimal, and nothing else.
bool ParseLocale(std::string_view text, std::int32_t& locale)
{
    // Base 16 is chosen only by a 0x or 0X prefix; from_chars takes neither a prefix nor a sign,
    // so "-1" fails.
    const bool hexadecimal = text.starts_with("0x") || text.starts_with("0X");
    if (hexadecimal)
        text.remove_prefix(2);
    std::uint32_t value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, hexadecimal ? 16 : 10);
    // These all fail and leave locale untouched: empty text ("0x" alone included), trailing
    // characters, overflow, or a value above 0xFFFF. "0x10" gives 16.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > 0xFFFF)
        return false;
    locale = static_cast<std::int32_t>(value);
    return true;
}

int Usage(const char* problem, std::string_view argument)
{
    // The %.*s form takes the length from the string_view, which need not end in a null.
    std::fprintf(stderr, "skincheck: %s: %.*s\n", problem, static_cast<int>(argument.size()),
                 argument.data());
    PrintUsage(stderr);
    return SkinChecker::UsageStatus;
}

// The main control as the panel's window lays it out, every class a stand-in.
int PrintLayout(SkinChecker& checker)
{
    // Builds the main control at the panel window's fixed size, using the checker's factory with
    // its registered classes.
    SkinLayout layout(checker.GetFactory(), SkinLayout::MainWindowWidth, SkinLayout::MainWindowHeight);
    const RCPtr<LControl> control = layout.CreateTopLevelControl(L"mainControl");
    if (!control)
    {
        std::fputs("skincheck: the skin has no top-level control \"mainControl\"\n", stderr);
        return 1;
    }
    const std::string dump = DumpControlTree(*control);
    std::fwrite(dump.data(), 1, dump.size(), stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    SkinChecker::Options options;
    bool strict = false;
    bool layout = false;
    bool haveSource = false;
    // Options and the single source may come in any order; each value option consumes the argument
    // after it.
    for (int i = 1; i < argc; ++i)
    {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h")
        {
            PrintUsage(stdout);
            return 0;
        }
        if (argument == "--version")
        {
            std::printf("skincheck %s\n", SKINCHECK_VERSION);
            return 0;
        }
        // Any other argument that starts with '-', a lone "-" included, is an unknown option. A
        // second argument without '-' is rejected as a second source. Both return status 2.
        if (argument == "--strict")
            strict = true;
        else if (argument == "--layout")
            layout = true;
        else if (argument == "--locale" || argument == "--application" || argument == "--class")
        {
            // A value option in last place has nothing to take.
            if (i + 1 == argc)
                return Usage("missing value after", argument);
            const std::string_view value = argv[++i];
            if (argument == "--application")
                options.application = value;
            else if (argument == "--class")
                options.controlClasses.emplace(value);
            else if (!ParseLocale(value, options.locale))
                return Usage("not a locale identifier", value);
        }
        else if (argument.starts_with("-") || haveSource)
            return Usage(argument.starts_with("-") ? "unknown option" : "more than one source", argument);
        else
        {
            options.source = argument;
            haveSource = true;
        }
    }

    SkinChecker checker(options);
    checker.Run();
    // Diagnostics go to standard error whatever the outcome; standard output gets a dump only when
    // the check passed.
    for (const SkinDiagnostic& diagnostic : checker.GetDiagnostics())
        std::fprintf(stderr, "%s\n", diagnostic.ToString().c_str());
    const int status = checker.GetExitStatus(strict);
    // --layout replaces the dump of what was read, and PrintLayout can still turn a passing check
    // into status 1.
    if (status == 0 && layout)
        return PrintLayout(checker);
    if (status == 0)
    {
        const std::string dump = DumpSkin(checker.GetFactory());
        std::fwrite(dump.data(), 1, dump.size(), stdout);
    }
    return status;
}
