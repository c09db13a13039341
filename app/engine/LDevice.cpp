/*
 * Provides the engine's device module. CreateChildren builds its three children. Placement and
 * routing come from IDevice. Because the device owns no identifiers itself, any local read or
 * write aimed at it throws.
 */
#include "app/engine/LDevice.h"

using namespace Orvo;

namespace Tavik
{

void LDevice::SetFirstParamID(LParameterizedModule* parent, std::int32_t first, std::int32_t extra)
{
    IDevice::SetFirstParamID(parent, first, extra);
    // The device must share the root's first identifier.
    CheckFirstParamID(0, {"LDevice::SetFirstParamID", "Engine\\Device", 32});
}

HRESULT LDevice::SetParamValueLocal(std::int32_t, const Variant&)
{
    // IDevice constructs with a count of 0, so no id can belong here and reaching this is always a
    // logic error.
    Throw<std::logic_error>({"LDevice::SetParamValueLocal", "Engine\\Device", 40});
}

void LDevice::GetParamValueLocal(Variant&, std::int32_t)
{
    Throw<std::logic_error>({"LDevice::GetParamValueLocal", "Engine\\Device", 46});
}

void LDevice::CreateChildren()
{
    // SetFirstParamID only places children that exist. These must therefore be created before the
    // device is placed.
    m_versions = CreateParamModule<LVersions>();
    m_properties = CreateParamModule<LDriverStandardProperties>();
    m_audioStatus = CreateParamModule<LAudioStatus>();
}

} // namespace Tavik
