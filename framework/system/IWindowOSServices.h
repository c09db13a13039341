#pragma once

#include "framework/platform/CursorHandle.h"
#include "framework/renderer/Geometry.h"
#include "framework/utilities/Result.h"
#include "framework/utilities/StringT.h"

#include <cstdint>

namespace Orvo
{

// The window services a root window asks of the native window behind it: title, repainting,
// geometry, showing, activation, focus, the cursor, the pointer and the buttons held, and the
// modal loop. Rectangles and points are in client coordinates unless named screen. Implemented by
// the window bridge, which outlives the root window's use of it.
class IWindowOSServices
{
public:
    enum class ShowCommand : std::int32_t
    {
        Hide = 0,
        Show = 1,
        Minimize = 2,
        Maximize = 3,
        Restore = 4,
    };

    virtual ~IWindowOSServices() = default;

    // E_FAIL without a native window.
    virtual HRESULT SetTitle(const StringW& title) = 0;
    virtual void InvalidateAll() = 0;
    virtual void Invalidate(const RectL& rect) = 0;
    // Origin 0, 0.
    virtual RectL GetClientRect() const = 0;
    virtual PointL ScreenToClient(const PointL& point) const = 0;
    virtual PointL ClientToScreen(const PointL& point) const = 0;
    // The client area's new place relative to where it is now, and its size.
    virtual HRESULT SetClientRect(const RectL& rect) = 0;
    // True when the window was visible before.
    virtual bool Show(ShowCommand command) = 0;
    // Paints everything at once.
    virtual HRESULT UpdateNow() = 0;
    virtual HRESULT BringToTop() = 0;
    virtual HRESULT SetTopMost(bool topMost) = 0;
    // Ends the modal loop with the result, or closes the window when none runs.
    virtual HRESULT End(std::int32_t result) = 0;
    // Runs until End; returns its result, or -1 when the application quits meanwhile.
    virtual std::int32_t RunModal() = 0;
    virtual bool IsModal() const = 0;
    virtual bool IsActive() const = 0;
    virtual bool HasFocus() const = 0;
    virtual HRESULT SetFocus() = 0;
    // Returns the cursor it replaces.
    virtual Platform::CursorHandle SetCursor(Platform::CursorHandle cursor) = 0;
    virtual PointL GetPointerPosition() = 0;
    // 1 left, 2 middle, 4 right.
    virtual std::uint32_t GetButtonsHeld() const = 0;
    virtual void* GetNativeHandle() const = 0;
};

} // namespace Orvo
