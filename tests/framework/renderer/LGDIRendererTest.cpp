#include "framework/renderer/LGDIRenderer.h"
#include "framework/renderer/LFont.h"
#include "resources/EmbeddedResources.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <functional>

namespace Orvo
{
namespace
{

using Testing::ImageTolerance;
using Testing::MatchesReference;

constexpr const char* ReferenceFolder = "framework/renderer/reference";

constexpr LColor White{1, 1, 1, 1};
constexpr LColor Black{0, 0, 0, 1};
constexpr LColor Red{1, 0, 0, 1};
constexpr LColor Green{0, 0.6f, 0, 1};
constexpr LColor Blue{0, 0, 1, 1};

// Anti-aliased glyphs differ slightly between FreeType releases; shapes and bitmaps must not.
constexpr ImageTolerance TextTolerance{48, 0.02};

// A picture with opaque and half-transparent pixels whose colour shows where each pixel came from.
RCPtr<LBitmap> Pattern(std::int32_t width, std::int32_t height)
{
    std::vector<std::uint32_t> pixels;
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
        {
            const std::uint32_t alpha = (x + y) % 3 == 0 ? 0x80u : 0xFFu;
            pixels.push_back(alpha << 24 | static_cast<std::uint32_t>(x * 255 / width) << 16 |
                             static_cast<std::uint32_t>(y * 255 / height) << 8 | 0x40u);
        }
    return LBitmap::CreateFromPixels(width, height, std::move(pixels));
}

class LGDIRendererTest : public ::testing::Test
{
protected:
    // One frame over the whole window on a white background.
    RCPtr<LBitmap> Render(std::int32_t width, std::int32_t height,
                          const std::function<void(LRenderer&)>& draw)
    {
        if (!info)
            renderer->InitRenderContextInfo({0, 0, width, height}, nullptr, info);
        info->SetTargetRect({0, 0, width, height});
        info->SetUpdateRegion({{0, 0, width, height}});
        EXPECT_EQ(renderer->BeginDraw(info), 0);
        renderer->PushState({0, 0, 0, 0}, {0, 0, static_cast<double>(width), static_cast<double>(height)},
                            nullptr, false);
        renderer->FillRect({0, 0, width, height}, White);
        draw(*renderer);
        renderer->PopState();
        EXPECT_EQ(renderer->EndDraw(), 0);
        return GetInfo().CopyBackBuffer();
    }

    LGDIRenderContextInfo& GetInfo() { return dynamic_cast<LGDIRenderContextInfo&>(*info); }

    RCPtr<LGDIRenderer> renderer = MakeRC<LGDIRenderer>();
    RCPtr<LRenderContextInfo> info;
};

void DrawShapes(LRenderer& r)
{
    r.FillRect({4, 4, 30, 20}, Red);
    r.FillRect({20, 14, 30, 20}, {0, 0, 1, 0.5f});
    r.DrawRect({60, 4, 30, 20}, Black, 1.0f);
    r.DrawRect({100, 4, 30, 20}, Green, 3.0f);
    // Transparent fill, opaque outline: only the outline shows.
    r.DrawFilledRect({140, 4, 30, 20}, {1, 0, 0, 0}, Blue, 1.0f);
    r.DrawFilledRect({180, 4, 30, 20}, Green, Black, 1.0f);
    r.DrawLine({4, 40}, {60, 70}, Black, 1.0f);
    r.DrawLine({70, 40}, {70, 70}, Red, 2.0f);

    PolylineF segments({{80, 40}, {120, 40}, {80, 50}, {120, 60}, {80, 70}}, 1.0f);
    r.DrawLineSegments(segments, Blue, {0, 0}, {1, 1}, true);
    PolylineF zigzag({{0, 0}, {10, 20}, {20, 0}, {30, 20}}, 2.0f);
    r.DrawPolyline(zigzag, Black, {130, 45}, {1, 1}, true);
    r.DrawPolyline(zigzag, Red, {170, 40}, {1.5f, 1.5f}, true);
    PolylineF star({{15, 0}, {24, 28}, {0, 10}, {30, 10}, {6, 28}}, 1.0f);
    r.FillPolygon(star, Green, {10, 80}, {1, 1}, true);
    r.DrawPolygon(star, Black, {50, 80}, {1, 1}, true);
    r.FillPolygon(star, Blue, {90, 80}, {2, 1}, false);

    ColorRectListF bars;
    bars.rects = {{0, 0, 4, 10}, {5, 0, 4, 20}, {10, 0, 4, 30}};
    bars.colors = {Red, Green, Blue};
    bars.scaleX = 2.0f;
    r.DrawColorRectList(bars, {170, 80});
}

TEST_F(LGDIRendererTest, ReferenceShapes)
{
    EXPECT_TRUE(MatchesReference(ReferenceFolder, "shapes", Render(220, 120, DrawShapes)));
}

TEST_F(LGDIRendererTest, ReferenceClipping)
{
    const RCPtr<LBitmap> image = Render(120, 80,
                                        [](LRenderer& r)
                                        {
                                            // A child at (10, 10) sized 60 × 40, then a grandchild reaching
                                            // outside it; clips are given in the parent's coordinates.
                                            r.PushState({10, 10, 60, 40}, {10, 10, 60, 40}, nullptr, true);
                                            r.FillRect({-100, -100, 400, 400}, {0.8f, 0.8f, 0.8f, 1});
                                            r.PushState({40, 20, 50, 50}, {40, 20, 50, 50}, nullptr, true);
                                            r.FillRect({0, 0, 100, 100}, Red);
                                            r.PopState();
                                            r.PushOffset({5, 5});
                                            r.DrawRect({0, 0, 10, 10}, Black, 1.0f);
                                            r.PopState();
                                            // A clip that misses the current one shows nothing.
                                            r.PushState({0, 0, 10, 10}, {500, 500, 10, 10}, nullptr, true);
                                            r.FillRect({0, 0, 100, 100}, Blue);
                                            r.PopState();
                                            r.PopState();
                                            // Back at the root: the whole window again.
                                            r.FillRect({80, 60, 30, 10}, Green);
                                        });
    EXPECT_TRUE(MatchesReference(ReferenceFolder, "clipping", image));
}

TEST_F(LGDIRendererTest, ReferenceBitmaps)
{
    ResourceCatalog::Register(EmbeddedResources());
    const RCPtr<LBitmap> tile = Pattern(13, 12);
    const RCPtr<LBitmap> narrow = Pattern(10, 20);
    const RCPtr<LBitmap> picture = LBitmap::Load(L"::Tavik.png");
    ASSERT_TRUE(picture);
    const RCPtr<LBitmap> image = Render(
        260, 120,
        [&](LRenderer& r)
        {
            r.DrawBitmap(tile, {4, 4, 30, 12}, ResizeType::Tile);
            r.DrawBitmap(narrow, {4, 20, 40, 20}, ResizeType::Tile);
            r.DrawBitmap(tile, {4, 44, 45, 40}, ResizeType::Tile);
            r.DrawBitmap(tile, {60, 4, 25, 25}, ResizeType::Center);
            r.DrawBitmap(tile, {60, 34, 40, 30}, ResizeType::Stretch);
            r.DrawBitmap(narrow, {110, 4, 5, 8}, ResizeType::Stretch);
            r.DrawBitmap(tile, {120, 4, 13, 12}, static_cast<ResizeType>(7));
            r.DrawBitmap(picture->CreateSubBitmap(296, 0, 4, 20), {130, 40, 4, 20}, ResizeType::Tile);
            r.DrawBitmap(picture->CreateSubBitmap(300, 0, 10, 20), {134, 40, 93, 20}, ResizeType::Tile);
            r.DrawBitmap(picture->CreateSubBitmap(310, 0, 13, 20), {227, 40, 13, 20}, ResizeType::Tile);
            r.DrawBitmap(picture->CreateSubBitmap(358, 200, 154, 40), {100, 70, 154, 40},
                         ResizeType::Stretch);
        });
    EXPECT_TRUE(MatchesReference(ReferenceFolder, "bitmaps", image));

    // Three tiles across 30 pixels: the third is cut at x = 30.
    EXPECT_EQ(image->GetPixelARGB(4 + 26, 5), image->GetPixelARGB(4, 5));
    EXPECT_EQ(image->GetPixelARGB(4 + 29, 5), image->GetPixelARGB(4 + 3, 5));
    EXPECT_EQ(image->GetPixelARGB(4 + 30, 5), 0xFFFFFFFFu);
    // Four 1:1 copies of a 10-pixel-wide part.
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(image->GetPixelARGB(4 + 30 + x, 27), image->GetPixelARGB(4 + x, 27)) << x;
}

TEST_F(LGDIRendererTest, ReferenceColorized)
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

    const RCPtr<LBitmap> image = Render(
        200, 64,
        [&](LRenderer& r)
        {
            const float modifiers[] = {1.0f, 0.5f, 0.01f};
            for (int i = 0; i < 3; ++i)
            {
                r.DrawBitmap(LBitmap::CreateColorizedPartBitmap(tile, nullptr, blue, modifiers[i], 24, 24),
                             {4 + 30 * i, 4, 24, 24}, ResizeType::Stretch);
                r.DrawBitmap(LBitmap::CreateColorizedPartBitmap(nullptr, mask, halfRed, modifiers[i], 24, 24),
                             {4 + 30 * i, 34, 24, 24}, ResizeType::Stretch);
            }
            r.DrawBitmap(LBitmap::CreateColorizedPartBitmap(nullptr, nullptr, halfRed, 1.0f, 64, 64),
                         {100, 4, 90, 54}, ResizeType::Tile);
        });
    EXPECT_TRUE(MatchesReference(ReferenceFolder, "colorized", image));
}

TEST_F(LGDIRendererTest, ReferenceGradients)
{
    ColorizerValues linear;
    linear.kind = ColorizerValues::Kind::LinearGradient;
    linear.color = {1, 0, 0, 1};
    linear.endColor = {0, 0, 1, 1};
    linear.endX = 1.0f;
    ColorizerValues vertical = linear;
    vertical.endX = 0.0f;
    vertical.endY = 1.0f;
    vertical.endColor = {1, 1, 0, 0};
    ColorizerValues radial = linear;
    radial.kind = ColorizerValues::Kind::RadialGradient;
    radial.startX = radial.startY = 0.5f;
    radial.endX = 1.0f;
    radial.endY = 0.5f;
    radial.color = {1, 1, 1, 1};
    radial.endColor = {0, 0.5f, 0, 1};

    const RCPtr<LBitmap> image = Render(
        200, 60,
        [&](LRenderer& r)
        {
            r.FillRect({60, 0, 10, 60}, Black);
            r.DrawBitmap(LBitmap::CreateColorizedBitmap(linear, 1.0f, 50, 50), {4, 4, 50, 50},
                         ResizeType::Stretch);
            r.DrawBitmap(LBitmap::CreateColorizedBitmap(vertical, 1.0f, 50, 50), {40, 4, 50, 50},
                         ResizeType::Stretch);
            r.DrawBitmap(LBitmap::CreateColorizedBitmap(radial, 1.0f, 50, 50), {96, 4, 50, 50},
                         ResizeType::Stretch);
            r.DrawBitmap(LBitmap::CreateColorizedPartBitmap(Pattern(40, 40), nullptr, linear, 0.8f, 40, 40),
                         {152, 8, 40, 40}, ResizeType::Stretch);
        });
    EXPECT_TRUE(MatchesReference(ReferenceFolder, "gradients", image));
}

TEST_F(LGDIRendererTest, ReferenceText)
{
    const ConstRCPtr<LFont> fonts[] = {LFont::GetFont(L"Arial", 9.0f, 0),
                                       LFont::GetFont(L"Arial", 9.0f, LFont::Bold),
                                       LFont::GetFont(L"Arial", 12.0f, LFont::Italic | LFont::Underline)};
    const RCPtr<LBitmap> image =
        Render(240, 100,
               [&](LRenderer& r)
               {
                   const float alignments[] = {0.0f, 0.5f, 1.0f};
                   for (int row = 0; row < 3; ++row)
                   {
                       const RectL box{4, 4 + 32 * row, 232, 28};
                       r.DrawRect(box, {0.7f, 0.7f, 0.7f, 1}, 1.0f);
                       const StringW text(row == 0   ? L"44.1 Hz"
                                          : row == 1 ? L"Buffer size 256"
                                                     : L"Tavik: attached");
                       RectF extent;
                       r.MeasureText(extent, text, fonts[row]);
                       const float x = box.x + (box.width - extent.width) * alignments[row];
                       const float y = box.y + (box.height - extent.height) * 0.5f;
                       r.DrawText(text, fonts[row], {RoundToInt(x), RoundToInt(y)}, row == 1 ? Blue : Black);
                   }
               });
    EXPECT_TRUE(MatchesReference(ReferenceFolder, "text", image, TextTolerance));
}

TEST_F(LGDIRendererTest, ArialResolvesToItsMetricCompatibleStandIn)
{
    const ConstRCPtr<LFont> arial = LFont::GetFont(L"Arial", 9.0f, 0);
    std::int32_t height = 0;
    std::int32_t ascent = 0;
    std::int32_t descent = 0;
    EXPECT_EQ(renderer->GetFontMetrics(arial, height, ascent, descent), 0);
    EXPECT_EQ(height, 14);
    EXPECT_EQ(ascent, -11);
    EXPECT_EQ(descent, 3);

    RectF plain;
    RectF spaced;
    renderer->MeasureText(plain, L"Rate", arial);
    renderer->MeasureText(spaced, L"Rate  ", arial);
    EXPECT_EQ(plain.y, -11.0f);
    EXPECT_EQ(plain.height, 14.0f);
    EXPECT_GT(spaced.width, plain.width + 4.0f) << "trailing spaces count";
    EXPECT_EQ(renderer->MeasureText(plain, L"", arial), (RectF{}));
}

TEST_F(LGDIRendererTest, ExactPixelsOfSegmentsAndOutlines)
{
    const RCPtr<LBitmap> image =
        Render(60, 40,
               [](LRenderer& r)
               {
                   // Five points: segments 0-1 and 2-3; the fifth point is ignored.
                   PolylineF segments({{0, 0}, {10, 0}, {0, 10}, {10, 10}, {0, 30}}, 1.0f);
                   r.DrawLineSegments(segments, Black, {5, 5}, {1, 1}, false);
                   r.DrawFilledRect({30, 5, 10, 10}, {1, 0, 0, 0}, Black, 1.0f);
               });
    EXPECT_EQ(image->GetPixelARGB(10, 5), 0xFF000000u);
    EXPECT_EQ(image->GetPixelARGB(10, 15), 0xFF000000u);
    EXPECT_EQ(image->GetPixelARGB(7, 25), 0xFFFFFFFFu) << "no segment from the fourth to the fifth point";
    // A one-pixel outline covers columns x and x + width; the inside stays untouched.
    EXPECT_EQ(image->GetPixelARGB(30, 10), 0xFF000000u);
    EXPECT_EQ(image->GetPixelARGB(40, 10), 0xFF000000u);
    EXPECT_EQ(image->GetPixelARGB(35, 10), 0xFFFFFFFFu);
}

TEST_F(LGDIRendererTest, SecondFrameBuildsNothingNew)
{
    const RCPtr<LBitmap> tile = Pattern(13, 12);
    PolylineF star({{15, 0}, {24, 28}, {0, 10}, {30, 10}, {6, 28}}, 1.0f);
    const auto draw = [&](LRenderer& r)
    {
        r.DrawBitmap(tile, {0, 0, 40, 12}, ResizeType::Tile);
        r.DrawBitmap(tile, {0, 20, 40, 12}, ResizeType::Tile);
        r.FillPolygon(star, Red, {50, 0}, {1, 1}, true);
    };
    const RCPtr<LBitmap> first = Render(100, 40, draw);
    const LGDIRenderer::CacheStatistics afterFirst = renderer->GetCacheStatistics();
    EXPECT_EQ(afterFirst.bitmapsBuilt, 1) << "one pre-scaled copy serves both positions";
    EXPECT_EQ(afterFirst.pathsBuilt, 1);
    const RCPtr<LBitmap> second = Render(100, 40, draw);
    const LGDIRenderer::CacheStatistics afterSecond = renderer->GetCacheStatistics();
    EXPECT_EQ(afterSecond.bitmapsBuilt, afterFirst.bitmapsBuilt);
    EXPECT_EQ(afterSecond.pathsBuilt, afterFirst.pathsBuilt);
    EXPECT_TRUE(MatchesReference(ReferenceFolder, "cached-frame", second))
        << "the cached frame looks like the first";

    // A changed polyline is rebuilt; one not kept is released after drawing.
    star.changed = true;
    Render(100, 40, draw);
    EXPECT_EQ(renderer->GetCacheStatistics().pathsBuilt, 2);
    Render(100, 40, [&](LRenderer& r) { r.FillPolygon(star, Red, {50, 0}, {1, 1}, false); });
    EXPECT_EQ(renderer->GetCacheStatistics().cachedPaths, 0);
}

TEST_F(LGDIRendererTest, CachesStayWithinCapacity)
{
    const RCPtr<LBitmap> tile = Pattern(4, 4);
    Render(300, 20,
           [&](LRenderer& r)
           {
               for (int width = 1; width <= 300; ++width)
                   r.DrawBitmap(tile, {0, 0, width, 4}, ResizeType::Stretch);
           });
    const LGDIRenderer::CacheStatistics statistics = renderer->GetCacheStatistics();
    EXPECT_EQ(statistics.bitmapsBuilt, 300);
    EXPECT_EQ(statistics.cachedBitmaps, LGDIRenderer::CacheCapacity);
    // A purge releases what was not drawn since the previous one.
    renderer->PurgeBitmapCache();
    Render(300, 20, [&](LRenderer& r) { r.DrawBitmap(tile, {0, 0, 300, 4}, ResizeType::Stretch); });
    EXPECT_EQ(renderer->PurgeBitmapCache(), LGDIRenderer::CacheCapacity - 1);
    EXPECT_EQ(renderer->GetCacheStatistics().cachedBitmaps, 1);
}

TEST_F(LGDIRendererTest, PresentsOnlyTheUpdateRegionLastToFirst)
{
    Render(50, 50, [](LRenderer&) {});
    std::vector<RectL> presented;
    GetInfo().SetPresenter(
        [&](const BackBufferView& view, const RectL& rect)
        {
            EXPECT_EQ(view.width, 50);
            presented.push_back(rect);
        });
    info->SetUpdateRegion({{0, 0, 10, 10}, {40, 40, 60, 60}, {20, 20, 20, 30}});
    renderer->BeginDraw(info);
    renderer->FillRect({0, 0, 50, 50}, Red);
    renderer->EndDraw();
    EXPECT_EQ(presented, (std::vector<RectL>{{40, 40, 10, 10}, {0, 0, 10, 10}}));
}

TEST_F(LGDIRendererTest, BackBufferKeepsPixelsAndFollowsTheWindowSize)
{
    Render(50, 50, [](LRenderer& r) { r.FillRect({0, 0, 50, 50}, Red); });
    info->SetUpdateRegion({{0, 0, 10, 10}});
    renderer->BeginDraw(info);
    renderer->EndDraw();
    EXPECT_EQ(GetInfo().CopyBackBuffer()->GetPixelARGB(30, 30), 0xFFFF0000u) << "outside the update region";

    info->SetTargetRect({0, 0, 80, 30});
    renderer->BeginDraw(info);
    renderer->EndDraw();
    EXPECT_EQ(GetInfo().CopyBackBuffer()->GetSourceRect(), (RectL{0, 0, 80, 30}));
}

TEST_F(LGDIRendererTest, OutsideAFrame)
{
    // Most operations do nothing; drawing a bitmap is a programming error.
    renderer->FillRect({0, 0, 10, 10}, Red);
    renderer->DrawText(L"x", LFont::GetFont(L"Arial", 9.0f, 0), {0, 0}, Black);
    EXPECT_EQ(Orvo::Test::ThrownMessage<std::runtime_error>(
                  [&] {
                      renderer->DrawBitmap(Pattern(2, 2), {0, 0, 2, 2}, ResizeType::Tile);
                  }),
              "Runtime Error : Orvo::LGDIRenderer::DrawBitmap : Renderer\\Gdi\\GDIRenderer : Line 604");
}

TEST_F(LGDIRendererTest, UnknownResizeTypeIsRefusedWhenScaling)
{
    EXPECT_EQ(Orvo::Test::ThrownMessage<std::invalid_argument>(
                  [&]
                  {
                      Render(20, 20,
                             [](LRenderer& r) {
                                 r.DrawBitmap(Pattern(2, 2), {0, 0, 4, 4}, static_cast<ResizeType>(7));
                             });
                  }),
              "Invalid Argument : Invalid ResizeType passed to DrawBitmap. : "
              "Orvo::LGDIRenderer::DrawBitmap : Renderer\\Gdi\\GDIRenderer : Line 595");
}

} // namespace
} // namespace Orvo
