#pragma once

#include "framework/objectbase/Variant.h"
#include "framework/platform/DynamicLibrary.h"
#include "framework/platform/UniqueFd.h"
#include "libs/deviceinterface/DeviceInterface.h"

#include <cstdint>
#include <string>

namespace Tavik
{

// The link to the driver package's device-interface library: loads it, resolves its eight exports
// and forwards calls, turning the library's value records into Variants and back. Held by value by
// the engine's root module; releasing the library and unloading it happen on destruction. Without
// a library (not found, an export missing, or the path "NoLoad") every call returns −1 and leaves
// its output empty.
class QUOR_DeviceInterface
{
public:
    // The device description copied from the discovery result.
    using Description = QUOR_DeviceDescription;
    // Receives the library's reports on the library's threads. What it throws is caught and the
    // report dropped.
    using ReportFunction = void (*)(void* context, std::int32_t id, const Orvo::Variant& value);

    static constexpr const char* NoLoad = "NoLoad";
    static constexpr const char* DefaultFileName = "DeviceInterface.so";

    // An empty path loads DefaultFileName from the program's folder; a relative path loads nothing.
    // An open `file` is what gets loaded, `path` then only naming it: the file checked is the one
    // loaded, whatever the path has come to name since.
    explicit QUOR_DeviceInterface(const std::string& path,
                                  Orvo::Platform::UniqueFd file = Orvo::Platform::UniqueFd());
    ~QUOR_DeviceInterface();
    QUOR_DeviceInterface(const QUOR_DeviceInterface&) = delete;
    QUOR_DeviceInterface& operator=(const QUOR_DeviceInterface&) = delete;

    bool IsLoaded() const { return m_exports.releaseAll != nullptr; }
    const std::string& GetPath() const { return m_path; }
    // Why the library could not be loaded, naming its path; empty when it was loaded.
    const std::string& GetProblem() const { return m_problem; }

    std::int32_t FindDevices(Orvo::Variant& devices);
    // Only one connection is reported through: a later one replaces the report function.
    std::int32_t ConnectDevice(const Description& desc, ReportFunction report, void* context);
    // 0 when connected.
    std::int32_t IsDeviceConnected(const Description& desc);
    std::int32_t GetParamValue(const Description& desc, std::int32_t id, Orvo::Variant& value);
    std::int32_t SetParamValue(const Description& desc, std::int32_t id, const Orvo::Variant& value);
    std::int32_t DisconnectDevice(const Description& desc);
    std::int32_t ReleaseAll();
    std::int32_t RequestParamValues(const Description& desc, std::int32_t first, std::int32_t count);
    // Releases everything the library holds and unloads it; later calls return −1.
    void Unload();

    // A copy of a library record as a Variant: referenced blocks become owned bytes, text stops at
    // its first zero, unknown kinds read as empty.
    static Orvo::Variant ToVariant(const QUOR_Variant& record);

private:
    static std::int32_t Report(void* context, std::int32_t device, std::int32_t id,
                               const QUOR_Variant* value) noexcept;

    struct Exports
    {
        QUOR_FindDevicesFn findDevices = nullptr;
        QUOR_ConnectDeviceFn connectDevice = nullptr;
        QUOR_IsDeviceConnectedFn isDeviceConnected = nullptr;
        QUOR_GetParamValueFn getParamValue = nullptr;
        QUOR_SetParamValueFn setParamValue = nullptr;
        QUOR_DisconnectDeviceFn disconnectDevice = nullptr;
        QUOR_ReleaseAllFn releaseAll = nullptr;
        QUOR_RequestParamValuesFn requestParamValues = nullptr;
    };

    std::string m_path;
    std::string m_problem;
    Orvo::Platform::DynamicLibrary m_library;
    Exports m_exports;
    ReportFunction m_report = nullptr;
    void* m_reportContext = nullptr;
};

} // namespace Tavik
