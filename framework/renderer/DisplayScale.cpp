/*
 * Holds the display scale in a file-local value that starts at 1.
 */
#include "framework/renderer/DisplayScale.h"

#include <algorithm>
#include <cmath>

namespace Orvo
{

namespace
{

double s_scale = 1.0;

} // namespace

double DisplayScale::Get()
{
    return s_scale;
}

void DisplayScale::Set(double scale)
{
    // NaN or infinity gives 1; 6.0 is clamped to 4.0.
    s_scale = std::isfinite(scale) ? std::clamp(scale, Smallest, Largest) : 1.0;
}

bool DisplayScale::IsWhole(double scale)
{
    return scale == std::floor(scale);
}

} // namespace Orvo
