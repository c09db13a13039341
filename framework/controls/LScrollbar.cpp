/*
 * Runs a scroll bar's value from its skin children. Arrow auto-repeat, presses on the channel,
 * thumb drags and keys all end in SetValue, which clamps the 0 to 1 value and places the thumb
 * along the track. Initialize finds the children and registers the handlers, then LayOutTrack
 * measures the track from the channel's client rectangle; EndChange and a change of the channel's
 * rectangle measure it again. While the thumb is dragged the thumb itself sets the value, and
 * values set from elsewhere wait in m_pendingValue until the drag ends. A held channel press pages
 * once at once, then again from OnIdle after m_repeatDelay and every m_repeatInterval.
 */
#include "framework/controls/LScrollbar.h"

#include "framework/controlbase/IRootWindow.h"
#include "framework/controls/ControlAxis.h"
#include "framework/controls/LButton.h"
#include "framework/controls/ValueInput.h"
#include "framework/notification/KeyCode.h"
#include "framework/notification/LNotification.h"
#include "framework/notification/NotificationIds.h"
#include "framework/notification/NotificationParams.h"
#include "framework/platform/InputCodes.h"
#include "framework/utilities/Exception.h"

#include <algorithm>

namespace Orvo
{

namespace
{

// Every bit of the key mask: the eight KeyMaskBit values, 1 to 128, together.
constexpr std::uint32_t AllKeys = 255;
// A left button that is either pressed or dragging still counts as held, so paging stops only once
// both bits are clear.
constexpr std::uint32_t LeftHeld = LControl::LeftPressedCondition | LControl::LeftDraggingCondition;

// True only on the transition: all the bits were clear before and at least one is set now.
bool BecameSet(const LConditionsParam& conditions, std::uint32_t bits)
{
    return (conditions.previousConditions & bits) == 0 && (conditions.currentConditions & bits) != 0;
}

bool BecameClear(const LConditionsParam& conditions, std::uint32_t bits)
{
    return (conditions.previousConditions & bits) != 0 && (conditions.currentConditions & bits) == 0;
}

} // namespace

LScrollbar::LScrollbar(LControl* parent, const StringW& name) : LControl(parent, name)
{
    // Calls the base class's range directly, bypassing the override that carries the scaled value
    // over.
    LControl::SetValueRange(0.0, 100.0, static_cast<std::int32_t>(ValueMapping::Linear));
}

RCPtr<LControl> LScrollbar::Create(const RCPtr<LControl>& parent, const RCPtr<LControlDescriptor>& descriptor)
{
    return LControl::Create<LScrollbar>(parent, descriptor);
}

void LScrollbar::Initialize()
{
    LControl::Initialize();
    m_handler = MakeRC<LNotificationHandler<LScrollbar>>(this);
    // Each part is optional: a missing one leaves its pointer null, Listen skips it and the code
    // below checks it before use.
    m_dec = FindChild<LButton>(L"dec");
    m_inc = FindChild<LButton>(L"inc");
    m_channel = FindChild(L"channel");
    m_thumb = m_channel != nullptr ? m_channel->FindChild<LButton>(L"thumb") : nullptr;

    // The last argument only numbers the throw site reported when a registration fails.
    Listen(&LScrollbar::OnChannelPress, m_channel, Nid::LeftDragConditionChange, 60);
    Listen(&LScrollbar::OnChannelHover, m_channel, Nid::HoverConditionChange, 61);
    Listen(&LScrollbar::OnThumbMove, m_thumb, Nid::MouseMove, 62);
    Listen(&LScrollbar::OnThumbDrag, m_thumb, Nid::LeftDragConditionChange, 63);
    Listen(&LScrollbar::OnDecRepeat, m_dec, Nid::ButtonAutorepeat, 64);
    Listen(&LScrollbar::OnIncRepeat, m_inc, Nid::ButtonAutorepeat, 65);
    for (LButton* arrow : {m_dec, m_inc})
    {
        if (arrow != nullptr)
            arrow->SetAutoRepeat(true);
    }
    if (m_thumb != nullptr)
        m_thumb->SetPressedLookOutside(true);

    // The bar is vertical when the inc arrow lies further below the dec arrow than to its right.
    // Dec at (0, 0) and inc at (0, 100) give 0 <= 100, so vertical; inc at (100, 0) gives 100 <=
    // 0, so horizontal. Without both arrows the default, vertical, stays.
    if (m_dec != nullptr && m_inc != nullptr)
    {
        const RectD& dec = m_dec->GetRect();
        const RectD& inc = m_inc->GetRect();
        m_vertical = inc.x - dec.x <= inc.y - dec.y;
    }
    // Taken before the first layout sizes the thumb, so that the skin's thumb is the minimum.
    if (m_thumb != nullptr)
        m_minimumThumbLength = ControlAxis::ExtentOf(m_thumb->GetRect(), !m_vertical);
    LayOutTrack();
    // With the mask still 0, this also registers the bar for its parent's sibling keys.
    SetKeyMask(AllKeys);
}

void LScrollbar::Listen(HRESULT (LScrollbar::*method)(LNotificationDistributor*, LNotification*),
                        LControl* source, const wchar_t* identifier, std::int32_t line)
{
    // A failed registration throws; a null source is simply not listened to.
    if (source != nullptr)
        CheckResult(m_handler->Register(method, source, identifier),
                    ThrowSite{"Orvo::LScrollbar::Initialize", "Controls\\Scrollbar", line});
}

void LScrollbar::FinishCreation()
{
    LControl::FinishCreation();
    SetNotFocusable(true);
    // Neither the bar nor any of its parts takes focus; keys reach it through its parent instead.
    for (LControl* part : {static_cast<LControl*>(m_dec), static_cast<LControl*>(m_inc), m_channel,
                           static_cast<LControl*>(m_thumb)})
    {
        if (part != nullptr)
            part->SetNotFocusable(true);
    }
    LayOutTrack();
}

HRESULT LScrollbar::Receive(LNotificationDistributor* sender, LNotification* notification)
{
    // The handler answers S_OK for what it has no binding for.
    const HRESULT result = m_handler ? m_handler->Dispatch(sender, notification) : S_OK;
    // Any answer but S_OK, such as the S_FALSE every handler here returns, ends the notification
    // here: the base class sees only what the handler has no binding for.
    if (result != S_OK)
        return result;
    return LControl::Receive(sender, notification);
}

// ---------------------------------------------------------------------------------------------
// Value and thumb

void LScrollbar::SetValue(double value)
{
    // During a drag the value is only recorded, unclamped. OnThumbDrag applies it at the drag's
    // end only if it lies within 0 to 1, and a later set replaces an earlier one.
    if (m_dragging)
    {
        m_pendingValue = value;
        return;
    }
    LControl::SetValue(std::clamp(value, 0.0, 1.0));
    PlaceThumb();
}

HRESULT LScrollbar::SetValueRange(double minimum, double maximum, std::int32_t mapping)
{
    // The scaled value is read under the old range and normalised under the new one, so the
    // position keeps its meaning in the owner's units; SetValue then clamps it to 0 to 1.
    const double scaled = GetScaledValue();
    const HRESULT result = LControl::SetValueRange(minimum, maximum, mapping);
    if (Failed(result))
        return result;
    SetValue(ValueInput::NormalizedValue(*this, scaled));
    return result;
}

void LScrollbar::SetThumbSize(double size)
{
    m_thumbSize = size;
    SizeThumb();
    PlaceThumb();
}

void LScrollbar::EndChange()
{
    LControl::EndChange();
    LayOutTrack();
}

// The channel is laid out after the bar's own rectangle changes: the track follows it then.
void LScrollbar::ChildRectChanged(LControl& child)
{
    LControl::ChildRectChanged(child);
    if (&child == m_channel)
        LayOutTrack();
}

void LScrollbar::LayOutTrack()
{
    if (m_channel == nullptr)
        return;
    // Track coordinates are the channel's client coordinates: the track runs from 0 to the client
    // extent along the bar's axis. m_channelOffset, the channel's position plus its client inset,
    // lets OnChannelPress convert a press into them.
    const bool xAxis = !m_vertical;
    const RectD client = m_channel->GetClientRect();
    m_channelOffset =
        ControlAxis::PositionOf(m_channel->GetRect(), xAxis) + ControlAxis::PositionOf(client, xAxis);
    m_trackStart = 0.0;
    m_trackEnd = ControlAxis::ExtentOf(client, xAxis);
    SizeThumb();
    PlaceThumb();
}

void LScrollbar::SizeThumb()
{
    // Rounded to whole pixels and never shorter than the skin's thumb. A 200-pixel track with a
    // thumb size of 0.1 gives 20; with 0.02 it gives 4, which is raised to a minimum of 10.
    m_thumbLength =
        std::trunc(std::max(m_minimumThumbLength, (m_trackEnd - m_trackStart) * m_thumbSize) + 0.5);
    if (m_thumb != nullptr)
        ControlAxis::SetExtent(*m_thumb, !m_vertical, m_thumbLength);
}

void LScrollbar::PlaceThumb()
{
    // Skipped during a drag, while OnThumbMove places the thumb under the pointer.
    if (m_thumb == nullptr || m_dragging)
        return;
    // The value spreads over the travel left once the thumb is counted: a track of 200, a thumb of
    // 20 and a value of 0.5 put the thumb at 90.
    const double position = m_trackStart + GetValue() * (m_trackEnd - m_trackStart - m_thumbLength);
    ControlAxis::SetPosition(*m_thumb, !m_vertical, position);
}

// ---------------------------------------------------------------------------------------------
// Arrows and channel

HRESULT LScrollbar::OnDecRepeat(LNotificationDistributor* /*sender*/, LNotification* /*notification*/)
{
    // SetValue clamps, so repeating at an end holds the value there; S_FALSE ends the notification
    // in Receive.
    SetValue(GetValue() - m_lineStep);
    return S_FALSE;
}

HRESULT LScrollbar::OnIncRepeat(LNotificationDistributor* /*sender*/, LNotification* /*notification*/)
{
    SetValue(GetValue() + m_lineStep);
    return S_FALSE;
}

LScrollbar::Paging LScrollbar::ClassifyAgainstThumb(double along) const
{
    // Without a thumb nothing pages.
    if (m_thumb == nullptr)
        return Paging::None;
    const double thumbStart = ControlAxis::PositionOf(m_thumb->GetRect(), !m_vertical);
    // Half-open: a point exactly at the thumb's far edge already pages towards the end.
    if (along < thumbStart)
        return Paging::TowardsStart;
    if (along >= thumbStart + ControlAxis::ExtentOf(m_thumb->GetRect(), !m_vertical))
        return Paging::TowardsEnd;
    return Paging::None;
}

HRESULT LScrollbar::OnChannelPress(LNotificationDistributor* /*sender*/, LNotification* notification)
{
    const auto* conditions = notification->GetParameterAs<LConditionsParam>();
    if (conditions == nullptr || m_channel == nullptr)
        return S_FALSE;
    if (BecameSet(*conditions, LeftPressedCondition))
    {
        const bool xAxis = !m_vertical;
        const PointD press{conditions->pressX, conditions->pressY};
        // The press converted to track coordinates, with the channel's own scroll offset added
        // back.
        const double along = ControlAxis::PositionOf(press, xAxis) - m_channelOffset +
                             ControlAxis::PositionOf(m_channel->GetScrollOffset(), xAxis);
        // Any paging already running is stopped before the new press decides its side.
        StopPaging();
        m_paging = ClassifyAgainstThumb(along);
        if (m_paging != Paging::None)
        {
            // One page at once; OnIdle pages again after m_repeatDelay, counted from now.
            Page();
            m_lastTime = GetElapsedSeconds();
            m_repeatCountdown = m_repeatDelay;
            StartIdleTicks();
        }
    }
    else if ((conditions->currentConditions & LeftHeld) == 0)
        StopPaging();
    return S_FALSE;
}

// Time spent off the channel does not count towards the next page.
HRESULT LScrollbar::OnChannelHover(LNotificationDistributor* /*sender*/, LNotification* notification)
{
    const auto* conditions = notification->GetParameterAs<LConditionsParam>();
    if (conditions != nullptr && BecameSet(*conditions, SubtreeHoveredCondition))
        m_lastTime = GetElapsedSeconds();
    return S_FALSE;
}

void LScrollbar::Page()
{
    if (m_paging == Paging::TowardsStart)
        SetValue(GetValue() - m_pageStep);
    else if (m_paging == Paging::TowardsEnd)
        SetValue(GetValue() + m_pageStep);
}

void LScrollbar::StopPaging()
{
    if (m_paging == Paging::None)
        return;
    m_paging = Paging::None;
    StopIdleTicks();
}

// Pages on while the pointer stays over the channel on the side the press began, so the thumb
// stops once it has passed the pointer.
void LScrollbar::OnIdle()
{
    const IRootWindow* root = GetRootWindow();
    if (m_paging == Paging::None || m_channel == nullptr || root == nullptr || !m_channel->IsHovered())
        return;
    const bool xAxis = !m_vertical;
    const PointD origin = m_channel->GetOriginInTopLevel();
    // The pointer is taken from top-level coordinates, less the channel's origin and client inset,
    // plus its scroll offset, which gives the same track coordinates as a press.
    const double along = ControlAxis::PositionOf(root->GetPointerPosition(), xAxis) -
                         ControlAxis::PositionOf(origin, xAxis) -
                         ControlAxis::PositionOf(m_channel->GetClientRect(), xAxis) +
                         ControlAxis::PositionOf(m_channel->GetScrollOffset(), xAxis);
    // Once the thumb has reached or passed the pointer, the side no longer matches and paging
    // pauses without advancing the countdown. It resumes if the pointer lies beyond the thumb on
    // the press's side again.
    if (ClassifyAgainstThumb(along) != m_paging)
        return;
    const double now = GetElapsedSeconds();
    // With the defaults, the first repeat comes 0.4 seconds after the press and the next ones
    // every 0.2, at most one page per idle tick.
    m_repeatCountdown -= now - m_lastTime;
    m_lastTime = now;
    if (m_repeatCountdown > 0.0)
        return;
    m_repeatCountdown = m_repeatInterval;
    Page();
}

// ---------------------------------------------------------------------------------------------
// Thumb drag

HRESULT LScrollbar::OnThumbDrag(LNotificationDistributor* /*sender*/, LNotification* notification)
{
    const auto* conditions = notification->GetParameterAs<LConditionsParam>();
    if (conditions == nullptr || m_thumb == nullptr)
        return S_FALSE;
    const bool xAxis = !m_vertical;
    if (BecameSet(*conditions, LeftDraggingCondition))
    {
        const PointD press{conditions->pressX, conditions->pressY};
        // How far along the thumb the press fell, in whole pixels, so the thumb keeps that point
        // under the pointer while it moves.
        m_grabOffset = RoundHalfAway(ControlAxis::PositionOf(press, xAxis) -
                                     ControlAxis::PositionOf(m_thumb->GetRect(), xAxis));
        m_dragging = true;
        // -1 marks no pending value; SetValue fills it while the drag lasts.
        m_pendingValue = -1.0;
    }
    else if (m_dragging && BecameClear(*conditions, LeftDraggingCondition))
    {
        // The drag flag is cleared first, so the SetValue below clamps and places the thumb
        // instead of recording again.
        m_dragging = false;
        const double pending = m_pendingValue;
        m_pendingValue = -1.0;
        if (pending >= 0.0 && pending <= 1.0)
            SetValue(pending);
    }
    return S_FALSE;
}

HRESULT LScrollbar::OnThumbMove(LNotificationDistributor* /*sender*/, LNotification* notification)
{
    const auto* point = notification->GetParameterAs<LPointWithModifiersParam>();
    if (!m_dragging || point == nullptr || m_thumb == nullptr)
        return S_FALSE;
    const bool xAxis = !m_vertical;
    const double current = ControlAxis::PositionOf(m_thumb->GetRect(), xAxis);
    // The pointer comes relative to the thumb; adding the thumb's position gives track
    // coordinates.
    const double pointer = (xAxis ? point->x : point->y) + current;
    const double last = m_trackEnd - m_thumbLength;
    // Clamped to the travel: from the track start to where the thumb's far end meets the track
    // end.
    const double position = std::max(m_trackStart, std::min(pointer - m_grabOffset, last));
    if (position == current)
        return S_FALSE;
    ControlAxis::SetPosition(*m_thumb, xAxis, position);
    const double travel = last - m_trackStart;
    // Goes to the base class, because this class's SetValue only records a pending value during a
    // drag. A track of 200 and a thumb of 20 give a travel of 180, so a thumb at 90 sets 0.5; a
    // thumb filling the track sets 0.
    LControl::SetValue(travel > 0.0 ? std::clamp((position - m_trackStart) / travel, 0.0, 1.0) : 0.0);
    return S_FALSE;
}

// ---------------------------------------------------------------------------------------------
// Keys

HRESULT LScrollbar::SetKeyMask(std::uint32_t mask)
{
    const std::uint32_t kept = mask & AllKeys;
    LControl* parent = GetParent();
    if (parent != nullptr && m_handler)
    {
        // Registration changes only when the mask moves between zero and non-zero. Going from 0 to
        // 15 registers, 15 to 240 leaves it, and 240 to 0 removes both the distributor's
        // registration and the handler's binding. Without a parent or a handler, only the mask is
        // kept.
        if (m_keyMask == 0 && kept != 0)
            CheckResult(m_handler->Register(&LScrollbar::OnSiblingKey, parent, Nid::SiblingKey),
                        ThrowSite{"Orvo::LScrollbar::SetKeyMask", "Controls\\Scrollbar", 120});
        else if (m_keyMask != 0 && kept == 0)
        {
            Unregister(parent, Nid::SiblingKey);
            m_handler->RemoveBinding(parent, Nid::SiblingKey);
        }
    }
    m_keyMask = kept;
    return mask > AllKeys ? E_INVALIDARG : S_OK;
}

HRESULT LScrollbar::OnSiblingKey(LNotificationDistributor* /*sender*/, LNotification* notification)
{
    auto* sibling = notification->GetParameterAs<LSiblingKeyParam>();
    // A key another listener has already taken, or one arriving while the bar is not visible or
    // not enabled, is left alone.
    if (sibling == nullptr || sibling->handled || !IsVisible(true) || !IsEnabled(true))
        return S_FALSE;
    // Marking it handled keeps later listeners from acting on the same key.
    if (StepForKey(KeyCode(sibling->keyCode)))
        sibling->handled = true;
    return S_FALSE;
}

// A key the parent hands over itself, as a list box does with Page Up and the like.
HRESULT LScrollbar::OnKeyHook(LKeyParam* key)
{
    return StepForKey(KeyCode(key->keyCode)) ? S_OK : S_FALSE;
}

bool LScrollbar::StepForKey(const KeyCode& code)
{
    // The key's release would step a second time.
    if (!code.IsDown())
        return false;
    namespace VirtualKey = Platform::VirtualKey;
    struct KeyAction
    {
        std::int32_t key;
        std::uint32_t bit;
        bool vertical;
        bool horizontal;
    };
    // Vertical bars take the up and down arrows, the page keys, Home and End; horizontal bars take
    // left and right, Home and End, and no page keys.
    static constexpr KeyAction Actions[] = {
        {VirtualKey::Up, UpKey, true, false},         {VirtualKey::Down, DownKey, true, false},
        {VirtualKey::Left, LeftKey, false, true},     {VirtualKey::Right, RightKey, false, true},
        {VirtualKey::PageUp, PageUpKey, true, false}, {VirtualKey::PageDown, PageDownKey, true, false},
        {VirtualKey::Home, HomeKey, true, true},      {VirtualKey::End, EndKey, true, true},
    };
    const auto action = std::find_if(std::begin(Actions), std::end(Actions),
                                     [&code](const KeyAction& entry) { return code.IsKey(entry.key); });
    // A key that is not in the table, is masked out, or does not belong to this bar's axis is left
    // to others.
    if (action == std::end(Actions) || (m_keyMask & action->bit) == 0 ||
        !(m_vertical ? action->vertical : action->horizontal))
        return false;
    // Holds a reference to the bar for the rest of the call while the value change reaches its
    // listeners.
    const RCPtr<LScrollbar> protector(this);
    switch (action->bit)
    {
    case UpKey:
    case LeftKey:
        SetValue(GetValue() - m_lineStep);
        break;
    case DownKey:
    case RightKey:
        SetValue(GetValue() + m_lineStep);
        break;
    case PageUpKey:
        SetValue(GetValue() - m_pageStep);
        break;
    case PageDownKey:
        SetValue(GetValue() + m_pageStep);
        break;
    case HomeKey:
        SetValue(0.0);
        break;
    // Only EndKey is left to reach here.
    default:
        SetValue(1.0);
        break;
    }
    return true;
}

} // namespace Orvo
