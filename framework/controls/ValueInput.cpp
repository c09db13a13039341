/*
 * Turns arrow, page, Home and End keys and wheel notches into steps of a control's scaled value.
 * Each step converts the new scaled value to the 0–1 form that SetValue takes. StepByKey keeps a
 * caller-owned keyHeld flag, so KeyDown is sent once per press while each release sends KeyUp.
 * ForgetHeldKey clears that flag when the release will not arrive.
 */
#include "framework/controls/ValueInput.h"

#include "framework/notification/KeyCode.h"
#include "framework/notification/NotificationIds.h"
#include "framework/objectbase/LHolder.h"
#include "framework/platform/InputCodes.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Orvo::ValueInput
{

namespace
{

// How far a key moves the scaled value from where it is, or nothing for a key that moves nothing:
// the arrows by one, Page Up and Page Down by a tenth of the range (at least one), Home and End
// to the range's ends.
std::optional<double> KeyDistance(const LControl& control, const KeyCode& code)
{
    namespace VirtualKey = Platform::VirtualKey;
    const double range = control.GetMaximum() - control.GetMinimum();
    // A tenth of the range, rounded, and at least 1: a range of 250 gives 25, a range of 3 gives
    // 1.
    const double page = std::max(1.0, std::round(std::fabs(range) / 10.0));
    const double current = control.GetScaledValue();
    if (code.IsKey(VirtualKey::Up) || code.IsKey(VirtualKey::Right))
        return 1.0;
    if (code.IsKey(VirtualKey::Down) || code.IsKey(VirtualKey::Left))
        return -1.0;
    if (code.IsKey(VirtualKey::PageUp))
        return page;
    if (code.IsKey(VirtualKey::PageDown))
        return -page;
    // Distances to the ends, so adding them to the current value lands exactly on the minimum or
    // the maximum.
    if (code.IsKey(VirtualKey::Home))
        return control.GetMinimum() - current;
    if (code.IsKey(VirtualKey::End))
        return control.GetMaximum() - current;
    return std::nullopt;
}

bool HasModifier(const KeyCode& code)
{
    return code.HasControl() || code.HasShift() || code.HasAlt() || code.HasWindowsKey();
}

void StepScaledValue(LControl& control, double delta)
{
    control.SetValue(NormalizedValue(control, control.GetScaledValue() + delta));
}

} // namespace

double NormalizedValue(const LControl& control, double scaled)
{
    const double minimum = control.GetMinimum();
    const double maximum = control.GetMaximum();
    // An empty range would divide by zero.
    if (minimum == maximum)
        return 0.0;
    // Taking the smaller and larger bound lets a reversed range clamp too: minimum 100, maximum 0
    // and scaled 25 give 0.75.
    const double clamped = std::clamp(scaled, std::min(minimum, maximum), std::max(minimum, maximum));
    if (control.GetMapping() == LControl::ValueMapping::Exponential)
        return std::log(clamped / minimum) / std::log(maximum / minimum);
    return (clamped - minimum) / (maximum - minimum);
}

HRESULT StepByKey(LControl& control, bool& keyHeld, LKeyParam* key)
{
    if (key == nullptr)
        return S_FALSE;
    const KeyCode code(key->keyCode);
    const std::optional<double> distance = KeyDistance(control, code);
    if (!distance)
        return S_FALSE;
    // Keeps the control alive while the clients handle the notifications.
    const RCPtr<LControl> protector(&control);
    // A release is handled before the modifier check, so it ends a press whatever modifiers are
    // held.
    if (!code.IsDown())
    {
        keyHeld = false;
        control.SendNotification(Nid::ValueChangeKeyUp, key);
        return S_OK;
    }
    if (HasModifier(code))
        return S_FALSE;
    if (!keyHeld)
    {
        keyHeld = true;
        control.SendNotification(Nid::ValueChangeKeyDown, key);
    }
    StepScaledValue(control, *distance);
    return S_OK;
}

void AnnounceCapture(LControl& control, bool captured)
{
    control.SendNotification(Nid::ValueChangeCapture, MakeRC<LHolder<bool>>(captured).Get());
}

void ForgetHeldKey(LControl& control, bool& keyHeld)
{
    if (!keyHeld)
        return;
    keyHeld = false;
    control.SendNotification(Nid::ValueChangeKeyUp);
}

HRESULT StepByWheel(LControl& control, const LMouseWheelParam* wheel, std::uint32_t increasingDirection)
{
    if (wheel == nullptr)
        return S_FALSE;
    StepScaledValue(control, wheel->direction == increasingDirection ? 1.0 : -1.0);
    return S_OK;
}

} // namespace Orvo::ValueInput
