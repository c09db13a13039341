/*
 * Tests single-instance behaviour by starting the platform_instance_probe program as child
 * processes that share one runtime folder and one state folder. Each probe writes lines to its own
 * report file in the runtime folder. The fixture reads these files, polls up to ten seconds for a
 * line with a given prefix and counts exact lines. A later start should forward its arguments to
 * the running instance and exit with 255. A start before the first instance has a window should
 * run as a full instance. A killed or signalled instance should leave no socket behind, and the
 * placement saved on close should come back clamped into the screen.
 */
#include "tests/support/ChildProcess.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/X11Client.h"
#include "tests/support/XvfbTest.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace Orvo::Platform
{
namespace
{

using namespace std::chrono_literals;

// X11Client.FindWindow looks for windows by this title.
constexpr const char* Title = "Orvo instance probe";

// Starts the probe program as separate processes sharing one runtime and state folder.
class InstanceProcessTest : public Orvo::Test::XvfbTest
{
protected:
    std::unique_ptr<Orvo::Test::ChildProcess> Start(const std::string& report, const std::string& mode,
                                                    const std::vector<std::string>& text = {})
    {
        // The probe receives the runtime folder, state folder, report path and mode in that order,
        // followed by any extra text arguments.
        std::vector<std::string> arguments = {std::string(ORVO_BIN_DIR) + "/platform_instance_probe",
                                              m_runtime.Path(), m_state.Path(), ReportPath(report), mode};
        arguments.insert(arguments.end(), text.begin(), text.end());
        auto process = std::make_unique<Orvo::Test::ChildProcess>(arguments);
        // A failed start is recorded but still returned, so the caller's waits fail instead of
        // crashing.
        EXPECT_TRUE(process->IsStarted());
        return process;
    }

    std::string ReportPath(const std::string& report) const
    {
        return m_runtime.Path() + "/" + report + ".report";
    }

    std::vector<std::string> Lines(const std::string& report) const
    {
        // A report that does not exist yet gives an empty vector, because the stream fails and
        // getline never runs.
        std::ifstream file(ReportPath(report));
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);)
            lines.push_back(line);
        return lines;
    }

    // The first report line that starts with the prefix, waiting up to ten seconds for it.
    std::string WaitForLine(const std::string& report, const std::string& prefix) const
    {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        // The do-while reads the report at least once, even for a deadline already past.
        do
        {
            for (const std::string& line : Lines(report))
            {
                // rfind at position 0 tests whether the line starts with the prefix.
                if (line.rfind(prefix, 0) == 0)
                    return line;
            }
            std::this_thread::sleep_for(10ms);
        } while (std::chrono::steady_clock::now() < deadline);
        // The marker can never equal an expected line, so a failed EXPECT shows which prefix never
        // appeared.
        return "(no line " + prefix + ")";
    }

    int Count(const std::string& report, const std::string& line) const
    {
        int count = 0;
        for (const std::string& l : Lines(report))
            count += l == line ? 1 : 0;
        return count;
    }

    void CloseWindowOf(const std::string& report)
    {
        Orvo::Test::X11Client x11;
        const auto window = x11.FindWindow(Title, 10s);
        ASSERT_TRUE(window.has_value()) << "no window for " << report;
        // An ASSERT failure here returns only from this helper; the calling test continues.
        ASSERT_TRUE(x11.RequestClose(*window));
    }

    Orvo::Test::TemporaryFolder m_runtime;
    Orvo::Test::TemporaryFolder m_state;
};

TEST_F(InstanceProcessTest, ASecondStartHandsOverItsCommandLineAndEndsWithMinusOne)
{
    auto first = Start("first", "window");
    ASSERT_EQ(WaitForLine("first", "outcome"), "outcome first");
    // Only the word is compared, because the line goes on to give the window geometry.
    ASSERT_EQ(WaitForLine("first", "listening").substr(0, 9), "listening");

    auto second = Start("second", "window", {"-renderer_gdi", "a b"});
    // An exit status of -1 is seen as 255, since only the low eight bits reach the parent.
    EXPECT_EQ(second->WaitForExit(10s), 255);
    EXPECT_EQ(Lines("second"), std::vector<std::string>{"outcome forwarded"});
    // Forwarded arguments come back space-joined in brackets, so the single argument "a b" shows
    // as a b.
    EXPECT_EQ(WaitForLine("first", "received"), "received [-renderer_gdi a b]");

    auto third = Start("third", "window");
    EXPECT_EQ(third->WaitForExit(10s), 255);
    EXPECT_EQ(WaitForLine("first", "received []"), "received []");

    CloseWindowOf("first");
    // A close through the window system ends the first instance with 1 and logs close exactly
    // once.
    EXPECT_EQ(first->WaitForExit(10s), 1);
    EXPECT_EQ(Count("first", "close"), 1);
}

TEST_F(InstanceProcessTest, ASecondStartBeforeTheFirstHasAWindowRunsAsAFullInstance)
{
    auto first = Start("first", "nowindow");
    ASSERT_EQ(WaitForLine("first", "holding"), "holding");

    auto second = Start("second", "window", {"text"});
    EXPECT_EQ(WaitForLine("second", "outcome"), "outcome nowindow");
    EXPECT_EQ(WaitForLine("second", "listening").substr(0, 9), "listening");
    // A zero wait that yields no exit code means the second process is still running.
    EXPECT_FALSE(second->WaitForExit(0ms).has_value());

    // The full second instance now answers later starts itself.
    auto third = Start("third", "window", {"later"});
    EXPECT_EQ(third->WaitForExit(10s), 255);
    EXPECT_EQ(WaitForLine("second", "received"), "received [later]");
}

TEST_F(InstanceProcessTest, AKilledFirstInstanceLeavesNothingThatBlocksTheNextStart)
{
    auto first = Start("first", "window");
    ASSERT_EQ(WaitForLine("first", "listening").substr(0, 9), "listening");
    first->Signal(SIGKILL);
    // The expected code is 128 plus the signal number for a process killed by that signal.
    EXPECT_EQ(first->WaitForExit(10s), 128 + SIGKILL);

    auto second = Start("second", "window");
    // The dead instance must not count as running, so this start becomes the first.
    EXPECT_EQ(WaitForLine("second", "outcome"), "outcome first");
    ASSERT_EQ(WaitForLine("second", "listening").substr(0, 9), "listening");

    auto third = Start("third", "window", {"hello"});
    EXPECT_EQ(third->WaitForExit(10s), 255);
    EXPECT_EQ(WaitForLine("second", "received"), "received [hello]");
}

// A closed terminal (SIGHUP) ends the loop in order, as SIGTERM and SIGINT do.
TEST_F(InstanceProcessTest, ATerminationSignalEndsTheRunAndTakesTheSocketAlong)
{
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
    {
        SCOPED_TRACE(signal);
        // Each signal gets its own report file, so earlier rounds do not mix into this one.
        const std::string report = "signal" + std::to_string(signal);
        auto first = Start(report, "window");
        ASSERT_EQ(WaitForLine(report, "listening").substr(0, 9), "listening");
        first->Signal(signal);
        // Each signal ends the run with 0 and without a close line, and no .socket entry may stay
        // in the runtime folder.
        EXPECT_EQ(first->WaitForExit(10s), 0);
        EXPECT_EQ(Count(report, "close"), 0);
        for (const auto& entry : std::filesystem::directory_iterator(m_runtime.Path()))
            EXPECT_EQ(entry.path().string().find(".socket"), std::string::npos) << entry.path();
    }
}

TEST_F(InstanceProcessTest, PlacementIsSavedOnCloseAndRestoredInsideTheDesktop)
{
    auto first = Start("first", "window");
    EXPECT_EQ(WaitForLine("first", "listening"), "listening 100 100 324 200");
    CloseWindowOf("first");
    ASSERT_EQ(first->WaitForExit(10s), 1);
    std::stringstream saved;
    saved << std::ifstream(m_state.Path() + "/WP").rdbuf();
    // The saved file holds a header line, the client rectangle and a line of two flags.
    EXPECT_EQ(saved.str(), "orvo-window-placement 1\n100 100 324 200\n0 0\n");

    // As if saved on a monitor that is gone: far right of and above the 1280 x 1024 screen.
    std::ofstream(m_state.Path() + "/WP", std::ios::trunc)
        << "orvo-window-placement 1\n5000 -3000 324 200\n0 0\n";
    auto second = Start("second", "window");
    // On the 1280 x 1024 screen, x 5000 clamps to 1280 - 324 = 956 and y -3000 clamps to 0, while
    // the size stays 324 x 200.
    EXPECT_EQ(WaitForLine("second", "listening"), "listening 956 0 324 200");
    Orvo::Test::X11Client x11;
    const auto window = x11.FindWindow(Title, 10s);
    ASSERT_TRUE(window.has_value());
    // The rectangle reported on the listening line must match the geometry the X server actually
    // holds.
    const auto geometry = x11.GeometryOf(*window);
    ASSERT_TRUE(geometry.has_value());
    EXPECT_EQ(geometry->x, 956);
    EXPECT_EQ(geometry->y, 0);
    EXPECT_EQ(geometry->width, 324);
    EXPECT_EQ(geometry->height, 200);
}

} // namespace
} // namespace Orvo::Platform
