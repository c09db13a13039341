/*
 * Lays out and routes the device's parameter range across its three children. SetFirstParamID
 * places each child that exists at its fixed offset. FindParamModule picks the child by offset and
 * lets that child resolve the id.
 */
#include "app/engine/IDevice.h"

using namespace Orvo;

namespace Tavik
{

void IDevice::SetFirstParamID(LParameterizedModule* parent, std::int32_t first, std::int32_t extra)
{
    // Children are placed with the device as their parent and extra 0. For example, with first 100
    // the versions module gets 100–101, the properties module 102–108, and audio status 109–110.
    LParameterizedModule::SetFirstParamID(parent, first, extra);
    if (const RCPtr<IVersions> versions = GetVersions())
        versions->SetFirstParamID(this, first + VersionsOffset, 0);
    if (const RCPtr<IDriverStandardProperties> properties = GetDriverStandardProperties())
        properties->SetFirstParamID(this, first + DriverStandardPropertiesOffset, 0);
    if (const RCPtr<IAudioStatus> status = GetAudioStatus())
        status->SetFirstParamID(this, first + AudioStatusOffset, 0);
}

LParameterizedModule* IDevice::FindParamModule(std::int32_t id)
{
    const std::uint32_t offset = RelativeParamID(id, GetFirstParamID());
    RCPtr<LParameterizedModule> child;
    // For example, an offset of 5 falls in 2–8 and goes to the properties module. An offset of 11
    // or more matches no child and gives null.
    if (offset < DriverStandardPropertiesOffset)
        child = GetVersions();
    else if (offset < AudioStatusOffset)
        child = GetDriverStandardProperties();
    else if (offset < ParamCount)
        child = GetAudioStatus();
    // A missing child also gives null.
    return child ? child->FindParamModule(id) : nullptr;
}

} // namespace Tavik
