#pragma once

#include "framework/controlbase/LControl.h"
#include "framework/objectbase/RCPtr.h"

namespace Orvo
{

// Shows a text and nothing else, in its look's slot 0. It never takes the keyboard focus, and
// when its first line does not fit its look's text box it offers the whole text as its tooltip.
// Owned by its parent like every control.
class LLabel : public LControl
{
public:
    static constexpr const wchar_t* ClassName = L"Framework.Label";

    LLabel(LControl* parent, const StringW& name);

    // The factory's create function for "Framework.Label".
    static RCPtr<LControl> Create(const RCPtr<LControl>& parent, const RCPtr<LControlDescriptor>& descriptor);

    StringW GetTooltipText() const override;

protected:
    void FinishCreation() override;
};

} // namespace Orvo
