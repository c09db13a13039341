#pragma once

#include "libs/deviceinterface/DeviceInterface.h"
#include "libs/deviceinterface/DeviceValue.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace PipeWireDevice::Test
{

// A device-interface library loaded with dlopen as the program loads it, its eight exports, and
// a log of what it reported through the callback. Unloads (after QUOR_ReleaseAll) when it goes.
class LoadedDeviceLibrary
{
public:
    using DeviceValue = DeviceSim::DeviceValue;

    struct Report
    {
        int32_t id;
        DeviceValue value;
        bool operator==(const Report&) const = default;
    };

    explicit LoadedDeviceLibrary(const std::string& path);
    ~LoadedDeviceLibrary();
    LoadedDeviceLibrary(const LoadedDeviceLibrary&) = delete;
    LoadedDeviceLibrary& operator=(const LoadedDeviceLibrary&) = delete;

    bool IsLoaded() const { return m_handle != nullptr; }
    // Discovers the device and connects the report log to it.
    bool Connect();
    int32_t Read(int32_t id, DeviceValue& value) const;
    DeviceValue Read(int32_t id) const;
    int32_t Write(int32_t id, const DeviceValue& value) const;
    int32_t Disconnect() const;
    int32_t ReleaseAll() const;
    // Releases and unloads now; later calls fail.
    void Unload();

    std::vector<Report> GetReports() const;
    void ClearReports();
    // Waits until `done` holds for the reports so far; false after the timeout.
    bool WaitForReports(const std::function<bool(const std::vector<Report>&)>& done,
                        std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    // Called with each report as it arrives, on the library's thread.
    void SetObserver(std::function<void(const Report&)> observer);

private:
    static int32_t OnReport(void* context, int32_t device, int32_t id, const QUOR_Variant* value);

    void* m_handle = nullptr;
    QUOR_FindDevicesFn m_findDevices = nullptr;
    QUOR_ConnectDeviceFn m_connectDevice = nullptr;
    QUOR_GetParamValueFn m_getParamValue = nullptr;
    QUOR_SetParamValueFn m_setParamValue = nullptr;
    QUOR_DisconnectDeviceFn m_disconnectDevice = nullptr;
    QUOR_ReleaseAllFn m_releaseAll = nullptr;
    QUOR_DeviceDescription m_description{};

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<Report> m_reports;
    std::function<void(const Report&)> m_observer;
};

} // namespace PipeWireDevice::Test
