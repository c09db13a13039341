#pragma once

#include "framework/renderer/LColor.h"

#include <cstdint>

namespace Orvo
{

// What colorizing needs to know of a skin's colorizer: a solid colour, or a linear or radial
// gradient between two colours. Gradient points are fractions of the coloured bitmap's width and
// height (0, 0 the top-left corner, 1, 1 the bottom-right one); a radial gradient is centred on the
// start point and reaches the end colour at the end point. A plain value, copied by whoever colors.
struct ColorizerValues
{
    enum class Kind : std::int32_t
    {
        Solid = 0,
        LinearGradient = 1,
        RadialGradient = 2,
    };

    Kind kind = Kind::Solid;
    LColor color;
    LColor endColor;
    float startX = 0.0f;
    float startY = 0.0f;
    float endX = 0.0f;
    float endY = 0.0f;

    // A gradient between equal colours is a solid colour.
    bool IsGradient() const { return kind != Kind::Solid && color != endColor; }
};

} // namespace Orvo
