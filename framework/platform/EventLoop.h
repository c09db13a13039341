#pragma once

#include "framework/platform/DisplayLossWatch.h"
#include "framework/platform/WindowGeometry.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace Orvo::Platform
{

class HangUpWatcher;
class NativeWindow;
struct WindowEvent;

// The process's one native event loop over SDL2: starts the video system, routes events to the
// native windows created on it and goes idle when the queue is empty. Window ticks are the loop's
// own wait deadlines, not a timer thread: while nothing happens the loop sleeps in the window
// system's wait until the next tick is due, one wakeup per tick and no request to the display.
// Owned by the application shell for the life of the run; windows must be destroyed before it.
// Everything runs on the thread that created it, except Quit, Post and Wake, which any thread
// may call.
class EventLoop
{
public:
    // Asked while the queue is empty: at most three times per idle period (after any event),
    // passing true only the first time, and no further once it answers false.
    using IdleHandler = std::function<bool(bool first)>;

    // Throws std::runtime_error when the video system cannot start (no display).
    EventLoop();
    ~EventLoop();
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    // Runs until Quit; returns the exit code given to it. Events queued before the Quit are
    // dispatched first. Run may be called again from inside a handler for a modal window; that
    // inner run ends with EndInnermost's result, or with -1 when Quit is asked meanwhile, which
    // then goes on to end the outer run as well.
    int Run(const IdleHandler& idle);
    void Quit(int exitCode);
    void EndInnermost(int result);

    // Runs the work on the loop's thread soon, in the order posted, and starts an idle period.
    void Post(std::function<void()> work);
    // Starts an idle period soon, so work that other threads queued elsewhere is picked up.
    void Wake();

    // Called instead of Quit when the system asks the program to end (a termination signal).
    void SetSystemQuitHandler(std::function<void()> handler);
    // Called when the display is gone, just before the process ends with status 1 and without
    // running any destructor (see DisplayLossWatch): only for saving what must outlive the run.
    void SetDisplayLossHandler(std::function<void()> save);

    // The usable area (the screen minus panels) of the primary display, and of the display
    // nearest to a rectangle.
    Rect GetWorkArea() const;
    Rect GetWorkAreaNear(const Rect& rect) const;
    // The usable area of the display the pointer is on.
    Rect GetWorkAreaAtPointer() const;

private:
    friend class NativeWindow;

    using Clock = std::chrono::steady_clock;

    // A window's repeating tick: the next one is due an interval after the last was delivered, so
    // a late tick is not followed by a burst.
    struct Ticker
    {
        std::uint32_t windowId;
        Clock::duration interval;
        Clock::time_point due;
    };

    void Register(NativeWindow& window);
    void Unregister(NativeWindow& window);
    void StartTicks(std::uint32_t windowId, unsigned intervalMs);
    void StopTicks(std::uint32_t windowId);
    // Delivers the ticks that are due; false when none was.
    bool DeliverDueTicks();
    // Whole milliseconds until the next tick, rounded up so the wait never ends early; -1 without
    // ticks.
    int MillisecondsToNextTick() const;
    void RunPosted();

    std::uint32_t m_firstEventType = 0; // wake, quit
    std::unordered_map<std::uint32_t, NativeWindow*> m_windows;
    std::vector<Ticker> m_tickers;
    std::function<void()> m_systemQuitHandler;
    void PushQuit(int target, int exitCode);
    void DeliverToAll(const WindowEvent& event);

    std::atomic<int> m_depth{0};
    std::atomic<bool> m_wakePending{false};
    std::mutex m_postedMutex;
    std::deque<std::function<void()>> m_posted;
    std::unique_ptr<HangUpWatcher> m_hangUp;
    DisplayLossWatch m_displayLoss;
};

} // namespace Orvo::Platform
