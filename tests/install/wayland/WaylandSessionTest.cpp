#include "tests/support/ChildProcess.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/X11Client.h"
#include "tests/support/XvfbTest.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace Orvo
{
namespace
{

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* PanelTitle = "Orvo Tavik";
constexpr const char* WestonTitle = "Weston Compositor - screen0";
constexpr const char* Socket = "orvo-wayland";

// A picture as X11Client captures it: 0xRRGGBB, row after row.
struct Picture
{
    std::vector<std::uint32_t> pixels;
    int width = 0;
    int height = 0;

    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// Where `part` shows inside `whole`, allowing the compositor's pointer over a few of its pixels.
std::optional<std::pair<int, int>> Find(const Picture& whole, const Picture& part)
{
    const int allowed = part.width * part.height / 50;
    for (int top = 0; top + part.height <= whole.height; ++top)
    {
        for (int left = 0; left + part.width <= whole.width; ++left)
        {
            // A coarse grid first rules out almost every place at once.
            int misses = 0;
            for (int y = 0; y < part.height && misses <= 4; y += 9)
            {
                for (int x = 0; x < part.width && misses <= 4; x += 9)
                    misses += whole.At(left + x, top + y) != part.At(x, y);
            }
            if (misses > 4)
                continue;
            misses = 0;
            for (int y = 0; y < part.height && misses <= allowed; ++y)
            {
                for (int x = 0; x < part.width; ++x)
                    misses += whole.At(left + x, top + y) != part.At(x, y);
            }
            if (misses <= allowed)
                return std::pair{left, top};
        }
    }
    return std::nullopt;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Each test runs weston with its X11 back-end as a window of the test's own Xvfb (it has a seat,
// unlike the headless back-end), and programs on it through SDL's Wayland driver; what they draw
// is read back from weston's window.
class WaylandSessionTest : public ::Orvo::Test::XvfbTest
{
protected:
    void SetUp() override
    {
        XvfbTest::SetUp();
        ::mkdir((m_folder.GetPath() + "/runtime").c_str(), 0700);
        m_weston = std::make_unique<::Orvo::Test::ChildProcess>(std::vector<std::string>{
            "/bin/sh", "-c", "exec \"$@\" >\"$0\" 2>&1", m_folder.GetPath() + "/weston.txt", "weston",
            "--backend=x11-backend.so", "--use-pixman", std::string("--socket=") + Socket, "--width=800",
            "--height=600", "--idle-time=0"});
        const auto window = m_x11.FindWindow(WestonTitle, 15000ms);
        ASSERT_TRUE(window.has_value()) << ReadFile(m_folder.GetPath() + "/weston.txt");
        m_westonWindow = *window;
        struct stat info
        {
        };
        for (auto waited = 0ms; waited < 10000ms && ::stat(SocketPath().c_str(), &info) != 0; waited += 20ms)
            std::this_thread::sleep_for(20ms);
        ASSERT_EQ(::stat(SocketPath().c_str(), &info), 0) << ReadFile(m_folder.GetPath() + "/weston.txt");
    }

    std::string SocketPath() const { return m_folder.GetPath() + "/runtime/" + Socket; }

    // Starts a program with its standard error in a file of the test's folder, on X11 or Wayland.
    std::unique_ptr<::Orvo::Test::ChildProcess> Start(const std::string& program,
                                                      const std::string& traceFile, bool onWayland)
    {
        m_environment.Set("SDL_VIDEODRIVER",
                          onWayland ? std::optional<std::string>("wayland") : std::nullopt);
        m_environment.Set("WAYLAND_DISPLAY", onWayland ? std::optional<std::string>(Socket) : std::nullopt);
        // On Wayland SDL draws through the OpenGL driver, which leaks and is unloaded before the
        // leak check runs, so its leaks cannot even be told apart by library. The programs' own
        // leaks are checked in their X11 runs.
        m_environment.Set("ASAN_OPTIONS", onWayland
                                              ? std::optional<std::string>(m_asanOptions + ":detect_leaks=0")
                                              : std::optional<std::string>(m_asanOptions));
        return std::make_unique<::Orvo::Test::ChildProcess>(std::vector<std::string>{
            "/bin/sh", "-c", "exec \"$1\" 2>\"$0\"", m_folder.GetPath() + "/" + traceFile, program});
    }

    std::string Trace(const std::string& traceFile) const
    {
        return ReadFile(m_folder.GetPath() + "/" + traceFile);
    }

    Picture Capture(unsigned long window)
    {
        Picture picture;
        picture.pixels = m_x11.CaptureWindow(window, picture.width, picture.height);
        return picture;
    }

    // Waits until a capture shows the picture; the time since `since` it took, or nothing.
    template <class Capturing>
    static std::optional<std::chrono::milliseconds> WaitUntilShown(Capturing capture, const Picture& picture,
                                                                   Clock::time_point since)
    {
        while (Clock::now() - since < 15s)
        {
            const Picture now = capture();
            if (now.width >= picture.width && now.height >= picture.height && Find(now, picture))
                return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since);
            std::this_thread::sleep_for(10ms);
        }
        return std::nullopt;
    }

    std::optional<std::chrono::milliseconds> WaitUntilWestonShows(const Picture& picture,
                                                                  Clock::time_point since)
    {
        return WaitUntilShown([this] { return Capture(m_westonWindow); }, picture, since);
    }

    // The panel's window on the test's X11 display, once mapped.
    std::optional<unsigned long> FindPanel() { return m_x11.FindWindow(PanelTitle, 15000ms); }

    // The panel as it looks on X11 once drawn: two captures in a row agree and show more than
    // one colour. Closes it with its close button.
    Picture PanelOnX11(const std::string& traceFile)
    {
        auto panel = Start(ORVO_BIN_DIR "/TavikControlPanel", traceFile, false);
        Picture drawn;
        if (const auto window = FindPanel())
        {
            const auto start = Clock::now();
            for (Picture previous; Clock::now() - start < 15s; std::this_thread::sleep_for(50ms))
            {
                Picture now = Capture(*window);
                const bool painted = !now.pixels.empty() &&
                                     std::any_of(now.pixels.begin(), now.pixels.end(),
                                                 [&](std::uint32_t pixel) { return pixel != now.pixels[0]; });
                if (painted && now.pixels == previous.pixels)
                {
                    drawn = std::move(now);
                    break;
                }
                previous = std::move(now);
            }
            m_x11.RequestClose(*window);
        }
        EXPECT_EQ(panel->WaitForExit(10000ms), 1) << Trace(traceFile);
        return drawn;
    }

    ::Orvo::Test::TemporaryFolder m_folder;
    ::Orvo::Test::ScopedEnvironment m_environment{{"XDG_RUNTIME_DIR", m_folder.GetPath() + "/runtime"},
                                                  {"XDG_STATE_HOME", m_folder.GetPath() + "/state"},
                                                  {"XDG_CONFIG_HOME", m_folder.GetPath() + "/config"},
                                                  {"XDG_DATA_HOME", m_folder.GetPath() + "/data"},
                                                  {"ORVO_MESSAGE_BOX_ANSWER", "1"},
                                                  // The programs' traces explain a failure.
                                                  {"ORVO_TRACE", "1"}};
    const std::string m_asanOptions =
        std::getenv("ASAN_OPTIONS") != nullptr ? std::getenv("ASAN_OPTIONS") : "";
    ::Orvo::Test::X11Client m_x11;
    std::unique_ptr<::Orvo::Test::ChildProcess> m_weston;
    unsigned long m_westonWindow = 0;
};

TEST_F(WaylandSessionTest, MinimalSdlWindowShowsItsSurface)
{
    auto window = Start(ORVO_MINIMAL_SDL_WINDOW, "minimal.txt", true);
    Picture filled{std::vector<std::uint32_t>(324 * 200, 0x336699u), 324, 200};
    EXPECT_TRUE(WaitUntilWestonShows(filled, Clock::now()).has_value()) << Trace("minimal.txt");
    EXPECT_NE(Trace("minimal.txt").find("video driver: wayland"), std::string::npos) << Trace("minimal.txt");
    window->Signal(SIGTERM);
    EXPECT_EQ(window->WaitForExit(10000ms), 0) << Trace("minimal.txt");
}

// The panel draws on Wayland exactly what it draws on X11, closes with the status of a run, and
// leaves the place it saved on X11 alone: a Wayland client can neither set nor read its position.
// Prints the time from start until the drawn panel shows, on each.
TEST_F(WaylandSessionTest, PanelDrawsAsOnX11AndKeepsTheSavedPlacement)
{
    // On X11 the panel comes back beside weston's window, never over it: the captures of
    // weston's window would show it there.
    const std::string placementFolder =
        m_folder.GetPath() + "/state/Corvane/{7D1C52A4-3E0B-4F6A-9C1D-2B8E5F0A6C13}";
    std::filesystem::create_directories(placementFolder);
    std::ofstream(placementFolder + "/WP") << "orvo-window-placement 1\n900 700 324 200\n0 0\n";
    const Picture panel = PanelOnX11("x11.txt");
    ASSERT_FALSE(panel.pixels.empty()) << Trace("x11.txt");
    const std::string placement = ReadFile(placementFolder + "/WP");
    ASSERT_NE(placement.find("\n900 700 324 200\n"), std::string::npos) << placement;

    std::vector<long> x11Ms;
    std::vector<long> waylandMs;
    for (int run = 0; run < 3; ++run)
    {
        const std::string x11Trace = "x11-" + std::to_string(run) + ".txt";
        auto start = Clock::now();
        auto onX11 = Start(ORVO_BIN_DIR "/TavikControlPanel", x11Trace, false);
        const auto window = FindPanel();
        ASSERT_TRUE(window.has_value()) << Trace(x11Trace);
        const auto x11Took = WaitUntilShown([&] { return Capture(*window); }, panel, start);
        ASSERT_TRUE(x11Took.has_value()) << Trace(x11Trace);
        m_x11.RequestClose(*window);
        EXPECT_EQ(onX11->WaitForExit(10000ms), 1) << Trace(x11Trace);

        const std::string waylandTrace = "wayland-" + std::to_string(run) + ".txt";
        ASSERT_FALSE(Find(Capture(m_westonWindow), panel).has_value());
        start = Clock::now();
        auto onWayland = Start(ORVO_BIN_DIR "/TavikControlPanel", waylandTrace, true);
        const auto waylandTook = WaitUntilWestonShows(panel, start);
        ASSERT_TRUE(waylandTook.has_value()) << Trace(waylandTrace);
        onWayland->Signal(SIGTERM);
        EXPECT_EQ(onWayland->WaitForExit(10000ms), 1) << Trace(waylandTrace);
        EXPECT_EQ(ReadFile(placementFolder + "/WP"), placement);
        x11Ms.push_back(x11Took->count());
        waylandMs.push_back(waylandTook->count());
    }
    std::sort(x11Ms.begin(), x11Ms.end());
    std::sort(waylandMs.begin(), waylandMs.end());
    std::printf("panel drawn after start (median of 3): X11 %ld ms, Wayland (weston, pixman) %ld ms\n",
                x11Ms[1], waylandMs[1]);
    RecordProperty("x11_startup_ms", static_cast<int>(x11Ms[1]));
    RecordProperty("wayland_startup_ms", static_cast<int>(waylandMs[1]));
}

} // namespace
} // namespace Orvo
