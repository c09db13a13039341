/*
 * Implements the root of the parameter tree. Writes from children go to the device library, values
 * come back into a fixed store of StoredParamCount entries, and each change of a stored value is
 * passed to the change callback. Store indices are identifiers relative to GetFirstParamID(), and
 * announcements add it back, so the first identifier should be set before the device connects.
 * After connecting, reports from the library enter through OnDeviceReport. A per-index store count
 * lets a read from the device notice that a report overtook it while the lock was released.
 */
#include "app/engine/LRootModule.h"

#include <cstring>
#include <utility>

using namespace Orvo;

namespace Tavik
{

namespace
{

// Size of one device description. ConnectFirstDevice first checks that the FindDevices block is at
// least this large, then copies exactly this many bytes from it.
constexpr std::size_t DescriptionSize = sizeof(QUOR_DeviceInterface::Description);

} // namespace

// With noDevice the library gets NoLoad instead of the path, so nothing is loaded; the file
// descriptor is handed on in both cases.
LRootModule::LRootModule(bool noDevice, const std::string& libraryPath, Platform::UniqueFd libraryFile)
    : m_noDevice(noDevice),
      m_deviceInterface(noDevice ? QUOR_DeviceInterface::NoLoad : libraryPath, std::move(libraryFile))
{
}

LRootModule::~LRootModule()
{
    // Reports take the lock and read the store: they must end before any member goes.
    m_deviceInterface.Unload();
}

// Called by CreateParamModule once the root holds its first reference; the device module is the
// root's only child.
void LRootModule::CreateChildren()
{
    m_device = CreateParamModule<LDevice>();
}

HRESULT LRootModule::SetParamValueLocal(std::int32_t, const Variant&)
{
    Throw<std::logic_error>({"LRootModule::SetParamValueLocal", "Engine\\RootModule", 25});
}

void LRootModule::GetParamValueLocal(Variant&, std::int32_t)
{
    Throw<std::logic_error>({"LRootModule::GetParamValueLocal", "Engine\\RootModule", 31});
}

HRESULT LRootModule::SetParamValueChild(std::int32_t id, const Variant& value)
{
    // The identifier is made relative to the root, which is the library's numbering: with first
    // 1000, identifier 1003 reaches the library as 3.
    return m_deviceInterface.SetParamValue(m_description, id - GetFirstParamID(), value);
}

void LRootModule::GetParamValueChild(Variant& value, std::int32_t id)
{
    GetStoredParamValue(value, id);
}

HRESULT LRootModule::StoreParamValue(std::int32_t id, const Variant& value)
{
    // Unsigned relative index: with first 1000, identifier 995 wraps to a huge value and 1011
    // gives 11, and both fail the bound of StoredParamCount (eleven).
    const std::size_t index = RelativeParamID(id, GetFirstParamID());
    if (index >= StoredParamCount)
        return -1;
    StoreAndAnnounce(index, value);
    return S_OK;
}

void LRootModule::StoreAndAnnounce(std::size_t index, const Variant& value)
{
    const std::lock_guard guard(m_lock);
    if (!AreEqual(m_values[index], value))
    {
        // Announced before it is stored: an announcement that fails leaves the store as it was,
        // so the same value, reported again, is announced again.
        NotifyParamValueChanged(GetFirstParamID() + static_cast<std::int32_t>(index), value);
        m_values[index] = value;
    }
    // Counted even when the value is unchanged, so a ReadIntoStore that started before this call
    // drops its older read.
    ++m_storeCounts[index];
}

void LRootModule::GetStoredParamValue(Variant& value, std::int32_t id)
{
    const std::size_t index = RelativeParamID(id, GetFirstParamID());
    const std::lock_guard guard(m_lock);
    // An identifier outside the store clears the value instead of failing.
    if (index < StoredParamCount)
        value = m_values[index];
    else
        value.Clear();
}

HRESULT LRootModule::NotifyParamValueChanged(std::int32_t id, const Variant& value)
{
    const std::lock_guard guard(m_lock);
    // Runs with the lock held. Returns S_FALSE without a callback, otherwise the callback's
    // result, which StoreAndAnnounce and ReadIntoStore ignore.
    return m_callback != nullptr ? m_callback(m_callbackContext, id, value) : S_FALSE;
}

void LRootModule::GetParamValue(Variant& value, std::int32_t id)
{
    const std::int32_t first = GetFirstParamID();
    // Latencies and the attached state are read live from the library, not from the store. Without
    // a device the attached state is false, and the library is not asked.
    if (id == first + LatenciesParamOffset)
        m_deviceInterface.GetParamValue(m_description, LatenciesParamOffset, value);
    else if (id == first + AttachedParamOffset && m_noDevice)
        value = Variant(false);
    else if (id == first + AttachedParamOffset)
        m_deviceInterface.GetParamValue(m_description, AttachedParamOffset, value);
    else
        IRootModule::GetParamValue(value, id);
}

HRESULT LRootModule::SetParamValue(std::int32_t id, const Variant& value)
{
    // The base's result is returned even if the read-back below changes the stored value. The
    // read-back runs whether or not the write succeeded.
    const HRESULT result = IRootModule::SetParamValue(id, value);
    const std::size_t index = RelativeParamID(id, GetFirstParamID());
    if (!m_noDevice && index < StoredParamCount)
        ReadIntoStore(index, true);
    return result;
}

void LRootModule::ReadBackParamValues(std::int32_t first, std::int32_t count)
{
    if (m_noDevice)
        return;
    for (std::int32_t id = first; id < first + count; ++id)
    {
        const std::size_t index = RelativeParamID(id, GetFirstParamID());
        // Identifiers outside the store are skipped, so a range wider than the store only
        // refreshes its stored part.
        if (index < StoredParamCount)
            ReadIntoStore(index, true);
    }
}

void LRootModule::ReadIntoStore(std::size_t index, bool announce)
{
    std::uint64_t storesBefore;
    {
        const std::lock_guard guard(m_lock);
        // The count is sampled, the lock dropped for the library call and the count compared
        // again. A store or report in between makes this read older, and it is dropped without
        // announcing.
        storesBefore = m_storeCounts[index];
    }
    Variant value;
    m_deviceInterface.GetParamValue(m_description, static_cast<std::int32_t>(index), value);
    const std::lock_guard guard(m_lock);
    if (m_storeCounts[index] != storesBefore)
        return;
    // An empty read keeps the stored value, but it is still announced when asked.
    if (!value.IsEmpty())
    {
        m_values[index] = value;
        // Counting this store makes any other read already in progress for the index drop its
        // result too.
        ++m_storeCounts[index];
    }
    if (announce)
        NotifyParamValueChanged(GetFirstParamID() + static_cast<std::int32_t>(index), m_values[index]);
}

void LRootModule::GetBroadcastValue(Variant& value, std::int32_t id)
{
    // Straight from the library, so that a missing library announces an empty value even without a
    // device: that is how the user interface learns of it.
    if (id == GetFirstParamID() + AttachedParamOffset)
        m_deviceInterface.GetParamValue(m_description, AttachedParamOffset, value);
    else
        GetParamValue(value, id);
}

void LRootModule::SetChangeCallback(ChangeCallback callback, void* context)
{
    const std::lock_guard guard(m_lock);
    m_callback = callback;
    m_callbackContext = context;
}

void LRootModule::ConnectFirstDevice()
{
    if (m_noDevice)
        return;
    Variant devices;
    // Only a result of kind ExternalBytes or later is taken as a device list, and only the first
    // description in it is used.
    if (Succeeded(m_deviceInterface.FindDevices(devices)) && devices.GetKind() >= VariantKind::ExternalBytes)
    {
        std::uint32_t size = 0;
        const void* data = devices.GetData(size);
        if (data != nullptr && size >= DescriptionSize)
        {
            std::memcpy(&m_description, data, DescriptionSize);
            m_deviceInterface.ConnectDevice(m_description, &LRootModule::OnDeviceReport, this);
        }
    }
    // A non-zero answer means no connection, including when discovery found nothing. The root then
    // switches to no-device mode, so reads and read-backs skip the library.
    if (m_deviceInterface.IsDeviceConnected(m_description) != 0)
    {
        m_noDevice = true;
        return;
    }
    for (std::size_t index = 0; index < StoredParamCount; ++index)
        ReadIntoStore(index, false);
}

void LRootModule::DisconnectDevice()
{
    if (!m_noDevice)
        m_deviceInterface.DisconnectDevice(m_description);
}

void LRootModule::OnDeviceReport(void* context, std::int32_t deviceId, const Variant& value)
{
    // The context is this root, as given to ConnectDevice.
    static_cast<LRootModule*>(context)->ReportParamValue(deviceId, value);
}

void LRootModule::ReportParamValue(std::int32_t deviceId, const Variant& value)
{
    // The lock is taken here and again inside StoreAndAnnounce, which only works because the mutex
    // is recursive.
    const std::lock_guard guard(m_lock);
    if (deviceId == AttachedParamOffset)
        NotifyParamValueChanged(GetFirstParamID() + AttachedParamOffset, value);
    else if (deviceId >= 0 && deviceId < StoredParamCount)
        StoreAndAnnounce(static_cast<std::size_t>(deviceId), value);
}

bool LRootModule::AreEqual(const Variant& first, const Variant& second)
{
    // Kinds must match first. Empty values are always equal. Referenced blocks are equal only when
    // they share pointer and size, so two external blocks with equal bytes at different addresses
    // count as a change and are announced.
    if (first.GetKind() != second.GetKind())
        return false;
    std::uint32_t firstSize = 0;
    std::uint32_t secondSize = 0;
    const void* firstData = first.GetData(firstSize);
    const void* secondData = second.GetData(secondSize);
    switch (first.GetKind())
    {
    case VariantKind::Empty:
        return true;
    case VariantKind::ExternalBytes:
    case VariantKind::ExternalBlock:
        return firstData == secondData && firstSize == secondSize;
    default:
        // Numbers compare as stored, owned blocks byte by byte.
        return firstSize == secondSize &&
               (firstSize == 0 || std::memcmp(firstData, secondData, firstSize) == 0);
    }
}

} // namespace Tavik
