/*
 * Runs a thread that waits on a condition variable until the deadline, and aborts the process with
 * the guarded name if the destructor has not set m_done by then. m_what is declared before
 * m_thread and so is initialised first, so the thread always sees the name. The destructor sets
 * the flag under the mutex, wakes the thread and joins it.
 */
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace Orvo::Test
{
namespace
{

std::string CurrentTestName()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return test != nullptr ? std::string(test->test_suite_name()) + "." + test->name() : "a test";
}

} // namespace

Watchdog::Watchdog(std::chrono::milliseconds deadline, std::string what)
    : m_what(what.empty() ? CurrentTestName() : std::move(what)),
      m_thread([this, deadline] { Guard(deadline); })
{
}

Watchdog::~Watchdog()
{
    {
        const std::lock_guard lock(m_mutex);
        m_done = true;
    }
    m_disarmed.notify_one();
    m_thread.join();
}

void Watchdog::Guard(std::chrono::milliseconds deadline)
{
    std::unique_lock lock(m_mutex);
    // The predicate form ignores spurious wakeups; it returns true only when the destructor
    // disarmed the watchdog before the deadline.
    if (m_disarmed.wait_for(lock, deadline, [this] { return m_done; }))
        return;
    std::fprintf(stderr, "Watchdog: %s still running after %lld ms; aborting.\n", m_what.c_str(),
                 static_cast<long long>(deadline.count()));
    std::fflush(stderr);
    std::abort();
}

} // namespace Orvo::Test
