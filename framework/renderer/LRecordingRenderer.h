#pragma once

#include "framework/renderer/LRenderer.h"

#include <string>
#include <vector>

namespace Orvo
{

// A renderer that draws nothing and writes down, one text line per operation, what it was asked
// to draw, in target coordinates (origin applied) with the clip in force when it is not the whole
// plane. Control tests compare these lines instead of pixels. Text is measured with a fixed model
// (every character half an em wide; the em is the point size at 96 pixels per inch), so layouts do
// not depend on the fonts installed. Owned by the test that made it.
class LRecordingRenderer : public LRenderer
{
public:
    // Not a window back-end: no renderer kind has this number.
    static constexpr std::int32_t RecordingKind = -1;

    std::int32_t GetFontMetrics(const ConstRCPtr<LFont>& font, std::int32_t& height, std::int32_t& ascent,
                                std::int32_t& descent) override;
    RectF& MeasureText(RectF& extent, const StringW& text, const ConstRCPtr<LFont>& font) override;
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
    void DrawLineSegments(PolylineF& polyline, const LColor& color, const PointF& offset, const PointF& scale,
                          bool keepCached) override;
    void DrawPolyline(PolylineF& polyline, const LColor& color, const PointF& offset, const PointF& scale,
                      bool keepCached) override;
    void DrawPolygon(PolylineF& polyline, const LColor& color, const PointF& offset, const PointF& scale,
                     bool keepCached) override;
    void FillPolygon(PolylineF& polyline, const LColor& color, const PointF& offset, const PointF& scale,
                     bool keepCached) override;
    std::int32_t DrawBitmap(const ConstRCPtr<LBitmap>& bitmap, const RectL& destination,
                            ResizeType resizeType) override;

    const std::vector<std::string>& GetRecords() const { return m_records; }
    // The records joined by line feeds, each line ended by one.
    std::string GetText() const;
    void Clear() { m_records.clear(); }

private:
    void Record(std::string operation);
    void RecordPolyline(const char* operation, PolylineF& polyline, const LColor& color, const PointF& offset,
                        const PointF& scale);
    std::string Rect(const RectL& rect) const;
    std::string Point(double x, double y) const;

    std::vector<std::string> m_records;
};

} // namespace Orvo
