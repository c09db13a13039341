/*
 * Measures text and font metrics with the FreeType renderer, which rasterises glyphs into per-font
 * atlases held by the GL glyph renderer. The fixture routes LFont's own metric queries back to the
 * same renderer, so values such as GetAscent agree with what MeasureText uses. The tests cover
 * point-to-pixel metrics, the empty line box, kerning, one-bit versus anti-aliased rasterising by
 * size, least-recently-used eviction of cached fonts, glyph reuse within one font, and a second
 * renderer running beside the first.
 */
#include "framework/renderer/LFreetypeFontRenderer.h"
#include "framework/renderer/LFontFileInfo.h"
#include "framework/renderer/LGLGlyphRenderer.h"
#include "framework/renderer/LMeasurementRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace Orvo
{
namespace
{

// Fonts measure their metrics with the font renderer under test, as they would with the OpenGL
// renderer that forwards to it.
class FontRendererMeasurement : public LMeasurementRenderer
{
public:
    // Holds a reference, so the font renderer must outlive this adapter; the fixture keeps both
    // alive for the whole test.
    explicit FontRendererMeasurement(LFontRenderer& fonts) : m_fonts(fonts) {}

    std::int32_t GetFontMetrics(const ConstRCPtr<LFont>& font, std::int32_t& height, std::int32_t& ascent,
                                std::int32_t& descent) override
    {
        return m_fonts.GetFontMetrics(font, height, ascent, descent);
    }
    RectF& MeasureText(RectF& extent, const StringW& text, const ConstRCPtr<LFont>& font) override
    {
        // Overwrites the caller's extent with the measured box and returns that same object.
        extent = m_fonts.MeasureText(text, font);
        return extent;
    }

private:
    LFontRenderer& m_fonts;
};

// Measuring passes need no GL context: the glyph renderer fills its atlases without loading them.
class LFreetypeFontRendererTest : public ::testing::Test
{
protected:
    // Fixes the system font name once for the whole suite, before any test resolves a font.
    static void SetUpTestSuite() { LFontFileInfo::SetSystemFontName(L"Liberation Sans"); }

    // Installed for each test and removed in TearDown, because every LFont shares the same
    // measurement renderer.
    void SetUp() override { LFont::SetMeasurementRenderer(m_measurement.Get()); }
    void TearDown() override { LFont::SetMeasurementRenderer(nullptr); }

    // Sizes no other suite uses, so that the fonts' stored metrics come from this renderer.
    static ConstRCPtr<LFont> Font(float size, std::int32_t style = 0, const wchar_t* name = L"Arial")
    {
        return LFont::GetFont(name, size, style);
    }

    // Members are built in declaration order, and this order depends on it: the font renderer
    // needs the glyph renderer, and the adapter needs the font renderer.
    RCPtr<LGLGlyphRenderer> m_glyphs = MakeRC<LGLGlyphRenderer>();
    RCPtr<LFreetypeFontRenderer> m_fonts = MakeRC<LFreetypeFontRenderer>(m_glyphs);
    RCPtr<FontRendererMeasurement> m_measurement = MakeRC<FontRendererMeasurement>(*m_fonts);
};

TEST_F(LFreetypeFontRendererTest, MetricsAtNinetySixDotsPerInch)
{
    std::int32_t height = 0;
    std::int32_t ascent = 0;
    std::int32_t descent = 0;
    ASSERT_EQ(m_fonts->GetFontMetrics(Font(9.0f), height, ascent, descent), 0);
    // 9 points are 12 pixels; the sans face reaches 0.905 em up and 0.212 em down.
    EXPECT_EQ(ascent, -11);
    EXPECT_EQ(descent, 3);
    // Ascent is negative because it lies above the baseline, so descent - ascent is the full span:
    // 3 + 11 = 14 here.
    EXPECT_GE(height, 12) << "never below the size in pixels";
    EXPECT_GE(height, descent - ascent);
}

TEST_F(LFreetypeFontRendererTest, MeasuringEmptyTextGivesTheLineBox)
{
    const ConstRCPtr<LFont> font = Font(9.25f);
    // Even with no characters, the box is one pixel wide and reaches from the ascent to the
    // descent.
    const RectF extent = m_fonts->MeasureText(L"", font);
    EXPECT_EQ(extent, (RectF{0.0f, static_cast<float>(font->GetAscent()), 1.0f,
                             static_cast<float>(font->GetDescent() - font->GetAscent())}));
}

TEST_F(LFreetypeFontRendererTest, KerningPairsAndTrailingSpaces)
{
    const ConstRCPtr<LFont> font = Font(24.0f);
    // Every measured width carries that extra pixel, so one is taken off each width before they
    // are summed.
    const float a = m_fonts->MeasureText(L"A", font).width - 1.0f;
    const float v = m_fonts->MeasureText(L"V", font).width - 1.0f;
    const float pair = m_fonts->MeasureText(L"AV", font).width - 1.0f;
    EXPECT_LT(pair, a + v) << "the pair is kerned closer";
    // Two trailing spaces at 24 points must add more than 8 pixels, which shows they are not
    // trimmed.
    const float spaced = m_fonts->MeasureText(L"A  ", font).width;
    EXPECT_GT(spaced, a + 8.0f) << "trailing spaces count";
}

TEST_F(LFreetypeFontRendererTest, SmallSizesAreOneBitLargerAntiAliased)
{
    const struct
    {
        float size;
        bool antiAliased;
    } cases[] = {{7.5f, false}, {8.0f, true}};
    for (const auto& c : cases)
    {
        const ConstRCPtr<LFont> font = Font(c.size);
        m_fonts->MeasureText(L"Sample rate 48000", font);
        // Measuring alone fills the font's atlas, so its pixels show how the glyphs were
        // rasterised.
        const LGLGlyphRenderer::LCachedFont* cached = m_glyphs->FindCachedFont(*font);
        ASSERT_NE(cached, nullptr);
        const std::vector<std::uint8_t>& pixels = cached->GetAtlas().GetPixels();
        const std::set<std::uint8_t> values(pixels.begin(), pixels.end());
        // A value other than 0 or 255 can only come from anti-aliasing. None is expected at 7.5
        // points, and some are expected at 8 points.
        const bool intermediate =
            std::any_of(values.begin(), values.end(), [](std::uint8_t v) { return v != 0 && v != 255; });
        EXPECT_EQ(intermediate, c.antiAliased) << c.size;
        EXPECT_TRUE(values.count(255) || c.antiAliased) << "one-bit glyphs are 255 where set";
    }
}

TEST_F(LFreetypeFontRendererTest, TheSeventeenthFontEvictsTheLeastRecentlyUsed)
{
    std::vector<ConstRCPtr<LFont>> fonts;
    // Sizes 30, 31 and so on give one more distinct font than the cache can hold.
    for (int i = 0; i < LGLGlyphRenderer::FontCacheCapacity + 1; ++i)
        fonts.push_back(Font(30.0f + static_cast<float>(i)));
    for (int i = 0; i < LGLGlyphRenderer::FontCacheCapacity; ++i)
        m_fonts->MeasureText(L"Rate", fonts[static_cast<std::size_t>(i)]);
    // The first font is used again, so the second is now the least recently used.
    m_fonts->MeasureText(L"Rate", fonts[0]);
    // The cache is full, so caching this last font evicts font 1 rather than the just-used font 0.
    m_fonts->MeasureText(L"Rate", fonts.back());
    EXPECT_NE(m_glyphs->FindCachedFont(*fonts[0]), nullptr);
    EXPECT_EQ(m_glyphs->FindCachedFont(*fonts[1]), nullptr);
    EXPECT_NE(m_glyphs->FindCachedFont(*fonts.back()), nullptr);

    // Measuring with it again rebuilds its atlas from nothing.
    m_fonts->MeasureText(L"Ra", fonts[1]);
    const LGLGlyphRenderer::LCachedFont* rebuilt = m_glyphs->FindCachedFont(*fonts[1]);
    ASSERT_NE(rebuilt, nullptr);
    // Only R and a are in the rebuilt atlas, which shows that none of its earlier glyphs survived.
    EXPECT_EQ(rebuilt->GetGlyphCount(), 2);
}

TEST_F(LFreetypeFontRendererTest, GlyphsAreRasterisedOncePerFont)
{
    const ConstRCPtr<LFont> font = Font(10.5f);
    const RectF first = m_fonts->MeasureText(L"Buffer", font);
    const LGLGlyphRenderer::LCachedFont* cached = m_glyphs->FindCachedFont(*font);
    ASSERT_NE(cached, nullptr);
    // The packing cursor is recorded so that the second measurement can show no glyph was added.
    const std::int32_t cursor = cached->GetAtlas().GetCursorX();
    EXPECT_EQ(cached->GetGlyphCount(), 5) << "f twice is one glyph";
    // A repeated measurement gives the same box from the cached glyphs.
    EXPECT_EQ(m_fonts->MeasureText(L"Buffer", font), first);
    EXPECT_EQ(cached->GetAtlas().GetCursorX(), cursor) << "nothing new was packed";
}

TEST_F(LFreetypeFontRendererTest, ACharacterWithoutAGlyphIsSkipped)
{
    const ConstRCPtr<LFont> font = Font(11.5f);
    // A private-use character the face does not have: no advance, no cell.
    EXPECT_EQ(m_fonts->MeasureText(L"A\xE123", font), m_fonts->MeasureText(L"A", font));
}

TEST_F(LFreetypeFontRendererTest, ASecondRendererLeavesTheSharedStateToTheFirst)
{
    const ConstRCPtr<LFont> font = Font(12.5f);
    const RectF before = m_fonts->MeasureText(L"Rate", font);
    // A temporary renderer with its own glyph renderer measures the same font. Afterwards the
    // first renderer must still report metrics and give the same extent.
    MakeRC<LFreetypeFontRenderer>(MakeRC<LGLGlyphRenderer>())->MeasureText(L"Rate", font);
    std::int32_t height = 0;
    std::int32_t ascent = 0;
    std::int32_t descent = 0;
    EXPECT_EQ(m_fonts->GetFontMetrics(font, height, ascent, descent), 0);
    EXPECT_EQ(m_fonts->MeasureText(L"Rate", font), before);
}

} // namespace
} // namespace Orvo
