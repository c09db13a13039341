#include "framework/controls/LLabel.h"

#include "framework/controlbase/LFontText.h"
#include "framework/controlbase/LLook.h"
#include "framework/controlbase/LLookDescriptor.h"

#include <algorithm>

namespace Orvo
{

namespace
{

// Widths beyond this lose whole pixels as floats.
constexpr float WidthLimit = 8388608.0f;

} // namespace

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
    return IsFirstLineCut() ? GetLabel() : LControl::GetTooltipText();
}

bool LLabel::IsFirstLineCut() const
{
    const RCPtr<LLook> look = GetLooks().GetLook(-1);
    if (!look || !look->HasText() || !look->GetDescriptor() || !look->GetDescriptor()->hasTextProperties)
        return false;
    const TextProperties& box = look->GetDescriptor()->text;
    const float width = std::clamp(static_cast<float>(GetRect().width), -WidthLimit, WidthLimit);
    const float room = width * box.rightRel + static_cast<float>(box.rightAbs) -
                       (width * box.leftRel + static_cast<float>(box.leftAbs));
    LFontText& text = *look->GetFontText();
    const float lineWidth = text.GetLineCount() > 0 ? text.GetLineRect(0).width : 0.0f;
    return lineWidth > room;
}

} // namespace Orvo
