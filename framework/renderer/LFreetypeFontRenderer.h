#pragma once

#include "framework/renderer/LFontRenderer.h"

namespace Orvo
{

// The font renderer over FreeType: faces come from the system's font files by family and style,
// through one process-wide FreeType library and cache manager (at most 8 faces, 16 sizes, 4 MiB)
// with a character-map cache and an image cache. Sizes are points at 96 dots per inch; fonts
// below 8 points are rasterised one bit per pixel, larger ones anti-aliased. The FreeType state
// and the font-file tables are shared: the first font renderer sets them up, the last one alive
// releases them (a second one exists for a moment when a second GL renderer is tried).
class LFreetypeFontRenderer : public LFontRenderer
{
public:
    explicit LFreetypeFontRenderer(const RCPtr<LGlyphProcessor>& processor);
    ~LFreetypeFontRenderer() override;
    LFreetypeFontRenderer(const LFreetypeFontRenderer&) = delete;
    LFreetypeFontRenderer& operator=(const LFreetypeFontRenderer&) = delete;

    std::int32_t GetFontMetrics(const ConstRCPtr<LFont>& font, std::int32_t& height, std::int32_t& ascent,
                                std::int32_t& descent) override;
    std::uint32_t RenderText(const StringW& text, const ConstRCPtr<LFont>& font, LGlyphProcessor& processor,
                             std::uint32_t startCount, float widthLimit, std::uint32_t flags) override;
};

} // namespace Orvo
