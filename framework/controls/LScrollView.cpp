/*
 * Adds scrolling to a control. A content size, set explicitly or taken from the children's
 * extents, is compared with the client area to decide which of the skin's bars are needed: hBar,
 * vBar, and an optional corner that sizes them. UpdateBars sizes and shows the bars, narrows the
 * client area by them and sets each bar's range. Moving a bar sets the scroll offset through
 * OnBarValueChange, and a new offset is written back onto the bars with their notifications
 * silenced. m_updating, m_offsetBeingSet and m_changeInProgress keep re-entrant layout changes
 * from looping.
 */
#include "framework/controls/LScrollView.h"

#include "framework/controlbase/IRootWindow.h"
#include "framework/controls/ControlAxis.h"
#include "framework/controls/LScrollbar.h"
#include "framework/notification/CAutoNotificationDisabler.h"
#include "framework/notification/NotificationIds.h"
#include "framework/notification/NotificationParams.h"
#include "framework/platform/InputCodes.h"
#include "framework/utilities/Exception.h"

#include <algorithm>
#include <cmath>

namespace Orvo
{

namespace
{

// How far an axis without content may scroll.
constexpr double Unbounded = 4503599627370496.0; // 2^52
// Content sizes closer than this are the same.
constexpr double SameSize = 2.220446049250313e-15;

} // namespace

LScrollView::LScrollView(LControl* parent, const StringW& name) : LControl(parent, name) {}

RCPtr<LControl> LScrollView::Create(const RCPtr<LControl>& parent,
                                    const RCPtr<LControlDescriptor>& descriptor)
{
    return LControl::Create<LScrollView>(parent, descriptor);
}

void LScrollView::Initialize()
{
    LControl::Initialize();
    m_handler = MakeRC<LNotificationHandler<LScrollView>>(this);
    m_corner = FindChild(L"corner");
    m_horizontalBar = FindChild<LScrollbar>(L"hBar");
    m_verticalBar = FindChild<LScrollbar>(L"vBar");
    // The parts must be found before they are unclipped and measured, and the thickness must be
    // known before UpdateBars decides anything.
    UnclipBars();
    ReadBarThickness();
    for (LScrollbar* bar : {m_horizontalBar, m_verticalBar})
    {
        if (bar != nullptr)
            CheckResult(m_handler->Register(&LScrollView::OnBarValueChange, bar, Nid::ValueChange),
                        ThrowSite{"Orvo::LScrollView::Initialize", "Controls\\ScrollView", 58});
    }
    UpdateBars();
}

// The bars and the corner lie outside the narrowed client area, so they must not be clipped to it.
void LScrollView::UnclipBars()
{
    for (LControl* part :
         {m_corner, static_cast<LControl*>(m_horizontalBar), static_cast<LControl*>(m_verticalBar)})
    {
        if (part != nullptr)
            part->SetClipToParent(false);
    }
}

// The corner's skin size is the bars' thickness; without a corner the bars' own.
void LScrollView::ReadBarThickness()
{
    m_barThicknessX = 0.0;
    m_barThicknessY = 0.0;
    if (m_corner != nullptr)
    {
        const RCPtr<LControlDescriptor>& descriptor = m_corner->GetDescriptor();
        const LLayoutDescriptor& layout =
            descriptor && descriptor->layout ? *descriptor->layout : *m_corner->GetLayout();
        m_barThicknessX = layout.sizeX.absolute;
        m_barThicknessY = layout.sizeY.absolute;
    }
    if (m_barThicknessX == 0.0 && m_verticalBar != nullptr)
        m_barThicknessX = m_verticalBar->GetRect().width;
    if (m_barThicknessY == 0.0 && m_horizontalBar != nullptr)
        m_barThicknessY = m_horizontalBar->GetRect().height;
}

HRESULT LScrollView::Receive(LNotificationDistributor* sender, LNotification* notification)
{
    // The handler answers S_OK for what it has no binding for.
    const HRESULT result = m_handler ? m_handler->Dispatch(sender, notification) : S_OK;
    if (result != S_OK)
        return result;
    return LControl::Receive(sender, notification);
}

// The skin is applied with the content size left alone; the new skin's bars are measured first.
void LScrollView::ApplyDescriptor(const RCPtr<LControlDescriptor>& descriptor)
{
    // Before creation the base class applies the skin alone. Afterwards the mode is held at
    // ExplicitContent, so UpdateContentSize returns early while children are laid out again;
    // EndChange then runs one UpdateBars with the original mode restored.
    if (!IsCreated())
    {
        LControl::ApplyDescriptor(descriptor);
        return;
    }
    const ContentMode mode = m_contentMode;
    m_contentMode = ExplicitContent;
    LControl::ApplyDescriptor(descriptor);
    UnclipBars();
    ReadBarThickness();
    m_contentMode = mode;
    EndChange();
}

// ---------------------------------------------------------------------------------------------
// Client area and content

double LScrollView::GetShownThickness(bool xAxis) const
{
    // The corner sizes both axes. Without one, the x axis uses the vertical bar and the y axis the
    // horizontal bar, and a missing part counts as 0.
    const LControl* sizer = m_corner != nullptr ? m_corner
                            : xAxis             ? static_cast<const LControl*>(m_verticalBar)
                                                : static_cast<const LControl*>(m_horizontalBar);
    return sizer != nullptr ? ControlAxis::ExtentOf(sizer->GetRect(), xAxis) : 0.0;
}

RectD LScrollView::GetClientRect() const
{
    const RectD client = LControl::GetClientRect();
    // Each axis of the client area loses the shown bar thickness and never goes below zero.
    return {client.x, client.y, std::max(0.0, client.width - GetShownThickness(true)),
            std::max(0.0, client.height - GetShownThickness(false))};
}

RectD LScrollView::GetScrollRange() const
{
    const RectD client = GetViewClientRect();
    const auto furthest = [](double content, double shown)
    { return content > 0.0 ? std::max(0.0, content - shown) : Unbounded; };
    return {0.0, 0.0, furthest(m_contentWidth, client.width), furthest(m_contentHeight, client.height)};
}

HRESULT LScrollView::SetContentSize(double width, double height)
{
    // Unchanged sizes return S_FALSE without notifying. Otherwise the size is stored before
    // ContentSizeChanged and the notification run, and the bars are updated last.
    if (std::abs(width - m_contentWidth) <= SameSize && std::abs(height - m_contentHeight) <= SameSize)
        return S_FALSE;
    const RCPtr<LScrollView> protector(this);
    m_contentWidth = width;
    m_contentHeight = height;
    ContentSizeChanged();
    SendNotification(Nid::ClientExtentChange);
    UpdateBars();
    return S_OK;
}

HRESULT LScrollView::SetContentSizing(ContentMode mode, double extraWidth, double extraHeight)
{
    // Modes are bit flags tested with WidthFromChildren and HeightFromChildren; values outside
    // ExplicitContent to SizeFromChildren are refused.
    if (mode < ExplicitContent || mode > SizeFromChildren)
        return E_INVALIDARG;
    m_contentMode = mode;
    m_extraWidth = extraWidth;
    m_extraHeight = extraHeight;
    UpdateContentSize();
    return S_OK;
}

void LScrollView::UpdateContentSize()
{
    if (m_contentMode == ExplicitContent)
        return;
    double right = 0.0;
    double bottom = 0.0;
    for (const RCPtr<LControl>& child : GetChildren().GetCreationOrder())
    {
        const LLayoutDescriptor& layout = *child->GetLayout();
        const LControl* part = child.Get();
        // Children docked on both axes and the scroll parts do not count toward the content.
        if ((layout.dockedX && layout.dockedY) || part == m_corner || part == m_horizontalBar ||
            part == m_verticalBar)
            continue;
        right = std::max(right, child->GetRect().GetRight());
        bottom = std::max(bottom, child->GetRect().GetBottom());
    }
    // An axis not taken from the children keeps its current size. With WidthFromChildren only,
    // children reaching right 480 and an extra of 20 give width 500, and the height is unchanged.
    const double width = (m_contentMode & WidthFromChildren) != 0 ? right + m_extraWidth : m_contentWidth;
    const double height =
        (m_contentMode & HeightFromChildren) != 0 ? bottom + m_extraHeight : m_contentHeight;
    SetContentSize(width, height);
}

void LScrollView::SetSteppedX(bool stepped, std::int32_t step)
{
    m_steppedX = stepped;
    m_stepX = step;
    UpdateBars();
}

void LScrollView::SetSteppedY(bool stepped, std::int32_t step)
{
    m_steppedY = stepped;
    m_stepY = step;
    UpdateBars();
}

// ---------------------------------------------------------------------------------------------
// Bars

// A bar is needed when the content does not fit; a vertical bar narrows the room for the width,
// and a horizontal bar shortens the room for the height.
void LScrollView::UpdateBars()
{
    // m_updating stops the re-entry caused by sizing bars, changing the offset and laying out
    // children again.
    if (m_updating)
        return;
    const RCPtr<LScrollView> protector(this);
    m_updating = true;
    const RectD clientBefore = GetViewClientRect();
    const bool horizontalBefore = m_horizontalShown;
    const bool verticalBefore = m_verticalShown;
    // The full room is the client area with any shown bar thickness given back, that is, the room
    // with no bars.
    const double fullWidth = clientBefore.width + (GetShownThickness(true) > 0.0 ? m_barThicknessX : 0.0);
    const double fullHeight = clientBefore.height + (GetShownThickness(false) > 0.0 ? m_barThicknessY : 0.0);

    UpdateContentSize();
    // The vertical bar is decided first, then the horizontal bar in the room that leaves, then the
    // vertical bar again in the room a horizontal bar leaves. With full room 400 by 300 and
    // thickness 16: content 390 by 290 needs no bar, and 390 by 310 needs both (390 > 384).
    // Content 410 by 290 needs the horizontal bar, and then the vertical one too (290 > 284).
    bool verticalNeeded = m_contentHeight > fullHeight;
    const bool horizontalNeeded = m_contentWidth > fullWidth - (verticalNeeded ? m_barThicknessX : 0.0);
    if (horizontalNeeded && !verticalNeeded)
        verticalNeeded = m_contentHeight > fullHeight - m_barThicknessY;

    // With a corner, its extents alone reserve the room; without one, each bar's own extent does.
    if (m_corner != nullptr)
    {
        ControlAxis::SetExtent(*m_corner, true, verticalNeeded ? m_barThicknessX : 0.0);
        ControlAxis::SetExtent(*m_corner, false, horizontalNeeded ? m_barThicknessY : 0.0);
    }
    else
    {
        if (m_verticalBar != nullptr)
            ControlAxis::SetExtent(*m_verticalBar, true, verticalNeeded ? m_barThicknessX : 0.0);
        if (m_horizontalBar != nullptr)
            ControlAxis::SetExtent(*m_horizontalBar, false, horizontalNeeded ? m_barThicknessY : 0.0);
    }
    // A bar that is needed but missing reserves room yet never counts as shown, so the wheel hooks
    // only ever pick existing bars.
    m_horizontalShown = horizontalNeeded && m_horizontalBar != nullptr;
    m_verticalShown = verticalNeeded && m_verticalBar != nullptr;
    // Bars that are not clipped to the client area are hidden when not needed, where a corner
    // sizes the room for them and their own size stays.
    if (m_horizontalBar != nullptr)
        m_horizontalBar->SetVisible(horizontalNeeded);
    if (m_verticalBar != nullptr)
        m_verticalBar->SetVisible(verticalNeeded);
    if (m_horizontalBar != nullptr)
        SetBarRange(*m_horizontalBar, true);
    if (m_verticalBar != nullptr)
        SetBarRange(*m_verticalBar, false);

    if (m_horizontalShown != horizontalBefore || m_verticalShown != verticalBefore)
        BarVisibilityChanged();
    if (GetViewClientRect() != clientBefore)
        ClientRectChanged();
    // The content size is taken again because the changed client area may have moved children.
    UpdateContentSize();
    m_updating = false;
}

void LScrollView::SetBarRange(LScrollbar& bar, bool xAxis)
{
    if (bar.GetParent() == nullptr)
        return;
    const double shown = ControlAxis::ExtentOf(GetViewClientRect(), xAxis);
    const double content = xAxis ? m_contentWidth : m_contentHeight;
    const std::int32_t step = GetStep(xAxis);
    if (IsStepped(xAxis) && step > 0)
    {
        const double steps = std::trunc(content / step);
        const double visible = std::trunc(shown / step);
        const double line = visible < steps ? 1.0 / (steps - visible) : 1.0;
        bar.SetLineStep(line);
        bar.SetPageStep(std::min(1.0, visible * line));
        bar.SetThumbSize(visible < steps ? visible / steps : 1.0);
        bar.SetValueRange(0.0, std::max(0.0, steps - visible),
                          static_cast<std::int32_t>(ValueMapping::Linear));
        return;
    }
    const double page = content <= shown ? 1.0 : std::clamp(shown / (content - shown), 0.0, 1.0);
    bar.SetThumbSize(shown < content ? shown / content : 1.0);
    bar.SetPageStep(page);
    bar.SetLineStep(page / 10.0);
    // Content that fits has nothing to scroll: the range stays empty rather than negative.
    bar.SetValueRange(0.0, std::max(0.0, content - shown), static_cast<std::int32_t>(ValueMapping::Linear));
    // The offset is brought into line with the bar's value, so value 0.5 in the example above
    // gives 375. It is set only when it differs.
    const double along = std::max(0.0, RoundHalfAway((content - shown) * bar.GetValue()));
    PointD offset = GetScrollOffset();
    double& current = xAxis ? offset.x : offset.y;
    if (along != current)
    {
        current = along;
        SetScrollOffset(offset);
    }
}

HRESULT LScrollView::OnBarValueChange(LNotificationDistributor* sender, LNotification* /*notification*/)
{
    // The sender tells which axis moved; a notification from any other distributor is ignored.
    const bool xAxis = sender == m_horizontalBar;
    const LScrollbar* bar = xAxis ? m_horizontalBar : m_verticalBar;
    if (bar == nullptr || sender != bar)
        return S_FALSE;
    const double scaled = bar->GetScaledValue();
    const std::int32_t step = GetStep(xAxis);
    PointD offset = GetScrollOffset();
    (xAxis ? offset.x : offset.y) =
        IsStepped(xAxis) && step > 0 ? std::trunc(scaled) * step : RoundHalfAway(scaled);
    SetScrollOffset(offset);
    // S_FALSE keeps Receive from passing the bar's notification on to the base class.
    return S_FALSE;
}

void LScrollView::ShowOffsetOnBars()
{
    // Before Initialize there is no handler, so nothing is written to the bars.
    if (!m_handler)
        return;
    const RectD client = GetViewClientRect();
    for (const bool xAxis : {true, false})
    {
        LScrollbar* bar = xAxis ? m_horizontalBar : m_verticalBar;
        if (bar == nullptr)
            continue;
        const double range =
            (xAxis ? m_contentWidth : m_contentHeight) - ControlAxis::ExtentOf(client, xAxis);
        const double offset = ControlAxis::PositionOf(GetScrollOffset(), xAxis);
        // ValueChange from this bar is silenced while its value is set, so OnBarValueChange does
        // not set the offset back. A range of 0 or less puts the bar at 0.
        const CAutoNotificationDisabler<LScrollView> quiet(m_handler.Get(), bar, Nid::ValueChange);
        bar->SetValue(range > 0.0 ? offset / range : 0.0);
    }
}

// ---------------------------------------------------------------------------------------------
// Offset, changes and the wheel

HRESULT LScrollView::SetScrollOffset(const PointD& offset)
{
    // Offsets are rounded before being compared, so a change of less than half a unit returns
    // S_FALSE.
    const PointD rounded{RoundHalfAway(offset.x), RoundHalfAway(offset.y)};
    if (rounded == GetScrollOffset())
        return S_FALSE;
    const RCPtr<LScrollView> protector(this);
    // Docked children move with the offset; that is no change of the content.
    m_offsetBeingSet = true;
    LControl::SetScrollOffset(rounded);
    m_offsetBeingSet = false;
    ShowOffsetOnBars();
    SendNotification(Nid::ScrollOffsetChange);
    // The root window is asked to track the pointer again once the content has moved.
    if (IRootWindow* root = GetRootWindow())
        root->TrackPointer();
    return S_OK;
}

void LScrollView::BeginChange()
{
    LControl::BeginChange();
    // While a change is in progress ChildRectChanged does nothing, and EndChange then runs one
    // UpdateBars.
    m_changeInProgress = true;
}

void LScrollView::EndChange()
{
    LControl::EndChange();
    m_changeInProgress = false;
    UpdateBars();
}

void LScrollView::ChildRectChanged(LControl& child)
{
    LControl::ChildRectChanged(child);
    // Child moves caused by bar updates, offset changes or a change in progress are ignored.
    if (m_updating || m_offsetBeingSet || m_changeInProgress)
        return;
    const LLayoutDescriptor& layout = *child.GetLayout();
    // Children docked on both axes lead to a full bar update; other children only change the
    // content size.
    if (layout.dockedX && layout.dockedY)
        UpdateBars();
    else
        UpdateContentSize();
}

HRESULT LScrollView::OnVerticalWheelHook(LMouseWheelParam* wheel)
{
    if (!m_horizontalShown && !m_verticalShown)
        return S_FALSE;
    // Alt turns the vertical wheel sideways when a horizontal bar is shown. The chosen bar is
    // never null, because a shown flag requires an existing bar and the early return leaves at
    // least one bar shown.
    const bool sideways = m_horizontalShown && (wheel->modifiers & Platform::Modifier::Alt) != 0;
    LScrollbar* bar = m_verticalShown && !sideways ? m_verticalBar : m_horizontalBar;
    return ScrollWithBar(bar, *wheel, wheel->direction == 0);
}

HRESULT LScrollView::OnHorizontalWheelHook(LMouseWheelParam* wheel)
{
    if (!m_horizontalShown && !m_verticalShown)
        return S_FALSE;
    // A horizontal wheel falls back to the vertical bar when no horizontal bar is shown.
    LScrollbar* bar = m_horizontalShown ? m_horizontalBar : m_verticalBar;
    return ScrollWithBar(bar, *wheel, wheel->direction == 2);
}

HRESULT LScrollView::ScrollWithBar(LScrollbar* bar, const LMouseWheelParam& wheel, bool forward)
{
    const RCPtr<LScrollView> protector(this);
    // Shift scrolls by a page instead of a line. The bar's value change then reaches
    // OnBarValueChange, which moves the offset.
    const bool byPage = (wheel.modifiers & Platform::Modifier::Shift) != 0;
    const double step = byPage ? bar->GetPageStep() : bar->GetLineStep();
    bar->SetValue(bar->GetValue() + (forward ? step : -step));
    return S_OK;
}

} // namespace Orvo
