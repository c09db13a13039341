/*
 * Loads a device library from an absolute path or from an already open file and resolves its eight
 * named C exports. Each public call is forwarded through those exports, and every call returns
 * NotLoaded once they are cleared. Values cross the boundary as QUOR_Variant records: ToRecord
 * builds one that borrows a Variant's payload for SetParamValue, and TakeRecord turns a record the
 * library filled into a Variant through ToVariant, then frees its block. ConnectDevice keeps the
 * caller's report function and context in the object and gives the library the static Report with
 * `this` as its context. Load failures leave their reason in m_problem.
 */
#include "app/engine/QUOR_DeviceInterface.h"

#include "framework/platform/UserFolders.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

using namespace Orvo;

namespace Tavik
{

namespace
{

// Returned by every forwarding call while IsLoaded is false.
constexpr std::int32_t NotLoaded = -1;

// A record that refers to the Variant's own payload; valid while the Variant is unchanged.
QUOR_Variant ToRecord(const Variant& value)
{
    // Zero-initialised, so a scalar record keeps size 0 and its unused value bytes stay 0.
    QUOR_Variant record{};
    std::uint32_t size = 0;
    const void* data = value.GetData(size);
    record.kind = static_cast<std::uint32_t>(value.GetKind());
    // Kinds from ExternalBytes upward carry a block: the record points at the Variant's own bytes
    // and takes their size. Smaller kinds are scalars whose `size` bytes are copied straight into
    // record.value.
    if (value.GetKind() >= VariantKind::ExternalBytes)
    {
        record.value.block = const_cast<void*>(data);
        record.size = size;
    }
    else if (size > 0)
        std::memcpy(&record.value, data, size);
    return record;
}

// Takes over a record the library filled: its owned block is freed here.
Variant TakeRecord(QUOR_Variant& record)
{
    Variant value = QUOR_DeviceInterface::ToVariant(record);
    // Only kinds numerically from QUOR_KIND_BYTES to QUOR_KIND_LIST have their block released with
    // std::free. This must follow ToVariant, which reads the block.
    if (record.kind >= QUOR_KIND_BYTES && record.kind <= QUOR_KIND_LIST)
        std::free(record.value.block);
    // Cleared so the caller's record holds no pointer to the freed block.
    record = QUOR_Variant{};
    return value;
}

} // namespace

QUOR_DeviceInterface::QUOR_DeviceInterface(const std::string& path, Platform::UniqueFd file)
    : m_path(path.empty() ? Platform::UserFolders::ProgramFolder() + "/" + DefaultFileName : path)
{
    // A relative path would be searched for along the library path: only absolute ones are loaded.
    if (m_path == NoLoad || m_path.front() != '/')
    {
        // The exports stay null, so IsLoaded is false and every call returns NotLoaded.
        m_problem = m_path + ": not loaded";
        return;
    }
    // With an open descriptor, that file is what gets loaded, and m_path only labels messages.
    if (!(file.IsOpen() ? m_library.Open(std::move(file)) : m_library.Open(m_path)))
    {
        // The loader's text names the file it was given, which may be this same path.
        std::string reason = m_library.GetError();
        // This is a starts-with test that strips a leading path prefix. For example, path
        // "/a/lib.so" and loader text "/a/lib.so: cannot open" give "/a/lib.so: cannot open"
        // rather than the path twice.
        if (reason.rfind(m_path + ": ", 0) == 0)
            reason.erase(0, m_path.size() + 2);
        m_problem = m_path + ": " + reason;
        return;
    }
    // The exports are resolved into a local, so m_exports stays all null unless every one of them
    // resolves.
    Exports exports;
    exports.findDevices =
        m_library.FunctionNamed<std::remove_pointer_t<QUOR_FindDevicesFn>>("QUOR_FindDevices");
    exports.connectDevice =
        m_library.FunctionNamed<std::remove_pointer_t<QUOR_ConnectDeviceFn>>("QUOR_ConnectDevice");
    exports.isDeviceConnected =
        m_library.FunctionNamed<std::remove_pointer_t<QUOR_IsDeviceConnectedFn>>("QUOR_IsDeviceConnected");
    exports.getParamValue =
        m_library.FunctionNamed<std::remove_pointer_t<QUOR_GetParamValueFn>>("QUOR_GetParamValue");
    exports.setParamValue =
        m_library.FunctionNamed<std::remove_pointer_t<QUOR_SetParamValueFn>>("QUOR_SetParamValue");
    exports.disconnectDevice =
        m_library.FunctionNamed<std::remove_pointer_t<QUOR_DisconnectDeviceFn>>("QUOR_DisconnectDevice");
    exports.releaseAll = m_library.FunctionNamed<std::remove_pointer_t<QUOR_ReleaseAllFn>>("QUOR_ReleaseAll");
    exports.requestParamValues =
        m_library.FunctionNamed<std::remove_pointer_t<QUOR_RequestParamValuesFn>>("QUOR_RequestParamValues");
    // A library without all eight exports is not the device interface: use none of it.
    if (!exports.findDevices || !exports.connectDevice || !exports.isDeviceConnected ||
        !exports.getParamValue || !exports.setParamValue || !exports.disconnectDevice ||
        !exports.releaseAll || !exports.requestParamValues)
    {
        m_library.Close();
        m_problem = m_path + ": not a device library (some of its eight functions are missing)";
        return;
    }
    // IsLoaded tests only releaseAll. That holds because all eight pointers are set together here
    // and cleared together in Unload.
    m_exports = exports;
}

QUOR_DeviceInterface::~QUOR_DeviceInterface()
{
    Unload();
}

void QUOR_DeviceInterface::Unload()
{
    // Once unloaded, a further call returns at once, as the destructor's call does after an
    // explicit Unload.
    if (!IsLoaded())
        return;
    // No report runs once this returns, so the library can go.
    m_exports.releaseAll();
    // Cleared before the library closes, so IsLoaded is already false when the code goes.
    m_exports = Exports();
    m_library.Close();
}

std::int32_t QUOR_DeviceInterface::FindDevices(Variant& devices)
{
    // Cleared first, so `devices` is empty on the NotLoaded path as well.
    devices.Clear();
    if (!IsLoaded())
        return NotLoaded;
    QUOR_Variant record{};
    const std::int32_t result = m_exports.findDevices(&record);
    // The record is taken whatever the result, so a block filled alongside an error code is still
    // freed.
    devices = TakeRecord(record);
    return result;
}

std::int32_t QUOR_DeviceInterface::ConnectDevice(const Description& desc, ReportFunction report,
                                                 void* context)
{
    if (!IsLoaded())
        return NotLoaded;
    // Stored before connectDevice runs, so a report arriving during that call already reaches the
    // new function.
    m_report = report;
    m_reportContext = context;
    return m_exports.connectDevice(&desc, &QUOR_DeviceInterface::Report, this);
}

std::int32_t QUOR_DeviceInterface::IsDeviceConnected(const Description& desc)
{
    return IsLoaded() ? m_exports.isDeviceConnected(&desc) : NotLoaded;
}

std::int32_t QUOR_DeviceInterface::GetParamValue(const Description& desc, std::int32_t id, Variant& value)
{
    value.Clear();
    if (!IsLoaded())
        return NotLoaded;
    QUOR_Variant record{};
    const std::int32_t result = m_exports.getParamValue(&desc, id, &record);
    value = TakeRecord(record);
    return result;
}

std::int32_t QUOR_DeviceInterface::SetParamValue(const Description& desc, std::int32_t id,
                                                 const Variant& value)
{
    if (!IsLoaded())
        return NotLoaded;
    // The record borrows `value`'s payload, which the caller keeps alive for the whole call.
    const QUOR_Variant record = ToRecord(value);
    return m_exports.setParamValue(&desc, id, &record);
}

std::int32_t QUOR_DeviceInterface::DisconnectDevice(const Description& desc)
{
    return IsLoaded() ? m_exports.disconnectDevice(&desc) : NotLoaded;
}

std::int32_t QUOR_DeviceInterface::ReleaseAll()
{
    return IsLoaded() ? m_exports.releaseAll() : NotLoaded;
}

std::int32_t QUOR_DeviceInterface::RequestParamValues(const Description& desc, std::int32_t first,
                                                      std::int32_t count)
{
    return IsLoaded() ? m_exports.requestParamValues(&desc, first, count) : NotLoaded;
}

Variant QUOR_DeviceInterface::ToVariant(const QUOR_Variant& record)
{
    const auto* block = static_cast<const char*>(record.value.block);
    switch (record.kind)
    {
    case QUOR_KIND_BOOL:
        return Variant(record.value.boolean != 0);
    case QUOR_KIND_INT32:
        return Variant(record.value.int32);
    case QUOR_KIND_INT64:
        return Variant(record.value.int64);
    case QUOR_KIND_FLOAT:
        return Variant(record.value.real32);
    case QUOR_KIND_DOUBLE:
        return Variant(record.value.real64);
    case QUOR_KIND_BYTES_REF:
    case QUOR_KIND_BYTES_REF2:
    case QUOR_KIND_BYTES:
        return block != nullptr ? Variant(VariantKind::Bytes, block, record.size) : Variant();
    case QUOR_KIND_TEXT:
        // strnlen bounds the text by record.size. A block "ab\0cd" with size 5 gives "ab"; a block
        // without a zero within size is cut at size.
        return block != nullptr ? Variant(std::string(block, strnlen(block, record.size)).c_str())
                                : Variant();
    case QUOR_KIND_LIST:
        // A null block is accepted only with size 0, which gives an empty list. A null block with
        // a nonzero size gives an empty Variant.
        return block != nullptr || record.size == 0 ? Variant(VariantKind::List, block, record.size)
                                                    : Variant();
    default:
        return Variant();
    }
}

// The device argument is ignored, and 0 is returned on every path. Report reads the object through
// `context`.
std::int32_t QUOR_DeviceInterface::Report(void* context, std::int32_t, std::int32_t id,
                                          const QUOR_Variant* value) noexcept
{
    const auto* self = static_cast<const QUOR_DeviceInterface*>(context);
    if (self->m_report == nullptr || value == nullptr)
        return 0;
    // Nothing may unwind into the library's C frames, where it would end the program: a report
    // that fails on this side, even for want of memory, is dropped.
    try
    {
        self->m_report(self->m_reportContext, id, ToVariant(*value));
    }
    catch (...)
    {
    }
    return 0;
}

} // namespace Tavik
