#include "framework/platform/SingleInstanceGuard.h"
#include "framework/renderer/LBitmap.h"
#include "resources/EmbeddedResources.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/X11Client.h"
#include "tests/support/XTestInput.h"
#include "tests/support/XvfbTest.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace Orvo
{
namespace
{

using namespace std::chrono_literals;

// The main control's label, which it gives the window when it attaches.
constexpr const char* WindowTitle = "Orvo Tavik";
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
        ::mkdir((m_folder.GetPath() + "/runtime").c_str(), 0700);
    }

    std::unique_ptr<::Orvo::Test::ChildProcess> Start(const std::string& traceFile,
                                                      const std::vector<std::string>& arguments = {})
    {
        std::vector<std::string> command = {"/bin/sh",
                                            "-c",
                                            "trace=$1; shift; exec \"$@\" 2>\"$trace\"",
                                            "sh",
                                            m_folder.GetPath() + "/" + traceFile,
                                            ORVO_BIN_DIR "/TavikControlPanel"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return std::make_unique<::Orvo::Test::ChildProcess>(command);
    }

    std::string ReadTrace(const std::string& traceFile) const
    {
        std::ifstream file(m_folder.GetPath() + "/" + traceFile);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // Waits until the trace holds the text `count` times; false after the timeout.
    bool WaitForTrace(const std::string& traceFile, const std::string& text, std::size_t count = 1) const;
    // What the program's trace last said the panel's control shows, as "\"<text>\" <state>" with
    // the state "enabled", "hidden" or "disabled (<why>)"; empty when it said nothing of it.
    std::string LastShown(const std::string& traceFile, const std::string& control) const;
    // Waits until the trace says the control shows that; false, with what it shows, after the
    // timeout.
    ::testing::AssertionResult WaitForShown(const std::string& traceFile, const std::string& control,
                                            const std::string& shown) const;
    // The panel's window once the program shows the device attached; empty, with the trace in the
    // failure, when either does not come.
    std::optional<unsigned long> WaitForConnectedWindow(const std::string& traceFile)
    {
        const auto window = m_x11.FindWindow(WindowTitle, 10000ms);
        if (!window.has_value() || !WaitForTrace(traceFile, "labelAttachedState: Hardware Connected"))
        {
            ADD_FAILURE() << (window.has_value() ? "the device never showed as connected\n" : "no window\n")
                          << ReadTrace(traceFile);
            return std::nullopt;
        }
        return window;
    }

    // Right-clicks the view's background beside the product picture, where its context menu opens.
    static bool RightClickViewBackground(::Orvo::Test::XTestInput& user,
                                         const ::Orvo::Test::X11Client::Geometry& at)
    {
        if (!user.MoveTo(at.x + 20, at.y + 150))
            return false;
        std::this_thread::sleep_for(200ms);
        return user.Click(3);
    }

    // The window's picture once two reads 100 ms apart agree, so that it never catches a
    // half-finished paint; empty when it kept changing for 5 seconds.
    RCPtr<LBitmap> CaptureWhenSettled(unsigned long window);
    // Waits until the window's client area has the size; false after the timeout.
    bool WaitForSize(unsigned long window, int width, int height);

    // Runs tavik-devicesim with the test's folders and returns what it printed.
    std::string DeviceSim(const std::string& arguments)
    {
        const std::string output = m_folder.GetPath() + "/devicesim.txt";
        ::Orvo::Test::ChildProcess tool({"/bin/sh", "-c", "exec \"$0\" $1 >\"$2\" 2>&1",
                                         ORVO_BIN_DIR "/tavik-devicesim", arguments, output});
        EXPECT_EQ(tool.WaitForExit(10000ms), 0) << arguments;
        std::ifstream file(output);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::string LockPath() const
    {
        return m_folder.GetPath() + "/runtime/{7D1C52A4-3E0B-4F6A-9C1D-2B8E5F0A6C13}_ControlPanelPrevent";
    }

    // Whether some process holds the single-instance lock now.
    bool IsLockTaken() const
    {
        const int fd = ::open(LockPath().c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        const bool taken = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
        ::close(fd);
        return taken;
    }

    // The shared libraries the running program has mapped.
    static std::string MappedFiles(pid_t pid)
    {
        std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
        std::stringstream text;
        text << maps.rdbuf();
        return text.str();
    }

    std::string PlacementFile() const { return m_folder.GetPath() + "/state" + StateFolder + "/WP"; }

    // A copy of the program in a folder of its own with the settings library but no device library;
    // the folder.
    std::filesystem::path ProgramWithoutDeviceLibrary() const
    {
        const std::filesystem::path program = m_folder.GetPath() + "/program";
        std::filesystem::create_directory(program);
        for (const char* file : {"TavikControlPanel", "IniFileManager.so"})
            std::filesystem::copy_file(std::filesystem::path(ORVO_BIN_DIR) / file, program / file);
        return program;
    }

    // The placement a closed panel left behind: its client area at (x, y) in the skin's size.
    void ExpectSavedPlacement(int expectedX, int expectedY) const
    {
        std::ifstream saved(PlacementFile());
        std::string header;
        std::getline(saved, header);
        int x = 0, y = 0, width = 0, height = 0;
        saved >> x >> y >> width >> height;
        EXPECT_EQ(header, "orvo-window-placement 1");
        EXPECT_EQ(x, expectedX);
        EXPECT_EQ(y, expectedY);
        EXPECT_EQ(width, 324);
        EXPECT_EQ(height, 200);
    }

    ::Orvo::Test::TemporaryFolder m_folder;
    ::Orvo::Test::ScopedEnvironment m_environment{{"XDG_RUNTIME_DIR", m_folder.GetPath() + "/runtime"},
                                                  {"XDG_STATE_HOME", m_folder.GetPath() + "/state"},
                                                  {"XDG_CONFIG_HOME", m_folder.GetPath() + "/config"},
                                                  {"XDG_DATA_HOME", m_folder.GetPath() + "/data"},
                                                  {"ORVO_MESSAGE_BOX_ANSWER", "1"},
                                                  // The program's traces are what these tests follow.
                                                  {"ORVO_TRACE", "1"}};
    ::Orvo::Test::X11Client m_x11;
};

std::size_t CountOf(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

bool ControlPanelProcessTest::WaitForTrace(const std::string& traceFile, const std::string& text,
                                           std::size_t count) const
{
    for (auto waited = 0ms; waited < 5000ms; waited += 50ms)
    {
        if (CountOf(ReadTrace(traceFile), text) >= count)
            return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

std::string ControlPanelProcessTest::LastShown(const std::string& traceFile, const std::string& control) const
{
    const std::string trace = ReadTrace(traceFile);
    const std::string prefix = "Shown " + control + ": ";
    const std::size_t at = trace.rfind(prefix);
    if (at == std::string::npos)
        return std::string();
    const std::size_t start = at + prefix.size();
    return trace.substr(start, trace.find('\n', start) - start);
}

::testing::AssertionResult ControlPanelProcessTest::WaitForShown(const std::string& traceFile,
                                                                 const std::string& control,
                                                                 const std::string& shown) const
{
    for (auto waited = 0ms; waited < 5000ms; waited += 50ms)
    {
        if (LastShown(traceFile, control) == shown)
            return ::testing::AssertionSuccess();
        std::this_thread::sleep_for(50ms);
    }
    return ::testing::AssertionFailure()
           << control << " shows " << LastShown(traceFile, control) << ", not " << shown;
}

RCPtr<LBitmap> ControlPanelProcessTest::CaptureWhenSettled(unsigned long window)
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::vector<std::uint32_t> previous;
    for (auto waited = 0ms; waited < 5000ms && (pixels.empty() || pixels != previous); waited += 100ms)
    {
        previous = std::move(pixels);
        std::this_thread::sleep_for(100ms);
        pixels = m_x11.CaptureWindow(window, width, height);
    }
    if (pixels.empty() || pixels != previous)
        return nullptr;
    for (std::uint32_t& pixel : pixels)
        pixel |= 0xFF000000u;
    return LBitmap::CreateFromPixels(width, height, std::move(pixels));
}

bool ControlPanelProcessTest::WaitForSize(unsigned long window, int width, int height)
{
    for (auto waited = 0ms; waited < 5000ms; waited += 50ms)
    {
        const auto geometry = m_x11.GetGeometry(window);
        if (geometry && geometry->width == width && geometry->height == height)
            return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

TEST_F(ControlPanelProcessTest, SecondStartHandsOverItsCommandLineAndEnds)
{
    auto first = Start("first.txt");
    ASSERT_TRUE(m_x11.IsConnected());
    const auto window = m_x11.FindWindow(WindowTitle, 10000ms);
    ASSERT_TRUE(window.has_value()) << ReadTrace("first.txt");

    auto second = Start("second.txt", {"-renderer_gdi", "--skin=TavikDefault"});
    EXPECT_EQ(second->WaitForExit(10000ms), 255) << ReadTrace("second.txt");
    EXPECT_TRUE(WaitForTrace("first.txt", "Forwarded command line: -renderer_gdi --skin=TavikDefault"))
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
    auto later = Start("later.txt", {"-renderer_gdi"});
    EXPECT_EQ(later->WaitForExit(10000ms), 255);
    EXPECT_TRUE(WaitForTrace("next.txt", "Forwarded command line: -renderer_gdi"));

    ASSERT_TRUE(m_x11.RequestClose(*window));
    EXPECT_EQ(next->WaitForExit(10000ms), 1);
}

TEST_F(ControlPanelProcessTest, StartWhileTheLockHolderHasNoWindowRunsInFull)
{
    // This test holds the instance lock as a first instance would before its window exists.
    const int lock = ::open(LockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);

    // It waits a while for the holder's window, then, as the holder may be hung, runs anyway.
    const auto started = std::chrono::steady_clock::now();
    auto program = Start("full.txt");
    const auto window = m_x11.FindWindow(WindowTitle, 10000ms);
    ASSERT_TRUE(window.has_value()) << ReadTrace("full.txt");
    EXPECT_GE(std::chrono::steady_clock::now() - started, 2000ms);
    ASSERT_TRUE(m_x11.RequestClose(*window));
    EXPECT_EQ(program->WaitForExit(10000ms), 1);
    ::close(lock);
}

// Two starts a few milliseconds apart: the second finds the lock taken before the first has a
// window. The first is held still at exactly that point, so the race is not left to chance.
TEST_F(ControlPanelProcessTest, TwoStartsAtOnceGiveOnePanel)
{
    auto one = Start("one.txt", {"--skin=TavikDefault"});
    const std::string socketPath = LockPath() + ".socket";
    bool caught = false;
    for (auto waited = 0ms; waited < 10000ms && !caught; waited += 1ms)
    {
        if (IsLockTaken())
        {
            one->Signal(SIGSTOP);
            caught = !std::filesystem::exists(socketPath);
            if (!caught)
                one->Signal(SIGCONT);
        }
        std::this_thread::sleep_for(1ms);
    }
    if (!caught)
        GTEST_SKIP() << "the first start had its window before it could be held";

    auto two = Start("two.txt", {"-renderer_gdi"});
    std::this_thread::sleep_for(300ms);
    one->Signal(SIGCONT);
    EXPECT_EQ(two->WaitForExit(10000ms), 255) << ReadTrace("two.txt");
    const auto window = m_x11.FindWindow(WindowTitle, 10000ms);
    ASSERT_TRUE(window.has_value()) << ReadTrace("one.txt");
    EXPECT_TRUE(WaitForTrace("one.txt", "Forwarded command line: -renderer_gdi")) << ReadTrace("one.txt");
    std::size_t panels = 0;
    for (const auto& topLevel : m_x11.GetTopLevels())
        panels += topLevel.mapped && topLevel.title == WindowTitle ? 1 : 0;
    EXPECT_EQ(panels, 1u);
    ASSERT_TRUE(m_x11.RequestClose(*window));
    EXPECT_EQ(one->WaitForExit(10000ms), 1);
}

// A closed terminal ends the program as the close button does: in order, placement saved.
TEST_F(ControlPanelProcessTest, TerminationAndHangUpSignalsCloseInOrder)
{
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
    {
        SCOPED_TRACE(signal);
        std::filesystem::remove(PlacementFile());
        auto program = Start("signal.txt");
        ASSERT_TRUE(m_x11.FindWindow(WindowTitle, 10000ms).has_value()) << ReadTrace("signal.txt");
        program->Signal(signal);
        EXPECT_EQ(program->WaitForExit(10000ms), 1) << ReadTrace("signal.txt");
        EXPECT_TRUE(std::filesystem::exists(PlacementFile()));
        EXPECT_EQ(CountOf(ReadTrace("signal.txt"), "NID_APP_EXIT_REQ"), 1u);
    }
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
        const auto geometry = m_x11.GetGeometry(*window);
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

        ExpectSavedPlacement(geometry->x, geometry->y);
    }
}

// The same program under a window manager that frames its windows (openbox, in this suite's own
// display): the frame must not shift the window at each start nor push it off the screen.
class ControlPanelUnderWindowManagerTest : public ControlPanelProcessTest
{
protected:
    void SetUp() override
    {
        ControlPanelProcessTest::SetUp();
        m_windowManager =
            std::make_unique<::Orvo::Test::ChildProcess>(std::vector<std::string>{"openbox", "--sm-disable"});
        for (auto waited = 0ms; waited < 10000ms && !m_x11.HasWindowManager(); waited += 20ms)
            std::this_thread::sleep_for(20ms);
        ASSERT_TRUE(m_x11.HasWindowManager()) << "openbox did not start";
    }

    void TearDown() override
    {
        // Ended in order, so it takes its claim on the display along for the next test.
        if (!m_windowManager)
            return;
        m_windowManager->Signal(SIGTERM);
        m_windowManager->WaitForExit(5000ms);
    }

    void WritePlacement(int x, int y, int width, int height) const
    {
        std::filesystem::create_directories(std::filesystem::path(PlacementFile()).parent_path());
        std::ofstream(PlacementFile()) << "orvo-window-placement 1\n"
                                       << x << ' ' << y << ' ' << width << ' ' << height << "\n0 0\n";
    }

    std::unique_ptr<::Orvo::Test::ChildProcess> m_windowManager;
};

TEST_F(ControlPanelUnderWindowManagerTest, EachStartPutsTheWindowWhereTheLastOneLeftIt)
{
    struct Case
    {
        const char* name;
        int x, y, width, height;  // saved
        int expectedX, expectedY; // -1: anywhere fully on the screen
    };
    const Case cases[] = {
        {"on the desktop", 100, 120, 324, 200, 100, 120},
        {"at the bottom right corner", 1100, 900, 324, 200, -1, -1},
        {"at the top left corner", 0, 0, 324, 200, -1, -1},
        {"larger than the fixed-size panel", 300, 200, 1024, 768, 300, 200},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WritePlacement(c.x, c.y, c.width, c.height);
        std::optional<::Orvo::Test::X11Client::Geometry> first;
        for (int start = 0; start < 2; ++start)
        {
            SCOPED_TRACE(start);
            auto program = Start("wm.txt");
            const auto window = m_x11.FindWindow(WindowTitle, 10000ms);
            ASSERT_TRUE(window.has_value()) << ReadTrace("wm.txt");
            std::this_thread::sleep_for(500ms);
            const auto client = m_x11.GetGeometry(*window);
            const auto frame = m_x11.GetFrameGeometry(*window);
            ASSERT_TRUE(client.has_value() && frame.has_value());
            EXPECT_EQ(client->width, 324);
            EXPECT_EQ(client->height, 200);
            EXPECT_GT(frame->height, client->height) << "no frame around the window";
            EXPECT_GE(frame->x, 0);
            EXPECT_GE(frame->y, 0);
            EXPECT_LE(frame->x + frame->width, ScreenWidth);
            EXPECT_LE(frame->y + frame->height, ScreenHeight);
            if (c.expectedX >= 0)
            {
                EXPECT_EQ(client->x, c.expectedX);
                EXPECT_EQ(client->y, c.expectedY);
            }
            if (first)
            {
                EXPECT_EQ(client->x, first->x);
                EXPECT_EQ(client->y, first->y);
            }
            first = client;
            ASSERT_TRUE(m_x11.RequestClose(*window));
            EXPECT_EQ(program->WaitForExit(10000ms), 1);

            ExpectSavedPlacement(client->x, client->y);
        }
    }
}

// The X server going away under the running panel ends it at once with status 1 and its place
// saved, in either renderer. Xlib's own ending, exit() from inside the call that found the
// connection gone, destroyed the static objects under the running program: the engine's root
// module unloaded devices the device library had already freed (a double free).
TEST_F(ControlPanelProcessTest, LosingTheDisplayEndsThePanelWithItsPlaceSaved)
{
    const ::Orvo::Test::ScopedEnvironment software{{"LIBGL_ALWAYS_SOFTWARE", "1"}};
    for (const int rendererType : {1, 0})
    {
        SCOPED_TRACE(rendererType);
        const std::string settings =
            m_folder.GetPath() + "/config/Corvane/{7D1C52A4-3E0B-4F6A-9C1D-2B8E5F0A6C13}";
        std::filesystem::create_directories(settings);
        std::ofstream(settings + "/AppSettings.ini") << "RendererType = " << rendererType << "\n";
        std::filesystem::remove(PlacementFile());
        ::Orvo::Test::XvfbSession display;
        ASSERT_TRUE(display.IsRunning()) << display.GetError();
        auto panel = Start("lost.txt");
        {
            // This client leaves before the server does.
            ::Orvo::Test::X11Client x11;
            ASSERT_TRUE(x11.FindWindow(WindowTitle, 10000ms).has_value()) << ReadTrace("lost.txt");
        }
        ASSERT_TRUE(WaitForTrace("lost.txt", "labelAttachedState: Hardware Connected"))
            << ReadTrace("lost.txt");
        display.Stop();
        EXPECT_EQ(panel->WaitForExit(10000ms), 1) << ReadTrace("lost.txt");
        const std::string trace = ReadTrace("lost.txt");
        EXPECT_NE(trace.find("The connection to the display " + display.GetDisplay() + " is lost"),
                  std::string::npos)
            << trace;
        for (const char* fault : {"double free", "AddressSanitizer", "runtime error"})
            EXPECT_EQ(trace.find(fault), std::string::npos) << trace;
        EXPECT_TRUE(std::filesystem::exists(PlacementFile()));
    }
}

// A first start has no saved place: the window goes to the middle of the screen the pointer is
// on (this display has one), with or without a window manager around it; the place is saved as
// any other.
TEST_F(ControlPanelProcessTest, AFirstStartPutsTheWindowInTheMiddleOfTheScreen)
{
    auto program = Start("first.txt");
    const auto window = m_x11.FindWindow(WindowTitle, 10000ms);
    ASSERT_TRUE(window.has_value()) << ReadTrace("first.txt");
    std::this_thread::sleep_for(300ms);
    const auto geometry = m_x11.GetGeometry(*window);
    ASSERT_TRUE(geometry.has_value());
    EXPECT_EQ(geometry->x, (ScreenWidth - 324) / 2);
    EXPECT_EQ(geometry->y, (ScreenHeight - 200) / 2);
    ASSERT_TRUE(m_x11.RequestClose(*window));
    EXPECT_EQ(program->WaitForExit(10000ms), 1);
    ExpectSavedPlacement(geometry->x, geometry->y);
}

TEST_F(ControlPanelUnderWindowManagerTest, AFirstStartPutsTheFramedWindowInTheMiddleOfTheScreen)
{
    auto program = Start("first.txt");
    const auto window = m_x11.FindWindow(WindowTitle, 10000ms);
    ASSERT_TRUE(window.has_value()) << ReadTrace("first.txt");
    std::this_thread::sleep_for(500ms);
    const auto client = m_x11.GetGeometry(*window);
    const auto frame = m_x11.GetFrameGeometry(*window);
    ASSERT_TRUE(client.has_value() && frame.has_value());
    EXPECT_GT(frame->height, client->height) << "no frame around the window";
    EXPECT_EQ(client->x, (ScreenWidth - 324) / 2);
    EXPECT_EQ(client->y, (ScreenHeight - 200) / 2);
    ASSERT_TRUE(m_x11.RequestClose(*window));
    EXPECT_EQ(program->WaitForExit(10000ms), 1);
}

// Each skin fixes the window's size: the window says so in its size hints (minimum equal to
// maximum), which the window manager honours by offering neither resizing nor maximising, also
// after a later start switched the skin and with it the size.
TEST_F(ControlPanelUnderWindowManagerTest, TheFixedSizeWindowCannotBeMaximised)
{
    auto program = Start("fixed.txt");
    const auto window = m_x11.FindWindow(WindowTitle, 10000ms);
    ASSERT_TRUE(window.has_value()) << ReadTrace("fixed.txt");
    for (const int height : {200, 330})
    {
        SCOPED_TRACE(height);
        if (height != 200)
        {
            auto later = Start("later.txt", {"--skin=TavikDetailed"});
            EXPECT_EQ(later->WaitForExit(10000ms), 255);
        }
        ASSERT_TRUE(WaitForSize(*window, 324, height));
        std::this_thread::sleep_for(300ms);
        const auto limits = m_x11.GetSizeLimits(*window);
        ASSERT_TRUE(limits.has_value());
        EXPECT_EQ(limits->minWidth, 324);
        EXPECT_EQ(limits->maxWidth, 324);
        EXPECT_EQ(limits->minHeight, height);
        EXPECT_EQ(limits->maxHeight, height);
        const std::vector<std::string> actions = m_x11.GetAllowedActions(*window);
        EXPECT_FALSE(actions.empty()) << "the window manager tells no actions";
        for (const char* action :
             {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE"})
            EXPECT_EQ(std::find(actions.begin(), actions.end(), action), actions.end()) << action;
        ASSERT_TRUE(m_x11.RequestMaximize(*window));
        std::this_thread::sleep_for(300ms);
        const auto geometry = m_x11.GetGeometry(*window);
        ASSERT_TRUE(geometry.has_value());
        EXPECT_EQ(geometry->width, 324);
        EXPECT_EQ(geometry->height, height);
    }
    ASSERT_TRUE(m_x11.RequestClose(*window));
    EXPECT_EQ(program->WaitForExit(10000ms), 1);
}

// No display, or one that cannot be reached: an error and -1, never a panel that runs unseen
// (and holds the single-instance lock) on a driver that shows nothing.
// Without a private folder for the lock every start opens a panel; the user is told why.
TEST_F(ControlPanelProcessTest, WithoutAPrivateFolderTheUserIsToldOnStandardError)
{
    const std::string notAFolder = m_folder.GetPath() + "/file";
    std::ofstream(notAFolder) << "x";
    ::Orvo::Test::ScopedEnvironment noFolder{{"XDG_RUNTIME_DIR", std::nullopt},
                                             {"XDG_STATE_HOME", notAFolder}};
    auto program = Start("nofolder.txt");
    ASSERT_TRUE(m_x11.FindWindow(WindowTitle, 10000ms).has_value()) << ReadTrace("nofolder.txt");
    program->Signal(SIGTERM);
    EXPECT_EQ(program->WaitForExit(10000ms), 1);
    EXPECT_NE(
        ReadTrace("nofolder.txt").find("Every start runs in full: " + notAFolder + "/orvo cannot be created"),
        std::string::npos)
        << ReadTrace("nofolder.txt");
}

TEST_F(ControlPanelProcessTest, WithoutAUsableDisplayTheProgramEndsWithMinusOne)
{
    struct Case
    {
        const char* name;
        std::optional<std::string> display;
        std::optional<std::string> waylandDisplay;
    };
    const Case cases[] = {
        {"no display at all", std::nullopt, std::nullopt},
        {"a stale DISPLAY", ":65000", std::nullopt},
        {"a dead WAYLAND_DISPLAY", std::nullopt, "wayland-gone"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ::Orvo::Test::ScopedEnvironment display{
            {"DISPLAY", c.display}, {"WAYLAND_DISPLAY", c.waylandDisplay}, {"SDL_VIDEODRIVER", std::nullopt}};
        auto program = Start("nodisplay.txt");
        EXPECT_EQ(program->WaitForExit(10000ms), 255);
        EXPECT_NE(ReadTrace("nodisplay.txt").find("No display"), std::string::npos)
            << ReadTrace("nodisplay.txt");
    }
}

// Asked by a person or a packaging script, without a display: the answer on standard output.
TEST_F(ControlPanelProcessTest, HelpAndVersionAnswerWithoutAWindow)
{
    ::Orvo::Test::ScopedEnvironment noDisplay{{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}};
    struct Case
    {
        const char* option;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"--help",
         {"Usage: TavikControlPanel", "-renderer_gdi", "/renderer_gdi", "-DEBUG_CONSOLE ",
          "-DEBUG_CONSOLE:<port>[:<host>]", "--help", "--version"}},
        {"--version", {"Tavik Control Panel 1."}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.option);
        const std::string output = m_folder.GetPath() + "/output.txt";
        ::Orvo::Test::ChildProcess program({"/bin/sh", "-c", "exec \"$0\" -x \"$1\" >\"$2\" 2>&1",
                                            ORVO_BIN_DIR "/TavikControlPanel", c.option, output});
        EXPECT_EQ(program.WaitForExit(10000ms), 0);
        std::stringstream text;
        text << std::ifstream(output).rdbuf();
        for (const std::string& part : c.expected)
            EXPECT_NE(text.str().find(part), std::string::npos) << part << " in " << text.str();
    }
}

// A mistake on the command line is told with the usage, by a first start and by a later one
// alike; a later one never hands it to the running panel (which would end it with 255).
TEST_F(ControlPanelProcessTest, UnknownOptionsAndWrongValuesEndWithTheUsage)
{
    struct Case
    {
        std::string argument;
        std::string told;
    };
    const Case cases[] = {
        {"--bogus", "unknown option \"--bogus\""},
        {"-h", "unknown option \"-h\""},
        {"--scale=9", "--scale=9 is not a scale from 0.5 to 4"},
        {"--scale= 2", "--scale= 2 is not a scale from 0.5 to 4"},
    };
    std::unique_ptr<::Orvo::Test::ChildProcess> first;
    std::optional<unsigned long> window;
    for (const char* start : {"first", "second"})
    {
        SCOPED_TRACE(start);
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.argument);
            auto program = Start("mistake.txt", {c.argument});
            EXPECT_EQ(program->WaitForExit(10000ms), 2);
            const std::string told = ReadTrace("mistake.txt");
            EXPECT_NE(told.find(c.told), std::string::npos) << told;
            EXPECT_NE(told.find("Usage: TavikControlPanel"), std::string::npos) << told;
        }
        if (!first)
        {
            first = Start("running.txt");
            window = m_x11.FindWindow(WindowTitle, 10000ms);
            ASSERT_TRUE(window.has_value()) << ReadTrace("running.txt");
        }
    }
    ASSERT_TRUE(m_x11.RequestClose(*window));
    EXPECT_EQ(first->WaitForExit(10000ms), 1);
    EXPECT_EQ(ReadTrace("running.txt").find("Forwarded command line"), std::string::npos)
        << ReadTrace("running.txt");
}

// The skin's main control is drawn into the window: the product picture (the 154 x 40 part of
// Tavik.png at 358,200, drawn at its own size at 85,70 of the device view, which fills the
// window) shows there pixel for pixel where it is opaque.
TEST_F(ControlPanelProcessTest, TheMainWindowShowsTheSkinsMainControl)
{
    ResourceCatalog::Register(EmbeddedResources());
    const RCPtr<LBitmap> picture = LBitmap::Load(L"::Tavik.png");
    ASSERT_TRUE(picture);
    constexpr int SourceX = 358;
    constexpr int SourceY = 200;
    constexpr int PictureX = 85;
    constexpr int PictureY = 70;
    constexpr int PictureWidth = 154;
    constexpr int PictureHeight = 40;

    auto panel = Start("paint.txt");
    const auto window = m_x11.FindWindow(WindowTitle, 10000ms);
    ASSERT_TRUE(window.has_value()) << ReadTrace("paint.txt");
    int opaque = 0;
    int matching = 0;
    int width = 0;
    for (auto waited = 0ms; waited < 5000ms && (opaque == 0 || matching < opaque); waited += 100ms)
    {
        std::this_thread::sleep_for(100ms);
        int height = 0;
        const std::vector<std::uint32_t> pixels = m_x11.CaptureWindow(*window, width, height);
        if (width < PictureX + PictureWidth || height < PictureY + PictureHeight)
            continue;
        opaque = 0;
        matching = 0;
        for (int y = 0; y < PictureHeight; ++y)
        {
            for (int x = 0; x < PictureWidth; ++x)
            {
                const std::uint32_t source = picture->GetPixelARGB(SourceX + x, SourceY + y);
                if ((source >> 24) != 0xFF)
                    continue;
                ++opaque;
                const std::uint32_t shown =
                    pixels[static_cast<std::size_t>((PictureY + y) * width + PictureX + x)];
                matching += shown == (source & 0xFFFFFFu) ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(width, 324);
    EXPECT_GT(opaque, 0);
    EXPECT_EQ(matching, opaque) << ReadTrace("paint.txt");
    ASSERT_TRUE(m_x11.RequestClose(*window));
    EXPECT_EQ(panel->WaitForExit(10000ms), 1);
}

// The device changes on its own and the panel follows within an idle tick.
TEST_F(ControlPanelProcessTest, TheDevicesChangesShowInThePanel)
{
    auto panel = Start("device.txt");
    const auto window = WaitForConnectedWindow("device.txt");
    ASSERT_TRUE(window.has_value());
    struct Step
    {
        const char* command;
        const char* shown;
        std::size_t times;
    };
    const Step steps[] = {
        {"unplug", "labelAttachedState: Hardware Not Connected", 1},
        {"plug", "labelAttachedState: Hardware Connected", 2},
        {"start", "labelStreamingStatus: Streaming", 1},
        {"stop", "labelStreamingStatus: Not Streaming", 1},
    };
    for (const Step& step : steps)
    {
        DeviceSim(step.command);
        EXPECT_TRUE(WaitForTrace("device.txt", step.shown, step.times)) << step.command << "\n"
                                                                        << ReadTrace("device.txt");
    }
    ASSERT_TRUE(m_x11.RequestClose(*window));
    EXPECT_EQ(panel->WaitForExit(10000ms), 1);
}

// The whole window in each state the device can put it in, against reference pictures: the state
// is waited for in the trace, then the window is read once it has stopped changing, so a picture
// never catches a half-finished paint.
TEST_F(ControlPanelProcessTest, TheWindowShowsEachDeviceState)
{
    struct State
    {
        const char* name;
        const char* command;
        const char* shown;
    };
    // Unplugged while streaming: the device streams nothing, and the panel shows no value of it.
    const State states[] = {
        {"connected", nullptr, "labelAttachedState: Hardware Connected"},
        {"streaming", "start", "labelStreamingStatus: Streaming"},
        {"unplugged", "unplug",
         "Shown comboBoxSampleRate: \"\" disabled (The hardware is not connected)\n"
         "Shown comboBoxBuffer: \"\" disabled (The hardware is not connected)"},
    };
    ::Orvo::Test::XTestInput user;
    ASSERT_TRUE(user.IsReady()) << "no XTEST on the test display";
    // A pointer left over a control by an earlier test would show its hover look.
    ASSERT_TRUE(user.MoveTo(ScreenWidth - 1, ScreenHeight - 1));
    auto panel = Start("states.txt");
    const auto window = m_x11.FindWindow(WindowTitle, 10000ms);
    ASSERT_TRUE(window.has_value()) << ReadTrace("states.txt");
    for (const State& state : states)
    {
        SCOPED_TRACE(state.name);
        if (state.command != nullptr)
            DeviceSim(state.command);
        ASSERT_TRUE(WaitForTrace("states.txt", state.shown)) << ReadTrace("states.txt");
        if (state.command != nullptr && std::string_view(state.command) == "unplug")
        {
            EXPECT_EQ(LastShown("states.txt", "labelAttachedState"), "\"Hardware Not Connected\" enabled");
            EXPECT_EQ(LastShown("states.txt", "labelStreamingStatus"), "\"Not Streaming\" enabled");
        }
        const RCPtr<LBitmap> picture = CaptureWhenSettled(*window);
        ASSERT_TRUE(picture) << "the window kept changing";
        EXPECT_TRUE(Testing::MatchesReference("app/window/reference", std::string("panel-") + state.name,
                                              picture, Testing::ImageTolerance{48, 0.02}));
    }
    ASSERT_TRUE(m_x11.RequestClose(*window));
    EXPECT_EQ(panel->WaitForExit(10000ms), 1);
}

// The 2D default never loads OpenGL: a GL library in the program's memory costs some 70 MB.
TEST_F(ControlPanelProcessTest, TheDefaultRendererLoadsNoOpenGL)
{
    auto panel = Start("default.txt");
    const auto window = WaitForConnectedWindow("default.txt");
    ASSERT_TRUE(window.has_value());
    const std::string maps = MappedFiles(panel->GetPid());
    ASSERT_NE(maps.find("TavikControlPanel"), std::string::npos);
    for (const char* library : {"libGL.so", "libGLX", "libGLU", "libGLdispatch", "swrast_dri", "libEGL"})
        EXPECT_EQ(maps.find(library), std::string::npos) << library;
    ASSERT_TRUE(m_x11.RequestClose(*window));
    EXPECT_EQ(panel->WaitForExit(10000ms), 1);
}

// "RendererType" 0 in the settings draws the same panel through OpenGL (Mesa's software GL here),
// compared with the 2D renderer's pictures: the glyphs come from FreeType's own hinting there, so
// the label texts may differ within the text tolerance of the renderer tests; the picture, the
// combo boxes and every place may not. The OpenGL renderer draws at scale 1, so a display scale
// asked for leaves the window at its skin size rather than drawing the panel into one corner.
TEST_F(ControlPanelProcessTest, RendererTypeZeroDrawsThePanelThroughOpenGL)
{
    // In the sanitizer builds the program's leak check is left to the other tests: what Mesa's GL
    // driver keeps until exit has lost its name by then, as SDL unloads the driver first.
    const char* sanitizerOptions = std::getenv("ASAN_OPTIONS");
    std::string withoutLeakCheck = sanitizerOptions != nullptr ? sanitizerOptions : "";
    withoutLeakCheck.append(":detect_leaks=0");
    const ::Orvo::Test::ScopedEnvironment software{{"LIBGL_ALWAYS_SOFTWARE", "1"},
                                                   {"ASAN_OPTIONS", withoutLeakCheck}};
    const std::string settings =
        m_folder.GetPath() + "/config/Corvane/{7D1C52A4-3E0B-4F6A-9C1D-2B8E5F0A6C13}";
    std::filesystem::create_directories(settings);
    std::ofstream(settings + "/AppSettings.ini") << "RendererType = 0\n";
    ::Orvo::Test::XTestInput user;
    ASSERT_TRUE(user.IsReady()) << "no XTEST on the test display";
    ASSERT_TRUE(user.MoveTo(ScreenWidth - 1, ScreenHeight - 1));

    auto panel = Start("gl.txt", {"--scale=2"});
    const auto window = WaitForConnectedWindow("gl.txt");
    ASSERT_TRUE(window.has_value());
    EXPECT_TRUE(WaitForSize(*window, 324, 200));
    EXPECT_NE(MappedFiles(panel->GetPid()).find("libGL"), std::string::npos) << "drawn through OpenGL";
    EXPECT_EQ(ReadTrace("gl.txt").find("OpenGL renderer could not start"), std::string::npos)
        << ReadTrace("gl.txt");
    const RCPtr<LBitmap> picture = CaptureWhenSettled(*window);
    ASSERT_TRUE(picture) << "the window kept changing";
    EXPECT_TRUE(Testing::MatchesReference("app/window/reference", "panel-connected", picture,
                                          Testing::ImageTolerance{48, 0.08}));
    ASSERT_TRUE(m_x11.RequestClose(*window));
    EXPECT_EQ(panel->WaitForExit(10000ms), 1);
}

// The user's picks with the keyboard and the mouse, and the device following them: a rate and a
// buffer size in their combo boxes, then, with linear buffer sizes, a click on the slider's track.
TEST_F(ControlPanelProcessTest, PicksInTheWindowReachTheDevice)
{
    // Where the skin puts the controls in the window: the driver standard properties panel at
    // (49, 135); in it the rate combo box at (0, 15), 100 × 20; the buffer-size panel at (120, 1)
    // with its combo box at (0, 15), 74 × 20, and its slider at (0, 18), 100 × 12.
    struct Pick
    {
        const char* name;
        int x;
        int y;
        std::vector<const char*> keys;
        const char* deviceState;
    };
    const Pick picks[] = {
        // The list opens on the device's rate, 48000; 96000 is two rows further down.
        {"rate", 49 + 50, 135 + 15 + 10, {"Down", "Down", "Return"}, "sample rate: 96000 Hz\n"},
        {"buffer size", 49 + 120 + 37, 135 + 1 + 15 + 10, {"Down", "Return"}, "buffer size: 512\n"},
        {"linear buffer size", 49 + 120 + 95, 135 + 1 + 18 + 6, {}, "buffer size: 544\n"},
    };
    auto panel = Start("pick.txt");
    const auto window = WaitForConnectedWindow("pick.txt");
    ASSERT_TRUE(window.has_value());
    const auto geometry = m_x11.GetGeometry(*window);
    ASSERT_TRUE(geometry.has_value());
    ::Orvo::Test::XTestInput user;
    ASSERT_TRUE(user.IsReady()) << "no XTEST on the test display";
    for (const Pick& pick : picks)
    {
        SCOPED_TRACE(pick.name);
        if (pick.keys.empty())
            DeviceSim("buffers linear");
        ASSERT_TRUE(user.MoveTo(geometry->x + pick.x, geometry->y + pick.y));
        // The window learns where the pointer is before the press, as with a hand on the mouse.
        std::this_thread::sleep_for(200ms);
        ASSERT_TRUE(user.Click(1));
        std::this_thread::sleep_for(200ms);
        for (const char* key : pick.keys)
            ASSERT_TRUE(user.TapKey(key));
        bool followed = false;
        for (auto waited = 0ms; waited < 5000ms && !followed; waited += 100ms)
        {
            std::this_thread::sleep_for(100ms);
            followed = DeviceSim("state").find(pick.deviceState) != std::string::npos;
        }
        EXPECT_TRUE(followed) << DeviceSim("state") << ReadTrace("pick.txt");
    }
    ASSERT_TRUE(m_x11.RequestClose(*window));
    EXPECT_EQ(panel->WaitForExit(10000ms), 1);
}

// A program folder without DeviceInterface.so: the user is told and the program ends by its exit
// request.
TEST_F(ControlPanelProcessTest, WithoutTheDeviceLibraryTheUserIsToldAndTheProgramEnds)
{
    const std::filesystem::path program = ProgramWithoutDeviceLibrary();
    ::Orvo::Test::ChildProcess panel({"/bin/sh", "-c", "exec \"$0\" 2>\"$1\"",
                                      (program / "TavikControlPanel").string(),
                                      m_folder.GetPath() + "/nolib.txt"});
    EXPECT_EQ(panel.WaitForExit(10000ms), 1) << ReadTrace("nolib.txt");
    const std::string trace = ReadTrace("nolib.txt");
    EXPECT_NE(trace.find("This control panel must exit because the Driver Interface process was not found."),
              std::string::npos)
        << trace;
    EXPECT_EQ(CountOf(trace, "NID_APP_EXIT_REQ"), 1u) << trace;
}

// The real box, over a window that has drawn the panel rather than a black rectangle, and the
// terminal names the library looked for and where, with no tracing asked for.
TEST_F(ControlPanelProcessTest, TheMissingLibraryBoxShowsOverTheDrawnPanelAndTheTerminalNamesTheLibrary)
{
    m_environment.Set("ORVO_TRACE", std::nullopt);
    m_environment.Set("ORVO_MESSAGE_BOX_ANSWER", std::nullopt);
    const std::filesystem::path program = ProgramWithoutDeviceLibrary();
    ::Orvo::Test::ChildProcess panel({"/bin/sh", "-c", "exec \"$0\" 2>\"$1\"",
                                      (program / "TavikControlPanel").string(),
                                      m_folder.GetPath() + "/box.txt"});
    const auto box = m_x11.FindWindow("Error", 10000ms);
    ASSERT_TRUE(box.has_value()) << ReadTrace("box.txt");
    const auto window = m_x11.FindWindow(WindowTitle, 10000ms);
    ASSERT_TRUE(window.has_value()) << ReadTrace("box.txt");
    const auto boxPlace = m_x11.GetGeometry(*box);
    const auto windowPlace = m_x11.GetGeometry(*window);
    ASSERT_TRUE(boxPlace.has_value() && windowPlace.has_value());
    int width = 0;
    int height = 0;
    const std::vector<std::uint32_t> pixels = m_x11.CaptureWindow(*window, width, height);
    ASSERT_FALSE(pixels.empty());
    // Only what the box leaves uncovered shows the window's own drawing.
    std::size_t uncovered = 0;
    std::size_t black = 0;
    std::set<std::uint32_t> colours;
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const int screenX = windowPlace->x + x;
            const int screenY = windowPlace->y + y;
            if (screenX >= boxPlace->x && screenX < boxPlace->x + boxPlace->width && screenY >= boxPlace->y &&
                screenY < boxPlace->y + boxPlace->height)
                continue;
            const std::uint32_t pixel = pixels[static_cast<std::size_t>(y * width + x)];
            ++uncovered;
            black += pixel == 0 ? 1 : 0;
            colours.insert(pixel);
        }
    }
    ASSERT_GT(uncovered, 1000u) << "the box covers the window";
    EXPECT_LT(black * 2, uncovered) << "the window behind the box is black";
    EXPECT_GT(colours.size(), 16u) << "the window behind the box is not drawn";

    ASSERT_TRUE(m_x11.RequestClose(*box));
    EXPECT_EQ(panel.WaitForExit(10000ms), 1) << ReadTrace("box.txt");
    const std::string printed = ReadTrace("box.txt");
    EXPECT_NE(printed.find("No device library: " + (program / "DeviceInterface.so").string()),
              std::string::npos)
        << printed;
    EXPECT_NE(printed.find("names no library"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("NID_APP_EXIT_REQ"), std::string::npos) << printed;
}

// A normal run prints none of the traces: not the states shown, not the command line a second
// start hands over, not the exit request. ORVO_TRACE is for those who follow them.
TEST_F(ControlPanelProcessTest, ANormalRunPrintsNoTraces)
{
    m_environment.Set("ORVO_TRACE", std::nullopt);
    auto first = Start("quiet.txt");
    const auto window = m_x11.FindWindow(WindowTitle, 10000ms);
    ASSERT_TRUE(window.has_value()) << ReadTrace("quiet.txt");
    ASSERT_TRUE(WaitForSize(*window, 324, 200));
    auto second = Start("second.txt", {"--skin=TavikDetailed"});
    EXPECT_EQ(second->WaitForExit(10000ms), 255) << ReadTrace("second.txt");
    // The running panel has taken the handed-over command line once it shows the skin it names.
    EXPECT_TRUE(WaitForSize(*window, 324, 330));
    ASSERT_TRUE(m_x11.RequestClose(*window));
    EXPECT_EQ(first->WaitForExit(10000ms), 1);
    // (A sanitizer build adds its own report, so the files need not be empty.)
    const std::string printed = ReadTrace("quiet.txt") + ReadTrace("second.txt");
    for (const char* trace :
         {"labelAttachedState", "Forwarded command line", "NID_APP_EXIT_REQ", "Display scale"})
        EXPECT_EQ(printed.find(trace), std::string::npos) << printed;
}

// Control+D, the skin hot key, on the panel's window: the window takes the detailed skin's size
// and shows the clock source box and the latencies; the choice outlives the program, and the same
// key brings back the standard window exactly as it was.
TEST_F(ControlPanelProcessTest, TheHotKeySwitchesSkinsAndTheChoiceIsKept)
{
    ::Orvo::Test::XTestInput user;
    ASSERT_TRUE(user.IsReady()) << "no XTEST on the test display";
    const auto pressSkinKey = [this, &user](unsigned long window)
    {
        const auto geometry = m_x11.GetGeometry(window);
        ASSERT_TRUE(geometry.has_value());
        // A click on the background gives the window the keyboard, touching no control.
        ASSERT_TRUE(user.MoveTo(geometry->x + 5, geometry->y + 100));
        std::this_thread::sleep_for(200ms);
        ASSERT_TRUE(user.Click(1));
        ASSERT_TRUE(user.MoveTo(ScreenWidth - 1, ScreenHeight - 1));
        std::this_thread::sleep_for(200ms);
        ASSERT_TRUE(user.PressKey("Control_L"));
        ASSERT_TRUE(user.TapKey("d"));
        ASSERT_TRUE(user.ReleaseKey("Control_L"));
    };
    {
        auto panel = Start("switch.txt");
        const auto window = WaitForConnectedWindow("switch.txt");
        ASSERT_TRUE(window.has_value());
        ASSERT_TRUE(WaitForSize(*window, 324, 200));
        pressSkinKey(*window);
        ASSERT_TRUE(WaitForSize(*window, 324, 330)) << ReadTrace("switch.txt");
        const RCPtr<LBitmap> detailed = CaptureWhenSettled(*window);
        ASSERT_TRUE(detailed) << "the window kept changing";
        EXPECT_TRUE(Testing::MatchesReference("app/window/reference", "panel-detailed", detailed,
                                              Testing::ImageTolerance{48, 0.02}));
        ASSERT_TRUE(m_x11.RequestClose(*window));
        EXPECT_EQ(panel->WaitForExit(10000ms), 1);
    }
    auto panel = Start("restart.txt");
    const auto window = WaitForConnectedWindow("restart.txt");
    ASSERT_TRUE(window.has_value());
    EXPECT_TRUE(WaitForSize(*window, 324, 330));
    pressSkinKey(*window);
    ASSERT_TRUE(WaitForSize(*window, 324, 200)) << ReadTrace("restart.txt");
    const RCPtr<LBitmap> standard = CaptureWhenSettled(*window);
    ASSERT_TRUE(standard) << "the window kept changing";
    EXPECT_TRUE(Testing::MatchesReference("app/window/reference", "panel-connected", standard,
                                          Testing::ImageTolerance{48, 0.02}));
    ASSERT_TRUE(m_x11.RequestClose(*window));
    EXPECT_EQ(panel->WaitForExit(10000ms), 1);
    std::ifstream settings(m_folder.GetPath() + "/data" + StateFolder + "/UserSettings.ini");
    std::stringstream text;
    text << settings.rdbuf();
    EXPECT_NE(text.str().find("CurrentSkinIndex = 0"), std::string::npos) << text.str();
}

// The view's context menu: a right click on its background opens it, the skin in use is the
// checked item, and picking "Detailed View" with the keys switches the window.
TEST_F(ControlPanelProcessTest, TheContextMenuSwitchesToTheDetailedSkin)
{
    ::Orvo::Test::XTestInput user;
    ASSERT_TRUE(user.IsReady()) << "no XTEST on the test display";
    ASSERT_TRUE(user.MoveTo(ScreenWidth - 1, ScreenHeight - 1));
    auto panel = Start("menu.txt");
    const auto window = WaitForConnectedWindow("menu.txt");
    ASSERT_TRUE(window.has_value());
    ASSERT_TRUE(WaitForSize(*window, 324, 200));
    const auto geometry = m_x11.GetGeometry(*window);
    ASSERT_TRUE(geometry.has_value());
    ASSERT_TRUE(RightClickViewBackground(user, *geometry));
    const RCPtr<LBitmap> menu = CaptureWhenSettled(*window);
    ASSERT_TRUE(menu);
    EXPECT_TRUE(Testing::MatchesReference("app/window/reference", "panel-context-menu", menu,
                                          Testing::ImageTolerance{48, 0.02}));
    for (const char* key : {"Down", "Down", "Return"})
        ASSERT_TRUE(user.TapKey(key));
    EXPECT_TRUE(WaitForSize(*window, 324, 330)) << ReadTrace("menu.txt");
    ASSERT_TRUE(m_x11.RequestClose(*window));
    EXPECT_EQ(panel->WaitForExit(10000ms), 1);
}

// A later start with --skin hands its command line over, and the running panel takes the skin;
// an unknown name is reported by the running panel, which keeps its skin.
TEST_F(ControlPanelProcessTest, ALaterStartsSkinOptionSwitchesTheRunningPanel)
{
    auto first = Start("running.txt");
    const auto window = m_x11.FindWindow(WindowTitle, 10000ms);
    ASSERT_TRUE(window.has_value()) << ReadTrace("running.txt");
    ASSERT_TRUE(WaitForSize(*window, 324, 200));
    auto second = Start("later.txt", {"--skin=TavikDetailed"});
    EXPECT_EQ(second->WaitForExit(10000ms), 255) << ReadTrace("later.txt");
    EXPECT_TRUE(WaitForSize(*window, 324, 330)) << ReadTrace("running.txt");
    auto third = Start("unknown.txt", {"--skin=Nonesuch"});
    EXPECT_EQ(third->WaitForExit(10000ms), 255) << ReadTrace("unknown.txt");
    EXPECT_TRUE(WaitForTrace("running.txt",
                             "There is no skin \"Nonesuch\" (the skins are TavikDefault, TavikDetailed)"))
        << ReadTrace("running.txt");
    EXPECT_TRUE(WaitForSize(*window, 324, 330));
    ASSERT_TRUE(m_x11.RequestClose(*window));
    EXPECT_EQ(first->WaitForExit(10000ms), 1);
}

// The resident size of a process, in KiB; 0 when it cannot be read.
long ResidentKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
    {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return 0;
}

// Later starts handing over the longest command line as fast as they can, each asking for a
// skin switch, come far faster than the panel switches skins. The panel must neither keep them
// all (memory) nor work through them all (the last start waits behind the others): once they
// stop, the last start's skin is shown, and stays.
TEST_F(ControlPanelProcessTest, AFloodOfLaterStartsCostsBoundedMemoryAndTheLastOneWins)
{
    // What the panel keeps is measured, so an AddressSanitizer build must not hold freed memory
    // back for long (its quarantine is 256 MiB by default); other builds ignore the setting.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    ::Orvo::Test::ScopedEnvironment smallQuarantine(
        {{"ASAN_OPTIONS", std::string(sanitizer != nullptr ? sanitizer : "") + ":quarantine_size_mb=4"}});
    auto first = Start("flood.txt");
    const auto window = m_x11.FindWindow(WindowTitle, 10000ms);
    ASSERT_TRUE(window.has_value()) << ReadTrace("flood.txt");
    ASSERT_TRUE(WaitForSize(*window, 324, 200));
    const long before = ResidentKiB(first->GetPid());
    ASSERT_GT(before, 0);

    std::string skins[] = {"--skin=TavikDetailed", "--skin=TavikDefault"};
    for (std::string& skin : skins)
        skin.resize(Platform::SingleInstanceGuard::MaxCommandLine, ' ');
    Platform::SingleInstanceGuard later("{7D1C52A4-3E0B-4F6A-9C1D-2B8E5F0A6C13}_ControlPanel",
                                        m_folder.GetPath() + "/runtime");
    // Each hand-over held costs 64 KiB; a few at a time are allowed for. A panel that keeps them
    // all passes the limit within a second, and the flood ends there.
    constexpr long LimitKiB = 32 * 1024;
    long peak = before;
    int handedOver = 0;
    for (const auto end = std::chrono::steady_clock::now() + 3s;
         std::chrono::steady_clock::now() < end && peak - before < LimitKiB;)
    {
        ASSERT_EQ(later.Claim(skins[handedOver++ % 2]), Platform::SingleInstanceGuard::Outcome::Forwarded);
        if (handedOver % 50 == 0)
            peak = std::max(peak, ResidentKiB(first->GetPid()));
    }
    ASSERT_EQ(later.Claim("--skin=TavikDefault"), Platform::SingleInstanceGuard::Outcome::Forwarded);
    ASSERT_EQ(later.Claim("--skin=TavikDetailed"), Platform::SingleInstanceGuard::Outcome::Forwarded);
    peak = std::max(peak, ResidentKiB(first->GetPid()));
    EXPECT_LT(peak - before, LimitKiB) << handedOver << " hand-overs";

    EXPECT_TRUE(WaitForSize(*window, 324, 330)) << handedOver << " hand-overs";
    std::this_thread::sleep_for(1s);
    const auto settled = m_x11.GetGeometry(*window);
    ASSERT_TRUE(settled.has_value());
    EXPECT_EQ(settled->height, 330) << "the panel was still working through older hand-overs";
    EXPECT_TRUE(WaitForTrace("flood.txt", "handed-over command lines dropped"))
        << handedOver << " hand-overs";
    ASSERT_TRUE(m_x11.RequestClose(*window));
    EXPECT_EQ(first->WaitForExit(10000ms), 1);
}

// Pixels of the warning colour inside the area.
int CountWarningPixels(const LBitmap& picture, const RectL& area)
{
    int count = 0;
    for (std::int32_t y = area.y; y < area.GetBottom(); ++y)
        for (std::int32_t x = area.x; x < area.GetRight(); ++x)
        {
            const std::uint32_t pixel = picture.GetPixelARGB(x, y);
            const int red = static_cast<int>((pixel >> 16) & 0xFF);
            const int green = static_cast<int>((pixel >> 8) & 0xFF);
            count += red > 140 && green < 90;
        }
    return count;
}

// The detailed skin on an external clock source without a signal: the clock source box shows the
// source and the warning beside it says the signal is missing, until the signal comes.
TEST_F(ControlPanelProcessTest, TheDetailedSkinWarnsOfAnAbsentExternalClock)
{
    // Where the skin puts the warnings: the panel at (14, 135), the warnings at (110, 60) in it.
    const RectL warning{14 + 110, 135 + 60, 186, 20};
    ::Orvo::Test::XTestInput user;
    ASSERT_TRUE(user.IsReady()) << "no XTEST on the test display";
    ASSERT_TRUE(user.MoveTo(ScreenWidth - 1, ScreenHeight - 1));
    auto panel = Start("clock.txt", {"--skin=TavikDetailed"});
    const auto window = WaitForConnectedWindow("clock.txt");
    ASSERT_TRUE(window.has_value());
    ASSERT_TRUE(WaitForSize(*window, 324, 330));
    RCPtr<LBitmap> picture = CaptureWhenSettled(*window);
    ASSERT_TRUE(picture);
    EXPECT_EQ(CountWarningPixels(*picture, warning), 0);

    DeviceSim("clock 1");
    int shown = 0;
    for (auto waited = 0ms; waited < 5000ms && shown == 0; waited += 100ms)
    {
        picture = CaptureWhenSettled(*window);
        ASSERT_TRUE(picture);
        shown = CountWarningPixels(*picture, warning);
    }
    EXPECT_GT(shown, 20) << DeviceSim("state");
    EXPECT_TRUE(Testing::MatchesReference("app/window/reference", "panel-detailed-external-absent", picture,
                                          Testing::ImageTolerance{48, 0.02}));

    DeviceSim("external present");
    for (auto waited = 0ms; waited < 5000ms && shown > 0; waited += 100ms)
    {
        picture = CaptureWhenSettled(*window);
        ASSERT_TRUE(picture);
        shown = CountWarningPixels(*picture, warning);
    }
    EXPECT_EQ(shown, 0);
    ASSERT_TRUE(m_x11.RequestClose(*window));
    EXPECT_EQ(panel->WaitForExit(10000ms), 1);
}

// At scale 2 the window is twice as large and drawn at that density; a click where the rate box
// now is (twice its place in skin units) opens it, and the keys pick a rate the device takes.
TEST_F(ControlPanelProcessTest, AtScaleTwoAClickReachesTheControlAtItsScaledPlace)
{
    ::Orvo::Test::XTestInput user;
    ASSERT_TRUE(user.IsReady()) << "no XTEST on the test display";
    ASSERT_TRUE(user.MoveTo(ScreenWidth - 1, ScreenHeight - 1));
    auto panel = Start("scale.txt", {"--scale=2"});
    const auto window = WaitForConnectedWindow("scale.txt");
    ASSERT_TRUE(window.has_value());
    ASSERT_TRUE(WaitForSize(*window, 648, 400));
    const RCPtr<LBitmap> picture = CaptureWhenSettled(*window);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(Testing::MatchesReference("app/window/reference", "panel-connected-scale2", picture,
                                          Testing::ImageTolerance{48, 0.02}));

    const auto geometry = m_x11.GetGeometry(*window);
    ASSERT_TRUE(geometry.has_value());
    // The rate box: (49, 150) to (149, 170) in skin units.
    ASSERT_TRUE(user.MoveTo(geometry->x + 2 * (49 + 50), geometry->y + 2 * (135 + 15 + 10)));
    std::this_thread::sleep_for(200ms);
    ASSERT_TRUE(user.Click(1));
    std::this_thread::sleep_for(200ms);
    for (const char* key : {"Down", "Down", "Return"})
        ASSERT_TRUE(user.TapKey(key));
    bool followed = false;
    for (auto waited = 0ms; waited < 5000ms && !followed; waited += 100ms)
    {
        std::this_thread::sleep_for(100ms);
        followed = DeviceSim("state").find("sample rate: 96000 Hz\n") != std::string::npos;
    }
    EXPECT_TRUE(followed) << DeviceSim("state") << ReadTrace("scale.txt");
    ASSERT_TRUE(m_x11.RequestClose(*window));
    EXPECT_EQ(panel->WaitForExit(10000ms), 1);
}

// Where the standard skin puts the controls in the window, as the picks above find them.
constexpr int RateBoxX = 49 + 50;
constexpr int RateBoxY = 135 + 15 + 10;
constexpr int SliderX = 49 + 120 + 50;
constexpr int SliderY = 135 + 1 + 18 + 6;
// And the detailed skin: the panel at (14, 135), the clock source box 60 below its top.
constexpr int DetailedRateBoxX = 14 + 50;
constexpr int DetailedRateBoxY = 135 + 15 + 10;
constexpr int DetailedSizeBoxX = 14 + 120 + 37;
constexpr int DetailedSizeBoxY = 135 + 15 + 10;
constexpr int DetailedClockBoxX = 14 + 50;
constexpr int DetailedClockBoxY = 135 + 60 + 10;
constexpr const char* NotConnected = "\"\" disabled (The hardware is not connected)";

// Presses on the control at (x, y) of the window as a hand on the mouse would, then taps the keys.
void PickWithKeys(::Orvo::Test::XTestInput& user, const ::Orvo::Test::X11Client::Geometry& window, int x,
                  int y, const std::vector<const char*>& keys)
{
    ASSERT_TRUE(user.MoveTo(window.x + x, window.y + y));
    std::this_thread::sleep_for(200ms);
    ASSERT_TRUE(user.Click(1));
    std::this_thread::sleep_for(200ms);
    for (const char* key : keys)
        ASSERT_TRUE(user.TapKey(key));
}

// Unplugged, the rate box and the slider take no pick (the rate box used to show a rate the device
// refused, the slider a size it never had); plugged in again, the window shows what the device
// holds.
TEST_F(ControlPanelProcessTest, WhileUnpluggedNothingIsPickedAndPluggingInShowsTheDevice)
{
    ::Orvo::Test::XTestInput user;
    ASSERT_TRUE(user.IsReady()) << "no XTEST on the test display";
    ASSERT_TRUE(user.MoveTo(ScreenWidth - 1, ScreenHeight - 1));
    auto panel = Start("unplugged.txt");
    const auto window = WaitForConnectedWindow("unplugged.txt");
    ASSERT_TRUE(window.has_value());
    const auto geometry = m_x11.GetGeometry(*window);
    ASSERT_TRUE(geometry.has_value());
    PickWithKeys(user, *geometry, RateBoxX, RateBoxY, {"Down", "Down", "Return"});
    EXPECT_TRUE(WaitForShown("unplugged.txt", "comboBoxSampleRate", "\"96000\" enabled"));
    DeviceSim("buffers linear");
    EXPECT_TRUE(WaitForShown("unplugged.txt", "labelValue", "\"256\" enabled"));

    DeviceSim("unplug");
    EXPECT_TRUE(WaitForShown("unplugged.txt", "comboBoxSampleRate", NotConnected));
    EXPECT_TRUE(WaitForShown("unplugged.txt", "slider", NotConnected));
    // Pointed at, the disabled rate box says why it takes no pick. (The pointer comes from outside:
    // a tooltip follows the pointer's moves, not a change of the control under it.)
    ASSERT_TRUE(user.MoveTo(ScreenWidth - 1, ScreenHeight - 1));
    std::this_thread::sleep_for(200ms);
    ASSERT_TRUE(user.MoveTo(geometry->x + RateBoxX, geometry->y + RateBoxY));
    std::this_thread::sleep_for(800ms);
    const RCPtr<LBitmap> why = CaptureWhenSettled(*window);
    ASSERT_TRUE(why) << "the window kept changing";
    EXPECT_TRUE(Testing::MatchesReference("app/window/reference", "panel-unplugged-tooltip", why,
                                          Testing::ImageTolerance{48, 0.02}));
    PickWithKeys(user, *geometry, RateBoxX, RateBoxY, {"Down", "Down", "Return"});
    ASSERT_TRUE(user.MoveTo(geometry->x + SliderX, geometry->y + SliderY));
    std::this_thread::sleep_for(200ms);
    for (int turn = 0; turn < 2; ++turn)
        ASSERT_TRUE(user.Click(4));
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(LastShown("unplugged.txt", "comboBoxSampleRate"), NotConnected);
    EXPECT_EQ(LastShown("unplugged.txt", "labelValue"), "\"\" hidden");

    DeviceSim("plug");
    EXPECT_TRUE(WaitForShown("unplugged.txt", "comboBoxSampleRate", "\"96000\" enabled"));
    EXPECT_TRUE(WaitForShown("unplugged.txt", "labelValue", "\"256\" enabled"));
    const std::string state = DeviceSim("state");
    EXPECT_NE(state.find("sample rate: 96000 Hz\n"), std::string::npos) << state;
    EXPECT_NE(state.find("buffer size: 256\n"), std::string::npos) << state;
    ASSERT_TRUE(user.MoveTo(ScreenWidth - 1, ScreenHeight - 1));
    const RCPtr<LBitmap> picture = CaptureWhenSettled(*window);
    ASSERT_TRUE(picture) << "the window kept changing";
    EXPECT_TRUE(Testing::MatchesReference("app/window/reference", "panel-plugged-in-again", picture,
                                          Testing::ImageTolerance{48, 0.02}));
    ASSERT_TRUE(m_x11.RequestClose(*window));
    EXPECT_EQ(panel->WaitForExit(10000ms), 1);
}

// After the context menu's "Detailed View", and again after Control+D twice, the clock source box
// opens by mouse and by keyboard and its pick reaches the device.
TEST_F(ControlPanelProcessTest, AfterSkinSwitchesTheClockSourceBoxOpensAndPicks)
{
    ::Orvo::Test::XTestInput user;
    ASSERT_TRUE(user.IsReady()) << "no XTEST on the test display";
    ASSERT_TRUE(user.MoveTo(ScreenWidth - 1, ScreenHeight - 1));
    auto panel = Start("clockbox.txt");
    const auto window = WaitForConnectedWindow("clockbox.txt");
    ASSERT_TRUE(window.has_value());
    ASSERT_TRUE(WaitForSize(*window, 324, 200));
    const auto geometry = m_x11.GetGeometry(*window);
    ASSERT_TRUE(geometry.has_value());
    ASSERT_TRUE(RightClickViewBackground(user, *geometry));
    std::this_thread::sleep_for(200ms);
    for (const char* key : {"Down", "Down", "Return"})
        ASSERT_TRUE(user.TapKey(key));
    ASSERT_TRUE(WaitForSize(*window, 324, 330)) << ReadTrace("clockbox.txt");
    EXPECT_TRUE(WaitForShown("clockbox.txt", "comboBoxClockSource", "\"Internal\" enabled"));

    // By mouse: the press opens the list, which stays open for the keys.
    ASSERT_TRUE(user.MoveTo(geometry->x + DetailedClockBoxX, geometry->y + DetailedClockBoxY));
    std::this_thread::sleep_for(200ms);
    ASSERT_TRUE(user.Click(1));
    const RCPtr<LBitmap> open = CaptureWhenSettled(*window);
    ASSERT_TRUE(open) << "the window kept changing";
    EXPECT_TRUE(Testing::MatchesReference("app/window/reference", "panel-detailed-clock-list", open,
                                          Testing::ImageTolerance{48, 0.02}));
    for (const char* key : {"Down", "Return"})
        ASSERT_TRUE(user.TapKey(key));
    EXPECT_TRUE(WaitForShown("clockbox.txt", "comboBoxClockSource", "\"S/PDIF Coax\" enabled"));
    EXPECT_NE(DeviceSim("state").find("clock source: 1 "), std::string::npos);

    // Control+D twice: the standard skin and back.
    for (const auto& [height, count] : {std::pair{200, 1}, std::pair{330, 2}})
    {
        ASSERT_TRUE(user.MoveTo(geometry->x + 5, geometry->y + 100));
        std::this_thread::sleep_for(200ms);
        ASSERT_TRUE(user.Click(1));
        ASSERT_TRUE(user.PressKey("Control_L"));
        ASSERT_TRUE(user.TapKey("d"));
        ASSERT_TRUE(user.ReleaseKey("Control_L"));
        ASSERT_TRUE(WaitForSize(*window, 324, height)) << count;
    }
    // By keyboard: Down opens the focused box, Escape closes it, Down opens it again.
    PickWithKeys(user, *geometry, DetailedClockBoxX, DetailedClockBoxY, {"Escape", "Down", "Down", "Return"});
    EXPECT_TRUE(WaitForShown("clockbox.txt", "comboBoxClockSource", "\"ADAT\" enabled"));
    EXPECT_NE(DeviceSim("state").find("clock source: 2 "), std::string::npos) << ReadTrace("clockbox.txt");
    ASSERT_TRUE(m_x11.RequestClose(*window));
    EXPECT_EQ(panel->WaitForExit(10000ms), 1);
}

// The program on the desktop's audio server library with no server to reach: the device is not
// attached, and the window shows no buffer size of 0, no empty lists, no clock warning and no
// latencies as if they were the device's.
TEST_F(ControlPanelProcessTest, WithoutAnAudioServerThePanelShowsNoValues)
{
    const std::filesystem::path built(ORVO_BIN_DIR);
    if (!std::filesystem::exists(built / "PipeWireDeviceInterface.so"))
        GTEST_SKIP() << "PipeWireDeviceInterface.so is not built here";
    const std::filesystem::path program = m_folder.GetPath() + "/program";
    std::filesystem::create_directory(program);
    for (const char* file : {"TavikControlPanel", "IniFileManager.so"})
        std::filesystem::copy_file(built / file, program / file);
    std::filesystem::copy_file(built / "PipeWireDeviceInterface.so", program / "DeviceInterface.so");
    const ::Orvo::Test::ScopedEnvironment noServer{{"PIPEWIRE_RUNTIME_DIR", m_folder.GetPath() + "/runtime"},
                                                   {"PIPEWIRE_REMOTE", std::nullopt}};
    ::Orvo::Test::XTestInput user;
    ASSERT_TRUE(user.IsReady()) << "no XTEST on the test display";
    ASSERT_TRUE(user.MoveTo(ScreenWidth - 1, ScreenHeight - 1));
    ::Orvo::Test::ChildProcess panel({"/bin/sh", "-c", "exec \"$0\" --skin=TavikDetailed 2>\"$1\"",
                                      (program / "TavikControlPanel").string(),
                                      m_folder.GetPath() + "/noserver.txt"});
    const auto window = m_x11.FindWindow(WindowTitle, 10000ms);
    ASSERT_TRUE(window.has_value()) << ReadTrace("noserver.txt");
    ASSERT_TRUE(WaitForSize(*window, 324, 330));
    EXPECT_TRUE(WaitForShown("noserver.txt", "labelAttachedState", "\"Hardware Not Connected\" enabled"));
    EXPECT_TRUE(WaitForShown("noserver.txt", "comboBoxSampleRate", NotConnected));
    EXPECT_EQ(LastShown("noserver.txt", "comboBoxBuffer"), NotConnected);
    EXPECT_EQ(LastShown("noserver.txt", "comboBoxClockSource"), NotConnected);
    EXPECT_EQ(LastShown("noserver.txt", "labelClockExternalAbsent"), "\"No external clock signal\" hidden");
    for (const char* latency : {"labelInputLatency", "labelOutputLatency", "labelRoundTripLatency"})
        EXPECT_EQ(LastShown("noserver.txt", latency), "\"\" enabled") << latency;
    EXPECT_EQ(ReadTrace("noserver.txt").find("must exit"), std::string::npos) << ReadTrace("noserver.txt");
    const RCPtr<LBitmap> picture = CaptureWhenSettled(*window);
    ASSERT_TRUE(picture) << "the window kept changing";
    EXPECT_TRUE(Testing::MatchesReference("app/window/reference", "panel-detailed-no-audio-server", picture,
                                          Testing::ImageTolerance{48, 0.02}));
    ASSERT_TRUE(m_x11.RequestClose(*window));
    EXPECT_EQ(panel.WaitForExit(10000ms), 1);
}

// Latencies keep their precision: at 96000 Hz with 64-sample buffers the device reports 1.07 and
// 1.27 ms, which read "1.1" and "1.3", and the round trip adds them before rounding: "2.3", not
// "2.4".
TEST_F(ControlPanelProcessTest, TheDetailedSkinShowsLatenciesWithTheirPrecision)
{
    ::Orvo::Test::XTestInput user;
    ASSERT_TRUE(user.IsReady()) << "no XTEST on the test display";
    ASSERT_TRUE(user.MoveTo(ScreenWidth - 1, ScreenHeight - 1));
    auto panel = Start("latency.txt", {"--skin=TavikDetailed"});
    const auto window = WaitForConnectedWindow("latency.txt");
    ASSERT_TRUE(window.has_value());
    ASSERT_TRUE(WaitForSize(*window, 324, 330));
    const auto geometry = m_x11.GetGeometry(*window);
    ASSERT_TRUE(geometry.has_value());
    EXPECT_TRUE(WaitForShown("latency.txt", "labelInputLatency", "\"5.7\" enabled"));
    EXPECT_EQ(LastShown("latency.txt", "labelRoundTripLatency"), "\"12\" enabled");
    PickWithKeys(user, *geometry, DetailedRateBoxX, DetailedRateBoxY, {"Down", "Down", "Return"});
    EXPECT_TRUE(WaitForShown("latency.txt", "comboBoxSampleRate", "\"96000\" enabled"));
    PickWithKeys(user, *geometry, DetailedSizeBoxX, DetailedSizeBoxY, {"Up", "Up", "Return"});
    EXPECT_TRUE(WaitForShown("latency.txt", "comboBoxBuffer", "\"64\" enabled"));
    EXPECT_TRUE(WaitForShown("latency.txt", "labelInputLatency", "\"1.1\" enabled"));
    EXPECT_TRUE(WaitForShown("latency.txt", "labelOutputLatency", "\"1.3\" enabled"));
    EXPECT_TRUE(WaitForShown("latency.txt", "labelRoundTripLatency", "\"2.3\" enabled"));
    ASSERT_TRUE(user.MoveTo(ScreenWidth - 1, ScreenHeight - 1));
    const RCPtr<LBitmap> picture = CaptureWhenSettled(*window);
    ASSERT_TRUE(picture) << "the window kept changing";
    EXPECT_TRUE(Testing::MatchesReference("app/window/reference", "panel-detailed-latencies", picture,
                                          Testing::ImageTolerance{48, 0.02}));
    ASSERT_TRUE(m_x11.RequestClose(*window));
    EXPECT_EQ(panel->WaitForExit(10000ms), 1);
}

} // namespace
} // namespace Orvo
