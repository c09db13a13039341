#pragma once

#include "framework/controlbase/LControl.h"

namespace Orvo::TextFit
{

// Whether the first laid-out line of the control's shown look is wider than the room between
// that look's text margins: controls that cut their text offer the whole of it as their tooltip.
bool IsFirstLineCut(const LControl& control);

} // namespace Orvo::TextFit
