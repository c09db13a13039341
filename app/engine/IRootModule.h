#pragma once

#include "app/engine/IDevice.h"

namespace Tavik
{

// The interface of the root of a module tree: owns the device module and is where reads, writes
// and announcements of the whole tree start. The engine's root keeps the value store and talks to
// the device library; the user interface's main control implements it to route announced changes.
class IRootModule : public LParameterizedModule
{
public:
    // Identifiers relative to the root's first one that no module owns: read from the device on
    // every request.
    static constexpr std::int32_t AttachedParamOffset = -2;
    static constexpr std::int32_t LatenciesParamOffset = -248;

    IRootModule() : LParameterizedModule(0) {}

    // Also places the device.
    void SetFirstParamID(LParameterizedModule* parent, std::int32_t first, std::int32_t extra) override;
    // Routes to the device; null outside the device's range.
    LParameterizedModule* FindParamModule(std::int32_t id) override;

    virtual Orvo::HRESULT NotifyParamValueChanged(std::int32_t id, const Orvo::Variant& value) = 0;
    // Validated by the owning module and sent on; stored and announced once accepted. Without a
    // device, stored and announced at once. E_FAIL for an identifier that no module owns.
    virtual Orvo::HRESULT SetParamValue(std::int32_t id, const Orvo::Variant& value);
    virtual void GetParamValue(Orvo::Variant& value, std::int32_t id);
    // Reads each identifier of the range and announces it, in order. Returns 0.
    virtual Orvo::HRESULT BroadcastParamValues(std::int32_t first, std::int32_t count);
    virtual Orvo::RCPtr<IDevice> GetDevice() = 0;

protected:
    // True once the root runs without a device: writes then only reach the store.
    virtual bool HasNoDevice() const { return false; }
    // The value BroadcastParamValues announces for `id`.
    virtual void GetBroadcastValue(Orvo::Variant& value, std::int32_t id) { GetParamValue(value, id); }
};

} // namespace Tavik
