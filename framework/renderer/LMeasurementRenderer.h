#pragma once

#include "framework/objectbase/LRefCountedObject.h"
#include "framework/objectbase/RCPtr.h"
#include "framework/renderer/Geometry.h"
#include "framework/renderer/LFont.h"
#include "framework/utilities/StringT.h"

#include <cstdint>

namespace Orvo
{

// The text-measuring side of a renderer: font metrics and the extent of one line of text, answered
// by the same engine that draws the text. The framework application hands out the main window's
// renderer as the one text layout and fonts measure with; it needs no frame.
class LMeasurementRenderer : public virtual LRefCountedObject
{
public:
    // Line height in pixels, ascent as a negative offset from the baseline to the top of the cell,
    // descent as a positive offset below the baseline. Returns 0 on success.
    virtual std::int32_t GetFontMetrics(const ConstRCPtr<LFont>& font, std::int32_t& height,
                                        std::int32_t& ascent, std::int32_t& descent) = 0;

    // One line: x 0, y the ascent, width the advance of the whole text including trailing spaces,
    // height the line height; all zero for an empty text.
    virtual RectF& MeasureText(RectF& extent, const StringW& text, const ConstRCPtr<LFont>& font) = 0;
};

} // namespace Orvo
