/*
 * Draws fixed scenes through an LRenderer so that every back-end is compared with the same
 * reference pictures. Each scene exercises one group of calls: shapes and polylines, nested
 * clipping states, bitmap resize modes and sub-bitmaps, colourised bitmaps, gradients, and aligned
 * text. Pattern supplies synthetic bitmaps whose colour encodes each pixel's position and whose
 * alpha varies. As a result, a misplaced, flipped or wrongly blended pixel changes the picture.
 */
#include "tests/support/RenderScenes.h"
#include "framework/renderer/LFont.h"
#include "framework/renderer/LRenderer.h"
#include "resources/EmbeddedResources.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Orvo::Testing
{

// A picture with opaque and half-transparent pixels whose colour shows where each pixel came from.
RCPtr<LBitmap> Pattern(std::int32_t width, std::int32_t height)
{
    std::vector<std::uint32_t> pixels;
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
        {
            // Every third diagonal is half transparent, so blending is exercised right beside
            // opaque pixels.
            const std::uint32_t alpha = (x + y) % 3 == 0 ? 0x80u : 0xFFu;
            // Red grows with x and green with y, scaled to 0-255 by the size, and blue stays 0x40;
            // in a 13-pixel-wide pattern, column 6 has red 6 * 255 / 13 = 117.
            pixels.push_back(alpha << 24 | static_cast<std::uint32_t>(x * 255 / width) << 16 |
                             static_cast<std::uint32_t>(y * 255 / height) << 8 | 0x40u);
        }
    return LBitmap::CreateFromPixels(width, height, std::move(pixels));
}

void DrawShapes(LRenderer& r)
{
    r.FillRect({4, 4, 30, 20}, Red);
    // This half-transparent blue rectangle overlaps the red one above from (20, 14) to (34, 24),
    // so the overlap shows how fills blend.
    r.FillRect({20, 14, 30, 20}, {0, 0, 1, 0.5f});
    r.DrawRect({60, 4, 30, 20}, Black, 1.0f);
    // The two outlines differ only in width, 1 and 3, so the picture shows how width is applied.
    r.DrawRect({100, 4, 30, 20}, Green, 3.0f);
    // Transparent fill, opaque outline: only the outline shows.
    r.DrawFilledRect({140, 4, 30, 20}, {1, 0, 0, 0}, Blue, 1.0f);
    r.DrawFilledRect({180, 4, 30, 20}, Green, Black, 1.0f);
    r.DrawLine({4, 40}, {60, 70}, Black, 1.0f);
    r.DrawLine({70, 40}, {70, 70}, Red, 2.0f);

    PolylineF segments({{80, 40}, {120, 40}, {80, 50}, {120, 60}, {80, 70}}, 1.0f);
    r.DrawLineSegments(segments, Blue, {0, 0}, {1, 1}, true);
    PolylineF zigzag({{0, 0}, {10, 20}, {20, 0}, {30, 20}}, 2.0f);
    // The same zigzag is drawn at two positions, the second with {1.5, 1.5} in place of {1, 1}.
    r.DrawPolyline(zigzag, Black, {130, 45}, {1, 1}, true);
    r.DrawPolyline(zigzag, Red, {170, 40}, {1.5f, 1.5f}, true);
    // The star's edges cross each other, so its fills show how a self-intersecting polygon is
    // filled; the last fill passes {2, 1} and false where the others pass {1, 1} and true.
    PolylineF star({{15, 0}, {24, 28}, {0, 10}, {30, 10}, {6, 28}}, 1.0f);
    r.FillPolygon(star, Green, {10, 80}, {1, 1}, true);
    r.DrawPolygon(star, Black, {50, 80}, {1, 1}, true);
    r.FillPolygon(star, Blue, {90, 80}, {2, 1}, false);

    ColorRectListF bars;
    // Three bars of heights 10, 20 and 30, each given the colour at its own index.
    bars.rects = {{0, 0, 4, 10}, {5, 0, 4, 20}, {10, 0, 4, 30}};
    bars.colors = {Red, Green, Blue};
    bars.scaleX = 2.0f;
    r.DrawColorRectList(bars, {170, 80});
}

void DrawClipping(LRenderer& r)
{

    // A child at (10, 10) sized 60 × 40, then a grandchild reaching
    // outside it; clips are given in the parent's coordinates.
    r.PushState({10, 10, 60, 40}, {10, 10, 60, 40}, nullptr, true);
    // The oversized fill shows exactly how far the child's clip reaches.
    r.FillRect({-100, -100, 400, 400}, {0.8f, 0.8f, 0.8f, 1});
    // The grandchild spans x 40 to 90 and y 20 to 70 in the child's space, past the child's 60 x
    // 40, so its red fill tests that a clip is combined with the enclosing ones.
    r.PushState({40, 20, 50, 50}, {40, 20, 50, 50}, nullptr, true);
    r.FillRect({0, 0, 100, 100}, Red);
    r.PopState();
    // The offset state is closed by PopState like any pushed state.
    r.PushOffset({5, 5});
    r.DrawRect({0, 0, 10, 10}, Black, 1.0f);
    r.PopState();
    // A clip that misses the current one shows nothing.
    r.PushState({0, 0, 10, 10}, {500, 500, 10, 10}, nullptr, true);
    r.FillRect({0, 0, 100, 100}, Blue);
    r.PopState();
    // This pop closes the child pushed first; with every push matched, the next fill is drawn at
    // root level.
    r.PopState();
    // Back at the root: the whole window again.
    r.FillRect({80, 60, 30, 10}, Green);
}

void DrawBitmaps(LRenderer& r)
{

    // The catalog is registered before the picture is loaded by its "::" name below.
    ResourceCatalog::Register(EmbeddedResources());
    const RCPtr<LBitmap> tile = Pattern(13, 12);
    const RCPtr<LBitmap> narrow = Pattern(10, 20);
    const RCPtr<LBitmap> picture = LBitmap::Load(L"::Tavik.png");
    // ASSERT_TRUE returns from this function on failure, so nothing after it is drawn without the
    // picture.
    ASSERT_TRUE(picture);

    // The three tiled areas are an exact tile, a partial one and a multiple of the 13 x 12 tile:
    // 30 wide is two tile widths plus 4 pixels, and 45 x 40 is three tiles each way with 6 and 4
    // pixels left over.
    r.DrawBitmap(tile, {4, 4, 30, 12}, ResizeType::Tile);
    r.DrawBitmap(narrow, {4, 20, 40, 20}, ResizeType::Tile);
    r.DrawBitmap(tile, {4, 44, 45, 40}, ResizeType::Tile);
    r.DrawBitmap(tile, {60, 4, 25, 25}, ResizeType::Center);
    r.DrawBitmap(tile, {60, 34, 40, 30}, ResizeType::Stretch);
    // A 10 x 20 pattern shrunk into 5 x 8, a downscale in both directions.
    r.DrawBitmap(narrow, {110, 4, 5, 8}, ResizeType::Stretch);
    r.DrawBitmap(tile, {120, 4, 13, 12}, static_cast<ResizeType>(7));
    // Three adjacent slices of the picture, 4, 10 and 13 pixels wide, are laid side by side. The
    // outer two are drawn at their own width and the middle one is tiled across 93 pixels, so the
    // strip runs from x 130 to 240 without gaps.
    r.DrawBitmap(picture->CreateSubBitmap(296, 0, 4, 20), {130, 40, 4, 20}, ResizeType::Tile);
    r.DrawBitmap(picture->CreateSubBitmap(300, 0, 10, 20), {134, 40, 93, 20}, ResizeType::Tile);
    r.DrawBitmap(picture->CreateSubBitmap(310, 0, 13, 20), {227, 40, 13, 20}, ResizeType::Tile);
    // The 154 x 40 part is drawn into a rectangle of exactly its own size.
    r.DrawBitmap(picture->CreateSubBitmap(358, 200, 154, 40), {100, 70, 154, 40}, ResizeType::Stretch);
}

void DrawColorized(LRenderer& r)
{

    const RCPtr<LBitmap> tile = Pattern(24, 24);
    // A mask: an opaque disc-like diamond on transparency.
    std::vector<std::uint32_t> maskPixels;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            maskPixels.push_back(std::abs(x - 12) + std::abs(y - 12) < 10 ? 0xFF000000u : 0x00000000u);
    const RCPtr<LBitmap> mask = LBitmap::CreateFromPixels(24, 24, std::move(maskPixels));
    ColorizerValues blue;
    blue.color = {0, 0.2f, 1, 1};
    ColorizerValues halfRed;
    halfRed.color = {1, 0, 0, 0.5f};

    // Each modifier is used once with the coloured tile and once with the mask, in columns 30
    // pixels apart.
    const float modifiers[] = {1.0f, 0.5f, 0.01f};
    for (int i = 0; i < 3; ++i)
    {
        r.DrawBitmap(LBitmap::CreateColorizedPartBitmap(tile, nullptr, blue, modifiers[i], 24, 24),
                     {4 + 30 * i, 4, 24, 24}, ResizeType::Stretch);
        r.DrawBitmap(LBitmap::CreateColorizedPartBitmap(nullptr, mask, halfRed, modifiers[i], 24, 24),
                     {4 + 30 * i, 34, 24, 24}, ResizeType::Stretch);
    }
    // With neither a source nor a mask, a 64 x 64 bitmap made from the colour alone is tiled over
    // 90 x 54.
    r.DrawBitmap(LBitmap::CreateColorizedPartBitmap(nullptr, nullptr, halfRed, 1.0f, 64, 64),
                 {100, 4, 90, 54}, ResizeType::Tile);
}

void DrawGradients(LRenderer& r)
{

    ColorizerValues linear;
    linear.kind = ColorizerValues::Kind::LinearGradient;
    linear.color = {1, 0, 0, 1};
    linear.endColor = {0, 0, 1, 1};
    linear.endX = 1.0f;
    // The copies share kind and colours with linear; only the fields set after each copy differ.
    ColorizerValues vertical = linear;
    vertical.endX = 0.0f;
    vertical.endY = 1.0f;
    // The vertical gradient ends in a fully transparent colour, and its area from x 40 to 90
    // covers the black bar at x 60 to 70, so the fading alpha is visible against it.
    vertical.endColor = {1, 1, 0, 0};
    ColorizerValues radial = linear;
    radial.kind = ColorizerValues::Kind::RadialGradient;
    radial.startX = radial.startY = 0.5f;
    radial.endX = 1.0f;
    radial.endY = 0.5f;
    radial.color = {1, 1, 1, 1};
    radial.endColor = {0, 0.5f, 0, 1};

    // Drawn first, so the gradients drawn afterwards are blended over it.
    r.FillRect({60, 0, 10, 60}, Black);
    r.DrawBitmap(LBitmap::CreateColorizedBitmap(linear, 1.0f, 50, 50), {4, 4, 50, 50}, ResizeType::Stretch);
    r.DrawBitmap(LBitmap::CreateColorizedBitmap(vertical, 1.0f, 50, 50), {40, 4, 50, 50},
                 ResizeType::Stretch);
    r.DrawBitmap(LBitmap::CreateColorizedBitmap(radial, 1.0f, 50, 50), {96, 4, 50, 50}, ResizeType::Stretch);
    // The linear gradient is applied to a Pattern with modifier 0.8, mixing gradient and source
    // colours.
    r.DrawBitmap(LBitmap::CreateColorizedPartBitmap(Pattern(40, 40), nullptr, linear, 0.8f, 40, 40),
                 {152, 8, 40, 40}, ResizeType::Stretch);
}

void DrawTextRows(LRenderer& r)
{

    const ConstRCPtr<LFont> fonts[] = {LFont::GetFont(L"Arial", 9.0f, 0),
                                       LFont::GetFont(L"Arial", 9.0f, LFont::Bold),
                                       LFont::GetFont(L"Arial", 12.0f, LFont::Italic | LFont::Underline)};

    const float alignments[] = {0.0f, 0.5f, 1.0f};
    for (int row = 0; row < 3; ++row)
    {
        // Rows are 32 pixels apart with 28-pixel boxes, leaving 4-pixel gaps; the last box ends at
        // y 96 in the 100-pixel frame.
        const RectL box{4, 4 + 32 * row, 232, 28};
        r.DrawRect(box, {0.7f, 0.7f, 0.7f, 1}, 1.0f);
        const StringW text(row == 0 ? L"44.1 Hz" : row == 1 ? L"Buffer size 256" : L"Tavik: attached");
        RectF extent;
        r.MeasureText(extent, text, fonts[row]);
        // Alignments 0, 0.5 and 1 put the text left, centred and right in its 232-pixel box: for
        // text 100 wide, the centred x is 4 + 132 * 0.5 = 70.
        const float x = box.x + (box.width - extent.width) * alignments[row];
        // Every row is centred vertically in its 28-pixel height, and both positions are rounded
        // to whole pixels when drawn.
        const float y = box.y + (box.height - extent.height) * 0.5f;
        r.DrawText(text, fonts[row], {RoundToInt(x), RoundToInt(y)}, row == 1 ? Blue : Black);
    }
}

} // namespace Orvo::Testing
