/*
 * Draws or measures text one glyph at a time from a per-font atlas. Begin picks or creates the
 * font's entry, keyed by the font's unique ID. PrepareGlyph copies cached metrics into the glyph.
 * ProcessGlyph adds an uncached glyph to the atlas and then, depending on the Begin flags, draws
 * its quad and widens the bounds. m_currentGlyph carries state from PrepareGlyph to ProcessGlyph,
 * so the two must be called in pairs for each glyph between Begin and End.
 */
#include "framework/renderer/LGLGlyphRenderer.h"

#include "framework/renderer/LGLFunctions.h"

#include <algorithm>

namespace Orvo
{

LGLGlyphRenderer::LGLGlyphRenderer() : m_fonts(FontCacheCapacity) {}

LGLGlyphRenderer::~LGLGlyphRenderer() = default;

LGlyphProcessor::SCachedGlyph LGLGlyphRenderer::LCachedFont::FindGlyph(std::uint32_t character) const
{
    // On a miss this returns SCachedGlyph{}; the callers treat a character of 0 as not cached.
    return m_glyphs.Find(static_cast<long>(character), SCachedGlyph{});
}

void LGLGlyphRenderer::Begin(const ConstRCPtr<LFont>& font, std::uint32_t flags)
{
    m_flags = flags;
    m_bounds = {};
    RCPtr<LCachedFont>& slot = m_fonts.Get(LFont::GetUniqueID(font));
    if (!slot)
        slot = MakeRC<LCachedFont>(font);
    m_current = slot;
    // Uploads any glyphs added since the last upload, so the texture is current before drawing
    // starts.
    if ((flags & LoadTexture) != 0)
        LoadAtlasTexture();
}

void LGLGlyphRenderer::End()
{
    m_current = nullptr;
}

std::uint32_t LGLGlyphRenderer::PrepareGlyph(SGlyph& glyph)
{
    if (!m_current)
        return 0;
    m_currentGlyph = m_current->FindGlyph(glyph.character);
    // On a miss the glyph's metrics are left unfilled and NeedAll is returned; ProcessGlyph then
    // sees character 0 and adds the glyph.
    if (m_currentGlyph.character == 0)
        return NeedAll;
    glyph.box = m_currentGlyph.box;
    glyph.advance = m_currentGlyph.advance;
    glyph.glyphIndex = m_currentGlyph.glyphIndex;
    return 0;
}

void LGLGlyphRenderer::ProcessGlyph(const SGlyph& glyph)
{
    if (!m_current)
        return;
    const GlyphBox& box = glyph.box;
    if (m_currentGlyph.character == 0)
    {
        m_currentGlyph.character = glyph.character;
        m_currentGlyph.box = box;
        m_currentGlyph.advance = glyph.advance;
        m_currentGlyph.glyphIndex = glyph.glyphIndex;
        // The cell has the size of the glyph box: a box from 2 to 10 across and −12 to 0 down
        // takes an 8×12 cell. Its position is stored in 16 bits.
        const LGlyphAtlas::Cell cell =
            m_current->GetAtlas().Add(glyph.image.Get(), box.right - box.left, box.bottom - box.top);
        m_currentGlyph.cellX = static_cast<std::uint16_t>(cell.x);
        m_currentGlyph.cellY = static_cast<std::uint16_t>(cell.y);
        m_current->AddGlyph(m_currentGlyph);
        // Uploads at once so the new cell is in the texture before its quad is drawn below.
        if ((m_flags & LoadTexture) != 0)
            LoadAtlasTexture();
    }
    if ((m_flags & DrawQuads) != 0)
    {
        // For example, an ascent of 12 with penY 0 gives a baseline of −12, so a box.top of −10
        // places the quad's top at −22.
        const float baseline = static_cast<float>(-m_current->GetFont()->GetAscent()) - glyph.penY;
        const auto cellX = static_cast<float>(m_currentGlyph.cellX);
        const auto cellY = static_cast<float>(m_currentGlyph.cellY);
        m_current->Draw(
            {cellX, cellY, cellX + static_cast<float>(box.right - box.left),
             cellY + static_cast<float>(box.bottom - box.top)},
            {glyph.penX + box.left, baseline + box.top, glyph.penX + box.right, baseline + box.bottom});
    }
    if ((m_flags & AccumulateBounds) != 0)
    {
        const float top = static_cast<float>(box.top) + glyph.penY;
        // The advance divided by 64 drops any remainder: a value of 450 widens the right edge by
        // 7.
        m_bounds = {std::min(m_bounds.left, glyph.penX), std::min(m_bounds.top, top),
                    std::max(m_bounds.right, glyph.penX + static_cast<float>(AdvanceX(glyph.advance) / 64)),
                    std::max(m_bounds.bottom, top + static_cast<float>(box.bottom - box.top))};
    }
}

void LGLGlyphRenderer::GetBounds(Bounds& bounds) const
{
    bounds = m_bounds;
}

const LGLGlyphRenderer::LCachedFont* LGLGlyphRenderer::FindCachedFont(const LFont& font) const
{
    // Looks the font up without creating an entry, unlike Begin.
    return m_fonts.Find(font.GetUniqueID()).Get();
}

void LGLGlyphRenderer::LoadAtlasTexture()
{
    LGlyphAtlas& atlas = m_current->GetAtlas();
    // Nothing was added since the last ClearChanges, so there is nothing to upload.
    if (!atlas.HasChanges())
        return;
    // Uploads the whole atlas, full width by its current height, as an 8-bit alpha texture with
    // nearest sampling.
    m_current->Upload(atlas.GetPixels().data(), LGlyphAtlas::Width, atlas.GetHeight(), LGlyphAtlas::Width,
                      GL_ALPHA, GL_ALPHA8, LGLTexture::Nearest);
    atlas.ClearChanges();
}

} // namespace Orvo
