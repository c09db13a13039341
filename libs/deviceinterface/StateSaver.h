#pragma once

#include "libs/deviceinterface/DeviceStateFile.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace DeviceSim
{

// Writes the device's settings to its state file from a thread of its own, so that neither host
// calls nor reports ever wait for the disk. Only the latest settings are written when changes come
// faster than the disk. Owned by the simulator session.
class StateSaver
{
public:
    explicit StateSaver(DeviceStateFile file);
    ~StateSaver();
    StateSaver(const StateSaver&) = delete;
    StateSaver& operator=(const StateSaver&) = delete;

    void Start();
    void Save(const SimulatedDevice::Settings& settings);
    // Writes what is still pending, then joins the thread.
    void Stop();

private:
    void Run();

    DeviceStateFile m_file;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<SimulatedDevice::Settings> m_pending;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace DeviceSim
