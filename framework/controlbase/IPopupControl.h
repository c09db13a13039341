#pragma once

#include "framework/renderer/Geometry.h"

namespace Orvo
{

// What a root window asks of its open popup (a menu, a drop-down list, a tool tip) besides the
// control itself: whether a press closes it, and closing it. A popup control that does not
// implement it is hidden by any press, key or wheel turn.
// Declared with the controls so that control classes (a drop-down list) can be popups.
class IPopupControl
{
public:
    virtual ~IPopupControl() = default;

    // A press at a point of the window (client coordinates) while the popup is open; true when
    // the popup is to close.
    virtual bool ClosesOnPress(const PointD& point) = 0;
    // A key while the popup is open; false when the popup takes keys itself (a list that has
    // the keyboard focus).
    virtual bool ClosesOnKey() { return true; }
    virtual void ClosePopup() = 0;
};

} // namespace Orvo
