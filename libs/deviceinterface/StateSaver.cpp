/*
 * Save hands the settings to the thread started by Start, which writes only the latest pending
 * copy, so several quick saves collapse into one disk write. Stop wakes the thread, joins it, and
 * then writes anything still pending itself.
 */
#include "libs/deviceinterface/StateSaver.h"

namespace DeviceSim
{

StateSaver::StateSaver(DeviceStateFile file) : m_file(std::move(file)) {}

StateSaver::~StateSaver()
{
    Stop();
}

void StateSaver::Start()
{
    std::lock_guard lock(m_mutex);
    // A second Start while the thread runs is ignored.
    if (m_thread.joinable())
        return;
    m_stopping = false;
    m_thread = std::thread(&StateSaver::Run, this);
}

void StateSaver::Save(const SimulatedDevice::Settings& settings)
{
    {
        std::lock_guard lock(m_mutex);
        m_pending = settings;
    }
    m_wake.notify_one();
}

void StateSaver::Stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable())
        m_thread.join();
    // Saves made while the thread was not running are not lost either.
    std::optional<SimulatedDevice::Settings> pending;
    {
        std::lock_guard lock(m_mutex);
        pending.swap(m_pending);
    }
    if (pending)
        m_file.Save(*pending);
}

void StateSaver::Run()
{
    std::unique_lock lock(m_mutex);
    for (;;)
    {
        m_wake.wait(lock, [this] { return m_stopping || m_pending.has_value(); });
        if (!m_pending)
            return;
        const SimulatedDevice::Settings settings = *m_pending;
        m_pending.reset();
        // Unlocked during the write so Save never waits for the disk; a Save arriving now sets
        // m_pending again and the next loop writes it.
        lock.unlock();
        m_file.Save(settings);
        lock.lock();
    }
}

} // namespace DeviceSim
