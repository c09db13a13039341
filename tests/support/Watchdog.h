#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace Orvo::Test
{

// Aborts the test program with a message naming the test when a test is still running after its
// deadline, so a hang shows up at once as a crash that says where, instead of as a silent wait
// for CTest's timeout. Disarmed when it goes away; owned by the test it guards.
class Watchdog
{
public:
    explicit Watchdog(std::chrono::milliseconds deadline, std::string what = {});
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    void Guard(std::chrono::milliseconds deadline);

    std::string m_what;
    std::mutex m_mutex;
    std::condition_variable m_disarmed;
    bool m_done = false;
    std::thread m_thread;
};

} // namespace Orvo::Test
