// The eight C entry points of DeviceInterface.so. They map the host's calls onto the one
// simulated device; the device table below is the library's only global state.

#include "libs/deviceinterface/DeviceInterface.h"
#include "libs/deviceinterface/GuardedExport.h"
#include "libs/deviceinterface/SimulatorSession.h"

#include <memory>
#include <mutex>

using DeviceSim::DeviceValue;
using DeviceSim::GuardedExport;
using DeviceSim::SimulatorSession;

namespace
{

// The library's device table: the session runs from discovery to QUOR_ReleaseAll. Calls hold their
// own reference, so a release on another thread never pulls the session out from under them; the
// table's destructor stops the threads should the host unload the library without releasing it.
struct DeviceTable
{
    std::mutex mutex;
    std::shared_ptr<SimulatorSession> session;
};

DeviceTable& Table()
{
    static DeviceTable table;
    return table;
}

std::shared_ptr<SimulatorSession> SessionFor(const QUOR_DeviceDescription* desc)
{
    if (!SimulatorSession::Describes(desc))
        return nullptr;
    std::lock_guard lock(Table().mutex);
    return Table().session;
}

} // namespace

extern "C"
{

    QUOR_API int32_t QUOR_FindDevices(QUOR_Variant* devices)
    {
        return GuardedExport(
            [&]() -> int32_t
            {
                if (devices == nullptr)
                    return QUOR_E_INVALIDARG;
                {
                    std::lock_guard lock(Table().mutex);
                    if (!Table().session)
                        Table().session =
                            std::make_shared<SimulatorSession>(DeviceSim::SimulatorPaths::Resolve());
                }
                const QUOR_DeviceDescription& description = SimulatorSession::GetDescription();
                const DeviceValue list = DeviceValue::OwnedBytes(
                    DeviceValue::Bytes(description.bytes, description.bytes + sizeof description.bytes));
                return list.WriteRecord(*devices) ? QUOR_S_OK : QUOR_E_FAIL;
            });
    }

    QUOR_API int32_t QUOR_ConnectDevice(const QUOR_DeviceDescription* desc, QUOR_ReportCallback callback,
                                        void* context)
    {
        return GuardedExport(
            [&]() -> int32_t
            {
                const std::shared_ptr<SimulatorSession> session = SessionFor(desc);
                if (!session || callback == nullptr)
                    return QUOR_E_INVALIDARG;
                session->Connect(callback, context);
                return QUOR_S_OK;
            });
    }

    QUOR_API int32_t QUOR_IsDeviceConnected(const QUOR_DeviceDescription* desc)
    {
        return GuardedExport(
            [&]() -> int32_t
            {
                const std::shared_ptr<SimulatorSession> session = SessionFor(desc);
                return session && session->IsConnected() ? QUOR_S_OK : QUOR_S_FALSE;
            });
    }

    QUOR_API int32_t QUOR_GetParamValue(const QUOR_DeviceDescription* desc, int32_t id, QUOR_Variant* value)
    {
        return GuardedExport(
            [&]() -> int32_t
            {
                if (value == nullptr)
                    return QUOR_E_INVALIDARG;
                *value = QUOR_Variant{};
                const std::shared_ptr<SimulatorSession> session = SessionFor(desc);
                if (!session)
                    return QUOR_E_INVALIDARG;
                if (!DeviceSim::SimulatedDevice::IsKnownParam(id))
                    return QUOR_E_INVALIDARG;
                const DeviceValue current = session->Read(id);
                // An unplugged device has no values to give; that is a state, not a failure.
                if (current.IsEmpty())
                    return QUOR_S_FALSE;
                return current.WriteRecord(*value) ? QUOR_S_OK : QUOR_E_FAIL;
            });
    }

    QUOR_API int32_t QUOR_SetParamValue(const QUOR_DeviceDescription* desc, int32_t id,
                                        const QUOR_Variant* value)
    {
        return GuardedExport(
            [&]() -> int32_t
            {
                const std::shared_ptr<SimulatorSession> session = SessionFor(desc);
                if (!session || value == nullptr)
                    return QUOR_E_INVALIDARG;
                return session->Write(id, DeviceValue::ReadRecord(*value));
            });
    }

    QUOR_API int32_t QUOR_DisconnectDevice(const QUOR_DeviceDescription* desc)
    {
        return GuardedExport(
            [&]() -> int32_t
            {
                const std::shared_ptr<SimulatorSession> session = SessionFor(desc);
                if (!session)
                    return QUOR_E_INVALIDARG;
                session->Disconnect();
                return QUOR_S_OK;
            });
    }

    QUOR_API int32_t QUOR_ReleaseAll(void)
    {
        return GuardedExport(
            [&]() -> int32_t
            {
                std::shared_ptr<SimulatorSession> session;
                {
                    std::lock_guard lock(Table().mutex);
                    // The reporting thread cannot wait for its own end; the host releases from its own
                    // thread.
                    if (Table().session && Table().session->IsOnReportingThread())
                        return QUOR_E_FAIL;
                    session.swap(Table().session);
                }
                if (session)
                    session->Shutdown();
                return QUOR_S_OK;
            });
    }

    QUOR_API int32_t QUOR_RequestParamValues(const QUOR_DeviceDescription* desc, int32_t first, int32_t count)
    {
        return GuardedExport(
            [&]() -> int32_t
            {
                const std::shared_ptr<SimulatorSession> session = SessionFor(desc);
                if (!session)
                    return QUOR_E_INVALIDARG;
                return session->Request(first, count);
            });
    }

} // extern "C"
