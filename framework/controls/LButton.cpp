/*
 * Implements the push button: condition changes, the Return key, a simulate-click notification and
 * idle ticks all end in UpdateLook, which picks one of the button's looks. A left click can toggle
 * the value, and turning a radio button on turns its radio siblings off. Holding the button sends
 * repeat notifications timed on idle ticks, and a simulated click shows the pressed look until an
 * idle tick after its duration clicks it. Idle ticks are asked for only while a repeat or a
 * simulated click runs.
 */
#include "framework/controls/LButton.h"

#include "framework/controlbase/IRootWindow.h"
#include "framework/notification/KeyCode.h"
#include "framework/notification/LNotification.h"
#include "framework/notification/NotificationIds.h"
#include "framework/notification/NotificationParams.h"
#include "framework/platform/InputCodes.h"
#include "framework/utilities/Exception.h"

#include <vector>

namespace Orvo
{

namespace
{

constexpr const wchar_t* AutoValueSetParameter = L"AUTO_VALUE_SET";
constexpr const wchar_t* RadioParameter = L"IS_RADIO";

} // namespace

LButton::LButton(LControl* parent, const StringW& name) : LControl(parent, name) {}

RCPtr<LControl> LButton::Create(const RCPtr<LControl>& parent, const RCPtr<LControlDescriptor>& descriptor)
{
    return LControl::Create<LButton>(parent, descriptor);
}

void LButton::Initialize()
{
    // The base control is initialised first; the two flags are then read once from the skin's
    // create parameters, and the setters may change them afterwards.
    LControl::Initialize();
    m_handler = MakeRC<LNotificationHandler<LButton>>(this);
    CheckResult(m_handler->Register(&LButton::OnSimulateClickNotification, this, Nid::SimulateClick),
                ThrowSite{"Orvo::LButton::Initialize", "Controls\\Button", 49});
    m_autoValueSet = ReadFlagParameter(AutoValueSetParameter);
    m_radio = ReadFlagParameter(RadioParameter);
}

// Unlike the control's own parameters these are not trimmed: " true" leaves the flag clear.
bool LButton::ReadFlagParameter(const wchar_t* key) const
{
    const RCPtr<LControlDescriptor>& descriptor = GetDescriptor();
    StringW value;
    if (!descriptor || !descriptor->createParameters || !descriptor->createParameters->GetString(key, value))
        return false;
    // After lowering the case, "TRUE" and "True" both set the flag; a missing descriptor,
    // parameter set or key leaves it clear.
    return value.ToLower() == L"true";
}

HRESULT LButton::Receive(LNotificationDistributor* sender, LNotification* notification)
{
    // The handler answers S_OK for what it has no binding for.
    const HRESULT result = m_handler ? m_handler->Dispatch(sender, notification) : S_OK;
    // Any other answer, such as the S_FALSE of OnSimulateClickNotification, ends here and the base
    // control never sees the notification.
    if (result != S_OK)
        return result;
    return LControl::Receive(sender, notification);
}

HRESULT LButton::OnSimulateClickNotification(LNotificationDistributor* /*sender*/,
                                             LNotification* /*notification*/)
{
    // A disabled button ignores the request.
    if (IsEnabled(true))
        SimulateClick();
    return S_FALSE;
}

void LButton::OnLeftClick(LMouseButtonParam* /*click*/)
{
    if (m_autoValueSet)
        SetValue(!m_radio && IsOn() ? 0.0 : 1.0);
}

void LButton::ValueChanged()
{
    LControl* parent = GetParent();
    // Only a radio button that is now on clears its siblings; each cleared sibling runs this
    // method with IsOn false, so the clearing does not spread further.
    if (m_radio && IsOn() && parent != nullptr)
    {
        // A copy: the siblings' receivers may change the parent's children meanwhile.
        const std::vector<RCPtr<LControl>> siblings = parent->GetChildren().GetCreationOrder();
        for (auto sibling = siblings.rbegin(); sibling != siblings.rend(); ++sibling)
        {
            auto* button = dynamic_cast<LButton*>(sibling->Get());
            if (button != nullptr && button != this && button->m_radio)
                button->SetValue(0.0);
        }
    }
    UpdateLook();
}

void LButton::UpdateLook()
{
    if (m_displayOnly || m_simulatedClickActive)
        return;
    // Each on state adds 7: an enabled, on, hovered, unfocused button selects 7 + 1 = 8, and a
    // disabled on button selects 13.
    const std::int32_t half = IsOn() ? OnLookOffset : 0;
    if (!IsEnabled(true))
    {
        SelectLook(half + DisabledLook);
        return;
    }
    std::int32_t slot = NormalLook;
    // The pressed look needs the capture and a left drag, plus the pointer over the button unless
    // m_pressedLookOutside is set; a captured press dragged outside shows the hovered look.
    if (HasCapture() && (GetConditions() & LeftDraggingCondition) != 0)
        slot = IsHovered() || m_pressedLookOutside ? PressedLook : HoveredLook;
    else if (IsHovered() && !HasCapture())
        slot = HoveredLook;
    // Focus adds 3 to any enabled slot: a focused, off, pressed button selects 2 + 3 = 5; disabled
    // looks never take the offset.
    if (HasFocus())
        slot += FocusLookOffset;
    SelectLook(half + slot);
}

void LButton::SetEnabled(bool enabled)
{
    LControl::SetEnabled(enabled);
    UpdateLook();
}

bool LButton::HitTest(const PointD& point) const
{
    return !m_displayOnly && LControl::HitTest(point);
}

void LButton::ConditionsChanged(std::uint32_t previous)
{
    const std::uint32_t current = GetConditions();
    // For previous 0b011 and current 0b110, raised is 0b100 and cleared is 0b001.
    const std::uint32_t raised = current & ~previous;
    const std::uint32_t cleared = previous & ~current;
    const RCPtr<LButton> protector(this);
    // Coming back over the button restarts the clock, so time spent outside is not counted.
    if (m_autoRepeat && (raised & SubtreeHoveredCondition) != 0)
        m_lastTime = GetElapsedSeconds();
    else if ((raised & LeftPressedCondition) != 0)
    {
        if (m_autoRepeat && IsEnabled(true) && !m_repeating)
            StartRepeating();
    }
    else if ((cleared & CapturedCondition) != 0 && m_autoRepeat && m_repeating)
        StopRepeating();
    UpdateLook();
}

void LButton::StartRepeating()
{
    m_repeating = true;
    UpdateIdleTicks();
    m_lastTime = GetElapsedSeconds();
    m_timeToNextRepeat = m_repeatDelay;
    SendNotification(Nid::ButtonAutorepeat);
}

void LButton::StopRepeating()
{
    m_repeating = false;
    UpdateIdleTicks();
}

void LButton::UpdateIdleTicks()
{
    const bool wanted = m_repeating || m_simulatedClickActive;
    // Either activity keeps the single request: stopping a repeat while a simulated click runs
    // leaves the ticks on, and only when both are false is StopIdleTicks called.
    if (wanted == m_idleTicksRequested)
        return;
    m_idleTicksRequested = wanted;
    if (wanted)
        StartIdleTicks();
    else
        StopIdleTicks();
}

void LButton::OnIdle()
{
    if (m_simulatedClickActive && GetElapsedSeconds() - m_simulatedClickStart >= m_simulatedClickDuration)
    {
        // Cleared before UpdateLook, which does nothing while the flag is set, and before the
        // click, so the click's receivers see the normal look and no running click.
        m_simulatedClickActive = false;
        UpdateIdleTicks();
        m_simulatedClickStart = 0.0;
        UpdateLook();
        ClickWithoutMouse();
    }
    // Repeats pause while the pointer is away from the button; coming back restarts the clock in
    // ConditionsChanged.
    if (m_repeating && IsHovered() && IsEnabled(true))
        StepRepeat();
}

// One repeat at most per tick, and the countdown restarts at the interval: time lost between
// ticks is not made up.
void LButton::StepRepeat()
{
    const double now = GetElapsedSeconds();
    // With a countdown of 0.05 s and 0.2 s since the last tick, it drops to -0.15, one
    // notification goes out and the countdown becomes 0.1.
    m_timeToNextRepeat -= now - m_lastTime;
    m_lastTime = now;
    if (m_timeToNextRepeat > 0.0)
        return;
    m_timeToNextRepeat = m_repeatInterval;
    SendNotification(Nid::ButtonAutorepeat);
}

void LButton::SimulateClick()
{
    const RCPtr<LButton> protector(this);
    // A click still pending is completed at once; the new one then starts its own time from now.
    if (m_simulatedClickActive)
        ClickWithoutMouse();
    m_simulatedClickActive = true;
    SetFocus(true);
    UpdateIdleTicks();
    m_simulatedClickStart = GetElapsedSeconds();
    // The pressed look is chosen here directly, because UpdateLook ignores the button while the
    // simulated click runs.
    SelectLook((IsOn() ? OnLookOffset : 0) + PressedLook);
    Invalidate();
}

void LButton::ClickWithoutMouse()
{
    if (m_autoRepeat)
        SendNotification(Nid::ButtonAutorepeat);
    const IRootWindow* window = GetRootWindow();
    const RCPtr<LMouseButtonParam> click =
        MakeRC<LMouseButtonParam>(0, 0, 0u, static_cast<std::uint32_t>(Platform::MouseButton::Left), false,
                                  window != nullptr ? window->GetButtonsHeld() : 0u);
    Click(Platform::MouseButton::Left, click.Get());
}

HRESULT LButton::OnKeyHook(LKeyParam* key)
{
    // Only a press of Return with no Shift, Control, Alt or Windows key starts a click.
    if (key == nullptr)
        return S_FALSE;
    const KeyCode code(key->keyCode);
    if (!code.IsKey(Platform::VirtualKey::Return) || !code.IsDown() || code.HasShift() || code.HasControl() ||
        code.HasAlt() || code.HasWindowsKey())
        return S_FALSE;
    SimulateClick();
    // S_OK consumes the key; every other key answers S_FALSE and is left for others.
    return S_OK;
}

} // namespace Orvo
