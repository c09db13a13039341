/*
 * Converts between float colours and packed 0xAARRGGBB words. A packed word survives a round trip
 * unchanged.
 */
#include "framework/renderer/LColor.h"

#include "framework/renderer/Geometry.h"

#include <algorithm>

namespace Orvo
{

namespace
{

// Out-of-range values clamp, so 1.2 gives 306 and is stored as 255.
std::uint32_t ToChannel(float value)
{
    return static_cast<std::uint32_t>(std::clamp(RoundToInt(static_cast<double>(value) * 255.0), 0, 255));
}

float FromChannel(std::uint32_t argb, int shift)
{
    return static_cast<float>((argb >> shift) & 0xFFu) / 255.0f;
}

} // namespace

std::uint32_t ToARGB(const LColor& color)
{
    return ToChannel(color.alpha) << 24 | ToChannel(color.red) << 16 | ToChannel(color.green) << 8 |
           ToChannel(color.blue);
}

LColor FromARGB(std::uint32_t argb)
{
    return {FromChannel(argb, 16), FromChannel(argb, 8), FromChannel(argb, 0), FromChannel(argb, 24)};
}

} // namespace Orvo
