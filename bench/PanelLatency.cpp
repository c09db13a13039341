// How fast the running control panel follows its device, and the device its user. The program
// runs the real TavikControlPanel with the simulated device under a private Xvfb and measures:
//
// - device to window: from a rate pinned through the simulator's control socket (alternately
//   44100 and 48000) to the rate box's new text on the display. "On the display" is the window's
//   pixels as the X server holds them, read back with XGetImage until the rate box's rectangle
//   equals its picture for that rate (learnt once before timing); without a compositor that is
//   what the user sees. Each read costs the X server a little, so the figure is an upper bound.
// - user to device: from the Return key that ends a pick in the rate box (click, Down or Up,
//   Return, sent through XTEST) to the device holding the picked rate, asked through the socket.
//
// Prints the median, the 99th percentile and the worst of each, and exits 1 when the device to
// window 99th percentile misses one idle tick (33 ms). PANEL_LATENCY_CHANGES (default 200) and
// PANEL_LATENCY_PICKS (default 30) set the counts.
#include "tests/support/ChildProcess.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/X11Client.h"
#include "tests/support/XTestInput.h"
#include "tests/support/XvfbSession.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace
{

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* WindowTitle = "Orvo Tavik";
constexpr double IdleTickMs = 33.0;
// The rate box in the window: the driver standard properties panel at (49, 135), the box at
// (0, 15) in it, 100 x 20.
constexpr int RateBoxX = 49;
constexpr int RateBoxY = 150;
constexpr int RateBoxWidth = 100;
constexpr int RateBoxHeight = 20;

int CountFromEnvironment(const char* name, int fallback)
{
    const char* text = std::getenv(name);
    return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : fallback;
}

double Milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// One command on a fresh connection (the simulator closes every connection after 2 s): the reply
// up to its closing "ok" or "error: ..." line, or nothing when the simulator cannot be reached.
std::optional<std::string> AskSimulator(const std::string& socketPath, const std::string& command)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return std::nullopt;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof(address.sun_path) - 1);
    std::string reply;
    const std::string line = command + "\n";
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
        ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()))
    {
        char buffer[4096];
        ssize_t got = 0;
        while ((got = ::read(fd, buffer, sizeof(buffer))) > 0)
        {
            reply.append(buffer, static_cast<std::size_t>(got));
            if (reply.starts_with("ok\n") || reply.find("\nok\n") != std::string::npos ||
                reply.find("error:") != std::string::npos)
                break;
        }
    }
    ::close(fd);
    if (reply.empty())
        return std::nullopt;
    return reply;
}

// What the measurements look at: the panel's window on the display and the simulator behind its
// socket. Owned by Run for one session of the panel.
class PanelProbe
{
public:
    PanelProbe(std::string socketPath, unsigned long window)
        : m_socketPath(std::move(socketPath)), m_window(window)
    {
    }

    std::vector<std::uint32_t> CaptureRateBox()
    {
        int width = 0;
        int height = 0;
        const std::vector<std::uint32_t> pixels = m_x11.CaptureWindow(m_window, width, height);
        std::vector<std::uint32_t> box;
        if (width < RateBoxX + RateBoxWidth || height < RateBoxY + RateBoxHeight)
            return box;
        for (int y = RateBoxY; y < RateBoxY + RateBoxHeight; ++y)
        {
            const auto row = pixels.begin() + static_cast<std::ptrdiff_t>(y * width + RateBoxX);
            box.insert(box.end(), row, row + RateBoxWidth);
        }
        return box;
    }

    // The rate box once it has stopped changing for a few idle ticks.
    std::vector<std::uint32_t> SettledRateBox()
    {
        std::vector<std::uint32_t> box = CaptureRateBox();
        for (auto waited = 0ms; waited < 5000ms; waited += 150ms)
        {
            std::this_thread::sleep_for(150ms);
            std::vector<std::uint32_t> next = CaptureRateBox();
            if (next == box && !box.empty())
                break;
            box = std::move(next);
        }
        return box;
    }

    std::optional<std::string> Ask(const std::string& command) { return AskSimulator(m_socketPath, command); }

    bool DeviceHolds(const std::string& stateLine)
    {
        const std::optional<std::string> state = Ask("state");
        return state && state->find(stateLine) != std::string::npos;
    }

    ::Orvo::Test::X11Client& GetX11() { return m_x11; }

private:
    std::string m_socketPath;
    unsigned long m_window;
    ::Orvo::Test::X11Client m_x11;
};

struct Figures
{
    double median = 0;
    double p99 = 0;
    double worst = 0;
};

// Nearest-rank percentiles.
Figures Summarise(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    const auto rank = [&samples](double fraction)
    {
        const auto index =
            static_cast<std::size_t>(fraction * static_cast<double>(samples.size()) + 0.999999);
        return samples[std::clamp<std::size_t>(index, 1, samples.size()) - 1];
    };
    return {rank(0.5), rank(0.99), samples.back()};
}

void Print(const char* what, std::size_t count, const Figures& figures)
{
    std::printf("%-44s n=%-4zu median %7.2f ms  p99 %7.2f ms  worst %7.2f ms\n", what, count, figures.median,
                figures.p99, figures.worst);
}

// Pins the rates in turn and times each until the rate box shows it.
std::optional<std::vector<double>> MeasureDeviceToWindow(PanelProbe& probe, int changes)
{
    const char* rates[] = {"44100", "48000"};
    std::vector<std::uint32_t> pictures[2];
    for (int i = 0; i < 2; ++i)
    {
        if (!probe.Ask(std::string("pin ") + rates[i]))
            return std::nullopt;
        pictures[i] = probe.SettledRateBox();
    }
    if (pictures[0] == pictures[1] || pictures[0].empty())
    {
        std::fprintf(stderr, "the rate box looks the same at both rates\n");
        return std::nullopt;
    }
    std::vector<double> samples;
    for (int change = 0; change < changes; ++change)
    {
        const int next = change % 2;
        const Clock::time_point start = Clock::now();
        const std::optional<std::string> reply = probe.Ask(std::string("pin ") + rates[next]);
        if (!reply || !reply->ends_with("ok\n"))
        {
            std::fprintf(stderr, "pin %s refused: %s\n", rates[next],
                         reply ? reply->c_str() : "no simulator");
            return std::nullopt;
        }
        bool shown = false;
        while (!shown && Clock::now() - start < 5s)
        {
            shown = probe.CaptureRateBox() == pictures[next];
            if (!shown)
                std::this_thread::sleep_for(200us);
        }
        if (!shown)
        {
            std::fprintf(stderr, "the window did not show %s within 5 s\n", rates[next]);
            return std::nullopt;
        }
        samples.push_back(Milliseconds(Clock::now() - start));
        // A change lands at an arbitrary point of the panel's idle tick, as the user's would.
        std::this_thread::sleep_for(std::chrono::microseconds(7000 + 3001 * change % 29000));
    }
    return samples;
}

// Picks 88200 and 48000 in turn in the rate box and times each from Return to the device.
std::optional<std::vector<double>> MeasureUserToDevice(PanelProbe& probe, unsigned long window, int picks)
{
    if (!probe.Ask("unpin"))
        return std::nullopt;
    probe.SettledRateBox();
    const auto geometry = probe.GetX11().GetGeometry(window);
    ::Orvo::Test::XTestInput user;
    if (!geometry || !user.IsReady())
    {
        std::fprintf(stderr, "no window geometry or no XTEST\n");
        return std::nullopt;
    }
    std::vector<double> samples;
    for (int pick = 0; pick < picks; ++pick)
    {
        // The list opens on the device's rate, 48000; 88200 is the next row.
        const bool down = pick % 2 == 0;
        const std::string expected = down ? "sample rate: 88200 Hz\n" : "sample rate: 48000 Hz\n";
        user.MoveTo(geometry->x + RateBoxX + RateBoxWidth / 2, geometry->y + RateBoxY + RateBoxHeight / 2);
        std::this_thread::sleep_for(150ms);
        user.Click(1);
        std::this_thread::sleep_for(150ms);
        user.TapKey(down ? "Down" : "Up");
        std::this_thread::sleep_for(100ms);
        const Clock::time_point start = Clock::now();
        user.TapKey("Return");
        bool held = false;
        while (!held && Clock::now() - start < 5s)
        {
            held = probe.DeviceHolds(expected);
            if (!held)
                std::this_thread::sleep_for(200us);
        }
        if (!held)
        {
            std::fprintf(stderr, "the device did not take the pick %d within 5 s\n", pick);
            return std::nullopt;
        }
        samples.push_back(Milliseconds(Clock::now() - start));
        std::this_thread::sleep_for(200ms);
    }
    return samples;
}

int Run(const std::string& binFolder)
{
    const int changes = CountFromEnvironment("PANEL_LATENCY_CHANGES", 200);
    const int picks = CountFromEnvironment("PANEL_LATENCY_PICKS", 30);
    ::Orvo::Test::XvfbSession xvfb;
    if (!xvfb.IsRunning())
    {
        std::fprintf(stderr, "Xvfb did not start: %s\n", xvfb.GetError().c_str());
        return 2;
    }
    ::Orvo::Test::TemporaryFolder folder;
    const std::string runtime = folder.GetPath() + "/runtime";
    ::mkdir(runtime.c_str(), 0700);
    ::Orvo::Test::ScopedEnvironment environment{{"XDG_RUNTIME_DIR", runtime},
                                                {"XDG_STATE_HOME", folder.GetPath() + "/state"},
                                                {"XDG_CONFIG_HOME", folder.GetPath() + "/config"},
                                                {"XDG_DATA_HOME", folder.GetPath() + "/data"},
                                                {"TAVIK_SIM_DIR", folder.GetPath() + "/sim"},
                                                {"ORVO_MESSAGE_BOX_ANSWER", "1"}};
    ::Orvo::Test::ChildProcess panel(
        {"/bin/sh", "-c", "exec \"$0\" 2>/dev/null", binFolder + "/TavikControlPanel"});
    std::optional<unsigned long> window;
    {
        ::Orvo::Test::X11Client x11;
        window = x11.FindWindow(WindowTitle, 10000ms);
    }
    if (!window)
    {
        std::fprintf(stderr, "the panel showed no window\n");
        return 2;
    }
    PanelProbe probe(folder.GetPath() + "/sim/control.sock", *window);
    bool attached = false;
    for (auto waited = 0ms; waited < 5000ms && !attached; waited += 50ms)
    {
        attached = probe.DeviceHolds("attached: yes");
        std::this_thread::sleep_for(50ms);
    }
    if (!attached)
    {
        std::fprintf(stderr, "the simulated device does not answer\n");
        return 2;
    }
    const std::optional<std::vector<double>> shown = MeasureDeviceToWindow(probe, changes);
    const std::optional<std::vector<double>> taken =
        shown ? MeasureUserToDevice(probe, *window, picks) : std::nullopt;
    if (!shown || !taken)
        return 2;
    const Figures shownFigures = Summarise(*shown);
    Print("rate pinned in the simulator -> window shows", shown->size(), shownFigures);
    Print("Return of a pick in the rate box -> device", taken->size(), Summarise(*taken));
    const bool met = shownFigures.p99 <= IdleTickMs;
    std::printf("  %s device to window p99 within one idle tick (%.2f ms vs %.0f ms)\n",
                met ? "met:   " : "MISSED:", shownFigures.p99, IdleTickMs);
    panel.Signal(SIGTERM);
    panel.WaitForExit(10000ms);
    return met ? 0 : 1;
}

} // namespace

int main()
{
    // The panel and its libraries are built beside this program.
    return Run(std::filesystem::read_symlink("/proc/self/exe").parent_path().string());
}
