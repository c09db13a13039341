/*
 * Routes one native window's input, focus, capture, painting and sizing into the control tree
 * under m_rootControl. Pointer events find their control through HitTest and FindIn, which search
 * an open popup first and then the root's tree, and ToControl turns the client point into that
 * control's own coordinates. Focus, capture, hover, popup and tooltip owner are counted
 * references; Close clears them together before it detaches the root. The input handlers keep a
 * protector reference so that a handler may release the window during the call. Without window
 * services, or in synthetic mode, held buttons and pointer position come from the stored input.
 */
#include "framework/system/LRootWindow.h"

#include "framework/controlbase/IControlHost.h"
#include "framework/controlbase/IPopupControl.h"
#include "framework/controlbase/LControl.h"
#include "framework/controlbase/LControlFactory.h"
#include "framework/notification/KeyCode.h"
#include "framework/notification/NotificationParams.h"
#include "framework/platform/InputCodes.h"
#include "framework/renderer/LRenderer.h"
#include "framework/system/IWindowOSServices.h"

#include <algorithm>
#include <cmath>

namespace Orvo
{

namespace
{

bool IsInside(const PointD& point, const RectD& rect)
{
    // The test is half-open: a point on the right or bottom edge is outside, so two adjacent
    // rectangles never both claim it.
    return point.x >= rect.x && point.y >= rect.y && point.x < rect.GetRight() && point.y < rect.GetBottom();
}

// The whole pixels a rectangle touches.
RectL Enclosing(const RectD& area)
{
    // The origin is floored and the far edges are ceiled, so partly covered pixels count. For
    // example, x 1.5 and width 2 give left 1 and right ceil(3.5) = 4, so the width is 3.
    const double left = std::floor(area.x);
    const double top = std::floor(area.y);
    return {static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
            static_cast<std::int32_t>(std::ceil(area.GetRight()) - left),
            static_cast<std::int32_t>(std::ceil(area.GetBottom()) - top)};
}

// Depth-first search in the control's local coordinates. Children are tried from the top of the
// stacking order down, so the topmost match wins. The control answers for itself through its own
// HitTest only when no child claims the point. A hidden or excluded control hides its whole
// subtree.
LControl* FindIn(LControl& control, const PointD& point, std::span<LControl* const> excluded)
{
    if (!control.IsVisible(false) || std::find(excluded.begin(), excluded.end(), &control) != excluded.end())
        return nullptr;
    const RectD& rect = control.GetRect();
    // The point is already relative to this control's top-left corner, which is why its own
    // rectangle is placed at 0, 0.
    const bool inside = IsInside(point, {0.0, 0.0, rect.width, rect.height});
    const RectD client = control.GetClientRect();
    const PointD& scroll = control.GetScrollOffset();
    const bool insideClient = IsInside(point, client);
    const std::int32_t count = control.GetChildCount();
    for (std::int32_t i = count - 1; i >= 0; --i)
    {
        LControl* child = control.GetChildAt(i, LControl::ChildControlList::Stacking);
        // A child that clips to its parent is reachable only through the parent's client area.
        // Other children may stick out and still be found there.
        if (child->GetLayout()->clipToParent && !insideClient)
            continue;
        const RectD& childRect = child->GetRect();
        // The client origin is subtracted, the scroll offset added and the child's offset
        // subtracted. For example, client.y 20, scroll.y 10, child at y 30 and point y 50 give 50
        // - 20 + 10 - 30 = 10.
        const PointD childPoint{point.x - client.x + scroll.x - childRect.x,
                                point.y - client.y + scroll.y - childRect.y};
        if (LControl* found = FindIn(*child, childPoint, excluded))
            return found;
    }
    // A non-clipping child may have matched outside this control's bounds. The inside test applies
    // only when the control itself answers.
    return inside && control.HitTest(point) ? &control : nullptr;
}

// The control to give the focus to when Tab wraps past the top: the first (or last) child in tab
// order that takes it, or a container that hands it on to one of its children.
bool IsVertical(std::uint32_t direction)
{
    // Directions 0 and 1 are the vertical ones; 2 and 3 are horizontal.
    return direction <= 1;
}

} // namespace

LRootWindow::LRootWindow(IWindowOSServices* services) : m_services(services)
{
    // The window is the target of its own notification queue.
    SetTarget(this);
}

LRootWindow::~LRootWindow()
{
    // Close detaches the root control, so no control of the tree is left pointing at this window.
    Close();
}

HRESULT LRootWindow::HostControl(const StringW& name)
{
    const IControlHost* host = IControlHost::GetCurrent();
    if (host == nullptr || host->GetHostFactory() == nullptr)
        return E_FAIL;
    // Detaching any previous root first also drops the focus, capture, hover and popup references
    // into its tree.
    SetRootControl(nullptr);
    // The factory receives this window at creation, and the result is stored directly.
    const RCPtr<LControl> control = host->GetHostFactory()->CreateTopLevelControl(name, this);
    if (!control)
        return E_FAIL;
    m_rootControl = control;
    const RectD client = GetClientArea();
    // The new root is sized to fill the client area.
    SetSize(client.width, client.height);
    return S_OK;
}

void LRootWindow::SetRootControl(const RCPtr<LControl>& control)
{
    // Setting the same root again changes nothing, so it is not detached and reattached.
    if (control == m_rootControl)
        return;
    Close();
    m_rootControl = control;
    if (m_rootControl)
        m_rootControl->AttachToRootWindow(this);
}

HRESULT LRootWindow::ReapplyRootControl()
{
    const IControlHost* host = IControlHost::GetCurrent();
    if (!m_rootControl || host == nullptr || host->GetHostFactory() == nullptr)
        return S_FALSE;
    // The local reference keeps the root alive while the descriptor is applied, even if
    // m_rootControl changes during it.
    const RCPtr<LControl> root = m_rootControl;
    const HRESULT result = host->GetHostFactory()->ReapplyDescriptor(root.Get());
    // The tree is laid out again whatever the reapply returned.
    Relayout();
    return result;
}

void LRootWindow::Close()
{
    if (!m_rootControl)
        return;
    // m_rootControl is moved out first, so a reentrant Close returns at once. The local keeps the
    // root alive until detaching ends.
    const RCPtr<LControl> root = std::move(m_rootControl);
    m_focusControl = nullptr;
    m_lastFocusedControl = nullptr;
    m_captureControl = nullptr;
    m_hoveredControl = nullptr;
    m_popupControl = nullptr;
    m_tooltipOwner = nullptr;
    // The root is detached only after every reference into its tree has been dropped.
    root->AttachToRootWindow(nullptr);
}

void LRootWindow::SetPopupControl(LControl* popup)
{
    // Only records the popup. PressPopup, OnKey, OnWheel and OnFilesDropped close it through
    // ClosePopup.
    m_popupControl = popup;
}

// ---------------------------------------------------------------------------------------------
// Input

bool LRootWindow::AcceptsInput() const
{
    // This gates mouse, wheel, key, drop and focus-gain events: none of them reaches the tree
    // without a root that is enabled.
    return m_rootControl && m_rootControl->IsEnabled(false);
}

void LRootWindow::OnMouseButton(std::int32_t kind, std::uint32_t button, std::uint32_t modifiers,
                                const PointD& point)
{
    if (!AcceptsInput())
        return;
    // The reference keeps the window alive through handlers that close or release it during the
    // call.
    const RCPtr<LRootWindow> protector(this);
    HideTooltip();
    // The stored buttons change before the move below, so the move and the button parameter both
    // report the new state in stored-input mode.
    if (kind == ButtonUp)
        m_storedButtons &= ~button;
    else
        m_storedButtons |= button;
    // A button at a new position first delivers a move, so hover is current before the button is
    // routed.
    if (!m_pointerKnown || point != m_lastPointer)
        OnMouseMove(point, modifiers);
    if (kind == ButtonUp)
    {
        // The release reports whether this button's press was a double-click, then clears that
        // bit.
        const bool doubleClick = (m_doubleClickBits & button) != 0;
        m_doubleClickBits &= ~button;
        // A release goes only to the capture control; with no capture it is dropped.
        const RCPtr<LControl> target = m_captureControl;
        if (!target)
            return;
        const PointL local = RoundPoint(ToControl(*target, point));
        const RCPtr<LMouseButtonParam> release =
            MakeRC<LMouseButtonParam>(local.x, local.y, modifiers, button, doubleClick, GetButtonsHeld());
        target->OnButtonUp(release.Get());
        return;
    }
    // A press the popup does not keep closes it before the hit test, so the press lands on the
    // control beneath it.
    PressPopup(point);
    const bool doubleClick = kind == DoubleClick;
    // Each button's bit records whether its latest press was a double-click, for its release to
    // report.
    m_doubleClickBits = doubleClick ? (m_doubleClickBits | button) : (m_doubleClickBits & ~button);
    // The capture control takes the press wherever the pointer is; otherwise the control under it
    // does.
    const RCPtr<LControl> target = m_captureControl ? m_captureControl : RCPtr<LControl>(HitTest(point));
    if (!target)
        return;
    const PointL local = RoundPoint(ToControl(*target, point));
    const RCPtr<LMouseButtonParam> press =
        MakeRC<LMouseButtonParam>(local.x, local.y, modifiers, button, doubleClick, GetButtonsHeld());
    target->OnButtonDown(press.Get());
}

void LRootWindow::OnMouseMove(const PointD& point, std::uint32_t modifiers)
{
    if (!AcceptsInput())
        return;
    const RCPtr<LRootWindow> protector(this);
    // The stored pointer serves GetPointerPosition in stored-input mode and the moved-or-not check
    // in OnMouseButton.
    m_lastPointer = point;
    m_pointerKnown = true;
    UpdateHover(point);
    // While a control holds the capture, moves reach it even outside its bounds; otherwise they go
    // to the hovered control.
    const RCPtr<LControl> target = m_captureControl ? m_captureControl : m_hoveredControl;
    if (!target)
        return;
    const PointL local = RoundPoint(ToControl(*target, point));
    const RCPtr<LPointWithModifiersParam> move =
        MakeRC<LPointWithModifiersParam>(local.x, local.y, modifiers);
    target->OnPointerMoved(move.Get());
}

// While a control holds the capture, only it can be hovered, and only while the pointer is over
// it (or over one of its children): its release then tells a click from a press dragged away.
void LRootWindow::UpdateHover(const PointD& point)
{
    RCPtr<LControl> hovered(HitTest(point));
    if (m_captureControl)
    {
        LControl* walk = hovered.Get();
        while (walk != nullptr && walk != m_captureControl.Get())
            walk = walk->GetParent();
        hovered = walk != nullptr ? m_captureControl : RCPtr<LControl>();
    }
    // When the hovered control is unchanged, no leave or enter is sent and the tooltip owner is
    // left alone.
    if (hovered == m_hoveredControl)
        return;
    // The old control is sent its leave before the new one gets its enter. The reference keeps the
    // old control alive through OnPointerLeft.
    const RCPtr<LControl> left = std::exchange(m_hoveredControl, hovered);
    if (left)
        left->OnPointerLeft();
    if (hovered)
        hovered->OnPointerEntered();
    UpdateTooltipOwner();
}

void LRootWindow::UpdateTooltipOwner()
{
    LControl* owner = m_hoveredControl.Get();
    // Walks up from the hovered control. When it meets the current owner's child named
    // TooltipName, the pointer is over the shown tooltip and the owner stays. With no owner the
    // loop does not run.
    for (const LControl* walk = owner; walk != nullptr && m_tooltipOwner; walk = walk->GetParent())
    {
        if (walk->GetParent() == m_tooltipOwner.Get() && walk->GetName() == LControl::TooltipName)
            return;
    }
    // Climbs while a control has no text and defers to its parent. For example, a button without
    // text inside a panel with text makes the panel the owner.
    while (owner != nullptr && owner->GetTooltipText().IsEmpty() && owner->UsesParentTooltip())
        owner = owner->GetParent();
    // A climb that stops on a control without text gives no owner.
    if (owner != nullptr && owner->GetTooltipText().IsEmpty())
        owner = nullptr;
    if (owner == m_tooltipOwner.Get())
        return;
    // m_tooltipOwner names the new owner before either control is called, so the old one hides
    // first and the new one shows second.
    const RCPtr<LControl> previous = std::exchange(m_tooltipOwner, RCPtr<LControl>(owner));
    if (previous)
        previous->ShowTooltip(false);
    if (m_tooltipOwner)
        RCPtr<LControl>(m_tooltipOwner)->ShowTooltip(true);
}

void LRootWindow::HideTooltip()
{
    // The tooltip is hidden but the owner is kept, so UpdateTooltipOwner still sees it as the
    // current owner.
    if (const RCPtr<LControl> owner = m_tooltipOwner)
        owner->ShowTooltip(false);
}

void LRootWindow::OnPointerLeftWindow()
{
    // With the pointer unknown, TrackPointer stops recomputing hover in stored-input mode until
    // the next move.
    m_pointerKnown = false;
    if (const RCPtr<LControl> left = std::move(m_hoveredControl))
        left->OnPointerLeft();
    // With no hovered control the owner resolves to null, which hides any shown tooltip.
    UpdateTooltipOwner();
}

void LRootWindow::OnWheel(const PointD& point, std::uint32_t modifiers, std::uint32_t direction)
{
    if (!AcceptsInput())
        return;
    const RCPtr<LRootWindow> protector(this);
    HideTooltip();
    // Every wheel turn closes the popup; the popup is not asked.
    ClosePopup();
    const auto offer = [&](LControl& control)
    {
        const PointL local = RoundPoint(ToControl(control, point));
        const RCPtr<LMouseWheelParam> wheel =
            MakeRC<LMouseWheelParam>(local.x, local.y, modifiers, direction);
        // S_FALSE means the control declined the turn.
        return IsVertical(direction) ? control.OnVerticalWheel(wheel.Get())
                                     : control.OnHorizontalWheel(wheel.Get());
    };
    const RCPtr<LControl> target = m_captureControl ? m_captureControl : RCPtr<LControl>(HitTest(point));
    // Any result but S_FALSE counts as handled, so the focused control gets no turn.
    if (target && offer(*target) != S_FALSE)
        return;
    // The focused control gets the turn in its own coordinates, so that its wheel routing finds
    // the pointer where it is.
    if (const RCPtr<LControl> focused = m_focusControl; focused && focused != target)
        offer(*focused);
}

void LRootWindow::OnKey(LKeyParam* key)
{
    if (key == nullptr || !AcceptsInput())
        return;
    const RCPtr<LRootWindow> protector(this);
    HideTooltip();
    // A popup that is not an IPopupControl closes on every key. One that is decides through
    // ClosesOnKey.
    auto* closable = dynamic_cast<IPopupControl*>(m_popupControl.Get());
    if (closable == nullptr || closable->ClosesOnKey())
        ClosePopup();
    // Keys go to the focused control, or to the root when nothing has focus.
    const RCPtr<LControl> target = m_focusControl ? m_focusControl : m_rootControl;
    target->OnKey(key);
}

void LRootWindow::OnFilesDropped(const PointD& point, const std::vector<StringW>& paths)
{
    if (paths.empty() || !AcceptsInput())
        return;
    const RCPtr<LRootWindow> protector(this);
    ClosePopup();
    // Only S_OK stops the climb. Each control gets the point in its own coordinates.
    for (RCPtr<LControl> target(HitTest(point)); target; target = RCPtr<LControl>(target->GetParent()))
    {
        if (target->OnFilesDropped(paths, ToControl(*target, point)) == S_OK)
            return;
    }
}

void LRootWindow::OnFocusGained()
{
    // A window whose tree already has a focused control keeps it.
    if (!AcceptsInput() || m_focusControl)
        return;
    const RCPtr<LRootWindow> protector(this);
    const RCPtr<LControl> last = m_lastFocusedControl;
    // The last focused control is restored only when it is still in this tree and can take focus;
    // otherwise the root takes it.
    if (last && BelongsHere(last.Get()) && last->CanTakeFocus())
        last->SetFocus(true);
    else
        m_rootControl->SetFocus(true);
}

void LRootWindow::OnFocusLost()
{
    if (!m_rootControl)
        return;
    const RCPtr<LRootWindow> protector(this);
    if (const RCPtr<LControl> focused = m_focusControl)
    {
        // This is what OnFocusGained restores.
        m_lastFocusedControl = focused;
        focused->ReleaseFocus();
    }
    // If the focus is still inside the root's tree after that release, the root releases it too.
    if (m_rootControl->ContainsFocus())
        m_rootControl->ReleaseFocus();
}

void LRootWindow::OnCaptureLost()
{
    // The stored held buttons are forgotten along with the capture.
    m_storedButtons = 0;
    if (const RCPtr<LControl> captured = m_captureControl)
        captured->ReleaseCapture();
}

void LRootWindow::ClosePopup()
{
    // The member is cleared before the popup's own close runs, so a reentrant ClosePopup does
    // nothing.
    const RCPtr<LControl> popup = std::move(m_popupControl);
    if (!popup)
        return;
    // An IPopupControl closes itself; any other popup is only hidden.
    if (auto* closable = dynamic_cast<IPopupControl*>(popup.Get()))
        closable->ClosePopup();
    else
        popup->SetVisible(false);
}

void LRootWindow::PressPopup(const PointD& point)
{
    auto* closable = dynamic_cast<IPopupControl*>(m_popupControl.Get());
    // ClosesOnPress gets the client point and decides whether the press lies outside what the
    // popup keeps.
    if (m_popupControl && (closable == nullptr || closable->ClosesOnPress(point)))
        ClosePopup();
}

// A removed control may still name its former parent, so each step checks the parent's list.
bool LRootWindow::BelongsHere(const LControl* control) const
{
    // Each parent's creation-order list must contain the child below it. The control belongs only
    // when the chain ends at this window's root.
    const LControl* walk = control;
    for (const LControl* parent = walk->GetParent(); parent != nullptr; parent = walk->GetParent())
    {
        const auto& children = parent->GetChildren().GetCreationOrder();
        if (std::none_of(children.begin(), children.end(),
                         [walk](const RCPtr<LControl>& child) { return child.Get() == walk; }))
            return false;
        walk = parent;
    }
    return walk == m_rootControl.Get();
}

// ---------------------------------------------------------------------------------------------
// Sizing, painting, idle

void LRootWindow::SetSize(double width, double height)
{
    // The placement holds the rounded integer size; the root gets the exact doubles.
    m_placement.width = RoundToInt(width);
    m_placement.height = RoundToInt(height);
    if (m_rootControl)
        m_rootControl->SetRect({0.0, 0.0, width, height});
}

std::int32_t LRootWindow::ConstrainSize(double& width, double& height) const
{
    if (!m_rootControl)
        return 0;
    const LLayoutDescriptor& layout = *m_rootControl->GetLayout();
    const auto limit = [](double value, const AxisLimit& minimum, const AxisLimit& maximum)
    {
        // Limits that refer to a control, and absolute values of zero or less, are ignored. The
        // maximum is applied before the minimum, so the minimum wins when they cross. For example,
        // width 50 with minimum 100 becomes 100, and the call returns 1.
        if (!maximum.refersToControl && maximum.absolute > 0.0)
            value = std::min(value, maximum.absolute);
        if (!minimum.refersToControl && minimum.absolute > 0.0)
            value = std::max(value, minimum.absolute);
        return value;
    };
    const double constrainedWidth = limit(width, layout.minX, layout.maxX);
    const double constrainedHeight = limit(height, layout.minY, layout.maxY);
    const bool changed = constrainedWidth != width || constrainedHeight != height;
    width = constrainedWidth;
    height = constrainedHeight;
    return changed ? 1 : 0;
}

void LRootWindow::Relayout()
{
    if (!m_rootControl)
        return;
    const RCPtr<LControl> root = m_rootControl;
    const RectD client = GetClientArea();
    // When SetRect returns false, the root's children are told the parent size directly, so they
    // lay out again anyway.
    if (!root->SetRect({0.0, 0.0, client.width, client.height}))
    {
        const auto children = root->GetChildren().GetCreationOrder();
        for (const RCPtr<LControl>& child : children)
            child->OnParentResized(client.width, client.height);
    }
    // The whole client area is redrawn after a relayout.
    Invalidate(client);
}

void LRootWindow::Paint(LRenderer& renderer, std::span<const RectL> update, const RectD& clip)
{
    if (!m_rootControl)
        return;
    const RCPtr<LControl> root = m_rootControl;
    // The root is drawn first, within clip; the popup and the tooltip follow, so they cover it.
    renderer.PushState(root->GetRect(), clip, nullptr, false);
    root->Draw(renderer, update);
    renderer.PopState();
    // The open popup and the tooltip lie above every other control, wherever their parents would
    // clip them.
    if (const RCPtr<LControl> popup = m_popupControl)
        DrawAbove(renderer, *popup, update, clip);
    if (const RCPtr<LControl> owner = m_tooltipOwner)
    {
        // The tooltip is the owner's child named TooltipName.
        if (LControl* tooltip = owner->FindChild(LControl::TooltipName))
            DrawAbove(renderer, *tooltip, update, clip);
    }
}

void LRootWindow::DrawAbove(LRenderer& renderer, LControl& control, std::span<const RectL> update,
                            const RectD& clip)
{
    // Popups or tooltips that are hidden, or no longer in this tree, are skipped.
    if (!control.IsVisible(true) || !BelongsHere(&control))
        return;
    const PointD origin = control.GetOriginInTopLevel();
    // The client rectangle is the root's offset plus the control's origin in the top-level
    // control.
    const RectD area{m_rootControl->GetRect().x + origin.x, m_rootControl->GetRect().y + origin.y,
                     control.GetRect().width, control.GetRect().height};
    // The outer state keeps the caller's clip with no offset. The inner state limits drawing to
    // the control's own area, whatever its ancestors would clip.
    renderer.PushState({0.0, 0.0, 0.0, 0.0}, clip, nullptr, false);
    renderer.PushState(area, area, nullptr, true);
    control.Draw(renderer, update);
    renderer.PopState();
    renderer.PopState();
}

bool LRootWindow::Idle(bool first)
{
    const RCPtr<LRootWindow> protector(this);
    // The close request is handled after Process, so every notification in this pass runs against
    // the live tree.
    const bool more = Process(first);
    if (m_closeRequested)
    {
        m_closeRequested = false;
        // With services, the bridge's End decides whether a modal loop ends or the window closes;
        // without them, only the tree is closed.
        if (m_services != nullptr)
            m_services->End(m_closeResult);
        else
            Close();
    }
    return more;
}

void LRootWindow::RequestClose(std::int32_t result)
{
    m_closeRequested = true;
    m_closeResult = result;
}

bool LRootWindow::NeedsIdleTicks() const
{
    return GetRegisteredClientCount() > 0 || GetCount() > 0 || m_closeRequested;
}

void LRootWindow::SetWorkAreaSize(double width, double height)
{
    m_workArea = {width, height};
}

// ---------------------------------------------------------------------------------------------
// Hit test

LControl* LRootWindow::HitTest(const PointD& point, std::span<LControl* const> excluded)
{
    if (!m_rootControl)
        return nullptr;
    // The open popup is on top, even where its parents would clip it.
    if (m_popupControl && m_popupControl->IsVisible(true) && BelongsHere(m_popupControl.Get()))
    {
        // The popup is searched in its own coordinates, and the excluded controls are left out
        // there too.
        if (LControl* found = FindIn(*m_popupControl, ToControl(*m_popupControl, point), excluded))
            return found;
    }
    const RectD& rect = m_rootControl->GetRect();
    // The point is made relative to the root's rectangle.
    return FindIn(*m_rootControl, {point.x - rect.x, point.y - rect.y}, excluded);
}

PointD LRootWindow::ToControl(const LControl& control, const PointD& point) const
{
    const RectD root = m_rootControl ? m_rootControl->GetRect() : RectD{};
    const PointD origin = control.GetOriginInTopLevel();
    // For example, a root at 0, 0, a control origin of 40, 30 and a point at 50, 35 give 10, 5.
    return {point.x - root.x - origin.x, point.y - root.y - origin.y};
}

// ---------------------------------------------------------------------------------------------
// IRootWindow

RectD LRootWindow::GetClientArea() const
{
    // Without services, the size comes from the placement that SetSize and SetPlacement keep.
    if (m_services == nullptr)
        return {0.0, 0.0, static_cast<double>(m_placement.width), static_cast<double>(m_placement.height)};
    const RectL client = m_services->GetClientRect();
    return {0.0, 0.0, static_cast<double>(client.width), static_cast<double>(client.height)};
}

RectD LRootWindow::GetScreenFrame() const
{
    // The screen origin in client coordinates, paired with the stored work-area size.
    const PointL origin = m_services != nullptr ? m_services->ScreenToClient({0, 0}) : PointL{};
    return {static_cast<double>(origin.x), static_cast<double>(origin.y), m_workArea.width,
            m_workArea.height};
}

PointD LRootWindow::GetPointerPosition() const
{
    if (UsesStoredInput())
        return m_lastPointer;
    // UsesStoredInput is false only when services exist, so the call has a target.
    const PointL pointer = m_services->GetPointerPosition();
    return {static_cast<double>(pointer.x), static_cast<double>(pointer.y)};
}

void LRootWindow::SetTitle(const StringW& title)
{
    if (m_services != nullptr)
        m_services->SetTitle(title);
}

void LRootWindow::MoveClientArea(const RectD& area)
{
    if (m_services == nullptr)
    {
        // Without services, only the size takes effect; the position is ignored.
        SetSize(area.width, area.height);
        return;
    }
    const RectL moved{RoundToInt(area.x), RoundToInt(area.y), RoundToInt(area.width),
                      RoundToInt(area.height)};
    if (moved == m_services->GetClientRect())
        return;
    // The area is in client coordinates and becomes screen coordinates for SetClientRect.
    const PointL origin = m_services->ClientToScreen({moved.x, moved.y});
    m_services->SetClientRect({origin.x, origin.y, moved.width, moved.height});
}

void LRootWindow::UpdateNow()
{
    if (m_services != nullptr)
        m_services->UpdateNow();
}

void LRootWindow::Invalidate(const RectD& area)
{
    // Empty areas are skipped; others are widened to whole pixels by Enclosing.
    if (m_services != nullptr && !IsEmpty(area))
        m_services->Invalidate(Enclosing(area));
}

void LRootWindow::SetFocusControl(LControl* control)
{
    m_focusControl = control;
    // A null control keeps the last focused one, so OnFocusGained can restore it.
    if (control != nullptr)
        m_lastFocusedControl = control;
}

void LRootWindow::SetCaptureControl(LControl* control)
{
    m_captureControl = control;
}

std::uint32_t LRootWindow::GetButtonsHeld() const
{
    return UsesStoredInput() ? m_storedButtons : m_services->GetButtonsHeld();
}

void LRootWindow::TrackPointer()
{
    // In stored-input mode, hover is recomputed only once a pointer position has been seen.
    if (m_rootControl && (m_pointerKnown || !UsesStoredInput()))
        UpdateHover(GetPointerPosition());
}

Platform::CursorHandle LRootWindow::SetCursor(Platform::CursorHandle cursor)
{
    if (m_services != nullptr)
        return m_services->SetCursor(cursor);
    // Without services the cursor is only remembered, and the previous one is returned.
    return std::exchange(m_cursor, cursor);
}

LControl* LRootWindow::FindControlAt(const PointD& point, std::span<LControl* const> excluded)
{
    return HitTest(point, excluded);
}

HRESULT LRootWindow::HandleUnusedKey(LKeyParam* key)
{
    if (key == nullptr)
        return E_INVALIDARG;
    const KeyCode code(key->keyCode);
    // Only a Tab press moves focus, and Shift reverses the direction. A Tab release goes on to the
    // hot-key tables.
    if (code.IsKey(Platform::VirtualKey::Tab) && code.IsDown() && m_rootControl)
    {
        const bool forward = !code.HasShift();
        if (LControl* next = m_rootControl->GetFirstFocusableChild(forward))
            return next->SetFocus(forward) < 0 ? S_FALSE : S_OK;
        return S_FALSE;
    }
    // The window's table is tried first; the application's table gets the key only when the
    // window's does not return S_OK.
    if (m_hotKeys->Handle(code) == S_OK)
        return S_OK;
    return m_globalHotKeys != nullptr ? m_globalHotKeys->Handle(code) : S_FALSE;
}

HRESULT LRootWindow::ReleaseInternalReferences()
{
    // The tree is closed before the queue and the distribution shut down, and the base release
    // runs last.
    Close();
    ShutDownQueue();
    ShutDownDistribution();
    return LRefCountedObject::ReleaseInternalReferences();
}

} // namespace Orvo
