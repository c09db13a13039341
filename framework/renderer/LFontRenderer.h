#pragma once

#include "framework/objectbase/LRefCountedObject.h"
#include "framework/objectbase/RCPtr.h"
#include "framework/renderer/Geometry.h"
#include "framework/renderer/LFont.h"
#include "framework/renderer/LGlyphProcessor.h"
#include "framework/utilities/StringT.h"

#include <cstdint>

namespace Orvo
{

// Turns texts into glyphs handed to a glyph processor, which draws or measures them: the text
// facility of the OpenGL back-end. Owns its processor; owned by the renderer.
class LFontRenderer : public virtual LRefCountedObject
{
public:
    explicit LFontRenderer(const RCPtr<LGlyphProcessor>& processor) : m_processor(processor) {}

    // Relative to the baseline at the text origin: x the left bound, y the top (at most the font's
    // ascent, so negative), width right + 1 - left, height down to the bottom or the descent.
    virtual RectF MeasureText(const StringW& text, const ConstRCPtr<LFont>& font);
    virtual std::int32_t GetFontMetrics(const ConstRCPtr<LFont>& font, std::int32_t& height,
                                        std::int32_t& ascent, std::int32_t& descent) = 0;
    // Lays the text out from the character after startCount, handing each glyph to the processor
    // in a pass with the given flags; returns the number of characters consumed. A width limit of
    // 0 is none.
    virtual std::uint32_t RenderText(const StringW& text, const ConstRCPtr<LFont>& font,
                                     LGlyphProcessor& processor, std::uint32_t startCount, float widthLimit,
                                     std::uint32_t flags) = 0;
    virtual LGlyphProcessor::Bounds GetBounds() const;

    const RCPtr<LGlyphProcessor>& GetGlyphProcessor() const { return m_processor; }

private:
    RCPtr<LGlyphProcessor> m_processor;
};

} // namespace Orvo
