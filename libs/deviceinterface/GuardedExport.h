#pragma once

#include "libs/deviceinterface/DeviceInterface.h"

namespace DeviceSim
{

// Runs the body of a C export. No C++ exception may cross into a C host: out of memory or out of
// threads is a failed call.
template <typename Body> int32_t GuardedExport(Body&& body) noexcept
{
    try
    {
        return body();
    }
    catch (...)
    {
        return QUOR_E_FAIL;
    }
}

} // namespace DeviceSim
