#pragma once

#include "framework/controlbase/LControl.h"
#include "framework/notification/LNotificationHandler.h"
#include "framework/objectbase/RCPtr.h"

#include <cstdint>

namespace Orvo
{

// The framework's push button: a click target that can also hold an on/off value (a toggle, or a
// member of a radio group formed by its radio siblings), repeat "NID_BUTTON_AUTOREPEAT" while it
// is held, and be clicked without the mouse (Return, or "NID_SIMULATE_CLICK" from another
// control). It shows its state only by selecting one of 14 looks: 0 to 6 while off, 7 to 13
// while on. Owned by its parent like every control; composite controls set the flags that the
// skin does not give right after they find the button among their children.
class LButton : public LControl
{
public:
    static constexpr const wchar_t* ClassName = L"Framework.Button";

    // Slots within each half of the look list.
    enum LookOffset : std::int32_t
    {
        NormalLook = 0,
        HoveredLook = 1,
        PressedLook = 2,
        FocusLookOffset = 3,
        DisabledLook = 6,
        OnLookOffset = 7,
    };

    LButton(LControl* parent, const StringW& name);

    // The factory's create function for "Framework.Button".
    static RCPtr<LControl> Create(const RCPtr<LControl>& parent, const RCPtr<LControlDescriptor>& descriptor);

    bool IsOn() const { return GetValue() >= 0.5; }

    // Clicks without the mouse: shows the pressed look and clicks at the first idle tick after the
    // simulated click duration; a click still running is completed first.
    void SimulateClick();
    // Selects the slot for the present state; inert while display only or during a simulated click.
    void UpdateLook();

    // --- Settings ----------------------------------------------------------------------------
    bool IsAutoValueSet() const { return m_autoValueSet; }
    void SetAutoValueSet(bool autoValueSet) { m_autoValueSet = autoValueSet; }
    bool IsRadio() const { return m_radio; }
    void SetRadio(bool radio) { m_radio = radio; }
    bool IsAutoRepeat() const { return m_autoRepeat; }
    void SetAutoRepeat(bool autoRepeat) { m_autoRepeat = autoRepeat; }
    bool IsRepeating() const { return m_repeating; }
    // Ends a running repeat, as losing the capture does.
    void StopRepeating();
    bool IsDisplayOnly() const { return m_displayOnly; }
    void SetDisplayOnly(bool displayOnly) { m_displayOnly = displayOnly; }
    bool HasPressedLookOutside() const { return m_pressedLookOutside; }
    void SetPressedLookOutside(bool pressedLookOutside) { m_pressedLookOutside = pressedLookOutside; }
    double GetRepeatInterval() const { return m_repeatInterval; }
    void SetRepeatInterval(double seconds) { m_repeatInterval = seconds; }
    double GetRepeatDelay() const { return m_repeatDelay; }
    void SetRepeatDelay(double seconds) { m_repeatDelay = seconds; }
    bool IsSimulatedClickActive() const { return m_simulatedClickActive; }

    // --- Overrides of the control ------------------------------------------------------------
    void SetEnabled(bool enabled) override;
    bool HitTest(const PointD& point) const override;
    HRESULT Receive(LNotificationDistributor* sender, LNotification* notification) override;

protected:
    void Initialize() override;
    void ValueChanged() override;
    void ConditionsChanged(std::uint32_t previous) override;
    void OnLeftClick(LMouseButtonParam* click) override;
    HRESULT OnKeyHook(LKeyParam* key) override;
    void OnIdle() override;

private:
    HRESULT OnSimulateClickNotification(LNotificationDistributor* sender, LNotification* notification);
    // The end of a simulated click: a repeat for auto-repeat buttons, then the left click.
    void ClickWithoutMouse();
    void StartRepeating();
    void StepRepeat();
    // Holds one idle-tick request while a repeat or a simulated click runs: the requests are
    // counted, and the two activities overlap (a Return while held, a second Return).
    void UpdateIdleTicks();
    bool ReadFlagParameter(const wchar_t* key) const;

    RCPtr<LNotificationHandler<LButton>> m_handler;
    bool m_autoValueSet = false;
    bool m_radio = false;
    bool m_autoRepeat = false;
    bool m_displayOnly = false;
    bool m_repeating = false;
    bool m_pressedLookOutside = false;
    bool m_idleTicksRequested = false;
    double m_repeatInterval = 0.1;
    double m_repeatDelay = 0.3;
    double m_lastTime = 0.0;
    double m_timeToNextRepeat = 0.0;
    double m_simulatedClickDuration = 0.15;
    double m_simulatedClickStart = 0.0;
    bool m_simulatedClickActive = false;
};

} // namespace Orvo
