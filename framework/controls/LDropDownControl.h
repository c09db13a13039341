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
    LDropDownControl(LControl* parent, const StringW& name);

    virtual bool IsOpen() const = 0;
    virtual HRESULT OpenOrClose(bool open) = 0;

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
