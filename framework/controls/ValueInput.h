#pragma once

#include "framework/controlbase/LControl.h"
#include "framework/notification/NotificationParams.h"
#include "framework/utilities/Result.h"

#include <cstdint>

namespace Orvo::ValueInput
{

// The keyboard and wheel input that the value controls (slider, knob) share: one arrow key press
// or one wheel notch moves the scaled value by exactly 1, Page Up and Page Down by a tenth of the
// range, Home and End to its ends, set through the control's own SetValue so that a control being
// dragged keeps it for the drag's end.

// The value (0 to 1) that shows the scaled value under the control's range; outside the range
// it is clamped into it, and an empty range gives 0.
double NormalizedValue(const LControl& control, double scaled);

// A moving key going down (without modifiers) moves the value, telling the clients with
// "NID_VALUE_CHANGE_KEY_DOWN" at the first press after a release; a moving key going up sends
// "NID_VALUE_CHANGE_KEY_UP". S_OK for those, S_FALSE for any other key.
HRESULT StepByKey(LControl& control, bool& keyHeld, LKeyParam* key);

// "NID_VALUE_CHANGE_CAPTURE": true as a drag of the value starts, false as it ends.
void AnnounceCapture(LControl& control, bool captured);

// The focus left while an arrow key was held: its release will not reach the control.
void ForgetHeldKey(LControl& control, bool& keyHeld);

// One notch: up by 1 for the given direction, down for any other. S_OK; S_FALSE without a wheel
// record.
HRESULT StepByWheel(LControl& control, const LMouseWheelParam* wheel, std::uint32_t increasingDirection);

} // namespace Orvo::ValueInput
