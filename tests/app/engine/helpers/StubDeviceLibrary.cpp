// A device-interface library for the engine tests, built as DeviceInterface.so in a folder of its
// own. Its one device holds a buffer size of 256 that changes to 512 while the engine reads it: the
// change is reported from the library's own thread before the read returns the older 256. Every
// other identifier reads as its own number. StubDevice_Report sends one more report from a
// thread of the library and tells whether an exception came back out of the callback.

#include "libs/deviceinterface/DeviceInterface.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace
{

std::atomic<QUOR_ReportCallback> g_callback{nullptr};
std::atomic<void*> g_context{nullptr};
std::atomic<std::int32_t> g_bufferSize{256};

QUOR_Variant Int32Record(std::int32_t value)
{
    QUOR_Variant record{};
    record.kind = QUOR_KIND_INT32;
    record.value.int32 = value;
    return record;
}

// Reports on a thread of the library, as the real one does; true when the callback let an exception
// out.
bool ReportFromOwnThread(std::int32_t id, std::int32_t value)
{
    bool escaped = false;
    std::thread reporter(
        [&]
        {
            const QUOR_ReportCallback callback = g_callback;
            if (callback == nullptr)
                return;
            const QUOR_Variant record = Int32Record(value);
            try
            {
                callback(g_context, 0, id, &record);
            }
            catch (...)
            {
                escaped = true;
            }
        });
    reporter.join();
    return escaped;
}

} // namespace

extern "C"
{

    QUOR_API int32_t QUOR_FindDevices(QUOR_Variant* devices)
    {
        devices->kind = QUOR_KIND_BYTES;
        devices->size = sizeof(QUOR_DeviceDescription);
        devices->value.block = std::calloc(1, sizeof(QUOR_DeviceDescription));
        return QUOR_S_OK;
    }

    QUOR_API int32_t QUOR_ConnectDevice(const QUOR_DeviceDescription*, QUOR_ReportCallback callback,
                                        void* context)
    {
        g_bufferSize = 256;
        g_context = context;
        g_callback = callback;
        return QUOR_S_OK;
    }

    QUOR_API int32_t QUOR_IsDeviceConnected(const QUOR_DeviceDescription*)
    {
        return 0;
    }

    QUOR_API int32_t QUOR_GetParamValue(const QUOR_DeviceDescription*, int32_t id, QUOR_Variant* value)
    {
        if (id != QUOR_PARAM_BUFFER_SIZE)
        {
            *value = Int32Record(id);
            return QUOR_S_OK;
        }
        const std::int32_t read = g_bufferSize;
        if (read == 256)
        {
            g_bufferSize = 512;
            ReportFromOwnThread(id, 512);
        }
        *value = Int32Record(read);
        return QUOR_S_OK;
    }

    QUOR_API int32_t QUOR_SetParamValue(const QUOR_DeviceDescription*, int32_t, const QUOR_Variant*)
    {
        return QUOR_S_OK;
    }

    QUOR_API int32_t QUOR_DisconnectDevice(const QUOR_DeviceDescription*)
    {
        g_callback = nullptr;
        return QUOR_S_OK;
    }

    QUOR_API int32_t QUOR_ReleaseAll(void)
    {
        g_callback = nullptr;
        return QUOR_S_OK;
    }

    QUOR_API int32_t QUOR_RequestParamValues(const QUOR_DeviceDescription*, int32_t, int32_t)
    {
        return QUOR_S_OK;
    }

    QUOR_API int32_t StubDevice_Report(int32_t id, int32_t value)
    {
        return ReportFromOwnThread(id, value) ? 1 : 0;
    }
}
