/*
 * Draws the 2D back-end with Cairo into the back buffer of an LGDIRenderContextInfo. BeginDraw
 * takes the window's info, opens its frame and sets a transform of display scale then origin;
 * drawing calls made with no frame open return at once, except DrawBitmap, which throws. EndDraw
 * presents the frame and, at most once per purge period, purges the bitmap cache. Fonts are cached
 * by unique ID, polyline paths by handle and shape, and scaled bitmaps by source bitmap and device
 * size. Translate and SetClipRect update the base renderer's state first and then mirror it into
 * Cairo.
 */
#include "framework/renderer/LGDIRenderer.h"

#include "framework/platform/MonotonicClock.h"
#include "framework/renderer/CairoHandle.h"
#include "framework/renderer/DisplayScale.h"
#include "framework/renderer/LFont.h"
#include "framework/renderer/PixelFormat.h"
#include "framework/utilities/Exception.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace Orvo
{

namespace
{

constexpr std::string_view RendererFile = "Renderer\\Gdi\\GDIRenderer";
// Polyline scales within this of 1 on both axes are drawn without scaling.
constexpr double ScaleTolerance = 1.1920929e-6;
// Cairo keeps coordinates in 24.8 fixed point: the unclipped rectangle is brought inside that range.
constexpr double CairoLimit = 4194304.0;
// Polyline offsets are clamped like this before translating.
constexpr double OffsetLimit = 4503599627370496.0;

// Colours are quantised to 8 bits per channel, as the window shows them.
void SetSourceColor(cairo_t* cr, const LColor& color)
{
    // ToARGB puts alpha in the top byte: 0x80FF0000 is red at alpha 128/255.
    const std::uint32_t argb = ToARGB(color);
    cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                          (argb & 0xFF) / 255.0, (argb >> 24) / 255.0);
}

// Copies the bitmap's source rectangle into a new ARGB32 surface, premultiplied; pixels of the
// rectangle outside the image become transparent zero. A failed surface has no data, so the loop
// does nothing.
CairoSurface CreateSurfaceFromBitmap(const LBitmap& bitmap)
{
    const RectL& source = bitmap.GetSourceRect();
    CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, source.width, source.height));
    // Cairo requires a flush before its pixels are written directly and mark_dirty after.
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    const std::uint32_t* image = bitmap.GetImagePixels();
    const std::int32_t imageWidth = bitmap.GetImageWidth();
    const std::int32_t imageHeight = bitmap.GetImageHeight();
    for (std::int32_t y = 0; y < source.height && data != nullptr; ++y)
    {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        const std::int32_t imageY = source.y + y;
        for (std::int32_t x = 0; x < source.width; ++x)
        {
            const std::int32_t imageX = source.x + x;
            const bool inside = imageX >= 0 && imageY >= 0 && imageX < imageWidth && imageY < imageHeight;
            row[x] =
                inside ? PremultiplyPixel(image[static_cast<std::size_t>(imageY) * imageWidth + imageX]) : 0;
        }
    }
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

// The display scale lies beneath the origin: everything above it draws in skin units.
void ApplyTransform(cairo_t* cr, double scale, const PointD& origin)
{
    // Scale goes before translate, so the origin is in skin units: origin (10, 0) at scale 2 moves
    // drawing 20 device pixels.
    cairo_identity_matrix(cr);
    if (scale != 1.0)
        cairo_scale(cr, scale, scale);
    if (origin.x != 0.0 || origin.y != 0.0)
        cairo_translate(cr, origin.x, origin.y);
}

double ClampToCairo(double value)
{
    // Keeps device coordinates inside Cairo's fixed-point range, so a huge clip stays a valid
    // rectangle.
    return std::clamp(value, -CairoLimit, CairoLimit);
}

} // namespace

// A bitmap already scaled to its destination size, premultiplied as Cairo draws it.
class LGDIRenderer::LCachedBitmap : public virtual LRefCountedObject
{
public:
    explicit LCachedBitmap(CairoSurface surface) : m_surface(std::move(surface)) {}

    cairo_surface_t* GetSurface() const { return m_surface.get(); }

private:
    CairoSurface m_surface;
};

// A polyline's points converted to a Cairo path, filled with the even-odd rule.
class LGDIRenderer::LGraphicsPath : public virtual LRefCountedObject
{
public:
    explicit LGraphicsPath(CairoPath path) : m_path(std::move(path)) {}

    const cairo_path_t* GetPath() const { return m_path.get(); }

private:
    CairoPath m_path;
};

// One font resolved through fontconfig and scaled for 96 pixels per inch.
class LGDIRenderer::LCachedFont : public virtual LRefCountedObject
{
public:
    // Matches the font's name and its bold and italic bits through fontconfig, after configuration
    // and default substitutions; with no match Cairo's toy sans-serif face is used instead.
    LCachedFont(const LFont& font, float fontScale)
    {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY,
                           reinterpret_cast<const FcChar8*>(font.GetName().Convert().GetData()));
        FcPatternAddInteger(pattern, FC_WEIGHT,
                            (font.GetStyle() & LFont::Bold) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT,
                            (font.GetStyle() & LFont::Italic) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        FcPatternDestroy(pattern);
        if (match != nullptr)
        {
            // Rendering follows the options below, not the user's desktop settings, so that text
            // looks the same on every machine.
            for (const char* property : {FC_ANTIALIAS, FC_HINTING, FC_HINT_STYLE, FC_AUTOHINT, FC_RGBA,
                                         FC_LCD_FILTER, FC_EMBEDDED_BITMAP})
                FcPatternDel(match, property);
            m_face.reset(cairo_ft_font_face_create_for_pattern(match));
            FcPatternDestroy(match);
        }
        else
            m_face.reset(
                cairo_toy_font_face_create("sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL));

        // Points at 96 pixels per inch times the font scale: 12 points at scale 1 give 16 pixels.
        m_pixelSize = font.GetSize() * 96.0 / 72.0 * fontScale;
        cairo_matrix_t fontMatrix;
        cairo_matrix_t identity;
        // The font matrix is the em size; the identity device matrix keeps glyphs and metrics in
        // user units.
        cairo_matrix_init_scale(&fontMatrix, m_pixelSize, m_pixelSize);
        cairo_matrix_init_identity(&identity);
        const CairoFontOptions options(cairo_font_options_create());
        // Grey antialiasing, slight hinting and hinted metrics, so advances and extents land on
        // whole device units.
        cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_SLIGHT);
        cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_ON);
        m_scaledFont.reset(cairo_scaled_font_create(m_face.get(), &fontMatrix, &identity, options.get()));
        cairo_font_extents_t extents;
        cairo_scaled_font_extents(m_scaledFont.get(), &extents);
        // Cairo's ascent places DrawText's baseline; GetFontMetrics uses the design metrics read
        // next.
        m_ascent = extents.ascent;
        ReadDesignMetrics();
    }
    cairo_scaled_font_t* GetScaledFont() const { return m_scaledFont.get(); }
    // The same font rasterised for a device `scale` times denser, so text is drawn sharp rather than
    // enlarged; its metrics in skin units stay those of GetScaledFont, which layout measures with.
    cairo_scaled_font_t* GetDrawingFont(double scale)
    {
        if (scale == 1.0)
            return m_scaledFont.get();
        // One dense font per cached font, rebuilt only when the scale asked for differs from the
        // last one.
        if (!m_denseFont || m_denseScale != scale)
        {
            cairo_matrix_t fontMatrix;
            cairo_matrix_t deviceMatrix;
            cairo_matrix_init_scale(&fontMatrix, m_pixelSize, m_pixelSize);
            cairo_matrix_init_scale(&deviceMatrix, scale, scale);
            const CairoFontOptions options(cairo_font_options_create());
            // The dense font takes the same options as the measuring font, so both render alike.
            cairo_scaled_font_get_font_options(m_scaledFont.get(), options.get());
            m_denseFont.reset(
                cairo_scaled_font_create(m_face.get(), &fontMatrix, &deviceMatrix, options.get()));
            m_denseScale = scale;
        }
        return m_denseFont.get();
    }
    double GetPixelSize() const { return m_pixelSize; }
    double GetAscent() const { return m_ascent; }
    // Design units of the face: cell ascent and descent (both positive), line spacing, em height.
    double GetCellAscent() const { return m_cellAscent; }
    double GetCellDescent() const { return m_cellDescent; }
    double GetLineSpacing() const { return m_lineSpacing; }
    double GetEmHeight() const { return m_emHeight; }

private:
    void ReadDesignMetrics()
    {
        // Only a FreeType-backed face exposes design metrics; a toy face keeps the default
        // proportions.
        if (cairo_font_face_get_type(m_face.get()) == CAIRO_FONT_TYPE_FT)
            if (FT_Face face = cairo_ft_scaled_font_lock_face(m_scaledFont.get()); face != nullptr)
            {
                // A face that is not scalable or reports zero units per em keeps the defaults, so
                // GetFontMetrics never divides by zero.
                if (FT_IS_SCALABLE(face) && face->units_per_EM > 0)
                {
                    m_cellAscent = face->ascender;
                    m_cellDescent = -face->descender;
                    m_lineSpacing = face->height;
                    m_emHeight = face->units_per_EM;
                }
                // Every successful lock is paired with this unlock.
                cairo_ft_scaled_font_unlock_face(m_scaledFont.get());
            }
    }

    CairoFontFace m_face;
    CairoScaledFont m_scaledFont;
    CairoScaledFont m_denseFont;
    double m_denseScale = 1.0;
    double m_pixelSize = 0.0;
    double m_ascent = 0.0;
    // Typical proportions, for the rare face that reports no design metrics.
    double m_cellAscent = 905.0;
    double m_cellDescent = 212.0;
    double m_lineSpacing = 1150.0;
    double m_emHeight = 1000.0;
};

enum class LGDIRenderer::PathShape : std::int32_t
{
    Segments = 0,
    OpenLine = 1,
    Polygon = 2,
};

std::size_t LGDIRenderer::CashableBitmapDescriptor::GetHashBits(const CashableBitmapDescriptor& key)
{
    return GetBits<8, 4>(key.bitmap->GetHandle());
}

std::size_t LGDIRenderer::PathBucket(const std::int32_t& key)
{
    return GetBits<8, 4>(key);
}

std::size_t LGDIRenderer::FontBucket(const std::int32_t& key)
{
    return GetBits<8, 0>(key);
}

// The purge clock starts at construction, so the first purge comes no sooner than one period
// later.
LGDIRenderer::LGDIRenderer()
    : m_bitmapCache(CacheCapacity), m_pathCache(CacheCapacity), m_fontCache(CacheCapacity),
      m_lastPurgeTime(Platform::MonotonicClock::Milliseconds())
{
}

LGDIRenderer::~LGDIRenderer() = default;

// Built with the font scale of the moment of first use and kept under the font's unique ID; a
// later scale change does not rebuild it.
LGDIRenderer::LCachedFont& LGDIRenderer::GetCachedFont(const ConstRCPtr<LFont>& font)
{
    RCPtr<LCachedFont>& slot = m_fontCache.Get(font->GetUniqueID());
    if (!slot)
        slot = MakeRC<LCachedFont>(*font, m_fontScale);
    return *slot;
}

std::int32_t LGDIRenderer::GetFontMetrics(const ConstRCPtr<LFont>& font, std::int32_t& height,
                                          std::int32_t& ascent, std::int32_t& descent)
{
    const LCachedFont& cached = GetCachedFont(font);
    // Design units to pixels for the font's point size at 96 pixels per inch.
    const double toPixels = font->GetSize() * 96.0 / (cached.GetEmHeight() * 72.0);
    // The 0.499 bias moves each value away from zero before rounding: height and descent up, the
    // negative ascent down.
    height = RoundToInt(cached.GetLineSpacing() * toPixels + 0.499);
    ascent = RoundToInt(-cached.GetCellAscent() * toPixels - 0.499);
    descent = RoundToInt(cached.GetCellDescent() * toPixels + 0.499);
    return 0;
}

RectF& LGDIRenderer::MeasureText(RectF& extent, const StringW& text, const ConstRCPtr<LFont>& font)
{
    if (text.IsEmpty())
    {
        extent = {};
        return extent;
    }
    cairo_text_extents_t textExtents;
    cairo_scaled_font_text_extents(GetCachedFont(font).GetScaledFont(), text.Convert().GetData(),
                                   &textExtents);
    std::int32_t height = 0;
    std::int32_t ascent = 0;
    std::int32_t descent = 0;
    GetFontMetrics(font, height, ascent, descent);
    // Width is the advance, not the inked extent; y and height come from the design metrics of
    // GetFontMetrics, not Cairo's scaled extents.
    extent = {0.0f, static_cast<float>(ascent), static_cast<float>(textExtents.x_advance),
              static_cast<float>(height)};
    return extent;
}

std::int32_t LGDIRenderer::InitRenderContextInfo(const RectL& target, void* nativeWindow,
                                                 RCPtr<LRenderContextInfo>& info)
{
    // Any size and window are accepted; the back buffer itself is made by the first BeginDraw.
    info = MakeRC<LGDIRenderContextInfo>(target, nativeWindow);
    return 0;
}

std::int32_t LGDIRenderer::GetRendererKind() const
{
    return static_cast<std::int32_t>(RendererKind::TwoD);
}

std::int32_t LGDIRenderer::BeginDraw(const RCPtr<LRenderContextInfo>& info)
{
    // A null result, for a null info or another back-end's info, is rejected with E_INVALIDARG.
    RCPtr<LGDIRenderContextInfo> gdiInfo(info);
    if (!gdiInfo)
        return E_INVALIDARG;
    m_info = gdiInfo;
    // Must come before GetGraphics, which throws until a frame is open.
    m_info->PrepareBackBuffer();
    // The back buffer has 96 pixels per inch by definition.
    m_fontScale = 1.0f;
    cairo_t* cr = m_info->GetGraphics();
    // Speed over smoothness, as the skins are drawn pixel for pixel.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // The context is new each frame and starts at identity, so the transform is set again.
    ApplyTransform(cr, GetScale(), GetOrigin());
    return 0;
}

std::int32_t LGDIRenderer::EndDraw()
{
    // The info is released after presenting, so drawing between frames returns at once.
    if (m_info)
        m_info->Present();
    m_info = nullptr;
    const std::uint32_t now = Platform::MonotonicClock::Milliseconds();
    // Checked only when a frame ends, so at most one purge per PurgePeriodMs.
    if (now - m_lastPurgeTime > PurgePeriodMs)
    {
        PurgeBitmapCache();
        m_lastPurgeTime = now;
    }
    return 0;
}

std::int32_t LGDIRenderer::PurgeBitmapCache()
{
    // Purge is given the use counter read at the previous purge, and the counter is read anew for
    // the next one.
    const std::int32_t emptied = m_bitmapCache.Purge(m_purgeStamp);
    m_purgeStamp = m_bitmapCache.GetUseCounter();
    return emptied;
}

void LGDIRenderer::DrawText(const StringW& text, const ConstRCPtr<LFont>& font, const PointL& position,
                            const LColor& color)
{
    if (!m_info || text.IsEmpty() || !font)
        return;
    cairo_t* cr = m_info->GetGraphics();
    LCachedFont& cached = GetCachedFont(font);
    // The line box starts one pixel above the given point, as text layout expects.
    const double baseline = position.y - 1.0 + cached.GetAscent();
    SetSourceColor(cr, color);
    // At scale 1 the measuring font draws directly; otherwise glyph positions and rasterising come
    // from different fonts.
    if (GetScale() == 1.0)
    {
        cairo_set_scaled_font(cr, cached.GetScaledFont());
        cairo_move_to(cr, position.x, baseline);
        cairo_show_text(cr, text.Convert().GetData());
    }
    else
    {
        // The glyphs stand where the measuring font puts them, so the text fills exactly the width
        // layout gave it, and each is rasterised by the font made for the denser device.
        cairo_glyph_t* glyphs = nullptr;
        int count = 0;
        // Positions come from the measuring font, starting at the pen point; on failure nothing is
        // drawn, and cairo_glyph_free takes the null array too.
        if (cairo_scaled_font_text_to_glyphs(cached.GetScaledFont(), position.x, baseline,
                                             text.Convert().GetData(), -1, &glyphs, &count, nullptr, nullptr,
                                             nullptr) == CAIRO_STATUS_SUCCESS)
        {
            cairo_set_scaled_font(cr, cached.GetDrawingFont(GetScale()));
            cairo_show_glyphs(cr, glyphs, count);
        }
        cairo_glyph_free(glyphs);
    }

    const std::int32_t style = font->GetStyle();
    if ((style & (LFont::Underline | LFont::Strikeout)) != 0)
    {
        cairo_text_extents_t extents;
        cairo_scaled_font_text_extents(cached.GetScaledFont(), text.Convert().GetData(), &extents);
        // A 16-pixel font gives max(1, round(1.14)) = 1; 28 pixels give 2.
        const double thickness = std::max(1.0, std::round(cached.GetPixelSize() / 14.0));
        if (style & LFont::Underline)
            cairo_rectangle(cr, position.x, baseline + thickness, extents.x_advance, thickness);
        if (style & LFont::Strikeout)
            cairo_rectangle(cr, position.x, std::round(baseline - cached.GetAscent() * 0.3),
                            extents.x_advance, thickness);
        cairo_fill(cr);
    }
}

void LGDIRenderer::DrawRect(const RectL& rect, const LColor& color, float lineWidth)
{
    if (!m_info)
        return;
    cairo_t* cr = m_info->GetGraphics();
    // Pixel centres: a one-pixel outline covers the columns x and x + width, as the skins expect.
    cairo_rectangle(cr, rect.x + 0.5, rect.y + 0.5, rect.width, rect.height);
    cairo_set_line_width(cr, lineWidth);
    SetSourceColor(cr, color);
    cairo_stroke(cr);
}

void LGDIRenderer::FillRect(const RectL& rect, const LColor& color)
{
    if (!m_info)
        return;
    cairo_t* cr = m_info->GetGraphics();
    // Without the half-pixel shift a fill covers whole pixels: x to x + width - 1.
    cairo_rectangle(cr, rect.x, rect.y, rect.width, rect.height);
    SetSourceColor(cr, color);
    cairo_fill(cr);
}

void LGDIRenderer::DrawLine(const PointF& from, const PointF& to, const LColor& color, float width)
{
    if (!m_info)
        return;
    cairo_t* cr = m_info->GetGraphics();
    // Half-pixel shift as in DrawRect, so a one-pixel line covers one pixel row or column.
    cairo_move_to(cr, from.x + 0.5, from.y + 0.5);
    cairo_line_to(cr, to.x + 0.5, to.y + 0.5);
    cairo_set_line_width(cr, width);
    SetSourceColor(cr, color);
    cairo_stroke(cr);
}

void LGDIRenderer::DrawLineSegments(PolylineF& polyline, const LColor& color, const PointF& offset,
                                    const PointF& scale, bool keepCached)
{
    DrawPath(polyline, PathShape::Segments, false, color, offset, scale, keepCached);
}

void LGDIRenderer::DrawPolyline(PolylineF& polyline, const LColor& color, const PointF& offset,
                                const PointF& scale, bool keepCached)
{
    DrawPath(polyline, PathShape::OpenLine, false, color, offset, scale, keepCached);
}

void LGDIRenderer::DrawPolygon(PolylineF& polyline, const LColor& color, const PointF& offset,
                               const PointF& scale, bool keepCached)
{
    DrawPath(polyline, PathShape::Polygon, false, color, offset, scale, keepCached);
}

void LGDIRenderer::FillPolygon(PolylineF& polyline, const LColor& color, const PointF& offset,
                               const PointF& scale, bool keepCached)
{
    DrawPath(polyline, PathShape::Polygon, true, color, offset, scale, keepCached);
}

// Builds the polyline's Cairo path once in its own coordinates and caches it; each draw moves the
// origin by the offset through Translate, adds half a pixel for outlines and the scale on a saved
// state, appends the path, then fills or strokes and moves the origin back.
void LGDIRenderer::DrawPath(PolylineF& polyline, PathShape shape, bool fill, const LColor& color,
                            const PointF& offset, const PointF& scale, bool keepCached)
{
    if (!m_info)
        return;
    cairo_t* cr = m_info->GetGraphics();
    // A shape kind shares the polyline's handle, whose low four bits are always zero.
    const std::int32_t key = polyline.GetHandle() | static_cast<std::int32_t>(shape);
    // The polyline's changed flag goes to the cache lookup and is cleared right after, so it is
    // passed once per change.
    RCPtr<LGraphicsPath>& slot = m_pathCache.Get(key, polyline.changed);
    polyline.changed = false;
    if (!slot)
    {
        // Built under identity so the stored path stays in the polyline's own coordinates; save
        // and restore keep the frame's transform, and clearing the path before and after keeps the
        // frame's path from mixing in.
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_new_path(cr);
        const auto& points = polyline.points;
        if (shape == PathShape::Segments)
            for (std::size_t i = 0; i + 1 < points.size(); i += 2)
            {
                cairo_move_to(cr, points[i].x, points[i].y);
                cairo_line_to(cr, points[i + 1].x, points[i + 1].y);
            }
        else if (!points.empty())
        {
            cairo_move_to(cr, points[0].x, points[0].y);
            for (std::size_t i = 1; i < points.size(); ++i)
                cairo_line_to(cr, points[i].x, points[i].y);
            if (shape == PathShape::Polygon)
                cairo_close_path(cr);
        }
        CairoPath built(cairo_copy_path(cr));
        slot = MakeRC<LGraphicsPath>(std::move(built));
        cairo_new_path(cr);
        cairo_restore(cr);
        ++m_pathsBuilt;
    }
    // A counted reference of its own, so the path stays alive when Drop empties the slot.
    const RCPtr<LGraphicsPath> path = slot;
    if (!keepCached)
        m_pathCache.Drop(key);

    const PointD shift{std::clamp<double>(offset.x, -OffsetLimit, OffsetLimit),
                       std::clamp<double>(offset.y, -OffsetLimit, OffsetLimit)};
    // Through Translate the base renderer's origin moves too; the shift is undone at the end.
    Translate(shift);
    cairo_save(cr);
    // Outlines run through pixel centres; fills cover whole pixels.
    if (!fill)
        cairo_translate(cr, 0.5, 0.5);
    if (std::fabs(scale.x - 1.0f) > ScaleTolerance || std::fabs(scale.y - 1.0f) > ScaleTolerance)
        cairo_scale(cr, scale.x, scale.y);
    cairo_new_path(cr);
    cairo_append_path(cr, path->GetPath());
    // Cairo converted the path to device coordinates when appending it, so restoring keeps the
    // half pixel and scale in the path while the line width is measured in the frame's unscaled
    // transform.
    cairo_restore(cr);
    SetSourceColor(cr, color);
    if (fill)
    {
        // Even-odd, so overlapping or nested parts of a polygon leave holes.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill(cr);
    }
    else
    {
        cairo_set_line_width(cr, polyline.lineWidth);
        cairo_stroke(cr);
    }
    Translate({-shift.x, -shift.y});
}

RCPtr<LGDIRenderer::LCachedBitmap> LGDIRenderer::BuildCachedBitmap(const LBitmap& bitmap, std::int32_t width,
                                                                   std::int32_t height,
                                                                   ResizeType resizeType) const
{
    const RectL& source = bitmap.GetSourceRect();
    const bool sameSize = source.width == width && source.height == height;
    // An unknown resize type is rejected only when the size actually changes; same size returns
    // the source surface as it is.
    if (!sameSize && resizeType != ResizeType::Stretch && resizeType != ResizeType::Tile &&
        resizeType != ResizeType::Center)
        Throw<std::invalid_argument>("Invalid ResizeType passed to DrawBitmap.",
                                     ThrowSite{"Orvo::LGDIRenderer::DrawBitmap", RendererFile, 595});
    CairoSurface sourceSurface = CreateSurfaceFromBitmap(bitmap);
    if (sameSize)
        return MakeRC<LCachedBitmap>(std::move(sourceSurface));

    CairoSurface scaled(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    const CairoContext context(cairo_create(scaled.get()));
    cairo_t* cr = context.get();
    // SOURCE writes the pattern's pixels, transparent ones included, instead of blending them
    // over.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    switch (resizeType)
    {
    case ResizeType::Stretch:
        // E.g. 10 pixels to 30 scale by 3; nearest filtering keeps hard pixel edges and PAD
        // repeats the edge pixels instead of fading to transparent; max(…, 1) avoids dividing by
        // zero.
        cairo_scale(cr, static_cast<double>(width) / std::max(source.width, 1),
                    static_cast<double>(height) / std::max(source.height, 1));
        cairo_set_source_surface(cr, sourceSurface.get(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        break;
    case ResizeType::Tile:
        // One repeating fill whatever the number of tiles; tiles past the edge are cut there.
        cairo_set_source_surface(cr, sourceSurface.get(), 0, 0);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_REPEAT);
        break;
    case ResizeType::Center:
        // Whole-pixel offset: a 10-wide source in 25 starts at 7; a larger source gets a negative
        // offset and is cropped.
        cairo_set_source_surface(cr, sourceSurface.get(), (width - source.width) / 2,
                                 (height - source.height) / 2);
        break;
    }
    cairo_paint(cr);
    return MakeRC<LCachedBitmap>(std::move(scaled));
}

std::int32_t LGDIRenderer::DrawBitmap(const ConstRCPtr<LBitmap>& bitmap, const RectL& destination,
                                      ResizeType resizeType)
{
    // Unlike the other drawing calls, this one throws when no frame is open.
    if (!m_info)
        Throw<std::runtime_error>(ThrowSite{"Orvo::LGDIRenderer::DrawBitmap", RendererFile, 604});
    if (!bitmap)
        return E_INVALIDARG;
    // S_FALSE when there is nothing to draw.
    if (destination.width <= 0 || destination.height <= 0 || bitmap->GetWidth() <= 0 ||
        bitmap->GetHeight() <= 0)
        return S_FALSE;
    cairo_t* cr = m_info->GetGraphics();
    // On a denser screen the picture's denser copy is prepared at device size and drawn back down
    // by its factor, pixel for pixel at whole scales.
    const bool dense = GetScale() > 1.0 && bitmap->GetDenseVariant();
    const ConstRCPtr<LBitmap>& source = dense ? bitmap->GetDenseVariant() : bitmap;
    const std::int32_t factor = dense ? bitmap->GetDenseFactor() : 1;
    const std::int32_t width = destination.width * factor;
    const std::int32_t height = destination.height * factor;
    // The device size is part of the key, so each drawn size of a bitmap is cached on its own.
    RCPtr<LCachedBitmap>& slot = m_bitmapCache.Get({source, width, height});
    if (!slot)
    {
        slot = BuildCachedBitmap(*source, width, height, resizeType);
        ++m_bitmapsBuilt;
    }
    cairo_save(cr);
    cairo_translate(cr, destination.x, destination.y);
    if (factor != 1)
        cairo_scale(cr, 1.0 / factor, 1.0 / factor);
    cairo_set_source_surface(cr, slot->GetSurface(), 0, 0);
    // A picture without a denser copy is enlarged as whole pixels at whole scales.
    if (!dense && GetScale() != 1.0 && DisplayScale::IsWhole(GetScale()))
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    // In the scaled space the rectangle covers exactly the cached surface, that is the
    // destination.
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_fill(cr);
    cairo_restore(cr);
    return 0;
}

void LGDIRenderer::SetClipRect(const RectD& clip)
{
    // The base renderer keeps the clip even when no frame is open.
    LRenderer::SetClipRect(clip);
    if (!m_info)
        return;
    cairo_t* cr = m_info->GetGraphics();
    // Resetting makes the new clip replace the old one rather than intersect it.
    cairo_reset_clip(cr);
    const PointD& origin = GetOrigin();
    const double scale = GetScale();
    // In device space, where Cairo's coordinate range is known.
    const double left = ClampToCairo((origin.x + clip.x) * scale);
    const double top = ClampToCairo((origin.y + clip.y) * scale);
    const double right = ClampToCairo((origin.x + clip.GetRight()) * scale);
    const double bottom = ClampToCairo((origin.y + clip.GetBottom()) * scale);
    cairo_save(cr);
    // Identity because the edges are already in device space; Cairo's path survives the restore,
    // so cairo_clip still uses it.
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, left, top, std::max(right - left, 0.0), std::max(bottom - top, 0.0));
    cairo_restore(cr);
    cairo_clip(cr);
}

void LGDIRenderer::Translate(const PointD& delta)
{
    // The base renderer's origin changes first; the Cairo matrix is then rebuilt from identity
    // rather than adjusted.
    LRenderer::Translate(delta);
    if (m_info)
        ApplyTransform(m_info->GetGraphics(), GetScale(), GetOrigin());
}

LGDIRenderer::CacheStatistics LGDIRenderer::GetCacheStatistics() const
{
    // Bitmaps and paths built since construction, then the objects the two caches hold now.
    return {m_bitmapsBuilt, m_pathsBuilt, m_bitmapCache.GetObjectCount(), m_pathCache.GetObjectCount()};
}

} // namespace Orvo
