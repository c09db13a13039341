#include "tests/support/ChildProcess.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/X11Client.h"
#include "tests/support/XvfbTest.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace Orvo
{
namespace
{

using namespace std::chrono_literals;

constexpr const char* WindowTitle = "Corvane";
constexpr const char* StateFolder = "/Corvane/{7D1C52A4-3E0B-4F6A-9C1D-2B8E5F0A6C13}";
constexpr int ScreenWidth = 1280;
constexpr int ScreenHeight = 1024;

// Each test runs the real program with folders of its own and answers its message boxes without
// showing them; its standard error (the trace output) goes to a file the test reads.
class ControlPanelProcessTest : public ::Orvo::Test::XvfbTest
{
protected:
    void SetUp() override
    {
        XvfbTest::SetUp();
        ::mkdir((m_folder.Path() + "/runtime").c_str(), 0700);
    }

    std::unique_ptr<::Orvo::Test::ChildProcess> Start(const std::string& traceFile,
                                                      const std::vector<std::string>& arguments = {})
    {
        std::vector<std::string> command = {"/bin/sh",
                                            "-c",
                                            "trace=$1; shift; exec \"$@\" 2>\"$trace\"",
                                            "sh",
                                            m_folder.Path() + "/" + traceFile,
                                            ORVO_BIN_DIR "/TavikControlPanel"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return std::make_unique<::Orvo::Test::ChildProcess>(command);
    }

    std::string ReadTrace(const std::string& traceFile) const
    {
        std::ifstream file(m_folder.Path() + "/" + traceFile);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // Waits until the trace holds the text; false after the timeout.
    bool WaitForTrace(const std::string& traceFile, const std::string& text) const
    {
        for (auto waited = 0ms; waited < 5000ms; waited += 50ms)
        {
            if (ReadTrace(traceFile).find(text) != std::string::npos)
                return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    std::string PlacementFile() const { return m_folder.Path() + "/state" + StateFolder + "/WP"; }

    ::Orvo::Test::TemporaryFolder m_folder;
    ::Orvo::Test::ScopedEnvironment m_environment{{"XDG_RUNTIME_DIR", m_folder.Path() + "/runtime"},
                                                  {"XDG_STATE_HOME", m_folder.Path() + "/state"},
                                                  {"XDG_CONFIG_HOME", m_folder.Path() + "/config"},
                                                  {"XDG_DATA_HOME", m_folder.Path() + "/data"},
                                                  {"ORVO_MESSAGE_BOX_ANSWER", "1"}};
    ::Orvo::Test::X11Client m_x11;
};

std::size_t CountOf(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

TEST_F(ControlPanelProcessTest, SecondStartHandsOverItsCommandLineAndEnds)
{
    auto first = Start("first.txt");
    ASSERT_TRUE(m_x11.IsConnected());
    const auto window = m_x11.FindWindow(WindowTitle, 10000ms);
    ASSERT_TRUE(window.has_value()) << ReadTrace("first.txt");

    auto second = Start("second.txt", {"-renderer_gdi", "hello"});
    EXPECT_EQ(second->WaitForExit(10000ms), 255) << ReadTrace("second.txt");
    EXPECT_TRUE(WaitForTrace("first.txt", "Forwarded command line: -renderer_gdi hello"))
        << ReadTrace("first.txt");

    // A second start without arguments still ends at once, and hands over nothing.
    auto third = Start("third.txt");
    EXPECT_EQ(third->WaitForExit(10000ms), 255);

    ASSERT_TRUE(m_x11.RequestClose(*window));
    EXPECT_EQ(first->WaitForExit(10000ms), 1);
    const std::string trace = ReadTrace("first.txt");
    EXPECT_EQ(CountOf(trace, "NID_APP_EXIT_REQ"), 1u) << trace;
    EXPECT_EQ(CountOf(trace, "Forwarded command line:"), 1u) << trace;
}

TEST_F(ControlPanelProcessTest, KilledInstanceLeavesNothingThatBlocksTheNextStart)
{
    auto killed = Start("killed.txt");
    ASSERT_TRUE(m_x11.FindWindow(WindowTitle, 10000ms).has_value()) << ReadTrace("killed.txt");
    killed->Signal(SIGKILL);
    ASSERT_TRUE(killed->WaitForExit(5000ms).has_value());

    auto next = Start("next.txt");
    const auto window = m_x11.FindWindow(WindowTitle, 10000ms);
    ASSERT_TRUE(window.has_value()) << ReadTrace("next.txt");
    // It is the first instance again: a later start hands over to it.
    auto later = Start("later.txt", {"again"});
    EXPECT_EQ(later->WaitForExit(10000ms), 255);
    EXPECT_TRUE(WaitForTrace("next.txt", "Forwarded command line: again"));

    ASSERT_TRUE(m_x11.RequestClose(*window));
    EXPECT_EQ(next->WaitForExit(10000ms), 1);
}

TEST_F(ControlPanelProcessTest, StartWhileTheLockHolderHasNoWindowRunsInFull)
{
    // This test holds the instance lock as a first instance would before its window exists.
    const std::string lockPath =
        m_folder.Path() + "/runtime/{7D1C52A4-3E0B-4F6A-9C1D-2B8E5F0A6C13}_ControlPanelPrevent";
    const int lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);

    auto program = Start("full.txt");
    const auto window = m_x11.FindWindow(WindowTitle, 10000ms);
    ASSERT_TRUE(window.has_value()) << ReadTrace("full.txt");
    ASSERT_TRUE(m_x11.RequestClose(*window));
    EXPECT_EQ(program->WaitForExit(10000ms), 1);
    ::close(lock);
}

TEST_F(ControlPanelProcessTest, PlacementIsSavedOnCloseAndComesBackOnTheDesktop)
{
    struct Case
    {
        const char* name;
        int x, y;
        int expectedX, expectedY; // -1: anywhere on the desktop
    };
    const Case cases[] = {
        {"on the desktop", 100, 120, 100, 120},
        {"beyond the right and bottom edges", 5000, 4000, -1, -1},
        {"left of and above the desktop", -900, -700, -1, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::filesystem::create_directories(std::filesystem::path(PlacementFile()).parent_path());
        std::ofstream(PlacementFile()) << "orvo-window-placement 1\n"
                                       << c.x << ' ' << c.y << " 324 200\n0 0\n";

        auto program = Start("placement.txt");
        const auto window = m_x11.FindWindow(WindowTitle, 10000ms);
        ASSERT_TRUE(window.has_value()) << ReadTrace("placement.txt");
        std::this_thread::sleep_for(300ms);
        const auto geometry = m_x11.GeometryOf(*window);
        ASSERT_TRUE(geometry.has_value());
        EXPECT_EQ(geometry->width, 324);
        EXPECT_EQ(geometry->height, 200);
        if (c.expectedX >= 0)
        {
            EXPECT_EQ(geometry->x, c.expectedX);
            EXPECT_EQ(geometry->y, c.expectedY);
        }
        EXPECT_GE(geometry->x, 0);
        EXPECT_GE(geometry->y, 0);
        EXPECT_LE(geometry->x + geometry->width, ScreenWidth);
        EXPECT_LE(geometry->y + geometry->height, ScreenHeight);

        std::filesystem::remove(PlacementFile());
        ASSERT_TRUE(m_x11.RequestClose(*window));
        EXPECT_EQ(program->WaitForExit(10000ms), 1);

        std::ifstream saved(PlacementFile());
        std::string header;
        std::getline(saved, header);
        int x = 0, y = 0, width = 0, height = 0;
        saved >> x >> y >> width >> height;
        EXPECT_EQ(header, "orvo-window-placement 1");
        EXPECT_EQ(x, geometry->x);
        EXPECT_EQ(y, geometry->y);
        EXPECT_EQ(width, 324);
        EXPECT_EQ(height, 200);
    }
}

TEST_F(ControlPanelProcessTest, WithoutADisplayTheProgramEndsWithMinusOne)
{
    ::Orvo::Test::ScopedEnvironment noDisplay{{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}};
    auto program = Start("nodisplay.txt");
    EXPECT_EQ(program->WaitForExit(10000ms), 255);
}

} // namespace
} // namespace Orvo
