#include "framework/controls/LLabel.h"

#include "framework/controls/TextFit.h"

namespace Orvo
{

LLabel::LLabel(LControl* parent, const StringW& name) : LControl(parent, name) {}

RCPtr<LControl> LLabel::Create(const RCPtr<LControl>& parent, const RCPtr<LControlDescriptor>& descriptor)
{
    return LControl::Create<LLabel>(parent, descriptor);
}

// Whatever its TabStop says, a label is never a focus target.
void LLabel::FinishCreation()
{
    LControl::FinishCreation();
    SetNotFocusable(true);
}

StringW LLabel::GetTooltipText() const
{
    return TextFit::IsFirstLineCut(*this) ? GetLabel() : LControl::GetTooltipText();
}

} // namespace Orvo
