#pragma once

#include "libs/deviceinterface/DeviceValue.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace DeviceSim
{

// The device's own thread: delivers every reported change to the host's callback in the order
// the changes happened, so that no host call ever runs the host's callback itself. Owned by the
// simulator session.
class ChangeReporter
{
public:
    struct Report
    {
        int32_t id;
        DeviceValue value;
    };

    ChangeReporter() = default;
    ~ChangeReporter();
    ChangeReporter(const ChangeReporter&) = delete;
    ChangeReporter& operator=(const ChangeReporter&) = delete;

    void Start();
    // Joins the thread; no callback runs once it returns. Refused (false) on the reporting
    // thread itself, which cannot wait for its own end.
    bool Stop();
    bool IsOnReportingThread() const;

    void Connect(QUOR_ReportCallback callback, void* context, int32_t device);
    // Returns once no callback runs any more; reports still queued are dropped.
    void Disconnect();
    bool IsConnected() const;

    // Queues reports for delivery; dropped while nobody is connected.
    void Post(std::vector<Report> reports);

private:
    void Run();

    std::thread m_thread;

    // Held while a callback runs, so Disconnect can wait for it. Recursive because a callback may
    // disconnect from inside itself.
    mutable std::recursive_mutex m_callbackMutex;
    QUOR_ReportCallback m_callback = nullptr;
    void* m_context = nullptr;
    int32_t m_device = 0;

    mutable std::mutex m_queueMutex;
    std::condition_variable m_wake;
    std::vector<Report> m_queue;
    bool m_connected = false;
    bool m_stopping = false;
};

} // namespace DeviceSim
