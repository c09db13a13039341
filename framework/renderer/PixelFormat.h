#pragma once

#include <cstdint>

namespace Orvo
{

// Conversions between the framework's pixels (0xAARRGGBB, colour not multiplied by alpha) and the
// premultiplied form the 2D engine draws with. Both round to nearest, so premultiplied → straight →
// premultiplied gives back every valid pixel exactly.
std::uint32_t PremultiplyPixel(std::uint32_t argb);
std::uint32_t UnpremultiplyPixel(std::uint32_t premultiplied);

void PremultiplyRow(const std::uint32_t* source, std::uint32_t* target, std::int32_t count);
void UnpremultiplyRow(const std::uint32_t* source, std::uint32_t* target, std::int32_t count);

} // namespace Orvo
