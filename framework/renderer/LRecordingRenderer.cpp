/*
 * Turns each drawing call into one text line appended to m_records, and GetText joins these lines.
 * Coordinates go through Point, which adds the current origin. Record adds the clip when it is
 * narrower than Unclipped on either axis. BeginDraw and EndDraw append straight to the list, so
 * their lines never carry a clip. Font metrics and text extents come only from the font's point
 * size.
 */
#include "framework/renderer/LRecordingRenderer.h"

#include "framework/renderer/LBitmap.h"
#include "framework/renderer/LFont.h"
#include "framework/utilities/StringConversion.h"

#include <cmath>
#include <cstdio>
#include <string_view>

namespace Orvo
{

namespace
{

constexpr double ScaleTolerance = 1.1920929e-6;

// Appends every part to one string (building texts with operator+ trips a false GCC 12 warning).
template <class... Parts> std::string Join(const Parts&... parts)
{
    // Each part must convert to std::string_view. The parts are appended in argument order.
    std::string text;
    (text.append(std::string_view(parts)), ...);
    return text;
}

std::string Number(double value)
{
    char text[32];
    // %g keeps six significant digits and drops trailing zeros: 12 prints "12", 0.5 prints "0.5",
    // and 1234567 prints "1.23457e+06".
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string Color(const LColor& color)
{
    char text[16];
    // Eight uppercase hex digits of ToARGB, after a '#'.
    std::snprintf(text, sizeof text, "#%08X", ToARGB(color));
    return text;
}

double EmPixels(const LFont& font)
{
    // Points to pixels at 96 per inch: 12 pt gives 16 px.
    return font.GetSize() * 96.0 / 72.0;
}

const char* ResizeName(ResizeType type)
{
    switch (type)
    {
    case ResizeType::Stretch:
        return "Stretch";
    case ResizeType::Tile:
        return "Tile";
    case ResizeType::Center:
        return "Center";
    }
    // Values outside the three named cases fall through the switch to here.
    return "Invalid";
}

} // namespace

std::int32_t LRecordingRenderer::GetFontMetrics(const ConstRCPtr<LFont>& font, std::int32_t& height,
                                                std::int32_t& ascent, std::int32_t& descent)
{
    // The font is dereferenced, so it must not be null. For 12 pt, em is 16, ascent is
    // -round(14.4) = -14, descent is round(4.0) = 4, and height is 18. The result is always 0.
    const double em = EmPixels(*font);
    ascent = -RoundToInt(em * 0.9);
    descent = RoundToInt(em * 0.25);
    height = descent - ascent;
    return 0;
}

RectF& LRecordingRenderer::MeasureText(RectF& extent, const StringW& text, const ConstRCPtr<LFont>& font)
{
    // Returns before the font is touched, so an empty text needs no font.
    if (text.IsEmpty())
    {
        extent = {};
        return extent;
    }
    std::int32_t height = 0;
    std::int32_t ascent = 0;
    std::int32_t descent = 0;
    GetFontMetrics(font, height, ascent, descent);
    // Every character is half an em wide. "Hello" at 12 pt gives the extent 0,-14 with size 40x18.
    extent = {0.0f, static_cast<float>(ascent), static_cast<float>(text.GetLength() * EmPixels(*font) * 0.5),
              static_cast<float>(height)};
    return extent;
}

std::int32_t LRecordingRenderer::InitRenderContextInfo(const RectL& target, void* nativeWindow,
                                                       RCPtr<LRenderContextInfo>& info)
{
    info = MakeRC<LRenderContextInfo>(target, nativeWindow);
    return 0;
}

std::int32_t LRecordingRenderer::GetRendererKind() const
{
    return RecordingKind;
}

std::int32_t LRecordingRenderer::BeginDraw(const RCPtr<LRenderContextInfo>& info)
{
    // A null info records a default-constructed rectangle. This line skips Record, so the origin
    // is not added and no clip is attached.
    const RectL target = info ? info->GetTargetRect() : RectL{};
    m_records.push_back(Join("BeginDraw ", Number(target.x), ",", Number(target.y), " ", Number(target.width),
                             "x", Number(target.height)));
    return 0;
}

std::int32_t LRecordingRenderer::EndDraw()
{
    m_records.emplace_back("EndDraw");
    return 0;
}

std::string LRecordingRenderer::Point(double x, double y) const
{
    // Adding the origin puts every recorded position in target coordinates.
    return Join(Number(GetOrigin().x + x), ",", Number(GetOrigin().y + y));
}

std::string LRecordingRenderer::Rect(const RectL& rect) const
{
    return Join(Point(rect.x, rect.y), " ", Number(rect.width), "x", Number(rect.height));
}

void LRecordingRenderer::Record(std::string operation)
{
    const RectD& clip = GetClipRect();
    // The clip is stored relative to the origin, so Point turns it back into target coordinates
    // for the record.
    if (clip.width < Unclipped || clip.height < Unclipped)
        operation += Join(" clip=", Point(clip.x, clip.y), " ", Number(clip.width), "x", Number(clip.height));
    m_records.push_back(std::move(operation));
}

void LRecordingRenderer::DrawText(const StringW& text, const ConstRCPtr<LFont>& font, const PointL& position,
                                  const LColor& color)
{
    std::string fontText = "none";
    if (font)
        fontText = Join(Narrow(font->GetName()), " ", Number(font->GetSize()), " ", Number(font->GetStyle()));
    Record(Join("DrawText \"", Narrow(text), "\" ", fontText, " at ", Point(position.x, position.y), " ",
                Color(color)));
}

void LRecordingRenderer::DrawRect(const RectL& rect, const LColor& color, float lineWidth)
{
    Record(Join("DrawRect ", Rect(rect), " ", Color(color), " width=", Number(lineWidth)));
}

void LRecordingRenderer::FillRect(const RectL& rect, const LColor& color)
{
    Record(Join("FillRect ", Rect(rect), " ", Color(color)));
}

void LRecordingRenderer::DrawLine(const PointF& from, const PointF& to, const LColor& color, float width)
{
    Record(Join("DrawLine ", Point(from.x, from.y), " ", Point(to.x, to.y), " ", Color(color),
                " width=", Number(width)));
}

void LRecordingRenderer::RecordPolyline(const char* operation, PolylineF& polyline, const LColor& color,
                                        const PointF& offset, const PointF& scale)
{
    // A scale within ScaleTolerance of 1 on both axes leaves the points unmultiplied. If either
    // axis differs, both axes are multiplied.
    const bool scaled =
        std::fabs(scale.x - 1.0f) > ScaleTolerance || std::fabs(scale.y - 1.0f) > ScaleTolerance;
    std::string text = operation;
    for (const PointF& point : polyline.points)
        text += Join(" ", Point(offset.x + (scaled ? point.x * scale.x : point.x),
                                offset.y + (scaled ? point.y * scale.y : point.y)));
    // The changed flag is cleared on every call, whether or not the points were scaled.
    polyline.changed = false;
    Record(Join(text, " ", Color(color), " width=", Number(polyline.lineWidth)));
}

void LRecordingRenderer::DrawLineSegments(PolylineF& polyline, const LColor& color, const PointF& offset,
                                          const PointF& scale, bool)
{
    // The keepCached argument is ignored. The four polyline operations differ only in the name
    // they record.
    RecordPolyline("DrawLineSegments", polyline, color, offset, scale);
}

void LRecordingRenderer::DrawPolyline(PolylineF& polyline, const LColor& color, const PointF& offset,
                                      const PointF& scale, bool)
{
    RecordPolyline("DrawPolyline", polyline, color, offset, scale);
}

void LRecordingRenderer::DrawPolygon(PolylineF& polyline, const LColor& color, const PointF& offset,
                                     const PointF& scale, bool)
{
    RecordPolyline("DrawPolygon", polyline, color, offset, scale);
}

void LRecordingRenderer::FillPolygon(PolylineF& polyline, const LColor& color, const PointF& offset,
                                     const PointF& scale, bool)
{
    RecordPolyline("FillPolygon", polyline, color, offset, scale);
}

std::int32_t LRecordingRenderer::DrawBitmap(const ConstRCPtr<LBitmap>& bitmap, const RectL& destination,
                                            ResizeType resizeType)
{
    std::string source = "none";
    if (bitmap)
    {
        const RectL& rect = bitmap->GetSourceRect();
        source = Join("\"", Narrow(bitmap->GetName()), "\" ", Number(rect.x), ",", Number(rect.y), " ",
                      Number(rect.width), "x", Number(rect.height));
    }
    Record(Join("DrawBitmap ", source, " -> ", Rect(destination), " ", ResizeName(resizeType)));
    // A null bitmap is still recorded, as "none", but the call reports E_INVALIDARG.
    return bitmap ? 0 : E_INVALIDARG;
}

std::string LRecordingRenderer::GetText() const
{
    std::string text;
    // Every record is followed by a line feed, so an empty list gives an empty string.
    for (const std::string& record : m_records)
        text.append(record).append("\n");
    return text;
}

} // namespace Orvo
