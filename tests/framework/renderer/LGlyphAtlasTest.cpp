/*
 * Checks how LGlyphAtlas packs glyph images into rows 512 pixels wide. Each cell has a one-pixel
 * free border, and the atlas height is rounded up to a power of two. The changed region covers the
 * whole image after growth and only the new cell afterwards.
 */
#include "framework/renderer/LGlyphAtlas.h"

#include <gtest/gtest.h>

namespace Orvo
{
namespace
{

// Builds a single-channel image of width by rows with every pixel set to value.
RCPtr<LPixelBuffer<std::uint8_t>> Filled(std::int32_t width, std::int32_t rows, std::uint8_t value)
{
    auto image = MakeRC<LPixelBuffer<std::uint8_t>>(width, rows);
    for (std::int32_t y = 0; y < rows; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            image->GetRow(y)[x] = value;
    return image;
}

TEST(LGlyphAtlasTest, FirstGlyphLeavesAPowerOfTwoHeightAndAFreeBorder)
{
    LGlyphAtlas atlas;
    EXPECT_TRUE(atlas.GetPixels().empty());
    // A 10 × 12 glyph lands at (1, 1), past the border. The row is 12 + 2 = 14 high, the atlas
    // rounds that up to 16, and the cursor moves to 10 + 2 = 12.
    const LGlyphAtlas::Cell cell = atlas.Add(Filled(10, 12, 200).Get(), 10, 12);
    EXPECT_EQ(cell.x, 1);
    EXPECT_EQ(cell.y, 1);
    EXPECT_EQ(atlas.GetRowHeight(), 14);
    EXPECT_EQ(atlas.GetHeight(), 16);
    EXPECT_EQ(atlas.GetCursorX(), 12);
    ASSERT_EQ(atlas.GetPixels().size(), 512u * 16u);
    const auto at = [&](int x, int y) { return atlas.GetPixels()[static_cast<std::size_t>(y) * 512 + x]; };
    EXPECT_EQ(at(0, 0), 0);
    EXPECT_EQ(at(1, 1), 200);
    EXPECT_EQ(at(10, 12), 200);
    // The pixels just right of and just below the glyph stay 0, forming the free border.
    EXPECT_EQ(at(11, 12), 0);
    EXPECT_EQ(at(10, 13), 0);
    EXPECT_TRUE(atlas.HasChanges());
    EXPECT_EQ(atlas.GetChangedRegion(), (RectF{0, 0, 512, 16}));
    atlas.ClearChanges();
    EXPECT_FALSE(atlas.HasChanges());
    // The next cell starts at cursor 12 plus the one-pixel border, giving x = 13.
    atlas.Add(Filled(3, 4, 9).Get(), 3, 4);
    EXPECT_EQ(atlas.GetChangedRegion(), (RectF{13, 1, 3, 4})) << "only the new cell";
}

TEST(LGlyphAtlasTest, RowsAndGrowth)
{
    const struct
    {
        std::int32_t cursorX; // where the row stands before the glyph
        std::int32_t width;
        bool newRow;
    } cases[] = {
        {490, 30, true},  // 490 + 30 + 2 passes 512
        {480, 30, true},  // reaches 512 exactly
        {479, 30, false}, // 511 still fits
    };
    for (const auto& c : cases)
    {
        LGlyphAtlas atlas;
        // A null image still reserves its cell. This first Add only sets the cursor to cursorX - 2
        // + 2 and the row height to 10 + 2 = 12.
        atlas.Add(nullptr, c.cursorX - 2, 10);
        ASSERT_EQ(atlas.GetCursorX(), c.cursorX);
        // A new row begins when cursor + width + 2 reaches 512 or more. The new row starts at y =
        // 12 + 1.
        const LGlyphAtlas::Cell cell = atlas.Add(nullptr, c.width, 20);
        if (c.newRow)
        {
            EXPECT_EQ(cell.x, 1) << c.cursorX;
            EXPECT_EQ(cell.y, 13) << "below the first row of 12";
            EXPECT_EQ(atlas.GetHeight(), 64) << "12 + 22 rounded up to a power of two";
        }
        else
        {
            EXPECT_EQ(cell.x, c.cursorX + 1) << c.cursorX;
            EXPECT_EQ(cell.y, 1);
            // Staying in the first row, the row height grows to 20 + 2 = 22, which rounds up to
            // 32.
            EXPECT_EQ(atlas.GetHeight(), 32);
        }
    }
}

} // namespace
} // namespace Orvo
