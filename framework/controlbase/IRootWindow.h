#pragma once

#include "framework/renderer/Geometry.h"
#include "framework/utilities/StringT.h"

namespace Orvo
{

// What a top-level control needs from the window that hosts it: the frames it is laid out
// against, the window's title, moving the window with the control and repainting parts of it.
// Rectangles and points are in the window's client coordinates. The window owns its top-level
// control and detaches it before it goes, so the control keeps only a back-reference.
class IRootWindow
{
public:
    virtual ~IRootWindow() = default;

    // (0, 0, client width, client height).
    virtual RectD GetClientArea() const = 0;
    // The screen origin in client coordinates, with the size of the desktop's work area.
    virtual RectD GetScreenFrame() const = 0;
    virtual PointD GetPointerPosition() const = 0;
    virtual void SetTitle(const StringW& title) = 0;
    // Moves and sizes the native window so that its client area covers the rectangle.
    virtual void MoveClientArea(const RectD& area) = 0;
    virtual void Invalidate(const RectD& area) = 0;
};

} // namespace Orvo
