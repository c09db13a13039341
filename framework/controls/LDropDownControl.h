#pragma once

#include "framework/controlbase/LControl.h"

#include <cstdint>

namespace Orvo
{

// A control with a closed face that opens a part lying over the rest of the window (a combo
// box's list). A press on the closed face opens the part; a press that finds it open closes it
// and does not open it again; losing the focus closes it. Owned by its parent; the part is its
// child.
class LDropDownControl : public LControl
{
public:
    enum LookSlot : std::int32_t
    {
        ClosedLook = 0,
        FocusLook = 1,
        HoveredLook = 2,
        HoveredFocusLook = 3,
        OpenLook = 4,
        OpenHoveredLook = 5,
        DisabledLook = 6,
    };

    LDropDownControl(LControl* parent, const StringW& name);

    virtual bool IsOpen() const = 0;
    virtual HRESULT OpenOrClose(bool open) = 0;

    // Selects the slot of the present state; again whenever the part is shown or hidden.
    void UpdateLook();

    HRESULT SetFocus(bool forward = true) override;
    HRESULT ReleaseFocus() override;

protected:
    void OnLeftButtonDown(LMouseButtonParam* press) override;
    void ConditionsChanged(std::uint32_t previous) override;

private:
    bool m_wasOpenAtPress = false;
    bool m_closingPress = false;
};

} // namespace Orvo
