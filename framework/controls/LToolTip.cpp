/*
 * Runs a tooltip through Hidden, Waiting and Shown, driven by idle ticks and a millisecond clock.
 * StartTooltip caps the width and lays the tooltip out, then shows it at once or waits. OnIdle
 * measures the time since m_stamp against the delay or the show time. HideTooltip stops the ticks,
 * records in the shared s_lastHideTime when a visible tooltip went away, and detaches the tooltip
 * from its owner.
 */
#include "framework/controls/LToolTip.h"

#include "framework/controlbase/IRootWindow.h"

#include <cmath>

namespace Orvo
{

// Shared by all tooltips, so a new one can tell how recently the last visible one was hidden.
std::uint32_t LToolTip::s_lastHideTime = 0;

LToolTip::LToolTip(LControl* parent, const StringW& name) : LControl(parent, name) {}

RCPtr<LControl> LToolTip::Create(const RCPtr<LControl>& parent, const RCPtr<LControlDescriptor>& descriptor)
{
    return LControl::Create<LToolTip>(parent, descriptor);
}

std::uint32_t LToolTip::GetMilliseconds()
{
    // Rounded to whole milliseconds; the 64-bit value is cut to 32 bits, so the count wraps and
    // differences must be taken in unsigned arithmetic, as the callers do.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(std::llround(GetElapsedSeconds() * 1000.0)));
}

// The descriptor's create parameters do not apply to a tooltip.
void LToolTip::ApplyCreateParameters()
{
    SetNotFocusable(true);
}

// Hidden until its cycle shows it, and drawn beyond its owner's bounds.
void LToolTip::FinishCreation()
{
    LControl::FinishCreation();
    SetClipToParent(false);
    SetVisible(false);
}

bool LToolTip::HitTest(const PointD& /*point*/) const
{
    return true;
}

void LToolTip::StartTooltip()
{
    if (IRootWindow* root = GetRootWindow())
    {
        // A long text wraps or is cut at the window's width, as the skin's text settings say.
        AxisLimit& maximum = GetLayout()->maxX;
        // The limit is made absolute rather than relative to a control: a client width of 800
        // gives 792. Laying out here gives Place the size it needs.
        maximum.refersToControl = false;
        maximum.referenceName = StringW();
        maximum.absolute = root->GetClientArea().width - WindowMargin;
        Layout();
    }
    m_stamp = GetMilliseconds();
    if (m_stamp - s_lastHideTime < FollowOnTime)
        Appear();
    else
        m_state = Waiting;
    StartIdleTicks();
}

void LToolTip::OnIdle()
{
    const std::uint32_t elapsed = GetMilliseconds() - m_stamp;
    if (m_state == Waiting && elapsed > AppearDelay)
    {
        // Restarting the stamp makes ShowTime count from the moment it appeared.
        m_stamp = GetMilliseconds();
        Appear();
    }
    else if (m_state == Shown && elapsed > ShowTime)
        HideTooltip();
}

void LToolTip::Appear()
{
    m_state = Shown;
    Place();
    SetVisible(true);
}

void LToolTip::HideTooltip()
{
    // Keeps this object alive while RemoveChild may drop the owner's reference.
    const RCPtr<LToolTip> protector(this);
    if (m_state != Hidden)
    {
        m_state = Hidden;
        StopIdleTicks();
    }
    const RectD& rect = GetRect();
    // Only a tooltip that was on screen with a real area opens the follow-on window.
    if (GetLayout()->visible && rect.width > 0.0 && rect.height > 0.0)
        s_lastHideTime = GetMilliseconds();
    if (LControl* owner = GetParent())
        owner->RemoveChild(this);
}

void LToolTip::Place()
{
    IRootWindow* root = GetRootWindow();
    LControl* owner = GetParent();
    if (root == nullptr || owner == nullptr)
        return;
    const RectD client = root->GetClientArea();
    const PointD pointer = root->GetPointerPosition();
    // Pulls the tooltip back so it ends at the limit, then not below 0: pointer x 790, width 100
    // and client width 800 give 700.
    const auto inWindow = [](double position, double size, double limit)
    {
        if (position + size > limit)
            position = limit - size;
        return position < 0.0 ? 0.0 : position;
    };
    const double x = inWindow(pointer.x, GetRect().width, client.width);
    const double y = inWindow(pointer.y + PointerGap, GetRect().height, client.height);
    // The owner's client origin in the window.
    const LControl* topLevel = owner;
    while (topLevel->GetParent() != nullptr)
        topLevel = topLevel->GetParent();
    const PointD origin = owner->GetOriginInTopLevel();
    const RectD ownerClient = owner->GetClientRect();
    const PointD& scroll = owner->GetScrollOffset();
    const double originX = topLevel->GetRect().x + origin.x + ownerClient.x - scroll.x;
    const double originY = topLevel->GetRect().y + origin.y + ownerClient.y - scroll.y;
    const LLayoutDescriptor& layout = *GetLayout();
    SetLayout(AxisPosition{0.0f, PositionReference::ClientArea, {}, 0.0f, x - originX}, layout.sizeX,
              AxisPosition{0.0f, PositionReference::ClientArea, {}, 0.0f, y - originY}, layout.sizeY);
}

} // namespace Orvo
