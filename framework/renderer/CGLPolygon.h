#pragma once

#include "framework/renderer/Geometry.h"

#include <vector>

namespace Orvo
{

// Fills polygons through the one process-wide GLU tessellator, created by the first use: normal
// (0, 0, 1), tolerance 1, the default (odd) winding rule, vertices straight to GL; where edges cross
// new vertices are made, so self-crossing outlines fill too. Used while the
// renderer's context is current, inside a display list or not.
class CGLPolygon
{
public:
    // Emits the filled contour through the points.
    static void Fill(const std::vector<PointF>& points);
};

} // namespace Orvo
