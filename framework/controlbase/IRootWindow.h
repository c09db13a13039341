#pragma once

#include "framework/platform/CursorHandle.h"
#include "framework/renderer/Geometry.h"
#include "framework/utilities/Result.h"
#include "framework/utilities/StringT.h"

#include <cstdint>
#include <span>

namespace Orvo
{

class LControl;
class LKeyParam;
class LNotificationDistributor;

// What a top-level control and its tree need from the window that hosts them: the frames the
// top-level control is laid out against, the window's title, moving the window with the control,
// repainting, and the input state the window keeps for the whole tree (keyboard focus, capture,
// buttons held, the cursor, the idle ticks).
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
    // Repaints the whole client area at once rather than at the next idle pass; a window without
    // a screen has nothing to do.
    virtual void UpdateNow() {}

    // The control with the keyboard focus, or null. Controls set their own flags; the window only
    // records which one holds it.
    virtual LControl* GetFocusControl() const = 0;
    virtual void SetFocusControl(LControl* control) = 0;
    // The open popup (a drop-down list, a menu), which input elsewhere closes; null for none.
    virtual void SetPopupControl(LControl* popup) = 0;
    virtual LControl* GetPopupControl() const = 0;
    // Null when the capture is released.
    virtual void SetCaptureControl(LControl* control) = 0;
    // Mouse buttons held now: 1 left, 2 middle, 4 right.
    virtual std::uint32_t GetButtonsHeld() const = 0;
    // Hover passes to the control now under the pointer.
    virtual void TrackPointer() = 0;
    // Returns the cursor it replaces.
    virtual Platform::CursorHandle SetCursor(Platform::CursorHandle cursor) = 0;
    // Distributes "NID_IDLE" on every idle pass; controls with idle ticks register with it.
    virtual LNotificationDistributor* GetIdleSource() = 0;
    // The control under a point of the window, leaving out the given controls and their subtrees.
    virtual LControl* FindControlAt(const PointD& point, std::span<LControl* const> excluded) = 0;
    // A key that no control of the tree used: hot keys, and Tab navigation that wrapped around
    // the top-level control. S_FALSE when nothing took it.
    virtual HRESULT HandleUnusedKey(LKeyParam* key) = 0;
};

} // namespace Orvo
