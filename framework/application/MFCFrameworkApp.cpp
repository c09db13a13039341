/*
 * Drives the program from start to exit. Start checks for a display, builds the event loop and
 * picks the locale. InitApplication loads the skin resources and claims the single instance,
 * InitInstance applies the debug-console option, and Run creates the application and its main
 * window, sets the loop's handlers and runs the loop. Later starts reach the running one through
 * the guard's listener, which queues their command lines for ApplyHandOvers on the loop.
 * ReleaseApplication stops listening and shuts the application down.
 */
#include "framework/application/MFCFrameworkApp.h"

#include "framework/application/LApplicationBase.h"
#include "framework/application/LFrameworkApp.h"
#include "framework/application/LMainWindow.h"
#include "framework/application/VersionRecord.h"
#include "framework/controlbase/LControlFactory.h"
#include "framework/controlbase/LStringTable.h"
#include "framework/notification/LNotificationQueue.h"
#include "framework/objectbase/DebugTracer.h"
#include "framework/platform/EventLoop.h"
#include "framework/platform/LocaleInfo.h"
#include "framework/platform/MessageBox.h"
#include "framework/platform/SingleInstanceGuard.h"
#include "framework/utilities/Exception.h"
#include "framework/utilities/StringConversion.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace Orvo
{

namespace
{

constexpr std::string_view ShellFile = "include\\../Application/ApplicationBaseWin";
constexpr std::uint32_t ErrorIcon = 0x10;
constexpr int MaxPort = 65535;

bool HasDisplay()
{
    // Any one of the three variables set to a non-empty value counts as a display.
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
    {
        const char* value = std::getenv(variable);
        if (value != nullptr && value[0] != 0)
            return true;
    }
    return false;
}

} // namespace

MFCFrameworkAppBase::MFCFrameworkAppBase(const VersionRecord& version, std::string installerId)
    : m_version(version), m_installerId(std::move(installerId))
{
}

MFCFrameworkAppBase::~MFCFrameworkAppBase()
{
    ReleaseApplication();
}

int MFCFrameworkAppBase::Start(const StringW& commandLine, std::int64_t locale)
{
    m_commandLine = commandLine;
    // Without a display SDL falls back to drivers that show nothing, and the program would run
    // unseen; a desktop program has nothing to do there.
    if (!HasDisplay())
    {
        std::fprintf(stderr, "No display: set DISPLAY (or WAYLAND_DISPLAY) to show the control panel.\n");
        return -1;
    }
    try
    {
        m_loop = std::make_unique<Platform::EventLoop>();
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "%s\n", error.what());
        return -1;
    }
    // With -1 the user's default locale id is used, keeping only its low 16 bits; any other value
    // is taken as given.
    m_localeId = locale == -1 ? (Platform::LocaleInfo::UserDefaultLcid() & 0xFFFF)
                              : static_cast<std::uint32_t>(locale);
    int exitCode = -1;
    try
    {
        // A failed InitApplication, a forwarded start included, ends with -1 and no application
        // created.
        if (!InitApplication())
            exitCode = -1;
        else if (!InitInstance())
            exitCode = ExitInstance();
        else
            exitCode = Run();
    }
    catch (...)
    {
        // Releasing before rethrowing makes the guard stop listening and the application shut
        // down, even when startup or the loop throws.
        ReleaseApplication();
        throw;
    }
    ReleaseApplication();
    return exitCode;
}

bool MFCFrameworkAppBase::InitApplication()
{
    try
    {
        m_toolkitStarted = true;
        m_factory = MakeRC<LControlFactory>(GetProductName());
        // Resources come from folder id 1 for the chosen locale. A failing result thrown by
        // CheckResult lands in the catch below, which traces it and shows the startup error.
        CheckResult(m_factory->LoadResources(GetFolder(1), static_cast<std::int32_t>(m_localeId)),
                    ThrowSite{"Orvo::MFCFrameworkApp<class LApplication>::InitApplication", ShellFile, 163});
        m_stringTable = m_factory->GetApplicationStringTable();
        std::string problem;
        const std::string runtimeFolder = Platform::SingleInstanceGuard::RuntimeFolder(&problem);
        // The debug console is not open yet, so a trace would reach nobody.
        if (runtimeFolder.empty())
            std::fprintf(stderr, "Every start runs in full: %s\n", problem.c_str());
        m_guard = std::make_unique<Platform::SingleInstanceGuard>(GetMainWindowClassName(), runtimeFolder);
        // Only the Forwarded outcome stops this start; any other outcome goes on, and only First
        // marks this start as the first instance.
        const auto outcome = m_guard->Claim(Narrow(m_commandLine));
        m_firstInstance = outcome == Platform::SingleInstanceGuard::Outcome::First;
        return outcome != Platform::SingleInstanceGuard::Outcome::Forwarded;
    }
    catch (const std::exception& error)
    {
        DebugTracer::Instance().TraceLine(0, "%s", error.what());
        ShowStartupError();
        return false;
    }
}

bool MFCFrameworkAppBase::InitInstance()
{
    const DebugConsoleOption option = ParseDebugConsoleOption(Narrow(m_commandLine));
    if (option.openConsole)
        DebugTracer::Instance().OpenConsole();
    else if (option.port)
        DebugTracer::Instance().SetNetworkTarget(option.host.empty() ? nullptr : option.host.c_str(),
                                                 *option.port);
    return true;
}

int MFCFrameworkAppBase::Run()
{
    // The order matters here. The command line is processed and startup runs before the main
    // window exists, and the control is hosted in the window before it is shown.
    m_application = CreateApplication(m_factory, m_stringTable, m_commandLine);
    m_application->ProcessCommandLine(m_application->GetCommandLine());
    CheckResult(m_application->RunApplicationStartup(),
                ThrowSite{"Orvo::MFCFrameworkApp<class LApplication>::Run", ShellFile, 370});
    m_application->OnApplicationStarted(m_commandLine);
    CheckResult(m_application->CreateMainWindow(m_application->GetRendererType()),
                ThrowSite{"Orvo::MFCFrameworkApp<class LApplication>::Run", ShellFile, 351});
    CheckResult(m_application->HostMainControl(),
                ThrowSite{"Orvo::MFCFrameworkApp<class LApplication>::Run", ShellFile, 352});
    m_application->ShowMainWindow();
    // A termination signal closes the program in order, as the close button does.
    m_loop->SetSystemQuitHandler([] { LFrameworkApp::PostExitRequest(); });
    // A lost display leaves no way to close in order; the window's place is kept all the same.
    m_loop->SetDisplayLossHandler(
        [this]
        {
            // GetMainWindow can return null, and then nothing is saved.
            if (LMainWindow* window = m_application->GetMainWindow())
                window->SavePlacement();
        });
    m_guard->Listen(
        [this](const std::string& forwarded)
        {
            // The listener only queues and posts, and ApplyHandOvers runs later on the loop. A
            // post is made only when Add returns true, and one ApplyHandOvers takes every queued
            // line at once.
            if (m_handOvers.Add(forwarded))
                m_loop->Post([this] { ApplyHandOvers(); });
        });
    // Posts from other threads, the device library's reports among them, wake the loop rather
    // than wait for its next tick.
    struct PostWakerScope
    {
        explicit PostWakerScope(Platform::EventLoop& loop)
        {
            LNotificationQueue::SetWaker(
                [](void* context) { static_cast<Platform::EventLoop*>(context)->Wake(); }, &loop);
        }
        ~PostWakerScope() { LNotificationQueue::SetWaker(nullptr, nullptr); }
        PostWakerScope(const PostWakerScope&) = delete;
        PostWakerScope& operator=(const PostWakerScope&) = delete;
    } postWaker(*m_loop);
    m_application->RunMainLoop();
    // The display-loss handler and the listener are removed before ReleaseApplication, because
    // both reach m_application.
    m_loop->SetDisplayLossHandler(nullptr);
    m_guard->StopListening();
    ReleaseApplication();
    return 1;
}

void MFCFrameworkAppBase::ApplyHandOvers()
{
    // Take empties the queue in one go, and dropped counts the lines the queue did not keep.
    const HandOverQueue::Batch batch = m_handOvers.Take();
    if (batch.dropped > 0)
        DebugTracer::Instance().TraceLine(1,
                                          "%zu handed-over command lines dropped: later starts came faster "
                                          "than the panel could take them",
                                          batch.dropped);
    for (const std::string& commandLine : batch.commandLines)
    {
        // Posts still queued after ReleaseApplication find m_application null and do nothing.
        if (m_application)
            m_application->ActivateMainWindow(commandLine);
    }
}

bool MFCFrameworkAppBase::OnIdle(std::int32_t count)
{
    return OnIdle(m_application.Get(), count);
}

bool MFCFrameworkAppBase::OnIdle(LFrameworkApp* application, std::int32_t count)
{
    if (application == nullptr || application->IsExiting())
        return false;
    const bool more = application->ProcessIdle(count == 0);
    // Example: while ProcessIdle keeps wanting more, calls with count 0 and 1 return true and
    // count 2 returns false.
    return more && count < 2;
}

int MFCFrameworkAppBase::ExitInstance()
{
    return 1;
}

StringW MFCFrameworkAppBase::GetFolder(std::int32_t pathId) const
{
    return LApplicationBase::ResolveFolder(pathId, Narrow(GetCompanyName()), Narrow(GetProductName()));
}

StringW MFCFrameworkAppBase::GetProductName() const
{
    return m_version.GetText(L"ProductName");
}

StringW MFCFrameworkAppBase::GetCompanyName() const
{
    return m_version.GetText(L"CompanyName");
}

StringW MFCFrameworkAppBase::GetProductVersion() const
{
    return m_version.GetText(L"ProductVersion");
}

std::string MFCFrameworkAppBase::GetMainWindowClassName() const
{
    return m_installerId + "_ControlPanel";
}

MFCFrameworkAppBase::DebugConsoleOption
MFCFrameworkAppBase::ParseDebugConsoleOption(const std::string& commandLine)
{
    DebugConsoleOption option;
    // Without the option text every field stays off; the option text with no colon opens the local
    // console.
    if (commandLine.find("-DEBUG_CONSOLE") == std::string::npos)
        return option;
    const std::size_t found = commandLine.find("-DEBUG_CONSOLE:");
    if (found == std::string::npos)
    {
        option.openConsole = true;
        return option;
    }
    // 15 is the length of "-DEBUG_CONSOLE:", so portStart is the first character after its colon.
    const std::size_t portStart = found + 15;
    std::size_t blank = commandLine.find_first_of(" \t", portStart);
    if (blank == std::string::npos)
        blank = commandLine.size();
    const std::size_t colon = commandLine.find(':', portStart);
    // Example: "-DEBUG_CONSOLE:9000:box x" puts portEnd at the colon after 9000 and blank at the
    // space, giving port 9000 and host "box". "-DEBUG_CONSOLE:9000" gives port 9000 and no host.
    const std::size_t portEnd = colon != std::string::npos ? colon : blank;
    // Fewer than two characters before the colon or blank, as in "-DEBUG_CONSOLE:7", sets nothing.
    if (portEnd < portStart + 2)
        return option;
    // Digits past the largest port only make it larger, so they are not added up (no overflow).
    int port = 0;
    // Reading stops at the first non-digit, so "12ab" gives 12. With "99999", the value is 9999
    // until the last digit pushes it to the cap 65536, which is then rejected.
    for (std::size_t i = portStart; i < portEnd && commandLine[i] >= '0' && commandLine[i] <= '9'; ++i)
        port = std::min(port * 10 + (commandLine[i] - '0'), MaxPort + 1);
    // Zero, the cap, or no leading digit at all leaves the option unset.
    if (port < 1 || port > MaxPort)
        return option;
    option.port = port;
    if (blank > portEnd + 1)
        option.host = commandLine.substr(portEnd + 1, blank - portEnd - 1);
    return option;
}

StringW MFCFrameworkAppBase::JoinCommandLine(int argc, const char* const* argv)
{
    std::string joined;
    for (int i = 1; i < argc; ++i)
    {
        if (!joined.empty())
            joined += ' ';
        const std::string argument = argv[i];
        // Example: the arguments "a b" and "c" join to "\"a b\" c".
        if (argument.find_first_of(" \t") != std::string::npos)
            joined += '"' + argument + '"';
        else
            joined += argument;
    }
    return StringW(joined.c_str());
}

void MFCFrameworkAppBase::ShowStartupError() const
{
    StringW text;
    StringW caption;
    LFrameworkApp::GetStartupErrorTexts(m_stringTable.Get(), text, caption);
    Platform::MessageBox::Request request;
    request.text = Narrow(text);
    request.caption = Narrow(caption);
    request.flags = ErrorIcon;
    Platform::MessageBox::Show(request);
}

void MFCFrameworkAppBase::ReleaseApplication()
{
    // Each step checks its pointer, and m_application is cleared. A second call, from Start after
    // Run or from the destructor, therefore only repeats StopListening.
    if (m_guard)
        m_guard->StopListening();
    if (m_application)
    {
        m_application->Shutdown();
        m_application = nullptr;
    }
}

} // namespace Orvo
