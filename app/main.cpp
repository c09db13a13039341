/*
 * Entry point of the panel. It answers --help and --version before anything else, then checks
 * every argument with ProgramOptions::FindMistake. Only after that does it register the embedded
 * resources and run the application shell. The exit status is 0 for help or version, UsageStatus
 * for a mistake, the shell's own result after a run, and EXIT_FAILURE for a std::exception thrown
 * out of the run.
 */
#include "app/LApplication.h"
#include "app/ProgramOptions.h"
#include "framework/application/MFCFrameworkApp.h"
#include "framework/application/VersionRecord.h"
#include "framework/platform/MessageBox.h"
#include "framework/utilities/StringConversion.h"
#include "resources/EmbeddedResources.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{

// Matches the exit status 2 that the usage text promises for a wrong option or value.
constexpr int UsageStatus = 2;

void PrintUsage(std::FILE* out, const char* program)
{
    // Only the last path component is printed, so "/usr/bin/panel" reads as "panel".
    const char* slash = std::strrchr(program, '/');
    std::fprintf(
        out,
        "Usage: %s [option...]\n"
        "\n"
        "%s: the state, sample rate, buffer size and clock source of the USB audio\n"
        "interface. One panel runs per user: a later start raises it and hands it its\n"
        "command line.\n"
        "\n"
        "Options:\n"
        "  -renderer_gdi, /renderer_gdi     draw with the 2D renderer (stores RendererType=1 in\n"
        "                                   AppSettings.ini)\n"
        "  --skin=NAME                      start with the skin NAME and keep it: TavikDefault\n"
        "                                   (the standard window) or TavikDetailed (clock source\n"
        "                                   and latencies); Control+D switches while it runs\n"
        "  --scale=FACTOR                   draw FACTOR times larger (0.5 to 4, e.g. 2 or 1.5);\n"
        "                                   default: Xft.dpi, else GDK_SCALE, else the screen's DPI\n"
        "  -DEBUG_CONSOLE                   debug traces to standard error\n"
        "  -DEBUG_CONSOLE:<port>[:<host>]   debug traces as UDP datagrams to the port (1-65535)\n"
        "                                   of the host (default: this machine)\n"
        "  --help                           show this help and exit\n"
        "  --version                        show the version and exit\n"
        "\n"
        "Exit status: 0 after --help or --version; 1 after a run, also one that failed\n"
        "after start-up or lost its display (the reason on standard error); 2 after an\n"
        "unknown option or a wrong value (this usage on standard error); 255 when no\n"
        "display can be used, the start-up failed, or a running panel took over.\n",
        slash != nullptr ? slash + 1 : program,
        Orvo::Narrow(Tavik::LApplication::GetProgramVersion().GetText(L"ProductName")).c_str());
}

} // namespace

int main(int argc, char** argv)
{
    // Asked by a person or a packaging script: answered without a window or a display.
    for (int i = 1; i < argc; ++i)
    {
        // The first of the two options met wins. They are scanned before any validation, so
        // "--help --bogus" still prints help and exits 0.
        if (std::strcmp(argv[i], "--help") == 0)
        {
            PrintUsage(stdout, argv[0]);
            return EXIT_SUCCESS;
        }
        if (std::strcmp(argv[i], "--version") == 0)
        {
            const Orvo::VersionRecord& version = Tavik::LApplication::GetProgramVersion();
            std::printf("%s %s\n", Orvo::Narrow(version.GetText(L"ProductName")).c_str(),
                        Orvo::Narrow(version.GetText(L"ProductVersion")).c_str());
            return EXIT_SUCCESS;
        }
    }
    // Checked before a running panel could be handed the command line.
    const std::string mistake =
        Tavik::ProgramOptions::FindMistake(std::vector<std::string>(argv + 1, argv + argc));
    // A mistake is reported with the program name, followed by the full usage, both on standard
    // error.
    if (!mistake.empty())
    {
        std::fprintf(stderr, "%s: %s\n\n", argv[0], mistake.c_str());
        PrintUsage(stderr, argv[0]);
        return UsageStatus;
    }
    const auto presenter = Orvo::Platform::MessageBox::AnswerFromEnvironment();
    Orvo::ResourceCatalog::Register(Orvo::EmbeddedResources());
    try
    {
        Orvo::MFCFrameworkApp<Tavik::LApplication> shell;
        // The shell's return value becomes the process exit status. Its command line is rebuilt
        // from all of argv.
        return shell.Start(Orvo::MFCFrameworkAppBase::JoinCommandLine(argc, argv), -1);
    }
    catch (const std::exception& error)
    {
        // Errors of the run itself (start-up of the application, its window) end the program here.
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        // Only exceptions derived from std::exception are caught here; the message goes to
        // standard error first.
        return EXIT_FAILURE;
    }
}
