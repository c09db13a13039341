/*
 * Provides the root of a module tree. It places the device at the root's own first identifier and
 * only routes ids inside the device's eleven. Writes are validated by the owning module before
 * they are stored. Reads fall back to the store when there is no device. BroadcastParamValues
 * re-announces a range id by id.
 */
#include "app/engine/IRootModule.h"

using namespace Orvo;

namespace Tavik
{

void IRootModule::SetFirstParamID(LParameterizedModule* parent, std::int32_t first, std::int32_t extra)
{
    LParameterizedModule::SetFirstParamID(parent, first, extra);
    if (const RCPtr<IDevice> device = GetDevice())
        device->SetFirstParamID(this, first, 0);
}

LParameterizedModule* IRootModule::FindParamModule(std::int32_t id)
{
    // The range is checked before asking the device. For example, with first 100, id 111 gives
    // null.
    if (RelativeParamID(id, GetFirstParamID()) >= static_cast<std::uint32_t>(IDevice::ParamCount))
        return nullptr;
    const RCPtr<IDevice> device = GetDevice();
    return device ? device->FindParamModule(id) : nullptr;
}

HRESULT IRootModule::SetParamValue(std::int32_t id, const Variant& value)
{
    // Without a device, nothing is validated and the value goes straight to the store.
    if (HasNoDevice())
        return StoreParamValue(id, value);
    LParameterizedModule* owner = FindParamModule(id);
    if (owner == nullptr)
        return E_FAIL;
    // The owner's local write passes up the parent chain. The value is only stored once that
    // succeeds.
    const HRESULT result = owner->SetParamValueLocal(id, value);
    if (Failed(result))
        return result;
    return StoreParamValue(id, value);
}

void IRootModule::GetParamValue(Variant& value, std::int32_t id)
{
    if (HasNoDevice())
    {
        GetStoredParamValue(value, id);
        return;
    }
    if (LParameterizedModule* owner = FindParamModule(id))
        owner->GetParamValueLocal(value, id);
    else
        value.Clear();
}

HRESULT IRootModule::BroadcastParamValues(std::int32_t first, std::int32_t count)
{
    // Each id from first to first+count-1 is read and then announced in order. A count of 0 or
    // less announces nothing, and notification results are ignored.
    for (std::int32_t i = 0; i < count; ++i)
    {
        Variant value;
        GetBroadcastValue(value, first + i);
        NotifyParamValueChanged(first + i, value);
    }
    return S_OK;
}

} // namespace Tavik
