#pragma once

#include <cstdint>

namespace Orvo
{

// A colour as the renderer takes it: red, green, blue and alpha, each nominally 0..1.
struct LColor
{
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    float alpha = 0.0f;

    bool operator==(const LColor&) const = default;
};

// The framework's value for "no colour": fully transparent white.
inline constexpr std::uint32_t NoColorARGB = 0x00FFFFFFu;

// Packs into 0xAARRGGBB: each channel times 255, rounded half away from zero, clamped to 0..255.
std::uint32_t ToARGB(const LColor& color);

// Each channel of 0xAARRGGBB divided by 255.
LColor FromARGB(std::uint32_t argb);

} // namespace Orvo
