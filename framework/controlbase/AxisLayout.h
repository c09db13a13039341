#pragma once

#include "framework/controlbase/LLayoutDescriptor.h"
#include "framework/renderer/Geometry.h"

namespace Orvo::AxisLayout
{

// The placement rules of one axis, shared by X and Y: a control's layout is computed on each axis
// on its own from spans the control resolves (its parent's frame or client area, a named sibling,
// the pointer of a top-level control).

// Where a reference starts on the axis and how far it reaches.
struct Span
{
    double origin = 0.0;
    double extent = 0.0;
};

// A position and size on one axis.
struct Extent
{
    double position = 0.0;
    double size = 0.0;
};

// The base placement: the position's reference point, the size that brings the edge beyond the
// anchor to the size's far edge, the anchor applied, and a docked control kept in view by adding
// the parent's scroll offset.
Extent Place(const AxisPosition& position, const Span& positionReference, const AxisSize& size,
             const Span& sizeReference, bool docked, double scrollOffset);

// Grows or shrinks to newSize, moving the position so that the anchor point stays put.
void ResizeAroundAnchor(Extent& extent, float anchor, double newSize);

// Moves the far edge to target, the anchor point keeping its share of the change. False, with
// nothing changed, when the anchor is outside [0, 1).
bool MoveFarEdge(Extent& extent, float anchor, double target);

// Moves the near edge back to target by growing around the anchor. False, with nothing changed,
// when the anchor is outside (0, 1].
bool MoveNearEdge(Extent& extent, float anchor, double target);

// Both edges rounded half away from zero.
Extent RoundEdges(const Extent& extent);

// A negative size flipped, then each edge floored to a whole pixel; an edge a hair below an
// integer (within a relative 2^-52) counts as that integer.
Extent SnapToPixels(const Extent& extent);

} // namespace Orvo::AxisLayout
