/*
 * Adds layout and ownership checks to the versions module. The place in the tree is verified after
 * the base has stored it, and each local read or write checks that the module owns the identifier
 * before the base handles it.
 */
#include "app/engine/LVersions.h"

#include "app/engine/IDevice.h"

using namespace Orvo;

namespace Tavik
{

void LVersions::SetFirstParamID(LParameterizedModule* parent, std::int32_t first, std::int32_t extra)
{
    IVersions::SetFirstParamID(parent, first, extra);
    CheckFirstParamID(IDevice::VersionsOffset, {"LVersions::SetFirstParamID", "Engine\\Versions", 32});
}

HRESULT LVersions::SetParamValueLocal(std::int32_t id, const Variant& value)
{
    CheckOwnParamID(id, {"LVersions::SetParamValueLocal", "Engine\\Versions", 55});
    return IVersions::SetParamValueLocal(id, value);
}

void LVersions::GetParamValueLocal(Variant& value, std::int32_t id)
{
    CheckOwnParamID(id, {"LVersions::GetParamValueLocal", "Engine\\Versions", 88});
    IVersions::GetParamValueLocal(value, id);
}

} // namespace Tavik
