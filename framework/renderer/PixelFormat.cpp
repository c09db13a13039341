/*
 * Converts 0xAARRGGBB pixels between straight and premultiplied colour, one pixel or one row at a
 * time, scaling each colour channel with rounding and leaving alpha as it is.
 */
#include "framework/renderer/PixelFormat.h"

#include <algorithm>

namespace Orvo
{

std::uint32_t PremultiplyPixel(std::uint32_t argb)
{
    const std::uint32_t alpha = argb >> 24;
    // Opaque pixels are the same in both forms.
    if (alpha == 0xFF)
        return argb;
    // A fully transparent pixel becomes 0, dropping its colour bits.
    if (alpha == 0)
        return 0;
    // 255 is odd, so channel × alpha / 255 never ends in exactly one half.
    const auto scale = [alpha](std::uint32_t channel) { return (channel * alpha + 127) / 255; };
    return alpha << 24 | scale((argb >> 16) & 0xFF) << 16 | scale((argb >> 8) & 0xFF) << 8 |
           scale(argb & 0xFF);
}

std::uint32_t UnpremultiplyPixel(std::uint32_t premultiplied)
{
    const std::uint32_t alpha = premultiplied >> 24;
    if (alpha == 0xFF)
        return premultiplied;
    if (alpha == 0)
        return 0;
    // The clamp holds a channel above alpha, which no premultiplied pixel has, at 255; 128 at
    // alpha 128 gives (32640 + 64) / 128 = 255.
    const auto scale = [alpha](std::uint32_t channel)
    { return std::min<std::uint32_t>((channel * 255 + alpha / 2) / alpha, 255); };
    return alpha << 24 | scale((premultiplied >> 16) & 0xFF) << 16 | scale((premultiplied >> 8) & 0xFF) << 8 |
           scale(premultiplied & 0xFF);
}

void PremultiplyRow(const std::uint32_t* source, std::uint32_t* target, std::int32_t count)
{
    std::transform(source, source + count, target, PremultiplyPixel);
}

void UnpremultiplyRow(const std::uint32_t* source, std::uint32_t* target, std::int32_t count)
{
    std::transform(source, source + count, target, UnpremultiplyPixel);
}

} // namespace Orvo
