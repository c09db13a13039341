#pragma once

// The C interface of DeviceInterface.so: eight exports that the control panel resolves by name
// after loading the library at run time. Every export returns a 32-bit result code; a negative
// code is a failure. The library may be unloaded right after QUOR_ReleaseAll returns.

#include <stdint.h>

#ifdef __cplusplus
extern "C"
{
#endif

#define QUOR_API __attribute__((visibility("default")))

    enum
    {
        QUOR_S_OK = 0,
        QUOR_S_FALSE = 1,
    };
#define QUOR_E_FAIL ((int32_t)0x80004005u)
#define QUOR_E_INVALIDARG ((int32_t)0x80070057u)
#define QUOR_E_NOTIMPL ((int32_t)0x80004001u)

    // Kinds of a value record. Blocks of kinds 6 and 7 belong to whoever made the record; blocks of
    // kinds 8, 9 and 10 belong to the record.
    enum QUOR_Kind
    {
        QUOR_KIND_EMPTY = 0,
        QUOR_KIND_BOOL = 1,
        QUOR_KIND_INT32 = 2,
        QUOR_KIND_INT64 = 3,
        QUOR_KIND_FLOAT = 4,
        QUOR_KIND_DOUBLE = 5,
        QUOR_KIND_BYTES_REF = 6,
        QUOR_KIND_BYTES_REF2 = 7,
        QUOR_KIND_BYTES = 8,
        QUOR_KIND_TEXT = 9,
        QUOR_KIND_LIST = 10,
    };

    // The data of one variant value: an 8-byte payload, the block size and the kind. A list
    // (kind 10) is a block of element records, each {uint32 record size including this 12-byte
    // header, uint32 0, uint32 kind, payload}, placed back to back without padding.
    //
    // Records that the library fills (QUOR_FindDevices, QUOR_GetParamValue) must be empty on entry;
    // an owned block in them (kinds 8, 9, 10) is allocated with malloc and the caller releases it
    // with free. Records that the library receives (QUOR_SetParamValue) and that it passes to the
    // report callback stay owned by their maker; the callback copies what it keeps.
    typedef struct QUOR_Variant
    {
        union
        {
            uint8_t boolean;
            int32_t int32;
            int64_t int64;
            float real32;
            double real64;
            void* block;
        } value;
        uint32_t size;
        uint32_t kind;
    } QUOR_Variant;

    // Identifies one device; copied from the first 32 bytes of QUOR_FindDevices' block.
    typedef struct QUOR_DeviceDescription
    {
        uint8_t bytes[32];
    } QUOR_DeviceDescription;

    // Parameter identifiers.
    enum
    {
        QUOR_PARAM_VERSION_FIRMWARE = 0,
        QUOR_PARAM_VERSION_PROTOCOL = 1,
        QUOR_PARAM_BUFFER_SIZE_RANGE = 2,
        QUOR_PARAM_BUFFER_SIZE = 3,
        QUOR_PARAM_SAMPLE_RATE_LIST = 4,
        QUOR_PARAM_SAMPLE_RATE = 5,
        QUOR_PARAM_CLOCK_SOURCE = 6,
        QUOR_PARAM_CLOCK_STATUS = 7,
        QUOR_PARAM_CLOCK_SOURCE_LIST = 8,
        QUOR_PARAM_STREAMING = 9,
        QUOR_PARAM_STREAMING_SESSIONS = 10,
        QUOR_PARAM_ATTACHED = -2,
        QUOR_PARAM_LATENCIES = -248,
    };

    // Called from the library's own thread with the device index, the identifier and the new value.
    // The return value is ignored.
    typedef int32_t (*QUOR_ReportCallback)(void* context, int32_t device, int32_t id,
                                           const QUOR_Variant* value);

    QUOR_API int32_t QUOR_FindDevices(QUOR_Variant* devices);
    QUOR_API int32_t QUOR_ConnectDevice(const QUOR_DeviceDescription* desc, QUOR_ReportCallback callback,
                                        void* context);
    QUOR_API int32_t QUOR_IsDeviceConnected(const QUOR_DeviceDescription* desc);
    QUOR_API int32_t QUOR_GetParamValue(const QUOR_DeviceDescription* desc, int32_t id, QUOR_Variant* value);
    QUOR_API int32_t QUOR_SetParamValue(const QUOR_DeviceDescription* desc, int32_t id,
                                        const QUOR_Variant* value);
    QUOR_API int32_t QUOR_DisconnectDevice(const QUOR_DeviceDescription* desc);
    QUOR_API int32_t QUOR_ReleaseAll(void);
    QUOR_API int32_t QUOR_RequestParamValues(const QUOR_DeviceDescription* desc, int32_t first,
                                             int32_t count);

    typedef int32_t (*QUOR_FindDevicesFn)(QUOR_Variant*);
    typedef int32_t (*QUOR_ConnectDeviceFn)(const QUOR_DeviceDescription*, QUOR_ReportCallback, void*);
    typedef int32_t (*QUOR_IsDeviceConnectedFn)(const QUOR_DeviceDescription*);
    typedef int32_t (*QUOR_GetParamValueFn)(const QUOR_DeviceDescription*, int32_t, QUOR_Variant*);
    typedef int32_t (*QUOR_SetParamValueFn)(const QUOR_DeviceDescription*, int32_t, const QUOR_Variant*);
    typedef int32_t (*QUOR_DisconnectDeviceFn)(const QUOR_DeviceDescription*);
    typedef int32_t (*QUOR_ReleaseAllFn)(void);
    typedef int32_t (*QUOR_RequestParamValuesFn)(const QUOR_DeviceDescription*, int32_t, int32_t);

#ifdef __cplusplus
}
#endif
