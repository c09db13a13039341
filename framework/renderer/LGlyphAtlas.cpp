/*
 * Packs glyph coverage images left to right into rows of a byte image Width pixels wide, starting
 * a new row when the next glyph would not fit and growing the height to a power of two as rows are
 * added. Every write is folded into one bounding changed region, which stays until ClearChanges
 * empties it.
 */
#include "framework/renderer/LGlyphAtlas.h"

#include <algorithm>
#include <cstring>

namespace Orvo
{

namespace
{

// Changed-region extents not above this are empty.
constexpr float EmptyChange = 0x1p-23f;

// Any value up to 1 gives 1; 22 gives 32.
std::int32_t PowerOfTwoAtLeast(std::int32_t value)
{
    std::int32_t size = 1;
    while (size < value)
        size *= 2;
    return size;
}

} // namespace

LGlyphAtlas::Cell LGlyphAtlas::Add(const LPixelBuffer<std::uint8_t>* image, std::int32_t width,
                                   std::int32_t height)
{
    // The 2 is the one free pixel on each side. A glyph 10 wide at cursor 500 gives 512, which
    // counts as not fitting, so it wraps.
    if (m_cursorX + width + 2 >= Width)
    {
        m_cursorY += m_rowHeight;
        m_cursorX = 0;
        m_rowHeight = 0;
    }
    m_rowHeight = std::max(m_rowHeight, height + 2);

    // The first glyph sets the height to its row: a glyph 20 tall makes a row of 22, and the test
    // below then grows the height to 32.
    if (m_pixels.empty())
    {
        m_height = m_rowHeight;
        m_pixels.assign(static_cast<std::size_t>(Width) * static_cast<std::size_t>(m_height), 0);
    }
    if (m_cursorY + m_rowHeight >= m_height)
    {
        m_height = PowerOfTwoAtLeast(m_cursorY + m_rowHeight);
        // The width is fixed, so adding rows at the end keeps every existing pixel at its index.
        m_pixels.resize(static_cast<std::size_t>(Width) * static_cast<std::size_t>(m_height), 0);
        MarkChanged({0.0f, 0.0f, static_cast<float>(Width), static_cast<float>(m_height)});
    }

    const Cell cell{m_cursorX + 1, m_cursorY + 1};
    if (image != nullptr)
    {
        // Copies are cut to the image's size and to the atlas edge. A null image leaves the cell
        // as it is.
        const std::int32_t columns = std::clamp(std::min(width, image->GetWidth()), 0, Width - cell.x);
        const std::int32_t rows = std::min(height, image->GetRows());
        for (std::int32_t y = 0; y < rows; ++y)
            std::memcpy(
                &m_pixels[static_cast<std::size_t>(cell.y + y) * Width + static_cast<std::size_t>(cell.x)],
                image->GetRow(y), static_cast<std::size_t>(columns));
    }
    MarkChanged({static_cast<float>(cell.x), static_cast<float>(cell.y), static_cast<float>(width),
                 static_cast<float>(height)});
    m_cursorX += width + 2;
    return cell;
}

bool LGlyphAtlas::HasChanges() const
{
    return m_changed.width > EmptyChange && m_changed.height > EmptyChange;
}

void LGlyphAtlas::MarkChanged(const RectF& rect)
{
    if (rect.width <= EmptyChange || rect.height <= EmptyChange)
        return;
    // An empty region is replaced rather than unioned, so its position does not widen the result.
    if (!HasChanges())
    {
        m_changed = rect;
        return;
    }
    const float left = std::min(m_changed.x, rect.x);
    const float top = std::min(m_changed.y, rect.y);
    m_changed = {left, top, std::max(m_changed.GetRight(), rect.GetRight()) - left,
                 std::max(m_changed.GetBottom(), rect.GetBottom()) - top};
}

} // namespace Orvo
