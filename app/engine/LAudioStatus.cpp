/*
 * Provides the engine's audio-status module, which adds consistency checks to the base behaviour.
 * It must sit 9 identifiers after the root's first. Each local read or write must name one of its
 * own 2 identifiers before being passed up the parent chain.
 */
#include "app/engine/LAudioStatus.h"

#include "app/engine/IDevice.h"

using namespace Orvo;

namespace Tavik
{

void LAudioStatus::SetFirstParamID(LParameterizedModule* parent, std::int32_t first, std::int32_t extra)
{
    IAudioStatus::SetFirstParamID(parent, first, extra);
    // The check runs after the base has stored the new first identifier. For example, a root at
    // 100 must place this module at 109, or a logic error is thrown.
    CheckFirstParamID(IDevice::AudioStatusOffset,
                      {"LAudioStatus::SetFirstParamID", "Engine\\AudioStatus", 32});
}

HRESULT LAudioStatus::SetParamValueLocal(std::int32_t id, const Variant& value)
{
    // An id outside the module's two throws before anything is forwarded.
    CheckOwnParamID(id, {"LAudioStatus::SetParamValueLocal", "Engine\\AudioStatus", 55});
    return IAudioStatus::SetParamValueLocal(id, value);
}

void LAudioStatus::GetParamValueLocal(Variant& value, std::int32_t id)
{
    CheckOwnParamID(id, {"LAudioStatus::GetParamValueLocal", "Engine\\AudioStatus", 88});
    IAudioStatus::GetParamValueLocal(value, id);
}

} // namespace Tavik
