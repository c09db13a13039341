/*
 * Tests EventLoop on an Xvfb display: how the idle callback is asked across idle periods, the
 * order of work posted from other threads, nested Run calls, window timer ticks, SIGHUP handling
 * and a loop that fails to start. Most tests record what their callbacks see into local vectors or
 * counters on the loop's thread. Helper threads wake, post to or quit the loop, and are joined
 * only after Run has returned, before the records are checked. Tests that could block hold a
 * Watchdog built with ten seconds for their whole length.
 */
#include "framework/platform/EventLoop.h"
#include "framework/platform/NativeWindow.h"

#include "tests/support/Watchdog.h"
#include "tests/support/XvfbTest.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <stdexcept>
#include <thread>
#include <vector>

namespace Orvo::Platform
{
namespace
{

using namespace std::chrono_literals;

// Splits the recorded first-pass flags into idle periods, each starting at a true.
std::vector<std::vector<bool>> Periods(const std::vector<bool>& calls)
{
    // For calls {true, false, false, true, false} this yields {{true, false, false}, {true,
    // false}}; an empty record gives no periods.
    std::vector<std::vector<bool>> periods;
    for (const bool first : calls)
    {
        // The empty check lets a record that starts with false still open a period, so back()
        // below always has an element.
        if (first || periods.empty())
            periods.emplace_back();
        periods.back().push_back(first);
    }
    return periods;
}

using EventLoopTest = Orvo::Test::XvfbTest;

TEST_F(EventLoopTest, IdleRunsAtMostThreeTimesPerPeriodAndOnlyTheFirstIsFirst)
{
    EventLoop loop;
    std::vector<bool> calls;
    // The wake after 200 ms starts a second idle period, and the Quit 200 ms later makes Run
    // return 5.
    std::thread other(
        [&]
        {
            std::this_thread::sleep_for(200ms);
            loop.Wake();
            std::this_thread::sleep_for(200ms);
            loop.Quit(5);
        });
    const int exitCode = loop.Run(
        [&](bool first)
        {
            calls.push_back(first);
            // Returning true asks the loop for further idle calls in the same period.
            return true;
        });
    other.join();
    EXPECT_EQ(exitCode, 5);
    const auto periods = Periods(calls);
    // At least the period at the start and the one begun by Wake.
    ASSERT_GE(periods.size(), 2u);
    EXPECT_TRUE(periods.front().front());
    for (const auto& period : periods)
        EXPECT_LE(period.size(), 3u);
    // The handler never runs out of work, so the last period runs to the full three calls, and
    // only its first call is flagged.
    EXPECT_EQ(periods.back(), (std::vector<bool>{true, false, false}));
}

TEST_F(EventLoopTest, AnIdleHandlerWithNothingMoreToDoIsAskedOncePerPeriod)
{
    EventLoop loop;
    std::vector<bool> calls;
    std::thread other(
        [&]
        {
            std::this_thread::sleep_for(100ms);
            loop.Wake();
            std::this_thread::sleep_for(100ms);
            loop.Quit(0);
        });
    loop.Run(
        [&](bool first)
        {
            calls.push_back(first);
            // Returning false ends the period, so every recorded call must be the first of its
            // period.
            return false;
        });
    other.join();
    ASSERT_GE(calls.size(), 2u);
    for (const bool first : calls)
        EXPECT_TRUE(first);
}

TEST_F(EventLoopTest, WorkPostedFromOtherThreadsRunsInOrderBeforeALaterQuit)
{
    EventLoop loop;
    const Orvo::Test::Watchdog watchdog(10s);
    std::vector<int> done; // touched only on the loop's thread
    std::thread producer(
        [&]
        {
            std::thread a(
                [&]
                {
                    // Thread a posts 0..499 and thread b posts 1000..1499; Quit comes only after
                    // both are joined, so all 1000 items are queued before it.
                    for (int i = 0; i < 500; ++i)
                        loop.Post([&done, i] { done.push_back(i); });
                });
            std::thread b(
                [&]
                {
                    for (int i = 0; i < 500; ++i)
                        loop.Post([&done, i] { done.push_back(1000 + i); });
                });
            a.join();
            b.join();
            loop.Quit(3);
        });
    const int exitCode = loop.Run(nullptr);
    producer.join();
    EXPECT_EQ(exitCode, 3);
    ASSERT_EQ(done.size(), 1000u);
    // Starting at -1 and 999 makes the first item of each stream 0 and 1000. Each stream must then
    // rise by one, while the two may interleave in any way.
    int lastA = -1;
    int lastB = 999;
    for (const int item : done)
    {
        int& last = item < 1000 ? lastA : lastB;
        EXPECT_EQ(item, last + 1);
        last = item;
    }
}

TEST_F(EventLoopTest, AnInnerRunEndsOnItsOwnOrPassesAQuitOutwards)
{
    EventLoop loop;
    const Orvo::Test::Watchdog watchdog(10s);
    std::vector<int> innerResults;
    loop.Post(
        [&]
        {
            // The first inner Run ends on its own with 7, and the posted task carries on.
            loop.Post([&] { loop.EndInnermost(7); });
            innerResults.push_back(loop.Run(nullptr));
            // A Quit inside the second inner Run makes it return -1. The quit then passes out, so
            // the outer Run returns 3.
            loop.Post([&] { loop.Quit(3); });
            innerResults.push_back(loop.Run(nullptr));
        });
    EXPECT_EQ(loop.Run(nullptr), 3);
    EXPECT_EQ(innerResults, (std::vector<int>{7, -1}));
}

class TickCounter : public WindowListener
{
public:
    explicit TickCounter(EventLoop& loop) : m_loop(loop) {}
    void OnWindowEvent(NativeWindow&, const WindowEvent& event) override
    {
        // The short-circuit && counts only Timer events, and the fifth one quits the loop with 0.
        if (event.kind == WindowEvent::Timer && ++ticks == 5)
            m_loop.Quit(0);
    }
    int ticks = 0;

private:
    EventLoop& m_loop;
};

TEST_F(EventLoopTest, TheWindowTimerKeepsTheLoopPassingThroughIdle)
{
    EventLoop loop;
    auto window = NativeWindow::Create(loop, {"timer", {10, 10, 100, 100}});
    ASSERT_NE(window, nullptr);
    TickCounter counter(loop);
    window->SetListener(&counter);
    window->StartTimer(33);
    const Orvo::Test::Watchdog watchdog(10s);
    int idlePeriods = 0;
    const int exitCode = loop.Run(
        [&](bool first)
        {
            idlePeriods += first ? 1 : 0;
            return false;
        });
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(counter.ticks, 5);
    // Each tick has to bring the loop back through idle, so there are at least as many periods as
    // ticks.
    EXPECT_GE(idlePeriods, 5);
}

std::size_t ThreadCount()
{
    // On Linux each thread of the process has one entry under /proc/self/task.
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return static_cast<std::size_t>(std::distance(begin(tasks), end(tasks)));
}

TEST_F(EventLoopTest, TicksComeFromTheLoopWithoutAThreadOfTheirOwn)
{
    EventLoop loop;
    auto window = NativeWindow::Create(loop, {"ticks", {10, 10, 100, 100}});
    ASSERT_NE(window, nullptr);
    TickCounter counter(loop);
    window->SetListener(&counter);
    const Orvo::Test::Watchdog watchdog(10s);
    // Taken before StartTimer, so a thread started for ticking would make the later count larger.
    const std::size_t before = ThreadCount();
    window->StartTimer(33);
    std::size_t during = 0;
    loop.Run(
        [&](bool)
        {
            // Sampled on every idle call, so the last value is from late in the run.
            during = ThreadCount();
            return false;
        });
    EXPECT_EQ(counter.ticks, 5);
    EXPECT_EQ(during, before) << "ticking started a thread";
}

TEST_F(EventLoopTest, TicksKeepComingWhileOtherThreadsFloodTheLoopWithWork)
{
    EventLoop loop;
    auto window = NativeWindow::Create(loop, {"flood", {10, 10, 100, 100}});
    ASSERT_NE(window, nullptr);
    TickCounter counter(loop);
    window->SetListener(&counter);
    window->StartTimer(33);
    std::atomic<bool> stop{false};
    std::thread producer(
        [&]
        {
            // The producer keeps the queue from ever emptying. The five ticks and the Quit must
            // still get through.
            while (!stop)
                loop.Post([] {});
        });
    const Orvo::Test::Watchdog watchdog(10s);
    const int exitCode = loop.Run(nullptr);
    // Set only after Run returns, so posting goes on for the whole run.
    stop = true;
    producer.join();
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(counter.ticks, 5);
}

// Sets a signal's disposition for one test and puts the previous one back.
class ScopedSignal
{
public:
    // signal() returns the previous disposition, which the destructor puts back. Copying is
    // deleted so that only one object restores it.
    ScopedSignal(int signalNumber, sighandler_t handler)
        : m_signal(signalNumber), m_previous(signal(signalNumber, handler))
    {
    }
    ~ScopedSignal() { signal(m_signal, m_previous); }
    ScopedSignal(const ScopedSignal&) = delete;
    ScopedSignal& operator=(const ScopedSignal&) = delete;

private:
    int m_signal;
    sighandler_t m_previous;
};

sighandler_t HandlerOf(int signalNumber)
{
    struct sigaction current
    {
    };
    // A null new action makes sigaction only read the current disposition into the
    // value-initialised struct.
    sigaction(signalNumber, nullptr, &current);
    return current.sa_handler;
}

// With SIGTERM ignored SDL watches no termination signal at all; a hang-up must end the run
// through the system quit handler all the same.
TEST_F(EventLoopTest, AHangUpAsksTheSystemQuitHandlerEvenWhenTerminationIsIgnored)
{
    const ScopedSignal ignoreTermination(SIGTERM, SIG_IGN);
    const Orvo::Test::Watchdog watchdog(10s);
    {
        EventLoop loop;
        int asked = 0;
        loop.SetSystemQuitHandler(
            [&]
            {
                ++asked;
                loop.Quit(7);
            });
        // The signal is raised from a task on the loop's thread once Run has started.
        loop.Post([] { raise(SIGHUP); });
        EXPECT_EQ(loop.Run([](bool) { return false; }), 7);
        EXPECT_EQ(asked, 1);
    }
    // Destroying the loop has to put SIGHUP back to its default disposition.
    EXPECT_EQ(HandlerOf(SIGHUP), SIG_DFL);
}

// A hang-up ignored on purpose (nohup) stays ignored while the loop runs and after.
TEST_F(EventLoopTest, AnIgnoredHangUpStaysIgnored)
{
    const ScopedSignal ignoreHangUp(SIGHUP, SIG_IGN);
    {
        EventLoop loop;
        EXPECT_EQ(HandlerOf(SIGHUP), SIG_IGN);
    }
    EXPECT_EQ(HandlerOf(SIGHUP), SIG_IGN);
}

// A loop that cannot start leaves no signal handler and no SDL state behind. SDL never hands
// user events back, so they are used up in a child process.
TEST_F(EventLoopTest, ALoopThatCannotStartLeavesNothingBehind)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    // The child uses up every SDL user event number until SDL_RegisterEvents fails, so
    // constructing EventLoop is expected to throw runtime_error. Exit code 0 reports that the
    // throw happened and that no SIGHUP handler, SDL subsystem or quit-on-last-window hint was
    // left. _Exit skips destructors and atexit handlers.
    EXPECT_EXIT(
        {
            while (SDL_RegisterEvents(1) != static_cast<Uint32>(-1))
            {
            }
            bool thrown = false;
            try
            {
                EventLoop loop;
            }
            catch (const std::runtime_error&)
            {
                thrown = true;
            }
            const bool clean = thrown && HandlerOf(SIGHUP) == SIG_DFL && SDL_WasInit(0) == 0 &&
                               SDL_GetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE) == nullptr;
            std::_Exit(clean ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace Orvo::Platform
