#pragma once

#include "framework/renderer/LGLTexture.h"
#include "framework/renderer/LGlyphAtlas.h"
#include "framework/renderer/LGlyphProcessor.h"
#include "framework/renderer/PurgableObjectCache.h"
#include "framework/utilities/HashedList.h"

#include <cstdint>

namespace Orvo
{

// The OpenGL glyph processor: keeps one texture atlas per font (the 16 fonts used last) and draws
// each glyph as a textured quad from it, or only accumulates the bounds of a text when measuring.
// Owned by the font renderer; drawing passes run while the renderer's context is current.
class LGLGlyphRenderer : public LGlyphProcessor
{
public:
    class LCachedFont;

    static constexpr std::int32_t FontCacheCapacity = 16;

    LGLGlyphRenderer();
    ~LGLGlyphRenderer() override;
    LGLGlyphRenderer(const LGLGlyphRenderer&) = delete;
    LGLGlyphRenderer& operator=(const LGLGlyphRenderer&) = delete;

    void Begin(const ConstRCPtr<LFont>& font, std::uint32_t flags) override;
    void End() override;
    std::uint32_t PrepareGlyph(SGlyph& glyph) override;
    void ProcessGlyph(const SGlyph& glyph) override;
    void GetBounds(Bounds& bounds) const override;

    // The font's cache entry, or null when it is not (or no longer) cached.
    const LCachedFont* FindCachedFont(const LFont& font) const;

private:
    void LoadAtlasTexture();

    PurgableObjectCache<LCachedFont, std::int32_t, &GetBits<8, 4, std::int32_t>> m_fonts;
    RCPtr<LCachedFont> m_current;
    SCachedGlyph m_currentGlyph;
    std::uint32_t m_flags = 0;
    Bounds m_bounds;
};

// One font's atlas, its texture and the glyphs placed in it, keyed by character; glyphs stay for
// as long as the entry does.
class LGLGlyphRenderer::LCachedFont : public LGLTexture
{
public:
    explicit LCachedFont(const ConstRCPtr<LFont>& font) : m_font(font) {}

    const ConstRCPtr<LFont>& GetFont() const { return m_font; }
    LGlyphAtlas& GetAtlas() { return m_atlas; }
    const LGlyphAtlas& GetAtlas() const { return m_atlas; }
    SCachedGlyph FindGlyph(std::uint32_t character) const;
    void AddGlyph(const SCachedGlyph& glyph) { m_glyphs.Set(glyph); }
    std::int32_t GetGlyphCount() const { return m_glyphs.GetCount(); }

private:
    ConstRCPtr<LFont> m_font;
    LGlyphAtlas m_atlas;
    HashedList<SCachedGlyph, long, &SCachedGlyph::GetUniqueID, 8, &GetBits<8, 0, long>> m_glyphs;
};

} // namespace Orvo
