#pragma once

#include "app/engine/IVersions.h"

namespace Tavik
{

// The engine's versions module (identifiers 0 and 1 from the root): accepts reads and writes of its own
// identifiers only and passes them up to the root, which holds the values. Owned by the engine's device
// module.
class LVersions : public IVersions
{
public:
    // Also checks that the module starts where the device layout puts it.
    void SetFirstParamID(LParameterizedModule* parent, std::int32_t first, std::int32_t extra) override;
    Orvo::HRESULT SetParamValueLocal(std::int32_t id, const Orvo::Variant& value) override;
    void GetParamValueLocal(Orvo::Variant& value, std::int32_t id) override;
    // A leaf has no children.
    void CreateChildren() {}
};

} // namespace Tavik
