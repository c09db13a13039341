/*
 * Implements each method of this renderer as a no-op that reports 0. The exception is
 * InitRenderContextInfo, which hands back a new context, so callers can run a full frame cycle
 * without anything being drawn.
 */
#include "framework/renderer/LD3D9Renderer.h"

namespace Orvo
{

// Returns 0 without writing height, ascent or descent. LFont::Measure takes 0 as success and
// stores its own -1 default, which leaves the font unmeasured and retried on the next request.
std::int32_t LD3D9Renderer::GetFontMetrics(const ConstRCPtr<LFont>&, std::int32_t&, std::int32_t&,
                                           std::int32_t&)
{
    return 0;
}

RectF& LD3D9Renderer::MeasureText(RectF& extent, const StringW&, const ConstRCPtr<LFont>&)
{
    // The extent is reset to its default value, so measured text has no size.
    extent = {};
    return extent;
}

std::int32_t LD3D9Renderer::InitRenderContextInfo(const RectL& target, void* nativeWindow,
                                                  RCPtr<LRenderContextInfo>& info)
{
    info = MakeRC<LRenderContextInfo>(target, nativeWindow);
    return 0;
}

std::int32_t LD3D9Renderer::GetRendererKind() const
{
    return static_cast<std::int32_t>(RendererKind::Direct3D9);
}

std::int32_t LD3D9Renderer::BeginDraw(const RCPtr<LRenderContextInfo>&)
{
    return 0;
}

std::int32_t LD3D9Renderer::EndDraw()
{
    return 0;
}

void LD3D9Renderer::DrawText(const StringW&, const ConstRCPtr<LFont>&, const PointL&, const LColor&) {}

void LD3D9Renderer::DrawRect(const RectL&, const LColor&, float) {}

void LD3D9Renderer::FillRect(const RectL&, const LColor&) {}

void LD3D9Renderer::DrawLine(const PointF&, const PointF&, const LColor&, float) {}

void LD3D9Renderer::DrawLineSegments(PolylineF&, const LColor&, const PointF&, const PointF&, bool) {}

void LD3D9Renderer::DrawPolyline(PolylineF&, const LColor&, const PointF&, const PointF&, bool) {}

void LD3D9Renderer::DrawPolygon(PolylineF&, const LColor&, const PointF&, const PointF&, bool) {}

void LD3D9Renderer::FillPolygon(PolylineF&, const LColor&, const PointF&, const PointF&, bool) {}

std::int32_t LD3D9Renderer::DrawBitmap(const ConstRCPtr<LBitmap>&, const RectL&, ResizeType)
{
    return 0;
}

} // namespace Orvo
