#pragma once

#include "framework/renderer/Geometry.h"
#include "framework/renderer/LPixelBuffer.h"

#include <cstdint>
#include <vector>

namespace Orvo
{

// One font's glyph images packed into rows of a 512-pixel-wide coverage image whose height is a
// power of two, each glyph with one free pixel around it. Remembers the region changed since the
// texture was last loaded. Owned by the font's cache entry in the glyph renderer.
class LGlyphAtlas
{
public:
    static constexpr std::int32_t Width = 512;

    struct Cell
    {
        std::int32_t x = 0;
        std::int32_t y = 0;
    };

    // Reserves a cell for a width x height image, copies the image there (an empty image leaves
    // the cell blank) and returns the cell's top-left corner.
    Cell Add(const LPixelBuffer<std::uint8_t>* image, std::int32_t width, std::int32_t height);

    // Empty until the first glyph.
    const std::vector<std::uint8_t>& GetPixels() const { return m_pixels; }
    std::int32_t GetHeight() const { return m_height; }
    std::int32_t GetCursorX() const { return m_cursorX; }
    std::int32_t GetCursorY() const { return m_cursorY; }
    std::int32_t GetRowHeight() const { return m_rowHeight; }

    bool HasChanges() const;
    const RectF& GetChangedRegion() const { return m_changed; }
    void ClearChanges() { m_changed = {}; }

private:
    void MarkChanged(const RectF& rect);

    std::vector<std::uint8_t> m_pixels;
    std::int32_t m_height = 0;
    std::int32_t m_cursorX = 0;
    std::int32_t m_cursorY = 0;
    std::int32_t m_rowHeight = 0;
    RectF m_changed;
};

} // namespace Orvo
