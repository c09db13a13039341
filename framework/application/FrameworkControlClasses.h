#pragma once

#include "framework/controlbase/LControlDescriptor.h"

#include <cstdint>
#include <span>

namespace Orvo
{

// One control class the framework registers at start-up: the name skins use, the create function
// of the class behind it, and the source line that a failed registration reports (kept as the
// program has always reported it, whatever this table's own layout).
struct FrameworkControlClass
{
    const wchar_t* name;
    ControlCreateFunction create;
    std::int32_t line;
};

// The framework's control classes in registration order. The application object registers them
// and the skin checker builds its factory from them.
std::span<const FrameworkControlClass> GetFrameworkControlClasses();

} // namespace Orvo
