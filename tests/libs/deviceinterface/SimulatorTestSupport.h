#pragma once

#include "libs/deviceinterface/DeviceInterface.h"
#include "libs/deviceinterface/DeviceValue.h"
#include "tests/support/TemporaryFolder.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace SimulatorTest
{

using Orvo::Test::TemporaryFolder;

// Points the simulator's files at a folder of the test's own for its lifetime.
class SimulatorFolder
{
public:
    SimulatorFolder();
    ~SimulatorFolder();
    const std::string& GetPath() const { return m_folder.GetPath(); }
    std::string GetStateFile() const { return GetPath() + "/state"; }
    std::string GetSocketFile() const { return GetPath() + "/control.sock"; }

private:
    TemporaryFolder m_folder;
};

// The built DeviceInterface.so, loaded as the control panel loads it: by path, exports by name.
class SimulatorLibrary
{
public:
    SimulatorLibrary();
    ~SimulatorLibrary();
    SimulatorLibrary(const SimulatorLibrary&) = delete;
    SimulatorLibrary& operator=(const SimulatorLibrary&) = delete;
    bool IsLoaded() const { return m_handle != nullptr; }
    // Releases and unloads, as the host does at exit.
    void Unload();

    // Discovers the device and connects `log` to it; the description of the device.
    QUOR_DeviceDescription Open(class ReportLog& log);
    DeviceSim::DeviceValue Get(const QUOR_DeviceDescription& desc, int32_t id);
    int32_t Set(const QUOR_DeviceDescription& desc, int32_t id, const DeviceSim::DeviceValue& value);

    QUOR_FindDevicesFn findDevices = nullptr;
    QUOR_ConnectDeviceFn connectDevice = nullptr;
    QUOR_IsDeviceConnectedFn isDeviceConnected = nullptr;
    QUOR_GetParamValueFn getParamValue = nullptr;
    QUOR_SetParamValueFn setParamValue = nullptr;
    QUOR_DisconnectDeviceFn disconnectDevice = nullptr;
    QUOR_ReleaseAllFn releaseAll = nullptr;
    QUOR_RequestParamValuesFn requestParamValues = nullptr;

private:
    void* m_handle = nullptr;
};

// Collects the reports of the library's thread for a test to wait on.
class ReportLog
{
public:
    struct Entry
    {
        int32_t id;
        DeviceSim::DeviceValue value;
    };

    static int32_t Callback(void* context, int32_t device, int32_t id, const QUOR_Variant* value);

    // True once a report of `id` with `value` has arrived, false after a generous timeout.
    bool WaitFor(int32_t id, const DeviceSim::DeviceValue& value);
    std::vector<Entry> Entries() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::vector<Entry> m_entries;
};

struct ToolResult
{
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the built tavik-devicesim with the given arguments and the current environment.
ToolResult RunTool(const std::vector<std::string>& arguments);

// Sends raw bytes over the control socket and returns everything read back until the server
// closes the connection or goes quiet.
std::string SendRaw(const std::string& socketPath, const std::string& bytes);

constexpr std::chrono::seconds WaitTimeout{10};

} // namespace SimulatorTest
