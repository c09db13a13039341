/*
 * Draws a level meter from skin children that Initialize finds by name and FinishCreation hides or
 * positions. Every display change goes through SetLevelPeakAndClipCount. The public setters feed
 * it, and so does ValueChanged when the value is set from outside. That method sets the meter's
 * own value with m_updating raised, so the ValueChanged it triggers does not start a second
 * update. The clip light can latch. Its clicks arrive through m_handler and Receive only while
 * latching is on.
 */
#include "framework/controls/LLevelMeter.h"

#include "framework/notification/NotificationIds.h"
#include "framework/utilities/Exception.h"

namespace Orvo
{

namespace
{

PointD PositionOf(const LControl& control)
{
    // The x and y of the control's rect.
    return {control.GetRect().x, control.GetRect().y};
}

} // namespace

LLevelMeter::LLevelMeter(LControl* parent, const StringW& name) : LControl(parent, name) {}

RCPtr<LControl> LLevelMeter::Create(const RCPtr<LControl>& parent,
                                    const RCPtr<LControlDescriptor>& descriptor)
{
    return LControl::Create<LLevelMeter>(parent, descriptor);
}

void LLevelMeter::Initialize()
{
    LControl::Initialize();
    m_handler = MakeRC<LNotificationHandler<LLevelMeter>>(this);
    m_peakMarker = FindChild(PeakLowName);
    m_activeOverlay = FindChild(OverlayName);
    m_clipLight = FindChild(ClipLightName);
    // The level overlay and the low peak marker show the meter's tooltip instead of their own.
    for (LControl* part : {m_peakMarker.Get(), m_activeOverlay.Get()})
        if (part != nullptr)
            part->SetUsesParentTooltip(true);
}

void LLevelMeter::FinishCreation()
{
    LControl::FinishCreation();
    // The axis is fixed once, from the rect at creation; a square meter is horizontal.
    m_vertical = GetRect().height > GetRect().width ? 1 : 0;
    if (m_peakMarker)
    {
        m_peakMarker->SetVisible(false);
        m_peakMarker->SetNotFocusable(true);
        m_peakBase = PositionOf(*m_peakMarker);
        // The peak marker needs both ends. Without "peakHi" the marker is dropped, and the peak is
        // never drawn.
        if (LControl* peakHigh = FindChild(PeakHighName))
        {
            peakHigh->SetVisible(false);
            peakHigh->SetNotFocusable(true);
            m_peakTop = PositionOf(*peakHigh);
        }
        else
            m_peakMarker = nullptr;
    }
    if (m_activeOverlay)
    {
        m_activeOverlay->SetVisible(false);
        m_activeOverlay->SetNotFocusable(true);
    }
    if (m_clipLight)
        m_clipLight->SetNotFocusable(true);
    SetNotFocusable(true);
    // Draws the starting state from the current value, with a peak of 0.
    ValueChanged();
}

void LLevelMeter::ValueChanged()
{
    if (!m_updating)
        SetLevelPeakAndClipCount(GetValue(), 0.0, m_clipCount);
}

void LLevelMeter::SetLevelAndPeak(double level, double peak)
{
    SetLevelPeakAndClipCount(level, peak, m_clipCount);
}

void LLevelMeter::SetLevelPeakAndClipCount(double level, double peak, std::int32_t clipCount)
{
    // Keeps the meter alive while child SetValue calls run.
    const RCPtr<LLevelMeter> protector(this);
    if (m_clipLight)
    {
        // A different count lights the light. The same count puts it out unless latching is on, in
        // which case the light stays lit until it is clicked or SetClipLatching runs.
        if (clipCount != m_clipCount)
            m_clipLight->SetValue(1.0);
        else if (!m_clipLatching)
            m_clipLight->SetValue(0.0);
    }
    m_clipCount = clipCount;
    m_updating = true;
    SetValue(level);
    m_updating = false;
    if (m_activeOverlay)
    {
        // Vertical meters size the overlay to the unfilled part: a height of 100 at a level of 0.3
        // gives 70. Horizontal meters use width × level.
        const double length = m_vertical != 0 ? GetRect().height * (1.0 - level) : GetRect().width * level;
        SetLengthOnAxis(*m_activeOverlay, RoundToInt(length));
    }
    if (m_peakMarker)
    {
        // The span is negative when "peakHi" lies above "peakLo". For example, a base y of 90, a
        // top y of 10 and a peak of 0.5 give −40, which is why SetLengthOnAxis does not hide
        // negative markers.
        const double span = m_vertical != 0 ? m_peakTop.y - m_peakBase.y : m_peakTop.x - m_peakBase.x;
        SetLengthOnAxis(*m_peakMarker, RoundToInt(span * peak));
    }
}

// The overlay hides at a length of 0 or less; the peak marker only at exactly 0, because a
// vertical meter's marker may grow upwards.
void LLevelMeter::SetLengthOnAxis(LControl& part, std::int32_t length) const
{
    const bool overlay = &part == m_activeOverlay.Get();
    if (overlay ? length <= 0 : length == 0)
    {
        part.SetVisible(false);
        return;
    }
    part.SetVisible(true);
    const LLayoutDescriptor& layout = *part.GetLayout();
    // Both axis sizes are copied and only the meter's axis is replaced by a fixed length, so the
    // positions and the other axis stay as the skin set them.
    AxisSize sizeX = layout.sizeX;
    AxisSize sizeY = layout.sizeY;
    AxisSize& size = m_vertical != 0 ? sizeY : sizeX;
    size = AxisSize{SizeReference::Self, {}, 0.0f, static_cast<double>(length)};
    part.SetLayout(layout.positionX, sizeX, layout.positionY, sizeY);
}

bool LLevelMeter::IsClipping() const
{
    // The light counts as lit from a value of 0.5 upward.
    return m_clipLight && m_clipLight->GetValue() >= 0.5;
}

HRESULT LLevelMeter::SetClipLatching(bool latching)
{
    if (!m_clipLight)
        return E_FAIL;
    // Every successful call puts the light out, even when the latching setting does not change.
    m_clipLight->SetValue(0.0);
    if (latching == m_clipLatching)
        return S_OK;
    m_clipLatching = latching;
    if (latching)
        CheckResult(m_handler->Register(&LLevelMeter::OnClipLightClick, m_clipLight.Get(), Nid::LeftClick),
                    ThrowSite{"Orvo::LLevelMeter::SetClipLatching", "Controls\\LevelMeter", __LINE__});
    else
        Unregister(m_clipLight.Get(), Nid::LeftClick);
    return S_OK;
}

HRESULT LLevelMeter::Receive(LNotificationDistributor* sender, LNotification* notification)
{
    // A result other than S_OK from the handler, such as OnClipLightClick's S_FALSE, is returned
    // as is, and the base class never sees that notification.
    const HRESULT result = m_handler ? m_handler->Dispatch(sender, notification) : S_OK;
    if (result != S_OK)
        return result;
    return LControl::Receive(sender, notification);
}

HRESULT LLevelMeter::OnClipLightClick(LNotificationDistributor* /*sender*/, LNotification* /*notification*/)
{
    // Clicking a light that is not lit does nothing.
    if (IsClipping())
    {
        m_clipLight->SetValue(0.0);
        SendNotification(Nid::CliplightUnlatched);
    }
    return S_FALSE;
}

} // namespace Orvo
