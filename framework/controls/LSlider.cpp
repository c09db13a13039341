/*
 * Runs a slider whose thumb moves along a straight track between two hidden skin markers, the
 * start and the end child. The thumb is built from the start marker's descriptor and placed by the
 * absolute part of its layout. Its distance from the start over the track's length gives the
 * value, squared when m_squared is set. A thumb drag sets the value as it moves, while values set
 * from elsewhere wait until the drag ends; a held press on the track steps m_step towards the
 * pointer from OnIdle, and a click steps once. Keys and the wheel go through ValueInput, and the
 * look follows focus and enablement.
 */
#include "framework/controls/LSlider.h"

#include "framework/controlbase/IControlHost.h"
#include "framework/controlbase/IRootWindow.h"
#include "framework/controlbase/LControlFactory.h"
#include "framework/controls/LButton.h"
#include "framework/controls/ValueInput.h"
#include "framework/notification/LNotification.h"
#include "framework/notification/NotificationIds.h"
#include "framework/notification/NotificationParams.h"
#include "framework/utilities/Exception.h"

#include <algorithm>
#include <cmath>

namespace Orvo
{

namespace
{

// A held press steps first after 0.3 seconds, then every 0.1.
constexpr double FirstStepDelay = 0.3;
constexpr double StepInterval = 0.1;
constexpr std::uint32_t WheelUp = 1;
constexpr std::uint32_t WheelRight = 3;

bool BecameSet(std::uint32_t previous, std::uint32_t current, std::uint32_t bits)
{
    return (previous & bits) == 0 && (current & bits) != 0;
}

bool BecameClear(std::uint32_t previous, std::uint32_t current, std::uint32_t bits)
{
    return (previous & bits) != 0 && (current & bits) == 0;
}

// The top-left corner of the control's rectangle, the point by which the markers and the thumb are
// compared.
PointD PositionOf(const LControl& control)
{
    return {control.GetRect().x, control.GetRect().y};
}

PointL RoundedPositionOf(const LControl& control)
{
    return RoundPoint(PositionOf(control));
}

double Distance(const PointD& a, const PointD& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

PointD ToDouble(const PointL& point)
{
    return {static_cast<double>(point.x), static_cast<double>(point.y)};
}

} // namespace

LSlider::LSlider(LControl* parent, const StringW& name) : LPanel(parent, name) {}

RCPtr<LControl> LSlider::Create(const RCPtr<LControl>& parent, const RCPtr<LControlDescriptor>& descriptor)
{
    return LControl::Create<LSlider>(parent, descriptor);
}

void LSlider::Initialize()
{
    LPanel::Initialize();
    // The handler must exist before MakeThumb registers the thumb's move and drag on it.
    m_handler = MakeRC<LNotificationHandler<LSlider>>(this);
    m_endMarker = FindChild(EndMarkerName);
    m_startMarker = FindChild(StartMarkerName);
    // A thumb is built only when the skin has a start marker; otherwise FindThumb looks for a
    // child named ThumbName.
    if (m_startMarker)
        MakeThumb();
    FindThumb();
    // Scaled units run from 0 to 127, while the value itself runs from 0 at the start marker to 1
    // at the end.
    SetValueRange(0.0, 127.0, static_cast<std::int32_t>(ValueMapping::Linear));
    // A press on the track is a drag at once: holding it steps the value.
    SetDragThreshold(0);
}

RCPtr<LControlDescriptor> LSlider::MakeThumbDescriptor(const LControlDescriptor& marker) const
{
    const IControlHost* host = IControlHost::GetCurrent();
    LControlFactory* factory = host != nullptr ? host->GetHostFactory() : nullptr;
    // Without a current host and its factory there is no thumb descriptor.
    if (factory == nullptr)
        return nullptr;
    // A copy of the marker's layout, or a default one, so the marker keeps its own layout
    // unchanged.
    auto layout = marker.layout ? MakeRC<LLayoutDescriptor>(*marker.layout) : MakeRC<LLayoutDescriptor>();
    layout->tabStop = 0;
    layout->dockedX = false;
    layout->dockedY = false;
    // The anchor and relative parts are zeroed, so only the absolute part, which MoveThumb writes,
    // places the thumb.
    for (AxisPosition* position : {&layout->positionX, &layout->positionY})
    {
        position->anchor = 0.0f;
        position->relative = 0.0f;
    }
    return factory->CloneControlDescriptor(marker, layout, ThumbName);
}

void LSlider::MakeThumb()
{
    const RCPtr<LControlDescriptor>& markerDescriptor = m_startMarker->GetDescriptor();
    const RCPtr<LControlDescriptor> descriptor =
        markerDescriptor ? MakeThumbDescriptor(*markerDescriptor) : nullptr;
    const IControlHost* host = IControlHost::GetCurrent();
    // If either is missing, the slider is left without a built thumb.
    if (!descriptor || host == nullptr)
        return;
    m_thumb = host->GetHostFactory()->CreateControl(RCPtr<LControl>(this), descriptor);
    if (!m_thumb)
        return;
    m_thumb->SetVisible(true);
    // These bindings are made only for a thumb built here; a thumb found by name in FindThumb gets
    // none.
    CheckResult(m_handler->Register(&LSlider::OnThumbMove, m_thumb.Get(), Nid::MouseMove),
                ThrowSite{"Orvo::LSlider::Initialize", "Controls\\Slider", 88});
    CheckResult(m_handler->Register(&LSlider::OnThumbDrag, m_thumb.Get(), Nid::LeftDragConditionChange),
                ThrowSite{"Orvo::LSlider::Initialize", "Controls\\Slider", 90});
    // A button thumb keeps its pressed look while the pointer is dragged off it.
    if (auto* button = dynamic_cast<LButton*>(m_thumb.Get()))
        button->SetPressedLookOutside(true);
}

void LSlider::FinishCreation()
{
    LPanel::FinishCreation();
    // The markers only mark the ends of the track and are never shown.
    if (m_endMarker)
        m_endMarker->SetVisible(false);
    if (m_startMarker)
        m_startMarker->SetVisible(false);
    FindThumb();
}

void LSlider::EndChange()
{
    LPanel::EndChange();
    FindThumb();
}

// The markers are laid out after the slider's own rectangle changes: the thumb follows them then.
void LSlider::ChildRectChanged(LControl& child)
{
    LPanel::ChildRectChanged(child);
    if (&child == m_startMarker.Get() || &child == m_endMarker.Get())
        PlaceThumb();
}

void LSlider::FindThumb()
{
    // A thumb already built or found is kept; the lookup runs only while there is none.
    if (!m_thumb)
        m_thumb = FindChild(ThumbName);
    PlaceThumb();
}

// The thumb is the slider's own child, which a re-applied skin does not describe: it is made
// anew from the start marker's new descriptor.
void LSlider::AdoptChildDescriptor(LControl& child, const RCPtr<LControlDescriptor>& descriptor)
{
    LPanel::AdoptChildDescriptor(child, descriptor);
    // Only the start marker's descriptor reshapes the thumb, and only once a thumb exists.
    if (&child != m_startMarker.Get() || !m_thumb || !descriptor)
        return;
    if (const RCPtr<LControlDescriptor> thumbDescriptor = MakeThumbDescriptor(*descriptor))
    {
        m_thumb->ApplyDescriptor(thumbDescriptor);
        m_thumb->SetVisible(true);
        PlaceThumb();
    }
}

HRESULT LSlider::Receive(LNotificationDistributor* sender, LNotification* notification)
{
    // The handler answers S_OK for what it has no binding for.
    const HRESULT result = m_handler ? m_handler->Dispatch(sender, notification) : S_OK;
    // Any answer but S_OK, such as the S_FALSE every handler here returns, stops the notification
    // before the panel sees it.
    if (result != S_OK)
        return result;
    return LPanel::Receive(sender, notification);
}

// ---------------------------------------------------------------------------------------------
// Value and track

void LSlider::SetValue(double value)
{
    // During a drag the value is only recorded; EndDrag applies it if it lies within 0 to 1.
    if (m_dragging)
    {
        m_pendingValue = value;
        return;
    }
    LPanel::SetValue(value);
    PlaceThumb();
}

void LSlider::SetSquared(bool squared)
{
    m_squared = squared;
    PlaceThumb();
}

bool LSlider::HasTrack() const
{
    // A zero-length track counts as no track; the callers of ValueAtDistance check this first, so
    // it never divides by zero.
    return m_thumb && m_startMarker && m_endMarker && GetTrackLength() > 0.0;
}

double LSlider::GetTrackLength() const
{
    return Distance(PositionOf(*m_startMarker), PositionOf(*m_endMarker));
}

double LSlider::ValueAtDistance(double distance) const
{
    // A track of 100 and a distance of 50 give 0.5, or 0.25 when squared.
    const double ratio = distance / GetTrackLength();
    return m_squared ? ratio * ratio : ratio;
}

void LSlider::PlaceThumb()
{
    if (m_dragging || !HasTrack())
        return;
    // The inverse of ValueAtDistance: when squared, a value of 0.25 puts the thumb halfway.
    const double along = m_squared ? std::sqrt(GetValue()) : GetValue();
    const PointL start = RoundedPositionOf(*m_startMarker);
    const PointL end = RoundedPositionOf(*m_endMarker);
    // Linear between the rounded markers: start (10, 50), end (110, 50) and a value of 0.5 put the
    // thumb at (60, 50).
    MoveThumb(
        {start.x + RoundToInt((end.x - start.x) * along), start.y + RoundToInt((end.y - start.y) * along)});
}

void LSlider::MoveThumb(const PointL& position)
{
    // An unchanged rounded position leaves the layout alone.
    if (position == RoundedPositionOf(*m_thumb))
        return;
    const LLayoutDescriptor& layout = *m_thumb->GetLayout();
    AxisPosition positionX = layout.positionX;
    AxisPosition positionY = layout.positionY;
    positionX.absolute = position.x;
    positionY.absolute = position.y;
    // Only the absolute parts change; the sizes and the other position parts stay as the layout
    // had them.
    m_thumb->SetLayout(positionX, layout.sizeX, positionY, layout.sizeY);
}

// Goes through the control core: the value is announced even while the thumb is dragged.
void LSlider::TakeValueFromThumb()
{
    // Measured from the exact start marker to the thumb's rounded position.
    const double distance = Distance(PositionOf(*m_startMarker), ToDouble(RoundedPositionOf(*m_thumb)));
    LPanel::SetValue(ValueAtDistance(distance));
}

// Straight tracks keep the thumb's own cross position; a slanted one takes the foot of the
// perpendicular, in single precision.
PointL LSlider::ConstrainToTrack(const PointL& position) const
{
    const PointD exactStart = PositionOf(*m_startMarker);
    const PointD exactEnd = PositionOf(*m_endMarker);
    const PointL start = RoundPoint(exactStart);
    const PointL end = RoundPoint(exactEnd);
    PointL constrained = position;
    // A vertical track keeps the thumb's current x and a horizontal one its y, truncated; the
    // clamps below then hold the other coordinate between the markers.
    if (exactStart.x == exactEnd.x)
        constrained.x = static_cast<std::int32_t>(std::trunc(m_thumb->GetRect().x));
    else if (exactStart.y == exactEnd.y)
        constrained.y = static_cast<std::int32_t>(std::trunc(m_thumb->GetRect().y));
    else
    {
        // The track is taken as y = slope * x + intercept through the rounded markers, and x is
        // solved at the foot of the perpendicular from the position. Start (0, 0), end (100, 100)
        // and position (60, 40) give slope 1, intercept 0 and x = (40 + 60) / 2 = 50, so the
        // result is (50, 50).
        const float slope = static_cast<float>(end.y - start.y) / static_cast<float>(end.x - start.x);
        const float intercept = static_cast<float>(start.y) - static_cast<float>(start.x) * slope;
        const float footX =
            (static_cast<float>(position.y) + static_cast<float>(position.x) / slope - intercept) /
            (slope + 1.0f / slope);
        constrained.x = RoundToInt(footX);
        constrained.y = RoundToInt(static_cast<float>(constrained.x) * slope + intercept);
    }
    // Clamped into the box between the rounded markers, so the thumb never leaves the span of the
    // track.
    constrained.x = std::clamp(constrained.x, std::min(start.x, end.x), std::max(start.x, end.x));
    constrained.y = std::clamp(constrained.y, std::min(start.y, end.y), std::max(start.y, end.y));
    return constrained;
}

void LSlider::StepTowards(const PointD& point)
{
    if (!HasTrack())
        return;
    // The markers and the thumb are placed in the client area, scrolled.
    const RectD client = GetClientRect();
    const PointD& scroll = GetScrollOffset();
    const RectD& thumb = m_thumb->GetRect();
    // The point, less the client origin and plus the scroll offset, in the coordinates the markers
    // and the thumb use.
    const PointL centre = RoundPoint({point.x - client.x + scroll.x, point.y - client.y + scroll.y});
    const PointL half = RoundPoint({thumb.width * 0.5, thumb.height * 0.5});
    // Half the thumb is taken off, so the thumb's centre, not its corner, aims at the point.
    const PointL target = ConstrainToTrack({centre.x - half.x, centre.y - half.y});

    const PointD start = PositionOf(*m_startMarker);
    const PointD roundedStart = ToDouble(RoundPoint(start));
    // Distances from the rounded start decide the direction; the target's value is measured from
    // the exact start.
    const double currentDistance = Distance(roundedStart, ToDouble(RoundedPositionOf(*m_thumb)));
    const double targetDistance = Distance(roundedStart, ToDouble(target));
    const double targetValue = ValueAtDistance(Distance(start, ToDouble(target)));
    const double value = GetValue();
    double next = 0.0;
    // Moving back, the value drops by m_step but not past the target; otherwise it rises by m_step
    // but not past it. Value 0.2, step 0.1 and a target of 0.25 give 0.25, while a target of 0.9
    // gives 0.3. A thumb already at the target takes the second branch and lands on the target
    // value.
    if (currentDistance > targetDistance)
    {
        const double stepped = value - m_step;
        next = targetValue <= stepped ? stepped : targetValue;
    }
    else
    {
        const double stepped = value + m_step;
        next = stepped <= targetValue ? stepped : targetValue;
    }
    // The base class sets the value even during a drag, and PlaceThumb then moves the thumb to it.
    LPanel::SetValue(next);
    PlaceThumb();
}

// ---------------------------------------------------------------------------------------------
// Thumb drag

HRESULT LSlider::OnThumbDrag(LNotificationDistributor* /*sender*/, LNotification* notification)
{
    const auto* conditions = notification->GetParameterAs<LConditionsParam>();
    if (conditions == nullptr || !m_thumb)
        return S_FALSE;
    // Holds a reference to the slider while capture is announced and the drag ends.
    const RCPtr<LSlider> protector(this);
    const std::uint32_t previous = conditions->previousConditions;
    const std::uint32_t current = conditions->currentConditions;
    if (BecameSet(previous, current, LeftDraggingCondition))
    {
        m_dragging = true;
        const PointD thumb = PositionOf(*m_thumb);
        // Where on the thumb the press fell, rounded, so OnThumbMove keeps that point under the
        // pointer.
        m_grabOffset = RoundPoint({conditions->pressX - thumb.x, conditions->pressY - thumb.y});
        m_pendingValue = -1.0;
        // Capture is announced at the start of the drag and released in EndDrag.
        ValueInput::AnnounceCapture(*this, true);
    }
    else if (m_dragging && BecameClear(previous, current, LeftDraggingCondition))
        EndDrag();
    return S_FALSE;
}

void LSlider::EndDrag()
{
    // The flag is cleared first, so that PlaceThumb below moves the thumb.
    m_dragging = false;
    const double pending = m_pendingValue;
    if (pending >= 0.0 && pending <= 1.0)
    {
        // With m_notifyUnchanged set, a pending value equal to the current one is announced here,
        // with its scaled value, before it is set.
        if (m_notifyUnchanged && pending == GetValue())
            SendNotification(Nid::ValueChange, MakeRC<LValueParam>(pending, GetScaledValue()).Get());
        LPanel::SetValue(pending);
        PlaceThumb();
    }
    m_pendingValue = -1.0;
    // Capture is released whether or not a value was pending.
    ValueInput::AnnounceCapture(*this, false);
}

// The pointer comes in the thumb's coordinates; the grab offset keeps the thumb where it was
// taken hold of.
HRESULT LSlider::OnThumbMove(LNotificationDistributor* /*sender*/, LNotification* notification)
{
    const auto* point = notification->GetParameterAs<LPointWithModifiersParam>();
    if (!m_dragging || point == nullptr || !HasTrack())
        return S_FALSE;
    const RCPtr<LSlider> protector(this);
    const PointL thumb = RoundedPositionOf(*m_thumb);
    const PointL target =
        ConstrainToTrack({point->x + thumb.x - m_grabOffset.x, point->y + thumb.y - m_grabOffset.y});
    // A move that lands on the same constrained position changes nothing.
    if (target == thumb)
        return S_FALSE;
    MoveThumb(target);
    TakeValueFromThumb();
    return S_FALSE;
}

// ---------------------------------------------------------------------------------------------
// Track press, look and idle

void LSlider::ConditionsChanged(std::uint32_t previous)
{
    LPanel::ConditionsChanged(previous);
    const std::uint32_t current = GetConditions();
    // A change of the dragging bit starts or stops holding; only a change without it is checked
    // for focus or enablement.
    if (((previous ^ current) & LeftDraggingCondition) != 0)
        UpdateHolding(current);
    else
        UpdateTrackLook(previous, current);
}

void LSlider::UpdateHolding(std::uint32_t current)
{
    if ((current & LeftDraggingCondition) != 0)
    {
        // A disabled slider does not hold, and a second start while already holding changes
        // nothing.
        if (m_holding || !IsEnabled(true))
            return;
        m_holding = true;
        StartIdleTicks();
        // OnIdle counts down from here.
        m_lastTime = GetElapsedSeconds();
        m_timeToNextStep = FirstStepDelay;
    }
    else if (m_holding)
    {
        m_holding = false;
        StopIdleTicks();
    }
}

void LSlider::UpdateTrackLook(std::uint32_t previous, std::uint32_t current)
{
    if (BecameClear(previous, current, ContainsFocusCondition))
    {
        // Losing focus forgets any key that ValueInput was tracking as held.
        ValueInput::ForgetHeldKey(*this, m_keyHeld);
        SelectLook(IsEnabled(true) ? EnabledLook : DisabledLook);
    }
    else if (BecameSet(previous, current, ContainsFocusCondition))
        SelectLook(FocusedLook);
    else if (((previous ^ current) & EnabledCondition) != 0)
    {
        if (IsEnabled(true))
            SelectLook(ContainsFocus() ? FocusedLook : EnabledLook);
        else
            SelectLook(DisabledLook);
    }
}

// A held press steps once after the first delay and then at every interval, one step at most
// per tick, towards where the pointer is now.
void LSlider::OnIdle()
{
    const IRootWindow* root = GetRootWindow();
    // Steps only while the pointer is over the slider or its children, the slider is enabled and a
    // press is held. These returns leave m_lastTime as it was, so the time spent away counts on
    // return and a step can follow at once.
    if ((GetConditions() & SubtreeHoveredCondition) == 0 || !IsEnabled(true) || !m_holding || root == nullptr)
        return;
    const double now = GetElapsedSeconds();
    m_timeToNextStep -= now - m_lastTime;
    m_lastTime = now;
    if (m_timeToNextStep > 0.0)
        return;
    m_timeToNextStep = StepInterval;
    const PointD pointer = root->GetPointerPosition();
    const PointD origin = GetOriginInTopLevel();
    // The pointer, converted from top-level coordinates to the slider's own and rounded to whole
    // pixels.
    const PointL local = RoundPoint({pointer.x - origin.x, pointer.y - origin.y});
    StepTowards(ToDouble(local));
}

void LSlider::OnLeftClick(LMouseButtonParam* click)
{
    if (click != nullptr)
        StepTowards({static_cast<double>(click->x), static_cast<double>(click->y)});
}

// ---------------------------------------------------------------------------------------------
// Keys and wheel

HRESULT LSlider::HandleParentKey(LKeyParam* key, LControl* from)
{
    const RCPtr<LSlider> protector(this);
    // A key that ValueInput steps by is taken here; any other goes on to the panel.
    if (ValueInput::StepByKey(*this, m_keyHeld, key) == S_OK)
        return S_OK;
    return LPanel::HandleParentKey(key, from);
}

HRESULT LSlider::OnVerticalWheelHook(LMouseWheelParam* wheel)
{
    return ValueInput::StepByWheel(*this, wheel, WheelUp);
}

HRESULT LSlider::OnHorizontalWheelHook(LMouseWheelParam* wheel)
{
    return ValueInput::StepByWheel(*this, wheel, WheelRight);
}

} // namespace Orvo
