// A stand-in for the program's start-up, run as a real process by the window tests:
//   platform_instance_probe <runtime folder> <state folder> <report file> window|nowindow [text...]
// It takes the single-instance guard with the text as its command line and writes what happens
// to the report file, one line per event. "window" runs a window until it is closed (exit 1);
// "nowindow" holds the guard without ever making a window, until it is killed.

#include "framework/platform/EventLoop.h"
#include "framework/platform/NativeWindow.h"
#include "framework/platform/PlacementStore.h"
#include "framework/platform/SingleInstanceGuard.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace
{

using namespace Orvo::Platform;

constexpr const char* ClassName = "{5B1E0D7A-PROBE}_ControlPanel";
constexpr const char* Title = "Orvo instance probe";

class Report
{
public:
    explicit Report(std::string path) : m_path(std::move(path)) {}

    void Line(const std::string& text) const
    {
        const std::string line = text + "\n";
        const int fd = open(m_path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            return;
        if (write(fd, line.data(), line.size()) < 0)
            _exit(3);
        close(fd);
    }

private:
    std::string m_path;
};

std::string Describe(const Rect& r)
{
    return std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.width) + " " +
           std::to_string(r.height);
}

class ProbeWindow : public WindowListener
{
public:
    ProbeWindow(EventLoop& loop, NativeWindow& window, const PlacementStore& store, const Report& report)
        : m_loop(loop), m_window(window), m_store(store), m_report(report)
    {
    }

    void OnWindowEvent(NativeWindow&, const WindowEvent& event) override
    {
        if (event.kind != WindowEvent::CloseRequest)
            return;
        m_report.Line("close");
        m_store.Save("WP", m_window.GetPlacement());
        m_loop.Quit(1);
    }

private:
    EventLoop& m_loop;
    NativeWindow& m_window;
    const PlacementStore& m_store;
    const Report& m_report;
};

int RunWindow(SingleInstanceGuard& guard, const PlacementStore& store, const Report& report)
{
    EventLoop loop;
    auto window = NativeWindow::Create(loop, {Title, {100, 100, 324, 200}});
    if (!window)
        return 4;
    if (const auto saved = store.Load("WP"))
        window->SetPlacement(*saved);
    ProbeWindow listener(loop, *window, store, report);
    window->SetListener(&listener);
    window->Show();
    window->StartTimer(33);
    guard.Listen(
        [&](const std::string& commandLine)
        {
            loop.Post(
                [&, commandLine]
                {
                    window->Restore();
                    window->Raise();
                    report.Line("received [" + commandLine + "]");
                });
        });
    // Once the window system has placed the window, tell the test where it is.
    loop.Post([&] { report.Line("listening " + Describe(window->GetClientRect())); });
    const int exitCode = loop.Run([](bool) { return false; });
    guard.StopListening();
    return exitCode;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5)
        return 2;
    const Report report(argv[3]);
    const std::string mode = argv[4];
    std::string commandLine;
    for (int i = 5; i < argc; ++i)
    {
        if (i > 5)
            commandLine += ' ';
        commandLine += argv[i];
    }

    SingleInstanceGuard guard(ClassName, argv[1]);
    switch (guard.Claim(commandLine))
    {
    case SingleInstanceGuard::Outcome::Forwarded:
        report.Line("outcome forwarded");
        return -1;
    case SingleInstanceGuard::Outcome::FirstHasNoWindow:
        report.Line("outcome nowindow");
        break;
    case SingleInstanceGuard::Outcome::First:
        report.Line("outcome first");
        break;
    }
    if (mode == "nowindow")
    {
        report.Line("holding");
        std::this_thread::sleep_for(std::chrono::seconds(60));
        return 0;
    }
    return RunWindow(guard, PlacementStore(argv[2]), report);
}
