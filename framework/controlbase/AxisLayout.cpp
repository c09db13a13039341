/*
 * One-axis arithmetic for placing a control, with no state kept between calls. Place computes an
 * extent from the position and size references. The limit helpers then grow or shrink that extent
 * around the anchor, and the two rounding steps turn it into whole pixels. LControl::ComputeRect
 * calls them in that order for X and for Y: Place and RoundEdges first, then the limits, then
 * SnapToPixels.
 */
#include "framework/controlbase/AxisLayout.h"

#include <cmath>

namespace Orvo::AxisLayout
{

namespace
{

double ReferencePoint(const Span& reference, float relative, double absolute)
{
    // The relative part is rounded on its own before the absolute offset is added; e.g. origin 10,
    // extent 101, relative 0.5 and absolute 3 give 10 + 51 + 3 = 64.
    return reference.origin + RoundHalfAway(relative * reference.extent) + absolute;
}

// The size that takes the edge on the far side of the anchor from position to the far edge.
double SizeToReach(double distance, float anchor)
{
    // The edge beyond the anchor lies (1 - anchor) of the size after the start, so distance 30
    // with anchor 0.25 gives size 40. A negative distance reaches back to the near edge, which
    // lies anchor of the size before the start. Any other combination gives 0, including anchor 1
    // with a positive distance.
    if (distance > 0.0 && anchor >= 0.0f && anchor < 1.0f)
        return distance / (1.0 - anchor);
    if (distance < 0.0 && anchor > 0.0f && anchor <= 1.0f)
        return distance / -anchor;
    return 0.0;
}

double FloorToPixel(double edge)
{
    const double floor = std::floor(edge);
    const double next = floor + 1.0;
    // 2.9999999999999996 lies about 4.4e-16 below 3, within 3 × 2^-52, so it floors to 3 and not
    // 2.
    return next - edge <= std::fabs(edge) * 0x1p-52 ? next : floor;
}

} // namespace

Extent Place(const AxisPosition& position, const Span& positionReference, const AxisSize& size,
             const Span& sizeReference, bool docked, double scrollOffset)
{
    const double start = ReferencePoint(positionReference, position.relative, position.absolute);
    double extent = 0.0;
    if (size.reference == SizeReference::Self)
        extent = size.absolute > 0.0 ? size.absolute : 0.0;
    else
        extent =
            SizeToReach(ReferencePoint(sizeReference, size.relative, size.absolute) - start, position.anchor);
    // The anchor point stays at start: anchor 0.5 with size 40 and start 100 gives position 80.
    Extent result{start - position.anchor * extent, extent};
    if (docked)
        result.position += scrollOffset;
    return result;
}

void ResizeAroundAnchor(Extent& extent, float anchor, double newSize)
{
    // Only the rounded share of the change moves the position; e.g. anchor 0.5 and a size going
    // from 10 to 15 move it back by 3 (2.5 rounded away from zero).
    extent.position -= RoundHalfAway(anchor * (newSize - extent.size));
    extent.size = newSize;
}

bool MoveFarEdge(Extent& extent, float anchor, double target)
{
    if (anchor < 0.0f || anchor >= 1.0f)
        return false;
    // The far edge moves by (1 - anchor) of the growth. So position 0, size 100, anchor 0.5 and
    // target 120 give growth 40, position -20 and size 140, ending at 120.
    const double growth = (target - (extent.position + extent.size)) / (1.0 - anchor);
    extent.position -= anchor * growth;
    extent.size += growth;
    return true;
}

bool MoveNearEdge(Extent& extent, float anchor, double target)
{
    if (anchor <= 0.0f || anchor > 1.0f)
        return false;
    // The near edge moves back by anchor of the growth: position 50, target 30 and anchor 0.5 give
    // growth 40 and position 30.
    const double growth = (extent.position - target) / anchor;
    extent.position -= anchor * growth;
    extent.size += growth;
    return true;
}

Extent RoundEdges(const Extent& extent)
{
    const double start = RoundHalfAway(extent.position);
    return {start, RoundHalfAway(extent.position + extent.size) - start};
}

Extent SnapToPixels(const Extent& extent)
{
    Extent flipped = extent;
    // A negative size is turned into a positive one starting at the other edge, so both floors
    // work on a left-to-right span.
    if (flipped.size < 0.0)
    {
        flipped.position += flipped.size;
        flipped.size = -flipped.size;
    }
    const double start = FloorToPixel(flipped.position);
    return {start, FloorToPixel(flipped.position + flipped.size) - start};
}

} // namespace Orvo::AxisLayout
