/*
 * Runs one thread that drains a queue of reports and passes each, turned into a record, to the
 * connected host callback. Post appends under the queue mutex and wakes the thread; Run swaps the
 * whole queue out and delivers it under the callback mutex, so Connect and Disconnect, which take
 * the callback mutex first, wait for any delivery in progress. Both clear the queue, so no report
 * crosses from one connection to the next. Nothing is delivered before Start, and Stop ends the
 * thread, dropping whatever is still queued.
 */
#include "libs/deviceinterface/ChangeReporter.h"

namespace DeviceSim
{

ChangeReporter::~ChangeReporter()
{
    Stop();
}

void ChangeReporter::Start()
{
    std::lock_guard lock(m_queueMutex);
    // A running thread is kept; after Stop has joined it, the thread is no longer joinable and
    // Start can run a new one.
    if (m_thread.joinable())
        return;
    m_stopping = false;
    m_thread = std::thread(&ChangeReporter::Run, this);
}

bool ChangeReporter::Stop()
{
    // Without a thread, get_id gives the empty id, which matches no running thread, so Stop goes
    // on.
    if (IsOnReportingThread())
        return false;
    {
        std::lock_guard lock(m_queueMutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    return true;
}

bool ChangeReporter::IsOnReportingThread() const
{
    return m_thread.get_id() == std::this_thread::get_id();
}

void ChangeReporter::Connect(QUOR_ReportCallback callback, void* context, int32_t device)
{
    std::lock_guard callbackLock(m_callbackMutex);
    m_callback = callback;
    m_context = context;
    m_device = device;
    std::lock_guard queueLock(m_queueMutex);
    m_queue.clear();
    m_connected = callback != nullptr;
}

void ChangeReporter::Disconnect()
{
    std::lock_guard callbackLock(m_callbackMutex);
    m_callback = nullptr;
    m_context = nullptr;
    std::lock_guard queueLock(m_queueMutex);
    m_queue.clear();
    m_connected = false;
}

bool ChangeReporter::IsConnected() const
{
    std::lock_guard lock(m_queueMutex);
    return m_connected;
}

void ChangeReporter::Post(std::vector<Report> reports)
{
    {
        std::lock_guard lock(m_queueMutex);
        if (!m_connected || reports.empty())
            return;
        for (Report& report : reports)
            m_queue.push_back(std::move(report));
    }
    m_wake.notify_one();
}

void ChangeReporter::Run()
{
    for (;;)
    {
        std::vector<Report> batch;
        {
            std::unique_lock lock(m_queueMutex);
            // The predicate guards against spurious wake-ups; stopping wins over a full queue, so
            // queued reports are dropped at Stop.
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_stopping)
                return;
            batch.swap(m_queue);
        }
        {
            std::lock_guard callbackLock(m_callbackMutex);
            for (const Report& report : batch)
            {
                // Checked for each report: a callback that disconnects inside itself ends the rest
                // of this batch.
                if (m_callback == nullptr)
                    break;
                QUOR_Variant record{};
                // Out of memory loses this report, never the host program.
                if (!report.value.WriteRecord(record))
                    continue;
                m_callback(m_context, m_device, report.id, &record);
                // The record is freed once the callback has returned.
                DeviceValue::FreeRecord(record);
            }
        }
    }
}

} // namespace DeviceSim
