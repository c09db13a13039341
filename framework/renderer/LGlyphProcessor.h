#pragma once

#include "framework/objectbase/LRefCountedObject.h"
#include "framework/objectbase/RCPtr.h"
#include "framework/renderer/LFont.h"
#include "framework/renderer/LPixelBuffer.h"

#include <cstdint>

namespace Orvo
{

// What the font renderer hands over glyph by glyph while it lays out one text: a processor keeps
// what it learns of each character (box, advance, image) so that later passes need no FreeType
// work, and draws or measures. Owned by the font renderer that feeds it.
class LGlyphProcessor : public virtual LRefCountedObject
{
public:
    // Work PrepareGlyph asks of the font renderer.
    static constexpr std::uint32_t NeedGlyph = 1;
    static constexpr std::uint32_t NeedBox = 2;
    static constexpr std::uint32_t NeedImage = 4;
    static constexpr std::uint32_t NeedAll = 7;

    // Flags of a pass.
    static constexpr std::uint32_t AccumulateBounds = 2;
    static constexpr std::uint32_t LoadTexture = 4;
    static constexpr std::uint32_t DrawQuads = 8;
    static constexpr std::uint32_t MeasurePass = 3;
    static constexpr std::uint32_t DrawPass = 15;

    // A glyph's pixel box relative to the pen, y downwards (top is negative above the baseline).
    struct GlyphBox
    {
        std::int8_t left = 0;
        std::int8_t top = 0;
        std::int8_t right = 0;
        std::int8_t bottom = 0;
    };

    // Advance vectors are 1/64 pixel, x in the low 16 bits and y in the high 16 bits.
    static std::int32_t AdvanceX(std::uint32_t advance)
    {
        return static_cast<std::int16_t>(advance & 0xFFFFu);
    }
    static std::int32_t AdvanceY(std::uint32_t advance) { return static_cast<std::int16_t>(advance >> 16); }

    // The record of the character being laid out.
    struct SGlyph
    {
        std::uint32_t count = 0;
        std::uint32_t character = 0;
        float penX = 0.0f; // relative to the text origin on the baseline
        float penY = 0.0f;
        GlyphBox box;
        std::uint32_t advance = 0;
        std::uint32_t glyphIndex = 0;
        RCPtr<LPixelBuffer<std::uint8_t>> image; // 8-bit coverage, or empty
    };

    // What a processor keeps of one character; character 0 is no entry.
    struct SCachedGlyph
    {
        std::uint32_t character = 0;
        std::uint32_t glyphIndex = 0;
        GlyphBox box;
        std::uint32_t advance = 0;
        std::uint16_t cellX = 0;
        std::uint16_t cellY = 0;

        static long GetUniqueID(const SCachedGlyph& glyph) { return static_cast<long>(glyph.character); }
    };

    struct Bounds
    {
        float left = 0.0f;
        float top = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;
    };

    virtual void Begin(const ConstRCPtr<LFont>& font, std::uint32_t flags) = 0;
    virtual void End() = 0;
    // Fills what is known of the record's character; returns the Need bits still to do.
    virtual std::uint32_t PrepareGlyph(SGlyph& glyph) = 0;
    virtual void ProcessGlyph(const SGlyph& glyph) = 0;
    virtual void GetBounds(Bounds& bounds) const = 0;
};

} // namespace Orvo
