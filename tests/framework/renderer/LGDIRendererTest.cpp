/*
 * Renders fixed scenes through the GDI renderer into its back buffer, compares them with stored
 * reference images, and then checks single pixels where exact placement matters. The Render helper
 * creates the render context on first use and reuses it, so later tests can call BeginDraw and
 * EndDraw on that context directly. Further tests read the renderer's cache statistics. They show
 * what is built once and reused, how the bitmap cache is bounded and purged, which update
 * rectangles are presented and in what order, how the back buffer keeps its pixels and follows
 * resizing, and which calls fail outside a frame or with a bad resize type.
 */
#include "framework/renderer/LGDIRenderer.h"
#include "framework/renderer/LFont.h"
#include "resources/EmbeddedResources.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/RenderScenes.h"
#include "tests/support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <functional>

namespace Orvo
{
namespace
{

using Testing::Black;
using Testing::Blue;
using Testing::DrawShapes;
using Testing::Green;
using Testing::ImageTolerance;
using Testing::MatchesReference;
using Testing::Pattern;
using Testing::Red;
using Testing::White;

// Names the folder where MatchesReference looks for this suite's expected images.
constexpr const char* ReferenceFolder = "framework/renderer/reference";

// Anti-aliased glyphs differ slightly between FreeType releases; shapes and bitmaps must not.
constexpr ImageTolerance TextTolerance{48, 0.02};

class LGDIRendererTest : public ::testing::Test
{
protected:
    // One frame over the whole window on a white background.
    RCPtr<LBitmap> Render(std::int32_t width, std::int32_t height,
                          const std::function<void(LRenderer&)>& draw)
    {
        // The context is created once and kept in info. Later calls only reset its target and
        // update region to the new size.
        if (!info)
            renderer->InitRenderContextInfo({0, 0, width, height}, nullptr, info);
        info->SetTargetRect({0, 0, width, height});
        // Marking the whole window as updated makes the frame cover every pixel.
        info->SetUpdateRegion({{0, 0, width, height}});
        EXPECT_EQ(renderer->BeginDraw(info), 0);
        // An absolute state clipped to the window, so scenes draw in window coordinates. It is
        // popped before EndDraw, leaving the stack as it was.
        renderer->PushState({0, 0, 0, 0}, {0, 0, static_cast<double>(width), static_cast<double>(height)},
                            nullptr, false);
        renderer->FillRect({0, 0, width, height}, White);
        draw(*renderer);
        renderer->PopState();
        EXPECT_EQ(renderer->EndDraw(), 0);
        // The result is read from the back buffer after the frame has ended.
        return GetInfo().CopyBackBuffer();
    }

    // Throws std::bad_cast if the context is not the GDI kind. It also needs Render to have run
    // once, because info starts out null.
    LGDIRenderContextInfo& GetInfo() { return dynamic_cast<LGDIRenderContextInfo&>(*info); }

    RCPtr<LGDIRenderer> renderer = MakeRC<LGDIRenderer>();
    RCPtr<LRenderContextInfo> info;
};

TEST_F(LGDIRendererTest, ReferenceShapes)
{
    EXPECT_TRUE(MatchesReference(ReferenceFolder, "shapes", Render(220, 120, DrawShapes)));
}

TEST_F(LGDIRendererTest, ReferenceClipping)
{
    const RCPtr<LBitmap> image = Render(120, 80, Testing::DrawClipping);
    EXPECT_TRUE(MatchesReference(ReferenceFolder, "clipping", image));
}

TEST_F(LGDIRendererTest, ReferenceBitmaps)
{
    const RCPtr<LBitmap> image = Render(260, 120, Testing::DrawBitmaps);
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
    const RCPtr<LBitmap> image = Render(200, 64, Testing::DrawColorized);
    EXPECT_TRUE(MatchesReference(ReferenceFolder, "colorized", image));
}

TEST_F(LGDIRendererTest, ReferenceGradients)
{
    const RCPtr<LBitmap> image = Render(200, 60, Testing::DrawGradients);
    EXPECT_TRUE(MatchesReference(ReferenceFolder, "gradients", image));
}

TEST_F(LGDIRendererTest, ReferenceText)
{
    const RCPtr<LBitmap> image = Render(240, 100, Testing::DrawTextRows);
    // Only this comparison passes TextTolerance; the other scenes use the default tolerance.
    EXPECT_TRUE(MatchesReference(ReferenceFolder, "text", image, TextTolerance));
}

TEST_F(LGDIRendererTest, ArialResolvesToItsMetricCompatibleStandIn)
{
    const ConstRCPtr<LFont> arial = LFont::GetFont(L"Arial", 9.0f, 0);
    std::int32_t height = 0;
    std::int32_t ascent = 0;
    std::int32_t descent = 0;
    // At 9 points the line is 14 pixels high, with 11 pixels above the baseline (a negative
    // ascent) and 3 below.
    EXPECT_EQ(renderer->GetFontMetrics(arial, height, ascent, descent), 0);
    EXPECT_EQ(height, 14);
    EXPECT_EQ(ascent, -11);
    EXPECT_EQ(descent, 3);

    RectF plain;
    RectF spaced;
    renderer->MeasureText(plain, L"Rate", arial);
    renderer->MeasureText(spaced, L"Rate  ", arial);
    // The box starts at the ascent and is as high as the line, 14 pixels.
    EXPECT_EQ(plain.y, -11.0f);
    EXPECT_EQ(plain.height, 14.0f);
    EXPECT_GT(spaced.width, plain.width + 4.0f) << "trailing spaces count";
    // Empty text measures as an empty rectangle here, unlike the one-pixel line box from the
    // FreeType renderer.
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
                   // The offset {5, 5} moves segment 0-1 to y 5 and segment 2-3 to y 15, which the
                   // checks at (10, 5) and (10, 15) sample.
                   r.DrawLineSegments(segments, Black, {5, 5}, {1, 1}, false);
                   // The fill colour has zero alpha, so only the one-pixel black outline shows.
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
        // Both tiles have the same size and mode, so one pre-scaled copy is built and drawn in
        // both places.
        r.DrawBitmap(tile, {0, 0, 40, 12}, ResizeType::Tile);
        r.DrawBitmap(tile, {0, 20, 40, 12}, ResizeType::Tile);
        // The last argument keeps the built path for the next frame, so the second frame builds no
        // path.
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
    // Drawn with keep set to false, the path is released after drawing, so no cached paths remain.
    Render(100, 40, [&](LRenderer& r) { r.FillPolygon(star, Red, {50, 0}, {1, 1}, false); });
    EXPECT_EQ(renderer->GetCacheStatistics().cachedPaths, 0);
}

TEST_F(LGDIRendererTest, CachesStayWithinCapacity)
{
    const RCPtr<LBitmap> tile = Pattern(4, 4);
    Render(300, 20,
           [&](LRenderer& r)
           {
               // Each width is a new stretched size, so 300 bitmaps are built while the cache
               // holds only CacheCapacity of them.
               for (int width = 1; width <= 300; ++width)
                   r.DrawBitmap(tile, {0, 0, width, 4}, ResizeType::Stretch);
           });
    const LGDIRenderer::CacheStatistics statistics = renderer->GetCacheStatistics();
    EXPECT_EQ(statistics.bitmapsBuilt, 300);
    EXPECT_EQ(statistics.cachedBitmaps, LGDIRenderer::CacheCapacity);
    // A purge releases what was not drawn since the previous one.
    renderer->PurgeBitmapCache();
    // Only the 300-wide copy is drawn between the two purges, so the second purge frees the other
    // CacheCapacity - 1 and one remains.
    Render(300, 20, [&](LRenderer& r) { r.DrawBitmap(tile, {0, 0, 300, 4}, ResizeType::Stretch); });
    EXPECT_EQ(renderer->PurgeBitmapCache(), LGDIRenderer::CacheCapacity - 1);
    EXPECT_EQ(renderer->GetCacheStatistics().cachedBitmaps, 1);
}

TEST_F(LGDIRendererTest, PresentsOnlyTheUpdateRegionLastToFirst)
{
    // A first frame creates the context and back buffer that the presenter reads from.
    Render(50, 50, [](LRenderer&) {});
    std::vector<RectL> presented;
    GetInfo().SetPresenter(
        [&](const BackBufferView& view, const RectL& rect)
        {
            EXPECT_EQ(view.width, 50);
            presented.push_back(rect);
        });
    // Of these three rectangles, the third is not presented and the second is clipped to the
    // 50-pixel buffer. The presenter receives the rest from last to first.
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
    // Pixels outside the second frame's update region keep the red from the first frame.
    EXPECT_EQ(GetInfo().CopyBackBuffer()->GetPixelARGB(30, 30), 0xFFFF0000u) << "outside the update region";

    // The next frame takes the new target size for the back buffer.
    info->SetTargetRect({0, 0, 80, 30});
    renderer->BeginDraw(info);
    renderer->EndDraw();
    EXPECT_EQ(GetInfo().CopyBackBuffer()->GetSourceRect(), (RectL{0, 0, 80, 30}));
}

TEST_F(LGDIRendererTest, OutsideAFrame)
{
    // Most operations do nothing; drawing a bitmap is a programming error.
    renderer->FillRect({0, 0, 10, 10}, Red);
    // Without BeginDraw, these calls return without drawing and without throwing.
    renderer->DrawText(L"x", LFont::GetFont(L"Arial", 9.0f, 0), {0, 0}, Black);
    // DrawBitmap outside a frame throws a runtime_error whose message names the method.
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
                                 // A value outside the ResizeType enumerators is refused with
                                 // invalid_argument. The destination is larger than the 2 × 2
                                 // bitmap, so the call reaches scaling.
                                 r.DrawBitmap(Pattern(2, 2), {0, 0, 4, 4}, static_cast<ResizeType>(7));
                             });
                  }),
              "Invalid Argument : Invalid ResizeType passed to DrawBitmap. : "
              "Orvo::LGDIRenderer::DrawBitmap : Renderer\\Gdi\\GDIRenderer : Line 595");
}

} // namespace
} // namespace Orvo
