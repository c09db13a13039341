#pragma once

#include "framework/notification/NotificationParams.h"
#include "framework/utilities/Result.h"

namespace Orvo
{

// The input interface of every control, called by its root window on the control concerned.
// Parameters are the notification records the control passes on to its clients; points arrive
// in the receiving control's own coordinates. Results follow the framework's codes:
// 1 (S_FALSE) means refused or not used, so the root window may offer the input elsewhere.
class UITarget
{
public:
    virtual ~UITarget() = default;

    virtual HRESULT OnPointerEntered() = 0;
    virtual HRESULT OnPointerMoved(LPointWithModifiersParam* point) = 0;
    virtual HRESULT OnButtonDown(LMouseButtonParam* press) = 0;
    virtual HRESULT OnButtonUp(LMouseButtonParam* release) = 0;
    virtual HRESULT OnPointerLeft() = 0;
    // Button 0 captures without a button (the control asks for it itself).
    virtual HRESULT StartCapture(std::int32_t button, double x, double y) = 0;
    virtual HRESULT ReleaseCapture() = 0;
    virtual HRESULT OnKey(LKeyParam* key) = 0;
    virtual HRESULT OnVerticalWheel(LMouseWheelParam* wheel) = 0;
    virtual HRESULT OnHorizontalWheel(LMouseWheelParam* wheel) = 0;
    virtual HRESULT OnParentResized(double width, double height) = 0;
    // Whether the control lets the keyboard focus go (a text box validates its text first).
    virtual bool AcceptsInput() = 0;
    virtual HRESULT ReleaseFocus() = 0;
};

} // namespace Orvo
