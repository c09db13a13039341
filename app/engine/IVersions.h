#pragma once

#include "app/engine/LParameterizedModule.h"

namespace Tavik
{

// The interface of the versions module (two version values), owning 2 parameter identifiers. The engine's
// module and the user interface's panel implement it; the device module above holds it.
class IVersions : public LParameterizedModule
{
public:
    static constexpr std::int32_t ParamCount = 2;

    IVersions() : LParameterizedModule(ParamCount) {}
};

} // namespace Tavik
