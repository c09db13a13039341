#pragma once

#include "app/engine/LParameterizedModule.h"

namespace Tavik
{

// The interface of the driver standard properties (buffer size, sample rate, clock), owning 7 parameter
// identifiers. The engine's module and the user interface's panel implement it; the device module above holds
// it.
class IDriverStandardProperties : public LParameterizedModule
{
public:
    static constexpr std::int32_t ParamCount = 7;

    IDriverStandardProperties() : LParameterizedModule(ParamCount) {}
};

} // namespace Tavik
