/*
 * Declares the inert renderer, overriding the font, context, frame and drawing calls listed below,
 * so it can stand wherever an LRenderer is expected.
 */
#pragma once

#include "framework/renderer/LRenderer.h"

namespace Orvo
{

// The inert Direct3D kind of renderer (kind 2): the state machinery works, nothing is drawn or
// measured. Owned by its window like any renderer.
class LD3D9Renderer : public LRenderer
{
public:
    std::int32_t GetFontMetrics(const ConstRCPtr<LFont>& font, std::int32_t& height, std::int32_t& ascent,
                                std::int32_t& descent) override;
    // Writes into the caller's extent and returns that same object.
    RectF& MeasureText(RectF& extent, const StringW& text, const ConstRCPtr<LFont>& font) override;
    // The only call here whose result callers can use: info receives a new context for the target
    // rectangle and native window.
    std::int32_t InitRenderContextInfo(const RectL& target, void* nativeWindow,
                                       RCPtr<LRenderContextInfo>& info) override;
    std::int32_t GetRendererKind() const override;
    std::int32_t BeginDraw(const RCPtr<LRenderContextInfo>& info) override;
    std::int32_t EndDraw() override;
    void DrawText(const StringW& text, const ConstRCPtr<LFont>& font, const PointL& position,
                  const LColor& color) override;
    void DrawRect(const RectL& rect, const LColor& color, float lineWidth) override;
    void FillRect(const RectL& rect, const LColor& color) override;
    void DrawLine(const PointF& from, const PointF& to, const LColor& color, float width) override;
    // The polyline and keepCached parameters come from the base interface; this renderer uses
    // neither.
    void DrawLineSegments(PolylineF& polyline, const LColor& color, const PointF& offset, const PointF& scale,
                          bool keepCached) override;
    void DrawPolyline(PolylineF& polyline, const LColor& color, const PointF& offset, const PointF& scale,
                      bool keepCached) override;
    void DrawPolygon(PolylineF& polyline, const LColor& color, const PointF& offset, const PointF& scale,
                     bool keepCached) override;
    void FillPolygon(PolylineF& polyline, const LColor& color, const PointF& offset, const PointF& scale,
                     bool keepCached) override;
    // Reports 0 for any bitmap, including an empty one.
    std::int32_t DrawBitmap(const ConstRCPtr<LBitmap>& bitmap, const RectL& destination,
                            ResizeType resizeType) override;
};

} // namespace Orvo
