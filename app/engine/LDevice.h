#pragma once

#include "app/engine/IDevice.h"
#include "app/engine/LAudioStatus.h"
#include "app/engine/LDriverStandardProperties.h"
#include "app/engine/LVersions.h"

namespace Tavik
{

// The engine's device module: owns the versions, driver-standard-properties and audio-status
// modules and passes their reads and writes up to the root. Owned by the engine's root module.
class LDevice : public IDevice
{
public:
    // Also checks that the device starts where its root does.
    void SetFirstParamID(LParameterizedModule* parent, std::int32_t first, std::int32_t extra) override;
    // The device owns no identifier: both always raise a logic error.
    Orvo::HRESULT SetParamValueLocal(std::int32_t id, const Orvo::Variant& value) override;
    void GetParamValueLocal(Orvo::Variant& value, std::int32_t id) override;

    Orvo::RCPtr<IVersions> GetVersions() override { return m_versions; }
    Orvo::RCPtr<IDriverStandardProperties> GetDriverStandardProperties() override { return m_properties; }
    Orvo::RCPtr<IAudioStatus> GetAudioStatus() override { return m_audioStatus; }
    void CreateChildren();

private:
    Orvo::RCPtr<LVersions> m_versions;
    Orvo::RCPtr<LDriverStandardProperties> m_properties;
    Orvo::RCPtr<LAudioStatus> m_audioStatus;
};

} // namespace Tavik
