/*
 * Clamps a window rectangle into an area, leaving it alone when the area is empty.
 */
#include "framework/platform/WindowGeometry.h"

#include <algorithm>

namespace Orvo::Platform
{

Rect KeepInside(Rect window, const Rect& area)
{
    if (area.width <= 0 || area.height <= 0)
        return window;
    // Shrinking first keeps each clamp's upper bound at or above its lower one.
    window.width = std::min(window.width, area.width);
    window.height = std::min(window.height, area.height);
    window.x = std::clamp(window.x, area.x, area.x + area.width - window.width);
    window.y = std::clamp(window.y, area.y, area.y + area.height - window.height);
    return window;
}

} // namespace Orvo::Platform
