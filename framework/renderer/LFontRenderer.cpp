/*
 * Measures by running a measuring pass of the layout into the renderer's own glyph processor, then
 * widening the processor's bounds to the font's ascent and descent.
 */
#include "framework/renderer/LFontRenderer.h"

#include <algorithm>

namespace Orvo
{

RectF LFontRenderer::MeasureText(const StringW& text, const ConstRCPtr<LFont>& font)
{
    if (m_processor)
        RenderText(text, font, *m_processor, 0, 0.0f, LGlyphProcessor::MeasurePass);
    const LGlyphProcessor::Bounds bounds = GetBounds();
    // E.g. bounds top -9 and ascent -12 give a top of -12, so the box always reaches the font's
    // full ascent.
    const float top = std::min(bounds.top, static_cast<float>(font->GetAscent()));
    return {bounds.left, top, bounds.right + 1.0f - bounds.left,
            std::max(bounds.bottom, static_cast<float>(font->GetDescent())) - top};
}

LGlyphProcessor::Bounds LFontRenderer::GetBounds() const
{
    LGlyphProcessor::Bounds bounds;
    if (m_processor)
        m_processor->GetBounds(bounds);
    return bounds;
}

} // namespace Orvo
