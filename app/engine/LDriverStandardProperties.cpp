/*
 * Provides the engine's driver standard properties module, which adds checks to the base
 * behaviour. It must start 2 identifiers after the root's first. Each local read or write must
 * name one of its 7 identifiers before being passed up to the parent.
 */
#include "app/engine/LDriverStandardProperties.h"

#include "app/engine/IDevice.h"

using namespace Orvo;

namespace Tavik
{

void LDriverStandardProperties::SetFirstParamID(LParameterizedModule* parent, std::int32_t first,
                                                std::int32_t extra)
{
    IDriverStandardProperties::SetFirstParamID(parent, first, extra);
    // For example, a root at 100 requires this module to start at 102. Any other value throws a
    // logic error.
    CheckFirstParamID(IDevice::DriverStandardPropertiesOffset,
                      {"LDriverStandardProperties::SetFirstParamID", "Engine\\DriverStandardProperties", 32});
}

HRESULT LDriverStandardProperties::SetParamValueLocal(std::int32_t id, const Variant& value)
{
    // An id outside the seven throws before the write is passed to the parent.
    CheckOwnParamID(
        id, {"LDriverStandardProperties::SetParamValueLocal", "Engine\\DriverStandardProperties", 80});
    return IDriverStandardProperties::SetParamValueLocal(id, value);
}

void LDriverStandardProperties::GetParamValueLocal(Variant& value, std::int32_t id)
{
    CheckOwnParamID(
        id, {"LDriverStandardProperties::GetParamValueLocal", "Engine\\DriverStandardProperties", 138});
    IDriverStandardProperties::GetParamValueLocal(value, id);
}

} // namespace Tavik
