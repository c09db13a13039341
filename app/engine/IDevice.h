#pragma once

#include "app/engine/IAudioStatus.h"
#include "app/engine/IDriverStandardProperties.h"
#include "app/engine/IVersions.h"

namespace Tavik
{

// The interface of the device module: owns no identifier itself but places and routes to its
// three children, which own the device's eleven parameters. The engine's device and the user
// interface's device view implement it; the root module above holds it.
class IDevice : public LParameterizedModule
{
public:
    // Offsets of the children's ranges from the device's first identifier.
    static constexpr std::int32_t VersionsOffset = 0;
    static constexpr std::int32_t DriverStandardPropertiesOffset = 2;
    static constexpr std::int32_t AudioStatusOffset = 9;
    static constexpr std::int32_t ParamCount = 11;

    IDevice() : LParameterizedModule(0) {}

    // Also places the children that exist.
    void SetFirstParamID(LParameterizedModule* parent, std::int32_t first, std::int32_t extra) override;
    // Routes to the child that owns `id`; null outside the device's range.
    LParameterizedModule* FindParamModule(std::int32_t id) override;

    virtual Orvo::RCPtr<IVersions> GetVersions() = 0;
    virtual Orvo::RCPtr<IDriverStandardProperties> GetDriverStandardProperties() = 0;
    virtual Orvo::RCPtr<IAudioStatus> GetAudioStatus() = 0;
};

} // namespace Tavik
