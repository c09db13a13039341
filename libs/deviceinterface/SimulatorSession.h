#pragma once

#include "libs/deviceinterface/ChangeReporter.h"
#include "libs/deviceinterface/ControlServer.h"
#include "libs/deviceinterface/DeviceStateFile.h"
#include "libs/deviceinterface/SimulatedDevice.h"
#include "libs/deviceinterface/SimulatorPaths.h"
#include "libs/deviceinterface/StateSaver.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

namespace DeviceSim
{

// One running simulated device as the loaded library presents it: the device model behind a lock,
// its reporting thread, its control socket and the saver of its state file. Every change, whether made by the
// host or through the control socket, goes through one path that reports exactly what changed.
// The library's device table owns the one session between discovery and QUOR_ReleaseAll.
class SimulatorSession
{
public:
    explicit SimulatorSession(const SimulatorPaths& paths);
    ~SimulatorSession();
    SimulatorSession(const SimulatorSession&) = delete;
    SimulatorSession& operator=(const SimulatorSession&) = delete;

    // Stops the threads and saves the state. Refused (false) from inside a report callback.
    bool Shutdown();
    bool IsOnReportingThread() const { return m_reporter.IsOnReportingThread(); }

    static const QUOR_DeviceDescription& GetDescription();
    static bool Describes(const QUOR_DeviceDescription* desc);

    void Connect(QUOR_ReportCallback callback, void* context);
    void Disconnect() { m_reporter.Disconnect(); }
    bool IsConnected() const { return m_reporter.IsConnected(); }

    DeviceValue Read(int32_t id);
    int32_t Write(int32_t id, const DeviceValue& value);
    // Reports the current values of the reported identifiers in [first, first + count).
    int32_t Request(int32_t first, int32_t count);
    std::string ExecuteCommand(std::string_view line);

private:
    using Snapshot = std::array<DeviceValue, SimulatedDevice::ReportedParams.size()>;

    template <typename Change> auto Mutate(Change&& change);
    Snapshot TakeSnapshot() const;

    std::mutex m_deviceMutex;
    SimulatedDevice m_device;
    StateSaver m_saver;
    ChangeReporter m_reporter;
    ControlServer m_server;
};

} // namespace DeviceSim
