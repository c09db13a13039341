#pragma once

#include "framework/controlbase/LControl.h"
#include "framework/renderer/Geometry.h"

namespace Orvo::ControlAxis
{

// One axis of a control's geometry, for controls that work the same way along X or Y (scroll
// bars by their orientation, scroll views per bar).

inline double PositionOf(const RectD& rect, bool xAxis)
{
    return xAxis ? rect.x : rect.y;
}

inline double ExtentOf(const RectD& rect, bool xAxis)
{
    return xAxis ? rect.width : rect.height;
}

inline double PositionOf(const PointD& point, bool xAxis)
{
    return xAxis ? point.x : point.y;
}

// Gives the control a fixed size along the axis; the other axis keeps what the skin says.
inline void SetExtent(LControl& control, bool xAxis, double size)
{
    const LLayoutDescriptor& layout = *control.GetLayout();
    AxisSize sizeX = layout.sizeX;
    AxisSize sizeY = layout.sizeY;
    AxisSize& changed = xAxis ? sizeX : sizeY;
    changed = {SizeReference::Self, {}, 0.0f, size};
    control.SetLayout(layout.positionX, sizeX, layout.positionY, sizeY);
}

// Puts the control's near edge at a fixed place in its parent's client area along the axis.
inline void SetPosition(LControl& control, bool xAxis, double position)
{
    const LLayoutDescriptor& layout = *control.GetLayout();
    AxisPosition positionX = layout.positionX;
    AxisPosition positionY = layout.positionY;
    AxisPosition& changed = xAxis ? positionX : positionY;
    changed = {0.0f, PositionReference::ClientArea, {}, 0.0f, position};
    control.SetLayout(positionX, layout.sizeX, positionY, layout.sizeY);
}

} // namespace Orvo::ControlAxis
