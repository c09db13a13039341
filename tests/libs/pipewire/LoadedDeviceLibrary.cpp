/*
 * Loads a device-interface library with dlopen, resolves six of its entry points, and drives
 * discovery, connection, parameter reads and writes against the first device description it finds.
 * Connect passes this object as the context of the static OnReport callback. Reports arriving on
 * the library's thread are then appended under the mutex and passed to the observer, and
 * WaitForReports is woken through the condition variable. Unload calls QUOR_ReleaseAll before
 * closing the handle, and the destructor calls Unload.
 */
#include "tests/libs/pipewire/LoadedDeviceLibrary.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

namespace PipeWireDevice::Test
{

namespace
{

template <typename Function> Function Resolve(void* handle, const char* name)
{
    return reinterpret_cast<Function>(dlsym(handle, name));
}

} // namespace

LoadedDeviceLibrary::LoadedDeviceLibrary(const std::string& path)
    : m_handle(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))
{
    // When loading fails every function pointer stays null and IsLoaded reports false.
    if (m_handle == nullptr)
        return;
    m_findDevices = Resolve<QUOR_FindDevicesFn>(m_handle, "QUOR_FindDevices");
    m_connectDevice = Resolve<QUOR_ConnectDeviceFn>(m_handle, "QUOR_ConnectDevice");
    m_getParamValue = Resolve<QUOR_GetParamValueFn>(m_handle, "QUOR_GetParamValue");
    m_setParamValue = Resolve<QUOR_SetParamValueFn>(m_handle, "QUOR_SetParamValue");
    m_disconnectDevice = Resolve<QUOR_DisconnectDeviceFn>(m_handle, "QUOR_DisconnectDevice");
    m_releaseAll = Resolve<QUOR_ReleaseAllFn>(m_handle, "QUOR_ReleaseAll");
}

LoadedDeviceLibrary::~LoadedDeviceLibrary()
{
    Unload();
}

void LoadedDeviceLibrary::Unload()
{
    if (m_handle == nullptr)
        return;
    // QUOR_ReleaseAll runs while the library's code is still mapped; a second Unload finds the
    // handle null and does nothing.
    if (m_releaseAll != nullptr)
        m_releaseAll();
    dlclose(m_handle);
    m_handle = nullptr;
}

bool LoadedDeviceLibrary::Connect()
{
    if (m_findDevices == nullptr || m_connectDevice == nullptr)
        return false;
    QUOR_Variant devices{};
    // Discovery must return a byte block at least one description long; the first description in
    // it becomes the device that every later call addresses.
    if (m_findDevices(&devices) < 0 || devices.kind != QUOR_KIND_BYTES || devices.size < sizeof m_description)
        return false;
    std::memcpy(m_description.bytes, devices.value.block, sizeof m_description.bytes);
    std::free(devices.value.block);
    return m_connectDevice(&m_description, &LoadedDeviceLibrary::OnReport, this) >= 0;
}

int32_t LoadedDeviceLibrary::Read(int32_t id, DeviceValue& value) const
{
    QUOR_Variant record{};
    const int32_t result = m_getParamValue(&m_description, id, &record);
    // The record is decoded even when the call fails, so a failed read yields whatever the
    // zero-initialized record holds afterwards.
    value = DeviceValue::ReadRecord(record);
    // Kinds from QUOR_KIND_BYTES upward carry a heap block that is freed here once it has been
    // decoded into the value.
    if (record.kind >= QUOR_KIND_BYTES)
        std::free(record.value.block);
    return result;
}

LoadedDeviceLibrary::DeviceValue LoadedDeviceLibrary::Read(int32_t id) const
{
    DeviceValue value;
    Read(id, value);
    return value;
}

int32_t LoadedDeviceLibrary::Write(int32_t id, const DeviceValue& value) const
{
    QUOR_Variant record{};
    // A value that cannot be encoded fails with QUOR_E_FAIL without calling the library.
    if (!value.WriteRecord(record))
        return QUOR_E_FAIL;
    const int32_t result = m_setParamValue(&m_description, id, &record);
    DeviceValue::FreeRecord(record);
    return result;
}

int32_t LoadedDeviceLibrary::Disconnect() const
{
    return m_disconnectDevice(&m_description);
}

int32_t LoadedDeviceLibrary::ReleaseAll() const
{
    return m_releaseAll();
}

std::vector<LoadedDeviceLibrary::Report> LoadedDeviceLibrary::GetReports() const
{
    std::lock_guard lock(m_mutex);
    return m_reports;
}

void LoadedDeviceLibrary::ClearReports()
{
    std::lock_guard lock(m_mutex);
    m_reports.clear();
}

bool LoadedDeviceLibrary::WaitForReports(const std::function<bool(const std::vector<Report>&)>& done,
                                         std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_mutex);
    // The predicate is checked under the lock before any waiting, so reports already logged
    // satisfy it at once.
    return m_changed.wait_for(lock, timeout, [&] { return done(m_reports); });
}

void LoadedDeviceLibrary::SetObserver(std::function<void(const Report&)> observer)
{
    std::lock_guard lock(m_mutex);
    m_observer = std::move(observer);
}

int32_t LoadedDeviceLibrary::OnReport(void* context, int32_t, int32_t id, const QUOR_Variant* value)
{
    auto* library = static_cast<LoadedDeviceLibrary*>(context);
    // The report is decoded before locking. The observer then runs with the mutex held, so an
    // observer that calls GetReports, ClearReports or SetObserver would block on that mutex.
    const Report report{id, DeviceValue::ReadRecord(*value)};
    {
        std::lock_guard lock(library->m_mutex);
        library->m_reports.push_back(report);
        if (library->m_observer)
            library->m_observer(report);
    }
    // Notifying after the lock is released lets woken waiters take the mutex at once.
    library->m_changed.notify_all();
    return 0;
}

} // namespace PipeWireDevice::Test
