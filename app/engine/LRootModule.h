#pragma once

#include "app/engine/IRootModule.h"
#include "app/engine/LDevice.h"
#include "app/engine/QUOR_DeviceInterface.h"
#include "framework/platform/UniqueFd.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <string>

namespace Tavik
{

// The engine's root module: owns the device module tree, the last known value of each of the
// device's eleven parameters and the link to the device library. Writes reach the store only
// after the library accepted them; every change of a stored value, and every device report, is
// announced through the change callback. The engine holds the one root of the process.
//
// Threads: the library reports on its own threads through the device-report path, which, like
// the store, takes the root's lock and calls the change callback while holding it. Everything else
// belongs to the user-interface thread and never holds the lock while calling the library.
class LRootModule : public IRootModule
{
public:
    using ChangeCallback = Orvo::HRESULT (*)(void* context, std::int32_t id, const Orvo::Variant& value);

    static constexpr std::int32_t StoredParamCount = IDevice::ParamCount;

    // Without a device nothing is loaded; an empty path loads the library from its default place.
    LRootModule(bool noDevice, const std::string& libraryPath,
                Orvo::Platform::UniqueFd libraryFile = Orvo::Platform::UniqueFd());
    ~LRootModule() override;

    // The root owns no identifier: both always raise a logic error.
    Orvo::HRESULT SetParamValueLocal(std::int32_t id, const Orvo::Variant& value) override;
    void GetParamValueLocal(Orvo::Variant& value, std::int32_t id) override;
    // Sends the value to the device; the library's result, −1 without a library.
    Orvo::HRESULT SetParamValueChild(std::int32_t id, const Orvo::Variant& value) override;
    void GetParamValueChild(Orvo::Variant& value, std::int32_t id) override;
    // Stores and announces a value that differs from the stored one; −1 outside the store.
    Orvo::HRESULT StoreParamValue(std::int32_t id, const Orvo::Variant& value) override;
    void GetStoredParamValue(Orvo::Variant& value, std::int32_t id) override;
    Orvo::HRESULT NotifyParamValueChanged(std::int32_t id, const Orvo::Variant& value) override;
    // Also reads the attached state and the latencies from the device.
    void GetParamValue(Orvo::Variant& value, std::int32_t id) override;
    // Writes as the base does, then announces what the device holds afterwards: it may have
    // refused the value, kept its own or settled on another, and whatever the user interface shows
    // for the identifier must become the device's value again.
    Orvo::HRESULT SetParamValue(std::int32_t id, const Orvo::Variant& value) override;
    // Reads each stored identifier of the range from the device and announces it, changed or not.
    // Used when the device comes back: what it held meanwhile was never reported.
    void ReadBackParamValues(std::int32_t first, std::int32_t count);
    Orvo::RCPtr<IDevice> GetDevice() override { return m_device; }
    void CreateChildren();

    void SetChangeCallback(ChangeCallback callback, void* context);
    // Discovers the first device and connects to it, then reads its values into the store without
    // announcing them; a value reported while it is read is kept rather than the one read. Falls
    // back to no-device mode when any step fails.
    void ConnectFirstDevice();
    // Ends the connection made by ConnectFirstDevice, if there is one.
    void DisconnectDevice();
    bool HasNoDevice() const override { return m_noDevice; }
    QUOR_DeviceInterface& GetDeviceInterface() { return m_deviceInterface; }
    const QUOR_DeviceInterface::Description& GetDeviceDescription() const { return m_description; }

    // The device-report entry: stores and announces identifiers 0 to 10, announces −2 (relative to
    // the library's numbering), ignores the rest. Any thread.
    void ReportParamValue(std::int32_t deviceId, const Orvo::Variant& value);

    // The value comparison of the store: same kind and same number, same referenced block, or same
    // owned bytes.
    static bool AreEqual(const Orvo::Variant& first, const Orvo::Variant& second);

protected:
    void GetBroadcastValue(Orvo::Variant& value, std::int32_t id) override;

private:
    static void OnDeviceReport(void* context, std::int32_t deviceId, const Orvo::Variant& value);
    // Stores and announces under the lock; the caller has checked the index.
    void StoreAndAnnounce(std::size_t index, const Orvo::Variant& value);
    // Reads the device's value into the store (an empty read keeps the stored one) and, with
    // `announce`, announces the stored value, changed or not. A report stored meanwhile is newer
    // than the read and was announced already: then nothing happens. The lock is not held across
    // the library's call.
    void ReadIntoStore(std::size_t index, bool announce);

    bool m_noDevice;
    Orvo::RCPtr<LDevice> m_device;
    std::array<Orvo::Variant, StoredParamCount> m_values;
    // Stores (and reports of unchanged values) per index, so a read can tell that it was overtaken.
    std::array<std::uint64_t, StoredParamCount> m_storeCounts{};
    ChangeCallback m_callback = nullptr;
    void* m_callbackContext = nullptr;
    QUOR_DeviceInterface m_deviceInterface;
    QUOR_DeviceInterface::Description m_description{};
    // Recursive: the change callback may read the store it is announcing from.
    std::recursive_mutex m_lock;
};

} // namespace Tavik
