#pragma once

#include "app/engine/LParameterizedModule.h"

namespace Tavik
{

// The interface of the audio-status module (streaming state and a second status value), owning 2 parameter
// identifiers. The engine's module and the user interface's panel implement it; the device module above holds
// it.
class IAudioStatus : public LParameterizedModule
{
public:
    static constexpr std::int32_t ParamCount = 2;

    IAudioStatus() : LParameterizedModule(ParamCount) {}
};

} // namespace Tavik
