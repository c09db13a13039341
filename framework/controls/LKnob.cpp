/*
 * Implements a film-strip knob whose value from 0 to 1 picks one of its leading frame looks.
 * Initialize reads the skin parameters and decides between radial and linear dragging.
 * FinishCreation counts the frames, places the overlays and finds the centre, so it must run
 * before any frame is shown. Changes to the left-drag condition start and end a drag, and mouse
 * moves during the drag feed DragLinearly or TakeValueFromAngle. Those drag paths call
 * LControl::SetValue directly, because the override holds back outside values until the drag ends.
 * Keys and the wheel go through the ValueInput helpers.
 */
#include "framework/controls/LKnob.h"

#include "framework/controlbase/LVisualPart.h"
#include "framework/controlbase/SkinValues.h"
#include "framework/controls/ValueInput.h"
#include "framework/notification/NotificationParams.h"
#include "framework/platform/InputCodes.h"
#include "framework/renderer/LBitmap.h"
#include "framework/utilities/StringConversion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Orvo
{

namespace
{

// Stands in when FINE_ADJUST_MULTIPLIER reads as 0, so a Control-drag moves at a quarter of the
// normal rate.
constexpr double DefaultFineAdjustMultiplier = 0.25;
// About this many pixels of linear travel when the skin gives no full range.
constexpr double DefaultFullRange = 128.0;
// These are passed to ValueInput::StepByWheel for the vertical wheel and the horizontal wheel.
constexpr std::uint32_t WheelUp = 1;
constexpr std::uint32_t WheelRight = 3;

double NormalizedAngle(double degrees)
{
    // std::fmod keeps the sign of the dividend, so -90 stays -90 and then becomes 270; 450 becomes
    // 90.
    const double angle = std::fmod(degrees, 360.0);
    return angle < 0.0 ? angle + 360.0 : angle;
}

bool Changed(std::uint32_t previous, std::uint32_t current, std::uint32_t bits)
{
    // True when any of the given bits differs between the two condition words.
    return ((previous ^ current) & bits) != 0;
}

} // namespace

LKnob::LKnob(LControl* parent, const StringW& name) : LControl(parent, name) {}

RCPtr<LControl> LKnob::Create(const RCPtr<LControl>& parent, const RCPtr<LControlDescriptor>& descriptor)
{
    return LControl::Create<LKnob>(parent, descriptor);
}

void LKnob::Initialize()
{
    LControl::Initialize();
    ReadCreateParameters();
    // Radial mode is decided from the raw angles before they are normalized. A start of 360 with
    // an end of 0 is therefore radial, and it becomes a full circle from 0 to 360.
    m_radial = m_startAngle != 0.0 || m_endAngle != 0.0;
    m_startAngle = NormalizedAngle(m_startAngle);
    m_endAngle = NormalizedAngle(m_endAngle);
    if (m_fineAdjustMultiplier == 0.0)
        m_fineAdjustMultiplier = DefaultFineAdjustMultiplier;
    SetValueRange(0.0, 127.0, static_cast<std::int32_t>(ValueMapping::Linear));
}

void LKnob::ReadCreateParameters()
{
    const auto read = [this](const wchar_t* key) { return Narrow(GetCreateParameter(key)); };
    m_linearFullRange = SkinValues::ReadInt(read(LinearFullRangeParameter));
    m_startAngle = SkinValues::ReadReal(read(StartAngleParameter));
    m_endAngle = SkinValues::ReadReal(read(EndAngleParameter));
    m_fineAdjustMultiplier = SkinValues::ReadReal(read(FineAdjustParameter));
}

void LKnob::FinishCreation()
{
    LControl::FinishCreation();
    // The frame count and the overlay slots must be known before the overlays, the linear range
    // and the frame shown below can use them.
    CountFrames();
    if (m_focusLook >= 0 && HasFocus())
        SetFrameOverlay(m_focusLook);
    if (m_disabledLook >= 0 && !IsEnabled(true))
        SetFrameOverlay(m_disabledLook);
    // Without a skin range, the travel is the nearest multiple of the frame count to 128 pixels.
    // For example, 10 frames give RoundToInt(12.8) = 13 pixels a frame, 130 in all.
    if (!m_radial && m_linearFullRange == 0 && m_frameCount > 0)
        m_linearFullRange =
            static_cast<std::int32_t>(m_frameCount) * RoundToInt(DefaultFullRange / m_frameCount);
    if (const RCPtr<LLook> look = GetLooks().GetLook(-1))
    {
        const RectL& client = look->GetClientRect();
        // The centre of this look's client rect, truncated to whole pixels, is the pivot for
        // radial drags.
        m_centre = {static_cast<std::int32_t>(client.x + client.width * 0.5),
                    static_cast<std::int32_t>(client.y + client.height * 0.5)};
    }
    // A value given by the skin was set before the frames were known.
    ShowFrame();
}

void LKnob::CountFrames()
{
    const std::vector<RCPtr<LLook>>& looks = GetLooks().GetLooks();
    // The frames are the looks before the first null slot. For [f0, f1, f2, null, focus, disabled]
    // there are 3 frames, the focus look is slot 4 and the disabled look is slot 5.
    const auto firstEmpty = std::find_if(looks.begin(), looks.end(), [](const auto& look) { return !look; });
    m_frameCount = static_cast<std::uint32_t>(firstEmpty - looks.begin());
    const auto overlaySlot = [&looks](std::size_t slot)
    { return slot < looks.size() && looks[slot] ? static_cast<std::int32_t>(slot) : -1; };
    m_focusLook = overlaySlot(m_frameCount + 1);
    m_disabledLook = overlaySlot(m_frameCount + 2);
}

void LKnob::ValueChanged()
{
    LControl::ValueChanged();
    ShowFrame();
}

void LKnob::ShowFrame()
{
    if (m_frameCount > 0)
        SelectLook(RoundToInt((m_frameCount - 1) * GetValue()));
}

void LKnob::SetValue(double value)
{
    // During a left drag an outside value is only stored. A later value replaces an earlier one,
    // and EndDrag applies the last one.
    if ((GetConditions() & LeftDraggingCondition) != 0)
    {
        m_pendingValue = value;
        return;
    }
    LControl::SetValue(value);
}

// ---------------------------------------------------------------------------------------------
// Overlays

ConstRCPtr<LBitmap> LKnob::GetOverlayImage(std::int32_t overlayLook) const
{
    const RCPtr<LLook> look = GetLooks().GetLook(overlayLook);
    const LLookDescriptor* descriptor = look ? look->GetDescriptor().Get() : nullptr;
    // Returns null when the look is missing or has no client part with a part descriptor, and that
    // null clears the overlay.
    if (descriptor == nullptr || !descriptor->clientPart || !descriptor->clientPart->part)
        return nullptr;
    return LVisualPart::FromDescriptor(descriptor->clientPart->part)->GetBitmap();
}

void LKnob::SetFrameOverlay(std::int32_t overlayLook)
{
    // A slot of -1 gives a null image, which removes the overlay from every frame.
    const ConstRCPtr<LBitmap> image = overlayLook >= 0 ? GetOverlayImage(overlayLook) : nullptr;
    const std::vector<RCPtr<LLook>>& looks = GetLooks().GetLooks();
    // Only the frame looks get the image. The overlay looks themselves lie past the empty slot and
    // are not touched.
    for (std::int32_t frame = static_cast<std::int32_t>(m_frameCount) - 1; frame >= 0; --frame)
        looks[static_cast<std::size_t>(frame)]->SetOverlayImage(image, ResizeType::Stretch, false);
    Invalidate();
}

// ---------------------------------------------------------------------------------------------
// Conditions and drags

void LKnob::ConditionsChanged(std::uint32_t previous)
{
    LControl::ConditionsChanged(previous);
    const std::uint32_t current = GetConditions();
    // A drag starting or ending takes precedence. The held key is forgotten on focus loss only
    // when the drag condition did not change in the same call.
    if (Changed(previous, current, LeftDraggingCondition))
    {
        if ((current & LeftDraggingCondition) != 0)
            BeginDrag();
        else
            EndDrag();
    }
    else if ((previous & HasFocusCondition) != 0 && (current & HasFocusCondition) == 0)
        ValueInput::ForgetHeldKey(*this, m_keyHeld);
    // Focus and disabled looks share the one overlay: the later change wins, and a knob enabled
    // again while it holds the focus shows the focus image again.
    if (Changed(previous, current, HasFocusCondition) && m_focusLook >= 0)
        SetFrameOverlay(HasFocus() ? m_focusLook : -1);
    // Disabling shows the disabled image. Re-enabling restores the focus image if the knob has the
    // focus, and otherwise clears the overlay.
    if (Changed(previous, current, EnabledCondition) && m_disabledLook >= 0)
    {
        if (!IsEnabled(true))
            SetFrameOverlay(m_disabledLook);
        else
            SetFrameOverlay(HasFocus() ? m_focusLook : -1);
    }
}

void LKnob::BeginDrag()
{
    const PointD& press = GetPressPoint();
    // The press point is made local by subtracting the control's origin. Starting both history
    // points there means the first linear move has no trend.
    m_lastPoint = RoundPoint({press.x - GetRect().x, press.y - GetRect().y});
    m_previousPoint = m_lastPoint;
    // In radial mode the press itself already sets the value from its angle.
    if (m_radial)
        TakeValueFromAngle(m_lastPoint);
    // Clears any value stored before this drag began.
    m_pendingValue = -1.0;
    ValueInput::AnnounceCapture(*this, true);
}

void LKnob::EndDrag()
{
    const double pending = m_pendingValue;
    m_pendingValue = -1.0;
    // -1 is the "nothing pending" mark, so only a stored value between 0 and 1 is applied.
    if (pending >= 0.0 && pending <= 1.0)
        LControl::SetValue(pending);
    ValueInput::AnnounceCapture(*this, false);
}

// The pointer's modifiers tell whether Control is held: the state of the key when the pointer moved.
void LKnob::OnMouseMove(LPointWithModifiersParam* point)
{
    // Moves without a left drag, and moves with no parameter, are ignored.
    if (point == nullptr || (GetConditions() & LeftDraggingCondition) == 0)
        return;
    const PointL position{point->x, point->y};
    if (m_radial)
        TakeValueFromAngle(position);
    else
        DragLinearly(position, (point->modifiers & Platform::Modifier::Control) != 0);
}

// Right and up increase. A move right-and-down (or left-and-up) would cancel itself out: the axis
// that dominated over the last two moves wins. The value moves in steps of the full range.
void LKnob::DragLinearly(const PointL& point, bool fine)
{
    std::int32_t across = point.x - m_lastPoint.x;
    std::int32_t down = point.y - m_lastPoint.y;
    // The trend compares the rightward and downward travel over the last two moves. For example,
    // with previous (0,10), last (10,10) and point (12,14), across is 2, down is 4 and trend is 12
    // − 4 = 8. Down is dropped, so the value rises by 2 pixels' worth.
    const std::int32_t trend = (point.x - m_previousPoint.x) - (point.y - m_previousPoint.y);
    if (across > 0 && down > 0)
    {
        if (trend > 0 && down > across)
            down = 0;
        else if (trend < 0 && across > down)
            across = 0;
    }
    else if (across < 0 && down < 0)
    {
        if (trend > 0 && down > across)
            across = 0;
        else if (trend < 0 && across > down)
            down = 0;
    }
    const double range = m_linearFullRange;
    // Steps quantize the value. A range of 130 gives 129 steps; a fine drag with 0.25 gives
    // 130/0.25 − 1 = 519 steps.
    const double steps = fine ? range / m_fineAdjustMultiplier - 1.0 : range - 1.0;
    if (range > 1.0 && steps > 0.0)
    {
        // Pixels are converted to value by range − 1. A 2-pixel move right with a range of 130
        // adds 2/129, or 2/129 × 0.25 when fine, and the result is clamped and rounded to the
        // nearest step.
        double delta = (across - down) / (range - 1.0);
        if (fine)
            delta *= m_fineAdjustMultiplier;
        const double value = std::clamp(GetValue() + delta, 0.0, 1.0);
        LControl::SetValue(RoundHalfAway(steps * value) / steps);
    }
    // The history shifts even when the range is too small to change the value.
    m_previousPoint = m_lastPoint;
    m_lastPoint = point;
}

// Angles run clockwise from straight up. Outside the arc the nearer end wins.
void LKnob::TakeValueFromAngle(const PointL& point)
{
    const double dx = point.x - m_centre.x;
    const double dy = point.y - m_centre.y;
    // A pointer exactly on the centre has no direction, so the value is kept.
    if (dx == 0.0 && dy == 0.0)
        return;
    // With y growing downward, atan2 measures clockwise from the right, and adding 90° puts 0 at
    // straight up. A pointer to the right gives 90°, and a pointer above gives 0°.
    double angle = NormalizedAngle((std::atan2(dy, dx) + std::numbers::pi / 2.0) * 180.0 / std::numbers::pi);
    const double start = m_startAngle;
    double end = m_endAngle;
    // An arc that crosses 0 is unrolled. A start of 225 and an end of 135 become 225 to 495, and
    // an angle of 45 becomes 405, giving (405 − 225)/270 ≈ 0.67. An angle equal to start also
    // gains 360, so it falls outside the arc.
    if (end <= start)
        end += 360.0;
    if (angle <= start)
        angle += 360.0;
    if (angle >= start && angle <= end)
    {
        const double value = (angle - start) / (end - start);
        if (value >= 0.0 && value <= 1.0)
            LControl::SetValue(value);
        return;
    }
    // The gap after the end is split at its middle. For 225 to 495 the gap is 495 to 585, and its
    // midpoint is 540, so 520 gives 1.0 and 560 gives 0.0.
    LControl::SetValue(angle <= end + (start + 360.0 - end) * 0.5 ? 1.0 : 0.0);
}

// ---------------------------------------------------------------------------------------------
// Keys and wheel

HRESULT LKnob::OnKeyHook(LKeyParam* key)
{
    // The held-key flag is kept in m_keyHeld, which ConditionsChanged also passes to ValueInput
    // when focus is lost.
    return ValueInput::StepByKey(*this, m_keyHeld, key);
}

HRESULT LKnob::OnVerticalWheelHook(LMouseWheelParam* wheel)
{
    return ValueInput::StepByWheel(*this, wheel, WheelUp);
}

HRESULT LKnob::OnHorizontalWheelHook(LMouseWheelParam* wheel)
{
    return ValueInput::StepByWheel(*this, wheel, WheelRight);
}

} // namespace Orvo
