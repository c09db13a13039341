#pragma once

#include "framework/controlbase/LControl.h"
#include "framework/objectbase/RCPtr.h"

namespace Orvo
{

// A display-only bar that grows with the control's value (0 to 1): the skin child
// "activeOverlay" is sized to that share of the width, and "percentCompleteLabel" shows the value
// in whole percent, without the percent sign, which the skin may draw. "timeRemainingLabel" is
// kept hidden. Owned by its parent like every control; its owner sets the value.
class LProgressBar : public LControl
{
public:
    static constexpr const wchar_t* ClassName = L"Framework.ProgressBar";
    static constexpr const wchar_t* OverlayName = L"activeOverlay";
    static constexpr const wchar_t* TimeRemainingName = L"timeRemainingLabel";
    static constexpr const wchar_t* PercentName = L"percentCompleteLabel";

    LProgressBar(LControl* parent, const StringW& name);

    // The factory's create function for "Framework.ProgressBar".
    static RCPtr<LControl> Create(const RCPtr<LControl>& parent, const RCPtr<LControlDescriptor>& descriptor);

protected:
    void Initialize() override;
    void FinishCreation() override;
    void ValueChanged() override;

private:
    RCPtr<LControl> m_activeOverlay;
    RCPtr<LControl> m_timeRemainingLabel;
    RCPtr<LControl> m_percentLabel;
};

} // namespace Orvo
