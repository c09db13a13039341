#pragma once

#include "framework/controlbase/ITooltipControl.h"
#include "framework/controlbase/LControl.h"
#include "framework/objectbase/RCPtr.h"

#include <cstdint>

namespace Orvo
{

// The pop-up that shows a control's tooltip text near the pointer. The control core makes one
// from the skin's top-level "toolTip" descriptor as a child of the control it explains (its
// owner) and starts it: it appears after half a second, or at once when another tooltip was
// hidden less than 50 ms before (the pointer moved straight on), stays five seconds, and then
// takes itself out of its owner. It lies within the window, 20 pixels below the pointer.
class LToolTip : public LControl, public ITooltipControl
{
public:
    static constexpr const wchar_t* ClassName = L"Framework.ToolTip";

    enum State : std::int32_t
    {
        Hidden = 0,
        Waiting = 1,
        Shown = 2,
    };

    static constexpr std::uint32_t AppearDelay = 500;
    static constexpr std::uint32_t ShowTime = 5000;
    // A tooltip started this soon after a visible one was hidden appears without the delay.
    static constexpr std::uint32_t FollowOnTime = 50;
    static constexpr double PointerGap = 20.0;
    static constexpr double WindowMargin = 8.0;

    LToolTip(LControl* parent, const StringW& name);

    // The factory's create function for "Framework.ToolTip".
    static RCPtr<LControl> Create(const RCPtr<LControl>& parent, const RCPtr<LControlDescriptor>& descriptor);

    void StartTooltip() override;
    void HideTooltip() override;
    State GetState() const { return m_state; }
    // The whole rectangle counts, whatever its looks leave transparent.
    bool HitTest(const PointD& point) const override;

    // The clock the cycle runs on, in milliseconds: the application's clock, wrapping as a
    // 32-bit count does.
    static std::uint32_t GetMilliseconds();

protected:
    void ApplyCreateParameters() override;
    void FinishCreation() override;
    void OnIdle() override;

private:
    void Appear();
    // Near the pointer and inside the window, in the owner's client coordinates.
    void Place();

    State m_state = Hidden;
    std::uint32_t m_stamp = 0;
    static std::uint32_t s_lastHideTime;
};

} // namespace Orvo
