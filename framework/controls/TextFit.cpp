/*
 * Compares the width of the first laid-out line with the room between the shown look's text
 * margins.
 */
#include "framework/controls/TextFit.h"

#include "framework/controlbase/LFontText.h"
#include "framework/controlbase/LLook.h"
#include "framework/controlbase/LLookDescriptor.h"

#include <algorithm>

namespace Orvo::TextFit
{

namespace
{

// Widths beyond this lose whole pixels as floats.
constexpr float WidthLimit = 8388608.0f;

} // namespace

bool IsFirstLineCut(const LControl& control)
{
    const RCPtr<LLook> look = control.GetLooks().GetLook(-1);
    if (!look || !look->HasText() || !look->GetDescriptor() || !look->GetDescriptor()->hasTextProperties)
        return false;
    const TextProperties& box = look->GetDescriptor()->text;
    // Clamped so that very large widths keep whole-pixel precision as floats.
    const float width = std::clamp(static_cast<float>(control.GetRect().width), -WidthLimit, WidthLimit);
    // Each edge is relative plus absolute: width 200 with margins 0+4 and 1−4 leaves 192.
    const float room = width * box.rightRel + static_cast<float>(box.rightAbs) -
                       (width * box.leftRel + static_cast<float>(box.leftAbs));
    LFontText& text = *look->GetFontText();
    // A text with no lines counts as width 0, so it is never cut.
    const float lineWidth = text.GetLineCount() > 0 ? text.GetLineRect(0).width : 0.0f;
    return lineWidth > room;
}

} // namespace Orvo::TextFit
