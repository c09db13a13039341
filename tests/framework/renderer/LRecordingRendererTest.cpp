/*
 * Drives LRecordingRenderer through one frame and checks the text log it produces. Every operation
 * in the log is written in target coordinates together with the clip in force. A second test
 * checks the renderer's fixed text measurement.
 */
#include "framework/renderer/LRecordingRenderer.h"
#include "framework/renderer/LBitmap.h"
#include "framework/renderer/LFont.h"

#include <gtest/gtest.h>

namespace Orvo
{
namespace
{

TEST(LRecordingRendererTest, RecordsOperationsInTargetCoordinatesWithTheirClip)
{
    RCPtr<LRecordingRenderer> renderer = MakeRC<LRecordingRenderer>();
    RCPtr<LRenderContextInfo> info;
    renderer->InitRenderContextInfo({0, 0, 100, 50}, nullptr, info);
    renderer->BeginDraw(info);
    // Drawn before any PushState, so the entry is logged without a clip.
    renderer->FillRect({1, 2, 3, 4}, {1, 0, 0, 1});
    renderer->PushState({0, 0, 0, 0}, {0, 0, 100, 50}, nullptr, false);
    // The relative push moves the origin to (10, 20) and clips to 30 × 10 there, and every later
    // entry carries that clip.
    renderer->PushState({10, 20, 30, 10}, {10, 20, 30, 10}, nullptr, true);
    // Fill transparent, outline opaque: only the outline is drawn.
    renderer->DrawFilledRect({0, 0, 5, 5}, {0, 0, 1, 0}, {0, 1, 0, 1}, 1.0f);
    renderer->DrawText(L"Hi", LFont::GetFont(L"Arial", 9.0f, 0), {2, 3}, {0, 0, 0, 1});
    PolylineF polyline({{0, 0}, {1, 1}, {2, 2}}, 2.0f);
    polyline.changed = true;
    // Points are scaled by 2, offset by 1 and moved by the origin. So (2, 2) becomes 2·2 + 1 + 10
    // = 15 and 2·2 + 1 + 20 = 25.
    renderer->DrawPolyline(polyline, {0, 0, 1, 1}, {1, 1}, {2, 2}, true);
    renderer->DrawBitmap(LBitmap::CreateFilledBitmap(4, 4, {1, 1, 1, 1}), {0, 0, 8, 8}, ResizeType::Tile);
    renderer->PopState();
    renderer->PopState();
    renderer->EndDraw();

    EXPECT_EQ(renderer->GetText(), "BeginDraw 0,0 100x50\n"
                                   "FillRect 1,2 3x4 #FFFF0000\n"
                                   "DrawRect 10,20 5x5 #FF00FF00 width=1 clip=10,20 30x10\n"
                                   "DrawText \"Hi\" Arial 9 0 at 12,23 #FF000000 clip=10,20 30x10\n"
                                   "DrawPolyline 11,21 13,23 15,25 #FF0000FF width=2 clip=10,20 30x10\n"
                                   "DrawBitmap \"\" 0,0 4x4 -> 10,20 8x8 Tile clip=10,20 30x10\n"
                                   "EndDraw\n");
    // Recording a polyline clears its changed flag.
    EXPECT_FALSE(polyline.changed);
}

TEST(LRecordingRendererTest, MeasuresWithAFixedModel)
{
    RCPtr<LRecordingRenderer> renderer = MakeRC<LRecordingRenderer>();
    const ConstRCPtr<LFont> font = LFont::GetFont(L"Arial", 9.0f, 0);
    RectF extent;
    // Four characters measure 24 pixels wide. The box starts at the ascent, -11, and is 14 pixels
    // high.
    EXPECT_EQ(renderer->MeasureText(extent, L"abcd", font), (RectF{0.0f, -11.0f, 24.0f, 14.0f}));
    EXPECT_EQ(renderer->MeasureText(extent, L"", font), (RectF{}));
}

} // namespace
} // namespace Orvo
