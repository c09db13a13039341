#pragma once

#include "framework/objectbase/LRefCountedObject.h"
#include "framework/utilities/StringT.h"

#include <cstdint>

namespace Orvo
{

// A colour with each component from 0 to 1, as skins give it (hexadecimal AARRGGBB divided by 255).
struct ColorF
{
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    float alpha = 0.0f;

    bool operator==(const ColorF&) const = default;
};

// A named colour source read from the skin: a solid colour or a linear or radial gradient whose
// points the colorizing code interprets. Owned by the control factory and shared by the visual
// parts that use it; unchanged after loading.
class LColorizer : public virtual LRefCountedObject
{
public:
    enum class Kind : std::int32_t
    {
        Solid = 0,
        LinearGradient = 1,
        RadialGradient = 2,
    };

    StringW name;
    Kind kind = Kind::Solid;
    ColorF color;
    // All zero for a solid colour.
    ColorF endColor;
    float gradientStartX = 0.0f;
    float gradientStartY = 0.0f;
    float gradientEndX = 0.0f;
    float gradientEndY = 0.0f;
};

} // namespace Orvo
