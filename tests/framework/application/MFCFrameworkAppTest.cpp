/*
 * Tests for the static helpers of MFCFrameworkAppBase: reading the debug console option, joining
 * program arguments into one command line, running idle passes through OnIdle, and the startup
 * error texts used when none are supplied. IdleRecorder is a minimal LFrameworkApp whose
 * ProcessIdle logs each pass. RunIdlePeriod calls OnIdle with rising counts, as an event loop
 * does.
 */
#include "framework/application/MFCFrameworkApp.h"

#include "framework/application/LFrameworkApp.h"
#include "framework/notification/LNotification.h"
#include "framework/notification/LNotificationCenterManager.h"
#include "framework/notification/NotificationIds.h"

#include <gtest/gtest.h>

#include <vector>

namespace Orvo
{
namespace
{

// One command line with its expected parse. openConsole is true only for the upper-case option
// with no colon; a missing port is written as -1.
struct DebugConsoleCase
{
    const char* commandLine;
    bool openConsole;
    int port; // -1: no network target
    const char* host;
};

TEST(MFCFrameworkAppTest, DebugConsoleOptionIsReadAsWritten)
{
    // The option is matched case-sensitively anywhere in the line. A port is read from leading
    // digits, so ":12ab" gives 12, and leading zeros are allowed. A host follows a second colon
    // and ends at a space.
    const DebugConsoleCase cases[] = {
        {"", false, -1, ""},
        {"-debug_console", false, -1, ""},
        {"-DEBUG_CONSOLE", true, -1, ""},
        {"x -DEBUG_CONSOLE y", true, -1, ""},
        {"-DEBUG_CONSOLE:5000", false, 5000, ""},
        {"-DEBUG_CONSOLE:5000:127.0.0.1", false, 5000, "127.0.0.1"},
        {"-DEBUG_CONSOLE:5000:127.0.0.1 -renderer_gdi", false, 5000, "127.0.0.1"},
        {"-DEBUG_CONSOLE:5000 -renderer_gdi", false, 5000, ""},
        {"-DEBUG_CONSOLE:5000:", false, 5000, ""},
        {"-DEBUG_CONSOLE:5", false, -1, ""},
        {"-DEBUG_CONSOLE:", false, -1, ""},
        {"-DEBUG_CONSOLE:12ab", false, 12, ""},
        // Only ports 1 to 65535 exist; anything else leaves the tracer alone.
        {"-DEBUG_CONSOLE:ab", false, -1, ""},
        {"-DEBUG_CONSOLE:00", false, -1, ""},
        {"-DEBUG_CONSOLE:65535:host", false, 65535, "host"},
        {"-DEBUG_CONSOLE:65536", false, -1, ""},
        {"-DEBUG_CONSOLE:70000", false, -1, ""},
        {"-DEBUG_CONSOLE:99999999999", false, -1, ""},
        {"-DEBUG_CONSOLE:000000000000000000001", false, 1, ""},
    };
    for (const DebugConsoleCase& c : cases)
    {
        SCOPED_TRACE(c.commandLine);
        const auto option = MFCFrameworkAppBase::ParseDebugConsoleOption(c.commandLine);
        EXPECT_EQ(option.openConsole, c.openConsole);
        EXPECT_EQ(option.port.value_or(-1), c.port);
        EXPECT_EQ(option.host, c.host);
    }
}

TEST(MFCFrameworkAppTest, CommandLineJoinsTheArgumentsAfterTheProgram)
{
    const char* const none[] = {"program"};
    EXPECT_TRUE(MFCFrameworkAppBase::JoinCommandLine(1, none).IsEmpty());
    const char* const some[] = {"program", "-renderer_gdi", "two words", "x"};
    // The program name is dropped and an argument containing a space is quoted; with no arguments
    // the result is empty.
    EXPECT_TRUE(MFCFrameworkAppBase::JoinCommandLine(4, some) == L"-renderer_gdi \"two words\" x");
}

// Records every idle pass and wants more idle time as long as it is told to.
class IdleRecorder : public LFrameworkApp
{
public:
    IdleRecorder() : LFrameworkApp(nullptr, nullptr, StringW()) {}
    StringW GetMainControlName() const override { return L"mainControl"; }
    std::int32_t ShowMessageBox(const StringW&, const StringW&, std::uint32_t) override { return 1; }
    std::int32_t RunMessageLoop() override { return 0; }
    HRESULT GetSystemFont(StringW&, float&, std::int32_t&) const override { return E_FAIL; }
    Platform::CursorHandle GetCursor(const StringW&) override { return {}; }
    // Records whether this is the first pass of the period and answers with wantsMore.
    bool ProcessIdle(bool first) override
    {
        passes.push_back(first);
        return wantsMore;
    }

    std::vector<bool> passes;
    bool wantsMore = true;
};

// One idle period as the event loop runs it: counts 0, 1, 2, ... until the answer is false.
std::vector<bool> RunIdlePeriod(IdleRecorder& application)
{
    application.passes.clear();
    // The cap of 10 ends the loop even if OnIdle never answers false.
    for (std::int32_t count = 0; count < 10 && MFCFrameworkAppBase::OnIdle(&application, count); ++count)
    {
    }
    return application.passes;
}

TEST(MFCFrameworkAppTest, IdlePeriodRunsAtMostThreePassesAndOnlyTheFirstIsFirst)
{
    auto application = MakeRC<IdleRecorder>();
    // Even while more is wanted, OnIdle stops after counts 0, 1 and 2, and only count 0 is first.
    // With wantsMore false the period ends after one pass. A null application gives false.
    EXPECT_EQ(RunIdlePeriod(*application), (std::vector<bool>{true, false, false}));

    application->wantsMore = false;
    EXPECT_EQ(RunIdlePeriod(*application), (std::vector<bool>{true}));

    EXPECT_FALSE(MFCFrameworkAppBase::OnIdle(nullptr, 0));
}

TEST(MFCFrameworkAppTest, NoIdlePassesOnceTheApplicationIsExiting)
{
    auto application = MakeRC<IdleRecorder>();
    // The AppExitReq notification marks the application as exiting, after which OnIdle runs no
    // ProcessIdle at all.
    application->HandleNotification(nullptr, LNotification::Create(Nid::AppExitReq).Get());
    ASSERT_TRUE(application->IsExiting());
    EXPECT_TRUE(RunIdlePeriod(*application).empty());
}

TEST(MFCFrameworkAppTest, StartupErrorTextsFallBackToTheBuiltInOnes)
{
    StringW text;
    StringW caption;
    // With no source given, the built-in English texts are returned.
    LFrameworkApp::GetStartupErrorTexts(nullptr, text, caption);
    EXPECT_TRUE(text == L"The application encountered problems during startup and will now close.");
    EXPECT_TRUE(caption == L"Error");
}

} // namespace
} // namespace Orvo
