#pragma once

#include "framework/objectbase/RCPtr.h"
#include "framework/renderer/Geometry.h"
#include "framework/utilities/Result.h"

namespace Orvo
{

class LControl;
class LMenuDescriptor;

// What the control core asks of the pop-up menu that shows a control's context menu: take the
// items and the control they belong to, show them at a point of the window, and let the control
// adjust them in between (its context-menu hook). Declared with the controls' core so that it can
// open a menu class it does not know.
class IContextMenu
{
public:
    virtual ~IContextMenu() = default;

    // Fills the menu with the items; the owner hears what is chosen. The owner outlives the open
    // menu: any input that could remove it closes the menu first.
    virtual void SetMenu(const RCPtr<LMenuDescriptor>& menu, LControl* owner) = 0;
    virtual LMenuDescriptor* GetMenu() const = 0;
    // Shows the items (as adjusted) with the menu's top-left corner at the point (window client
    // coordinates), moved as needed to lie inside the window.
    virtual HRESULT ShowAt(const PointD& point) = 0;
};

} // namespace Orvo
