// The input half of LControl: conditions, pointer, buttons, capture, drags, keyboard focus, keys,
// the wheel, idle ticks and tooltips.
//
// Per mouse button:
//   | state    | entered by                                          | left by                  |
//   | idle     | release capture                                     | start capture            |
//   | pressed  | start capture with a drag threshold above 0          | a move of the threshold  |
//   | dragging | a move of at least the threshold, or start capture  | release capture          |
//   |          | with threshold 0                                    |                          |
// A release over the control while pressed, or while dragging without a drag mode, is a click.

#include "framework/controlbase/IContextMenu.h"
#include "framework/controlbase/IControlHost.h"
#include "framework/controlbase/IRootWindow.h"
#include "framework/controlbase/ITooltipControl.h"
#include "framework/controlbase/LControl.h"
#include "framework/controlbase/LControlFactory.h"
#include "framework/notification/KeyCode.h"
#include "framework/notification/LNotification.h"
#include "framework/notification/NotificationIds.h"
#include "framework/platform/InputCodes.h"

#include <cmath>
#include <cstdlib>

namespace Orvo
{

namespace
{

// Any of the three pressed bits; a drag start clears them together, and a pointer move runs drag
// detection only while one of them is held.
constexpr std::uint32_t PressedConditions =
    LControl::LeftPressedCondition | LControl::MiddlePressedCondition | LControl::RightPressedCondition;
// Any of the three dragging bits; ReleaseCapture clears them with the pressed bits and the capture
// bit in one step.
constexpr std::uint32_t DraggingConditions =
    LControl::LeftDraggingCondition | LControl::MiddleDraggingCondition | LControl::RightDraggingCondition;
// The string-table prefix of a control's context-menu items, and the skin's top-level pop-up
// menu that shows them.
constexpr const wchar_t* ContextMenuPrefix = L"CONTEXT_MENU";
// Looked up through FindControlDescriptor, so it must be a direct child of the current skin's
// root.
constexpr const wchar_t* ContextMenuName = L"contextMenu";
// Kept by the input itself; the others are computed from the tree.
constexpr std::uint32_t InputConditions = LControl::HasFocusCondition | LControl::ContainsFocusCondition |
                                          LControl::HoveredCondition | LControl::CapturedCondition |
                                          PressedConditions | DraggingConditions;

// The notifications of the condition groups, in the order they are sent.
struct ConditionGroup
{
    // The condition bits of one group; a change in any of them sends the group's notification
    // once.
    std::uint32_t bits;
    // The notification identifier sent for that group.
    const wchar_t* identifier;
};
// A button's pressed and dragging bits share one group, so a press turning into a drag sends one
// notification, not two.
constexpr ConditionGroup ConditionGroups[] = {
    {LControl::HasFocusCondition, Nid::HasFocusConditionChange},
    {LControl::ContainsFocusCondition, Nid::ContainsFocusConditionChange},
    {LControl::SubtreeHoveredCondition, Nid::HoverConditionChange},
    {LControl::CapturedCondition, Nid::CaptureConditionChange},
    {LControl::LeftPressedCondition | LControl::LeftDraggingCondition, Nid::LeftDragConditionChange},
    {LControl::MiddlePressedCondition | LControl::MiddleDraggingCondition, Nid::MiddleDragConditionChange},
    {LControl::RightPressedCondition | LControl::RightDraggingCondition, Nid::RightDragConditionChange},
    {LControl::EnabledCondition, Nid::EnabledConditionChange},
    {LControl::VisibleCondition, Nid::VisibilityConditionChange},
};

// Only the three buttons pass; the pointer handlers return E_INVALIDARG for any other value.
bool IsButton(std::uint32_t button)
{
    // Buttons are compared as single values here but used as bit masks against the held buttons in
    // StartCapture and OnButtonUp.
    return button == Platform::MouseButton::Left || button == Platform::MouseButton::Middle ||
           button == Platform::MouseButton::Right;
}

// Anything that is neither left nor middle maps to right, so callers check IsButton first.
std::uint32_t PressedBit(std::uint32_t button)
{
    return button == Platform::MouseButton::Left     ? LControl::LeftPressedCondition
           : button == Platform::MouseButton::Middle ? LControl::MiddlePressedCondition
                                                     : LControl::RightPressedCondition;
}

// The pressed bits sit three places below the dragging bits of the same button.
std::uint32_t DraggingBitFor(std::uint32_t pressedBit)
{
    // Given one button's pressed bit it yields that button's dragging bit; given PressedConditions
    // it yields DraggingConditions.
    return pressedBit << 3;
}

// True only when none of the bits was set before and at least one is set now.
bool BecameSet(std::uint32_t previous, std::uint32_t current, std::uint32_t bits)
{
    return (previous & bits) == 0 && (current & bits) != 0;
}

// True only when at least one of the bits was set before and none is set now.
bool BecameClear(std::uint32_t previous, std::uint32_t current, std::uint32_t bits)
{
    return (previous & bits) != 0 && (current & bits) == 0;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Conditions

std::uint32_t LControl::ComputeConditions() const
{
    // SubtreeHoveredCondition is not among the input bits, so it is dropped here and added back
    // below.
    std::uint32_t conditions = m_inputFlags & InputConditions;
    if (IsEnabled(true))
        conditions |= EnabledCondition;
    if (IsVisible(true))
        conditions |= VisibleCondition;
    // A control hovered itself also counts as subtree-hovered, whether or not a descendant set the
    // flag.
    if ((m_inputFlags & (HoveredCondition | SubtreeHoveredCondition)) != 0)
        conditions |= SubtreeHoveredCondition;
    return conditions;
}

void LControl::ProcessConditions()
{
    const std::uint32_t current = ComputeConditions();
    // An unchanged result sends nothing and does not walk the children.
    if (current == m_conditions)
        return;
    const std::uint32_t previous = m_conditions;
    m_conditions = current;
    // Before creation the new conditions are only stored; cursor, drag callbacks and notifications
    // are skipped, but the children below are still updated.
    if (m_created)
    {
        // Handlers and listeners run from here on and may drop the last outside reference to this
        // control.
        const RCPtr<LControl> protector(this);
        UpdateCursor(previous, current);
        // The drag ends before clients hear of the change and begins only after they have, so a
        // listener of the condition notifications can still set the drag mode for a new drag.
        if (m_dragMode != 0 && BecameClear(previous, current, LeftDraggingCondition))
            DragEnd();
        ConditionsChanged(previous);
        SendConditionNotifications(previous, current);
        if (m_dragMode != 0 && BecameSet(previous, current, LeftDraggingCondition))
            DragBegin();
        // The pointer is tracked again when the control under it turns hidden or disabled without
        // capture, or when capture ends while the pointer is elsewhere.
        IRootWindow* root = GetRootWindow();
        const bool hovered = (current & HoveredCondition) != 0;
        const bool lostUse =
            (current & (VisibleCondition | EnabledCondition)) != (VisibleCondition | EnabledCondition);
        if (root != nullptr &&
            ((hovered && ((previous ^ current) & VisibleCondition) && lostUse && !HasCapture()) ||
             (BecameClear(previous, current, CapturedCondition) && !hovered)))
            root->TrackPointer();
    }
    // The children's enabled and visible bits follow this control's.
    if (((previous ^ current) & (EnabledCondition | VisibleCondition)) != 0)
    {
        // Children are visited in reverse creation order; each recomputes its own bits and
        // recurses only when its enabled or visible bit changed.
        const auto children = m_children.GetCreationOrder();
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            (*child)->ProcessConditions();
    }
}

// A control without its own cursor, or outside a root window, leaves the cursor alone.
void LControl::UpdateCursor(std::uint32_t previous, std::uint32_t current)
{
    IRootWindow* root = GetRootWindow();
    if (!m_cursor || root == nullptr)
        return;
    const bool captured = (current & CapturedCondition) != 0;
    const bool hovered = (current & HoveredCondition) != 0;
    // While captured the control keeps its cursor after the pointer leaves, and restores the
    // cursor it replaced only when capture ends away from it.
    if (BecameSet(previous, current, HoveredCondition) && !captured)
        m_replacedCursor = root->SetCursor(m_cursor);
    else if ((BecameClear(previous, current, HoveredCondition) && !captured) ||
             (BecameClear(previous, current, CapturedCondition) && !hovered))
        root->SetCursor(m_replacedCursor);
}

void LControl::SendConditionNotifications(std::uint32_t previous, std::uint32_t current)
{
    // One parameter serves every notification of this change; the press point is the one
    // StartCapture stored, offset by the control's rectangle.
    const RCPtr<LConditionsParam> conditions =
        MakeRC<LConditionsParam>(previous, current, m_pressPoint.x, m_pressPoint.y);
    // The general notification goes first, then one per changed group in table order.
    SendNotification(Nid::ConditionChange, conditions.Get());
    for (const ConditionGroup& group : ConditionGroups)
    {
        if (((previous ^ current) & group.bits) != 0)
            SendNotification(group.identifier, conditions.Get());
    }
}

void LControl::SetInputFlags(std::uint32_t set, std::uint32_t clear)
{
    // Clear is applied before set, so a bit in both ends up set.
    m_inputFlags = (m_inputFlags & ~clear) | set;
    ProcessConditions();
}

void LControl::SetSubtreeHovered(bool hovered)
{
    const std::uint32_t flag = SubtreeHoveredCondition;
    // Only the subtree flag is touched; the control's own hovered bit stays as the pointer
    // handlers left it.
    SetInputFlags(hovered ? flag : 0u, hovered ? 0u : flag);
}

bool LControl::AcceptsPointerInput() const
{
    // Visible and enabled through the tree; a captured control gets button releases and further
    // presses even when this is false.
    return IsVisible(true) && IsEnabled(true);
}

// ---------------------------------------------------------------------------------------------
// Pointer and buttons

HRESULT LControl::OnPointerEntered()
{
    // Hover is stored as an input flag and turned into conditions and notifications by
    // ProcessConditions.
    SetInputFlags(HoveredCondition, 0);
    return S_OK;
}

HRESULT LControl::OnPointerLeft()
{
    SetInputFlags(0, HoveredCondition);
    return S_OK;
}

HRESULT LControl::OnPointerMoved(LPointWithModifiersParam* point)
{
    // A null point is rejected before any state changes.
    if (point == nullptr)
        return E_INVALIDARG;
    const RCPtr<LControl> protector(this);
    // Drag detection runs before the move is handled so a drag that starts with this move already
    // has its dragging bit set.
    if ((m_inputFlags & PressedConditions) != 0)
        DetectDrag(*point);
    OnMouseMove(point);
    SendNotification(Nid::MouseMove, point);
    // Drag callbacks follow only left-button drags, and only when a drag mode is set.
    if ((m_inputFlags & LeftDraggingCondition) != 0 && m_dragMode != 0)
        DragMove(point);
    return S_OK;
}

// Clients see a move to the press point before the drag starts.
void LControl::DetectDrag(const LPointWithModifiersParam& point)
{
    // The stored press point carries the control's rectangle offset, so subtracting the current
    // rectangle gives local coordinates; a press at local (5,7) with the rectangle at (100,40) is
    // stored as (105,47) and becomes (5,7) again.
    const PointL press = RoundPoint({m_pressPoint.x - m_rect.x, m_pressPoint.y - m_rect.y});
    // The larger of the two axis distances; a move from (5,7) to (9,7) gives 4, which starts a
    // drag with threshold 4 but not 5.
    const std::int32_t distance = std::max(std::abs(point.x - press.x), std::abs(point.y - press.y));
    if (distance < m_dragThreshold)
        return;
    const RCPtr<LPointWithModifiersParam> atPress =
        MakeRC<LPointWithModifiersParam>(press.x, press.y, point.modifiers);
    // The nested move is at the press point itself, so its distance is zero and it does not start
    // a second drag.
    OnPointerMoved(atPress.Get());
    // With several buttons pressed the first of left, middle, right wins; every pressed bit is
    // cleared and only that button's dragging bit is set.
    for (const std::uint32_t pressed : {LeftPressedCondition, MiddlePressedCondition, RightPressedCondition})
    {
        if ((m_inputFlags & pressed) != 0)
        {
            SetInputFlags(DraggingBitFor(pressed), PressedConditions);
            return;
        }
    }
}

HRESULT LControl::OnButtonDown(LMouseButtonParam* press)
{
    if (press == nullptr || !IsButton(press->button))
        return E_INVALIDARG;
    const RCPtr<LControl> protector(this);
    // A press arriving while this control already holds capture, such as a second button, skips
    // the pointer-input test, focus and a new capture.
    const bool captured = HasCapture();
    if (!captured && !AcceptsPointerInput())
        return S_FALSE;
    if (!captured)
    {
        // A control that may not take focus hands the focus request to its parent.
        if (!IsNotFocusableInTree())
            SetFocus(true);
        else if (m_parent != nullptr)
            m_parent->SetFocus(true);
    }
    // Any value that is neither left nor middle is the right button here, since IsButton filtered
    // the rest.
    switch (press->button)
    {
    case Platform::MouseButton::Left:
        OnLeftButtonDown(press);
        break;
    case Platform::MouseButton::Middle:
        OnMiddleButtonDown(press);
        break;
    default:
        OnRightButtonDown(press);
        break;
    }
    // The handler and this notification run before StartCapture, so they see no pressed or
    // dragging bit for this press yet.
    SendNotification(Nid::MouseDown, press);
    // StartCapture records the press point and enters the pressed or dragging state of this
    // button.
    if (!captured)
        StartCapture(static_cast<std::int32_t>(press->button), press->x, press->y);
    return S_OK;
}

HRESULT LControl::OnButtonUp(LMouseButtonParam* release)
{
    if (release == nullptr || !IsButton(release->button))
        return E_INVALIDARG;
    const RCPtr<LControl> protector(this);
    // A capturing control still gets the release after becoming hidden or disabled.
    if (!AcceptsPointerInput() && !HasCapture())
        return S_FALSE;
    switch (release->button)
    {
    case Platform::MouseButton::Left:
        OnLeftButtonUp(release);
        break;
    case Platform::MouseButton::Middle:
        OnMiddleButtonUp(release);
        break;
    default:
        OnRightButtonUp(release);
        break;
    }
    const std::uint32_t pressed = PressedBit(release->button);
    // Decided before capture is released, since ReleaseCapture clears the bits this test reads; a
    // release away from the control is never a click.
    const bool click = IsHovered() && ((m_inputFlags & pressed) != 0 ||
                                       ((m_inputFlags & DraggingBitFor(pressed)) != 0 && m_dragMode == 0));
    SendNotification(Nid::MouseUp, release);
    // Capture stays while other buttons are held: with left and right down, releasing right keeps
    // capture for left.
    if (HasCapture() && (release->buttonsHeld & ~release->button) == 0)
        ReleaseCapture();
    // Enabled is checked again because the release handlers and listeners may have disabled the
    // control.
    if (click && IsEnabled(true))
        Click(static_cast<std::int32_t>(release->button), release);
    return S_OK;
}

// The middle button has no virtual handler, only the notification; other values do nothing.
void LControl::Click(std::int32_t button, LMouseButtonParam* click)
{
    const RCPtr<LControl> protector(this);
    switch (button)
    {
    case Platform::MouseButton::Left:
        OnLeftClick(click);
        SendNotification(Nid::LeftClick, click);
        break;
    case Platform::MouseButton::Middle:
        SendNotification(Nid::MiddleClick, click);
        break;
    case Platform::MouseButton::Right:
        OnRightClick(click);
        SendNotification(Nid::RightClick, click);
        // The click's local coordinates become the menu position, which ShowContextMenu converts
        // to window coordinates.
        ShowContextMenu({static_cast<double>(click->x), static_cast<double>(click->y)});
        break;
    default:
        break;
    }
}

RCPtr<LMenuDescriptor> LControl::GetContextMenu() const
{
    // A menu set on the control takes precedence over one built from its string table.
    if (m_contextMenu)
        return m_contextMenu;
    return m_stringTable ? LMenuDescriptor::Load(*m_stringTable, ContextMenuPrefix)
                         : RCPtr<LMenuDescriptor>();
}

// S_FALSE when there are no items; E_FAIL when there is no factory, no pop-up descriptor, no root
// window, or the created control is not a context menu.
HRESULT LControl::ShowContextMenu(const PointD& point)
{
    const RCPtr<LMenuDescriptor> items = GetContextMenu();
    if (!items)
        return S_FALSE;
    const IControlHost* host = IControlHost::GetCurrent();
    const LControlFactory* factory = host != nullptr ? host->GetHostFactory() : nullptr;
    const RCPtr<LControlDescriptor> descriptor =
        factory != nullptr ? factory->FindControlDescriptor(ContextMenuName) : RCPtr<LControlDescriptor>();
    if (!descriptor || GetRootWindow() == nullptr)
        return E_FAIL;
    const RCPtr<LControl> protector(this);
    // The menu lives in the top-level control, so that it is placed in window coordinates and no
    // clipping parent of the owner hides it.
    RCPtr<LControl> top(this);
    // The walk climbs to the control without a parent.
    while (top->m_parent != nullptr)
        top = RCPtr<LControl>(top->m_parent);
    // The menu is created as a child of the top-level control.
    const RCPtr<LControl> menu = factory->CreateControl(top, descriptor);
    auto* popup = dynamic_cast<IContextMenu*>(menu.Get());
    if (popup == nullptr)
    {
        // A created control of the wrong kind is removed again so no stray child remains.
        if (menu)
            top->RemoveChild(menu.Get());
        return E_FAIL;
    }
    menu->SetVisible(false);
    // The pop-up gets the items from CreateCopy and this control as its owner.
    popup->SetMenu(RCPtr<LMenuDescriptor>(dynamic_cast<LMenuDescriptor*>(items->CreateCopy().Get())), this);
    // Lets a subclass adjust the pop-up before it is placed.
    OnContextMenu(*popup);
    const PointD origin = GetOriginInTopLevel();
    // Top rectangle plus this control's origin in the top-level plus the point: top at (10,20),
    // origin (30,5) and click (4,6) give (44,31).
    return popup->ShowAt({top->m_rect.x + origin.x + point.x, top->m_rect.y + origin.y + point.y});
}

// Button 0 takes capture without a press: no press point and no pressed or dragging bit; any other
// button must be one of the three and held in the root window.
HRESULT LControl::StartCapture(std::int32_t button, double x, double y)
{
    if (!AcceptsPointerInput() || HasCapture())
        return S_FALSE;
    IRootWindow* root = GetRootWindow();
    const std::uint32_t mouseButton = static_cast<std::uint32_t>(button);
    if (button != 0)
    {
        if (!IsButton(mouseButton) || root == nullptr || (root->GetButtonsHeld() & mouseButton) == 0)
            return S_FALSE;
        m_pressPoint = {x + m_rect.x, y + m_rect.y};
    }
    const RCPtr<LControl> protector(this);
    // The capture bit is set without processing so it and the pressed bit below change conditions
    // in one ProcessConditions pass.
    m_inputFlags |= CapturedCondition;
    if (root != nullptr)
        root->SetCaptureControl(this);
    if (button == 0)
    {
        // Capture without a button only adds the captured condition.
        ProcessConditions();
        return S_OK;
    }
    // A drag mode set earlier, including in OnLeftButtonDown, is cleared here for each new left
    // press.
    if (mouseButton == Platform::MouseButton::Left)
        m_dragMode = 0;
    const std::uint32_t pressed = PressedBit(mouseButton);
    SetInputFlags(pressed, 0);
    // With a threshold above zero the button stays pressed until DetectDrag sees a move of at
    // least the threshold.
    if (m_dragThreshold != 0)
        return S_OK;
    // Threshold zero swaps the pressed bit for the dragging bit at once.
    SetInputFlags(DraggingBitFor(pressed), pressed);
    if ((m_inputFlags & LeftDraggingCondition) != 0 && m_dragMode != 0)
    {
        const RCPtr<LPointWithModifiersParam> point =
            MakeRC<LPointWithModifiersParam>(RoundToInt(x), RoundToInt(y), 0);
        // A left drag with a drag mode gets its first move at the press point, with no modifiers.
        DragMove(point.Get());
    }
    return S_OK;
}

HRESULT LControl::ReleaseCapture()
{
    if (!HasCapture())
        return S_FALSE;
    const RCPtr<LControl> protector(this);
    // Every button's bits go with capture, so a DragEnd follows through ProcessConditions when a
    // left drag with a drag mode was under way.
    m_inputFlags &= ~(CapturedCondition | PressedConditions | DraggingConditions);
    if (IRootWindow* root = GetRootWindow())
        root->SetCaptureControl(nullptr);
    ProcessConditions();
    return S_OK;
}

void LControl::SetDragMode(std::int32_t mode, std::uint32_t flags)
{
    // A mode of zero means no drag: no drag callbacks, and a release while dragging counts as a
    // click.
    m_dragMode = mode;
    m_dragFlags = flags;
}

bool LControl::HitTest(const PointD& point) const
{
    // A point hits only where the control's looks are visible once it is rounded to whole pixels.
    return m_looks.IsVisibleAt(RoundPoint(point));
}

// ---------------------------------------------------------------------------------------------
// Keyboard focus

bool LControl::CanTakeFocus() const
{
    // The control must allow focus and be visible and enabled through the tree.
    return !IsNotFocusableInTree() && IsVisible(true) && IsEnabled(true);
}

bool LControl::CanFocusWithin() const
{
    if (CanTakeFocus())
        return true;
    // A control that cannot take focus itself still counts when it passes focus on and some child
    // can focus within.
    if (!PassesFocusToChildren() || !IsVisible(true) || !IsEnabled(true))
        return false;
    const auto& children = m_children.GetCreationOrder();
    return std::any_of(children.begin(), children.end(),
                       [](const auto& child) { return child->CanFocusWithin(); });
}

LControl* LControl::GetFocusedChild() const
{
    // The first child in creation order that holds or contains the focus.
    for (const RCPtr<LControl>& child : m_children.GetCreationOrder())
    {
        if (child->HasFocus() || child->ContainsFocus())
            return child.Get();
    }
    return nullptr;
}

HRESULT LControl::SetFocus(bool forward)
{
    const RCPtr<LControl> protector(this);
    // A control that passes focus on keeps it in the child already holding it, or else gives it to
    // the first child able to take it in tab order.
    if (PassesFocusToChildren())
    {
        LControl* focused = ContainsFocus() ? GetFocusedChild() : nullptr;
        if (focused == nullptr || !focused->CanFocusWithin())
            focused = GetFirstFocusableChild(forward);
        if (focused != nullptr)
            return focused->SetFocus(forward);
    }
    // Refused focus climbs to the parent; at the top S_FALSE.
    if (!CanTakeFocus())
        return m_parent != nullptr ? m_parent->SetFocus(forward) : S_FALSE;
    if (HasFocus())
        return S_OK;
    IRootWindow* root = GetRootWindow();
    LControl* previous = root != nullptr ? root->GetFocusControl() : nullptr;
    // The current holder may refuse to let go, in which case nothing changes.
    if (previous != nullptr && previous != this && !previous->AcceptsInput())
        return E_FAIL;
    MoveFocus(previous, this);
    return S_OK;
}

LControl* LControl::GetFirstFocusableChild(bool forward) const
{
    const std::int32_t count = m_children.GetCount();
    for (std::int32_t i = 0; i < count; ++i)
    {
        LControl* child =
            const_cast<LControl*>(m_children.GetAt(forward ? i : count - 1 - i, ChildControlList::Tab));
        if (child->CanFocusWithin())
            return child;
    }
    return nullptr;
}

// Flags change along both chains at once, so ancestors the two share keep "contains focus"
// without a flicker of notifications.
void LControl::MoveFocus(LControl* from, LControl* to)
{
    // True when ancestor is control itself or one of its parents.
    const auto isAncestorOf = [](const LControl* ancestor, const LControl* control)
    {
        for (const LControl* walk = control; walk != nullptr; walk = walk->m_parent)
        {
            if (walk == ancestor)
                return true;
        }
        return false;
    };
    std::vector<RCPtr<LControl>> changed;
    // The old chain is cleared from the former holder up to, not including, the first ancestor it
    // shares with the new holder; for A/B/C to A/B/D only C loses its flags.
    for (LControl* walk = from; walk != nullptr; walk = walk->m_parent)
    {
        if (to != nullptr && isAncestorOf(walk, to) && walk != to)
            break;
        walk->m_inputFlags &= ~(HasFocusCondition | ContainsFocusCondition);
        changed.emplace_back(walk);
    }
    if (to != nullptr)
    {
        // The new holder gets has-focus; its ancestors, shared ones included, then get
        // contains-focus.
        to->m_inputFlags = (to->m_inputFlags & ~ContainsFocusCondition) | HasFocusCondition;
        changed.emplace_back(to);
        // An ancestor that held the focus itself (a combo box handing it to its list) only
        // contains it now.
        for (LControl* walk = to->m_parent; walk != nullptr; walk = walk->m_parent)
        {
            walk->m_inputFlags = (walk->m_inputFlags & ~HasFocusCondition) | ContainsFocusCondition;
            changed.emplace_back(walk);
        }
    }
    // Clearing the focus takes the root window from the old holder, since there is no new one.
    if (IRootWindow* root = (to != nullptr ? to : from)->GetRootWindow())
        root->SetFocusControl(to);
    // Conditions are processed only after both chains changed, so shared ancestors compute
    // unchanged conditions and send nothing; a control listed twice is processed once with effect.
    for (const RCPtr<LControl>& control : changed)
        control->ProcessConditions();
}

// S_FALSE when this control held the focus itself; S_OK when it only contained it or had none.
HRESULT LControl::ReleaseFocus()
{
    const RCPtr<LControl> protector(this);
    if (HasFocus())
    {
        MoveFocus(this, nullptr);
        return S_FALSE;
    }
    // The focus is released down the chain before this control's own contains-focus bit is
    // cleared.
    if (LControl* focused = GetFocusedChild())
        focused->ReleaseFocus();
    SetInputFlags(0, ContainsFocusCondition);
    return S_OK;
}

// A control that can no longer hold the focus hands it to its parent, or lets it go.
void LControl::GiveUpFocus()
{
    // A control outside the focus chain does nothing.
    if (!HasFocus() && !ContainsFocus())
        return;
    if (m_parent != nullptr)
        m_parent->SetFocus(true);
    // When the parent's SetFocus put the focus back inside this control, it is let go instead.
    if (HasFocus() || ContainsFocus())
        ReleaseFocus();
}

// Without current in the tab order, the start sits just before index 0 forward or just past the
// last index backward, so the first step lands on the first or last child.
LControl* LControl::GetNextTabStop(LControl* current, bool backwards)
{
    const std::int32_t count = m_children.GetCount();
    std::int32_t start = backwards ? count : -1;
    for (std::int32_t i = 0; i < count; ++i)
    {
        if (m_children.GetAt(i, ChildControlList::Tab) == current)
            start = i;
    }
    for (std::int32_t step = 1; step <= count; ++step)
    {
        // The double modulo keeps negative steps in range: with 4 children, index 0 stepping back
        // gives (-1 % 4 + 4) % 4 = 3.
        const std::int32_t index = ((start + (backwards ? -step : step)) % count + count) % count;
        LControl* candidate = m_children.GetAt(index, ChildControlList::Tab);
        const bool usable = candidate->IsVisible(true) && candidate->IsEnabled(true);
        // Returns current only after a full cycle found nothing else; null when it is unusable
        // too. No children means the loop never runs and the result is null.
        if (candidate == current)
            return usable ? candidate : nullptr;
        if (usable)
            return candidate;
    }
    return nullptr;
}

// Shift reverses the direction; each tried child counts once, and the search stops on returning to
// the starting child or finding none.
HRESULT LControl::NavigateTab(LKeyParam* key, LControl* from)
{
    const KeyCode code(key->keyCode);
    if (!code.HasControl())
    {
        const bool backwards = code.HasShift();
        LControl* candidate = from;
        for (std::int32_t tries = 0; tries < m_children.GetCount(); ++tries)
        {
            candidate = GetNextTabStop(candidate, backwards);
            if (candidate == nullptr || candidate == from)
                break;
            if (candidate->CanFocusWithin())
                return candidate->SetFocus(!backwards);
        }
        // No child here can take the focus, so the parent's tab navigation continues with this
        // control as its starting point.
        return PassUnusedKey(key, &LControl::NavigateTab);
    }
    // Control+Tab leaves this level as a plain Tab.
    KeyCodeWords plain = key->keyCode;
    // The control bit is cleared from the key's first code word.
    plain[0] &= ~KeyCode::ControlBit;
    const RCPtr<LKeyParam> plainKey = MakeRC<LKeyParam>(plain, key->down);
    // The parent navigates as for a plain Tab, skipping the remaining children at this level.
    return PassUnusedKey(plainKey.Get(), &LControl::NavigateTab);
}

HRESULT LControl::HandKeyToChild(LControl* child, LKeyParam* key)
{
    // Only a direct child gets the key, and this control is recorded as having seen it.
    if (child == nullptr || child->GetParent() != this)
        return S_FALSE;
    key->seenBy.emplace_back(this);
    return child->OnKey(key);
}

// next is the parent handler to continue with; without a parent the root window gets the unused
// key.
HRESULT LControl::PassUnusedKey(LKeyParam* key, HRESULT (LControl::*next)(LKeyParam*, LControl*))
{
    // A parent that has seen the key handed it down: what the child did not use goes back to it
    // as unused, never into the parent's handling a second time.
    if (m_parent != nullptr && key->HasBeenSeenBy(m_parent))
        return S_FALSE;
    if (m_parent != nullptr)
        return (m_parent->*next)(key, this);
    IRootWindow* root = GetRootWindow();
    return root != nullptr ? root->HandleUnusedKey(key) : S_FALSE;
}

HRESULT LControl::HandleParentKey(LKeyParam* key, LControl* /*from*/)
{
    // Any result other than S_FALSE from the hook counts as handled.
    if (OnKeyHook(key) != S_FALSE)
        return S_OK;
    // The key climbs one level, and a parent that handed it down stops the climb with S_FALSE.
    key->seenBy.emplace_back(this);
    return PassUnusedKey(key, &LControl::HandleParentKey);
}

// ---------------------------------------------------------------------------------------------
// Keys and the wheel

HRESULT LControl::OnKey(LKeyParam* key)
{
    // Order of handling: the sibling notification, where a listener can claim the key, then the
    // hook, then Tab navigation, then the parents.
    if (key == nullptr)
        return E_INVALIDARG;
    if (!IsVisible(true) || !IsEnabled(true))
        return S_FALSE;
    const RCPtr<LControl> protector(this);
    const RCPtr<LSiblingKeyParam> sibling = MakeRC<LSiblingKeyParam>(key->keyCode, this);
    SendNotification(Nid::SiblingKey, sibling.Get());
    if (sibling->handled)
        return S_OK;
    if (OnKeyHook(key) != S_FALSE)
        return S_OK;
    key->seenBy.emplace_back(this);
    const KeyCode code(key->keyCode);
    // Tab navigates only on key down and only for a control that does not want Tab; a Tab key up
    // goes nowhere.
    if (code.IsKey(Platform::VirtualKey::Tab) && !m_wantsTab)
        return code.IsDown() ? PassUnusedKey(key, &LControl::NavigateTab) : S_FALSE;
    return PassUnusedKey(key, &LControl::HandleParentKey);
}

HRESULT LControl::OnVerticalWheel(LMouseWheelParam* wheel)
{
    // Both wheel handlers route the same way; the direction in the parameter picks the hook later.
    return RouteWheel(wheel);
}

HRESULT LControl::OnHorizontalWheel(LMouseWheelParam* wheel)
{
    return RouteWheel(wheel);
}

// A control that takes no pointer input leaves the wheel to the controls around it.
HRESULT LControl::OfferWheel(LMouseWheelParam* wheel)
{
    if (!AcceptsPointerInput())
        return S_FALSE;
    // A direction of 1 or less goes to the vertical hook, anything above to the horizontal one.
    return wheel->direction <= 1 ? OnVerticalWheelHook(wheel) : OnHorizontalWheelHook(wheel);
}

// Up the parent chain; past a control drawn outside its parent, to whatever the window shows
// under the pointer instead.
HRESULT LControl::RouteWheel(LMouseWheelParam* wheel)
{
    if (wheel == nullptr)
        return E_INVALIDARG;
    const RCPtr<LControl> protector(this);
    IRootWindow* root = GetRootWindow();
    const PointD origin = GetOriginInTopLevel();
    // The pointer in top-level coordinates, as FindControlAt expects it from GetOriginInTopLevel.
    const PointD pointer{origin.x + wheel->x, origin.y + wheel->y};
    // Every control already offered the wheel, passed on so the root does not return one of them
    // again.
    std::vector<LControl*> tried;
    LControl* control = this;
    while (control != nullptr)
    {
        tried.push_back(control);
        // Any result other than S_FALSE, errors included, ends the routing as handled.
        if (control->OfferWheel(wheel) != S_FALSE)
            return S_OK;
        LControl* parent = control->m_parent;
        if (parent == nullptr)
            break;
        // The parent comes next only when both this control and its parent clip to their parents;
        // otherwise the control under the pointer does.
        if (control->m_layout->clipToParent && parent->m_layout->clipToParent)
            control = parent;
        else
            control = root != nullptr ? root->FindControlAt(pointer, tried) : nullptr;
    }
    return S_FALSE;
}

HRESULT LControl::OnParentResized(double, double)
{
    // The parent's new size is not used here.
    ParentResized();
    return S_OK;
}

// ---------------------------------------------------------------------------------------------
// Idle ticks

void LControl::StartIdleTicks()
{
    // Requests are counted; only the first registers for idle notifications.
    if (m_idleTickRequests++ > 0)
        return;
    if (IRootWindow* root = GetRootWindow())
        Register(root->GetIdleSource(), Nid::Idle);
}

void LControl::StopIdleTicks()
{
    // A stop without a request is ignored; only the last stop unregisters.
    if (m_idleTickRequests == 0 || --m_idleTickRequests > 0)
        return;
    if (IRootWindow* root = GetRootWindow())
        Unregister(root->GetIdleSource(), Nid::Idle);
}

// Moves the registration when the control changes root window, then visits every child whether or
// not this control had requests.
void LControl::MoveIdleTicks(IRootWindow* from, IRootWindow* to)
{
    if (m_idleTickRequests > 0 && from != to)
    {
        if (from != nullptr)
            Unregister(from->GetIdleSource(), Nid::Idle);
        if (to != nullptr)
            Register(to->GetIdleSource(), Nid::Idle);
    }
    for (const RCPtr<LControl>& child : m_children.GetCreationOrder())
        child->MoveIdleTicks(from, to);
}

void LControl::ShowTooltip(bool show)
{
    const RCPtr<LControl> protector(this);
    // A previous tooltip child is hidden when it is a tooltip control and removed otherwise.
    if (LControl* previous = FindChild(TooltipName))
    {
        if (auto* tooltip = dynamic_cast<ITooltipControl*>(previous))
            tooltip->HideTooltip();
        else
            RemoveChild(previous);
    }
    if (!show)
        return;
    const StringW text = GetTooltipText();
    const IControlHost* host = IControlHost::GetCurrent();
    LControlFactory* factory = host != nullptr ? host->GetHostFactory() : nullptr;
    // Empty text or no factory ends the call after the previous tooltip was dealt with.
    if (text.IsEmpty() || factory == nullptr)
        return;
    const RCPtr<LControlDescriptor> descriptor = factory->FindControlDescriptor(TooltipName);
    if (!descriptor)
        return;
    // The tooltip is a child of this control, built from the skin's top-level descriptor of that
    // name.
    const RCPtr<LControl> created = factory->CreateControl(protector, descriptor);
    if (!created)
        return;
    created->SetText(text);
    // Only a tooltip control is started; another kind is created and given the text but nothing
    // more.
    if (auto* tooltip = dynamic_cast<ITooltipControl*>(created.Get()))
        tooltip->StartTooltip();
}

double LControl::GetElapsedSeconds()
{
    const IControlHost* host = IControlHost::GetCurrent();
    // Zero when no host is current.
    return host != nullptr ? host->GetElapsedSeconds() : 0.0;
}

} // namespace Orvo
