/*
 * Implements the OpenGL renderer. Construction makes a GL context for an OpenGL window and loads
 * the GL entry points. InitRenderContextInfo wraps each target window and sets fixed-function
 * state once. Each frame runs BeginDraw, the draw calls, then EndDraw. BeginDraw makes the context
 * current on that window, rebuilds viewport and projection when the target rectangle changed, and
 * pushes the modelview matrix. EndDraw pops it, copies back to front when double-buffered, purges
 * the caches every so many frames and releases the context. Draw calls do nothing outside that
 * bracket. Bitmaps use a texture cache keyed by bitmap handle, and kept geometry uses four
 * display-list caches keyed by polyline handle.
 */
#include "framework/renderer/LGLRenderer.h"

#include "framework/objectbase/DebugTracer.h"
#include "framework/platform/GLContext.h"
#include "framework/platform/MessageBox.h"
#include "framework/platform/NativeWindow.h"
#include "framework/renderer/CGLPolygon.h"
#include "framework/renderer/LGLFunctions.h"
#include "framework/utilities/Exception.h"
#include "framework/utilities/StringConversion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace Orvo
{

// Chooses the primitive and the display-list cache in DrawGeometry; Outline and Fill are partners
// that share a polyline's handle.
enum class LGLRenderer::Geometry : std::int32_t
{
    Segments,
    Polyline,
    Outline,
    Fill,
};

namespace
{

// Shared file tag for every ThrowSite raised in this file.
constexpr std::string_view RendererFile = "Renderer\\OpenGL\\GLRenderer";
// Scale components closer to 1 than this skip glScalef in DrawGeometry.
constexpr double ScaleTolerance = 1.1920929e-6;
// Message-box icons, as the framework's flags number them.
constexpr unsigned ExclamationIcon = 0x30;
constexpr unsigned WarningIcon = 0x30;
// Longest system error text FormatSystemError keeps; a 300-character driver message is cut to 180
// before substitution.
constexpr std::size_t MaxSystemText = 180;

const LGLFunctions& GL()
{
    return LGLFunctions::Get();
}

void SetColor(const LColor& color)
{
    GL().glColor4f(color.red, color.green, color.blue, color.alpha);
}

void EnableBlending()
{
    // Most draw paths call this again rather than trusting state left by the previous call or by
    // PresentBackBuffer.
    GL().glEnable(GL_BLEND);
    GL().glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// Replaces the first %d and %s of a message with the error code and text.
StringW FormatSystemError(StringW message, int code, std::string text)
{
    if (text.size() > MaxSystemText)
        text.resize(MaxSystemText);
    std::wstring formatted(message.GetData());
    // Only the first occurrence of each placeholder is replaced; a message without %d or %s passes
    // through unchanged.
    if (const std::size_t at = formatted.find(L"%d"); at != std::wstring::npos)
        formatted.replace(at, 2, std::to_wstring(code));
    if (const std::size_t at = formatted.find(L"%s"); at != std::wstring::npos)
        formatted.replace(at, 2, StringW(text.c_str()).GetData());
    return StringW(formatted.c_str());
}

std::int64_t RoundToInt64(double value)
{
    // Rounds half away from zero, then clamps so the cast to int64 cannot overflow for huge
    // inputs; ApplyScissor narrows again to int32 afterwards.
    constexpr double Limit = 4611686018427387904.0;
    return static_cast<std::int64_t>(std::clamp(RoundHalfAway(value), -Limit, Limit));
}

} // namespace

LGLRenderer::LGLRenderer(const RCPtr<LFontRenderer>& fontRenderer, Platform::NativeWindow* window,
                         const TextLookup& texts)
    : m_fontRenderer(fontRenderer), m_fillLists(DisplayListCacheCapacity),
      m_outlineLists(DisplayListCacheCapacity), m_segmentLists(DisplayListCacheCapacity),
      m_polylineLists(DisplayListCacheCapacity), m_textures(TextureCacheCapacity), m_texts(texts)
{
    // Looked up once; every later error box reuses the caption and the update-driver advice.
    m_caption = Text(L"GL_ERROR_CAPTION");
    m_updateDriver = Text(L"GL_ERROR_UPDATE_DRIVER");
    const ThrowSite constructor{"Orvo::LGLRenderer::LGLRenderer", RendererFile, 0};
    // The window must have been made for OpenGL; otherwise the pixel-format box is shown and
    // construction throws before any context exists.
    if (window == nullptr || !window->IsOpenGl())
    {
        ShowError(L"GL_ERROR_MESSAGE_CHOOSE_PIXEL_FORMAT", ExclamationIcon);
        Throw<std::runtime_error>(ThrowSite{constructor.function, constructor.file, 264});
    }
    std::string error;
    // Entry points are loaded only once a context exists, and a failed load discards the context,
    // so both failures reach the same error path below with error filled in.
    m_context = Platform::GLContext::Create(*window, &error);
    if (m_context && LGLFunctions::Load(&error) == nullptr)
        m_context.reset();
    if (!m_context)
    {
        DebugTracer::Instance().TraceLine(1, "No OpenGL context: %s", error.c_str());
        ShowError(L"GL_ERROR_MESSAGE_CREATE_CONTEXT", 0);
        Throw<std::runtime_error>(ThrowSite{constructor.function, constructor.file, 297});
    }
    // EndDraw reads this to decide whether the back buffer is copied to the front.
    m_doubleBuffered = m_context->IsDoubleBuffered();
}

LGLRenderer::~LGLRenderer()
{
    // GL names go with the context, but deleting them while it is current keeps the driver's
    // bookkeeping exact when a context is shared.
    if (m_currentInfo && m_context->MakeCurrent(m_currentInfo->GetWindow()))
    {
        ReleaseCaches();
        // Pairs with the MakeCurrent in the condition, leaving no context current after the caches
        // are emptied.
        m_context->Release();
    }
}

StringW LGLRenderer::Text(const wchar_t* id) const
{
    // Without a lookup the identifier itself is the text, so the box would show
    // L"GL_ERROR_CAPTION" as its caption.
    return m_texts ? m_texts(id) : StringW(id);
}

void LGLRenderer::ShowError(const wchar_t* messageId, unsigned icon, const StringW& message) const
{
    // A non-empty message overrides the identifier; MakeCurrent uses this with a null identifier
    // to show its formatted system error. The update-driver advice is appended in both cases.
    const StringW text = (message.IsEmpty() ? Text(messageId) : message) + m_updateDriver;
    Platform::MessageBox::Show({Narrow(text), Narrow(m_caption), icon, nullptr});
}

std::int32_t LGLRenderer::GetFontMetrics(const ConstRCPtr<LFont>& font, std::int32_t& height,
                                         std::int32_t& ascent, std::int32_t& descent)
{
    // E_FAIL without a font renderer, leaving height, ascent and descent untouched.
    if (!m_fontRenderer)
        return E_FAIL;
    return m_fontRenderer->GetFontMetrics(font, height, ascent, descent);
}

RectF& LGLRenderer::MeasureText(RectF& extent, const StringW& text, const ConstRCPtr<LFont>& font)
{
    // A missing font renderer or font yields an empty rectangle, not an error.
    extent = m_fontRenderer && font ? m_fontRenderer->MeasureText(text, font) : RectF{};
    return extent;
}

std::int32_t LGLRenderer::InitRenderContextInfo(const RectL& target, void* nativeWindow,
                                                RCPtr<LRenderContextInfo>& info)
{
    auto* window = static_cast<Platform::NativeWindow*>(nativeWindow);
    if (window == nullptr || !window->IsOpenGl())
    {
        ShowError(L"GL_ERROR_MESSAGE_SET_PIXEL_FORMAT", WarningIcon);
        Throw<std::runtime_error>(ThrowSite{"Orvo::LGLRenderer::InitRenderContextInfo", RendererFile, 461});
    }
    // info is set before MakeCurrent, so the caller keeps the context info even when the state
    // setup below is skipped; the result is 0 either way.
    const RCPtr<LGLRenderContextInfo> made = MakeRC<LGLRenderContextInfo>(target, *window);
    info = made;
    if (!MakeCurrent(*made))
        return 0;
    const LGLFunctions& gl = GL();
    // One-time fixed-function state for this window: transparent clear colour, white current
    // colour, no lighting, depth or culling, with 2D texturing and alpha blending on.
    gl.glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    gl.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    for (const GLenum capability : {GL_LIGHTING, GL_DITHER, GL_DEPTH_TEST, GL_CULL_FACE, GL_POLYGON_SMOOTH})
        gl.glDisable(capability);
    gl.glShadeModel(GL_SMOOTH);
    gl.glEnable(GL_TEXTURE_2D);
    EnableBlending();
    for (const GLenum hint : {GL_LINE_SMOOTH_HINT, GL_POLYGON_SMOOTH_HINT, GL_PERSPECTIVE_CORRECTION_HINT})
        gl.glHint(hint, GL_NICEST);
    // Uploaded pixel rows are byte-packed, with no padding to a four-byte boundary.
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.glEnable(GL_ALPHA_TEST);
    // Only fragments whose alpha exceeds this threshold are written, so fully transparent texels
    // never touch the buffer.
    gl.glAlphaFunc(GL_GREATER, 0.003921569f);
    gl.glEnable(GL_POINT_SMOOTH);
    gl.glEnable(GL_LINE_SMOOTH);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glLoadIdentity();
    // Pairs with the MakeCurrent above; the context is current only during setup and frames.
    m_context->Release();
    return 0;
}

std::int32_t LGLRenderer::GetRendererKind() const
{
    return static_cast<std::int32_t>(RendererKind::OpenGL);
}

bool LGLRenderer::MakeCurrent(LGLRenderContextInfo& info)
{
    std::string error;
    if (m_context->MakeCurrent(info.GetWindow(), &error))
        return true;
    // %d receives 0 and %s the platform's error text, truncated to MaxSystemText.
    ShowError(nullptr, 0, FormatSystemError(Text(L"GL_ERROR_MESSAGE_MAKE_CONTEXT_CURRENT"), 0, error));
    return false;
}

std::int32_t LGLRenderer::SetViewport(const RectL& viewport)
{
    // The base class records the viewport that BeginDraw compares against the target rectangle, so
    // this GL work runs only when that rectangle changes.
    LRenderer::SetViewport(viewport);
    const LGLFunctions& gl = GL();
    gl.glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    gl.glMatrixMode(GL_PROJECTION);
    gl.glLoadIdentity();
    // y grows downwards and one unit is one pixel.
    gl.gluOrtho2D(0.0, viewport.width, viewport.height, 0.0);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glLoadIdentity();
    return 0;
}

std::int32_t LGLRenderer::BeginDraw(const RCPtr<LRenderContextInfo>& info)
{
    const RCPtr<LGLRenderContextInfo> glInfo(info);
    if (!glInfo)
        return E_INVALIDARG;
    // Switching windows clears the recorded viewport, so the comparison below forces SetViewport
    // unless the new target rectangle is itself empty.
    if (glInfo != m_currentInfo)
    {
        m_currentInfo = glInfo;
        LRenderer::SetViewport({});
    }
    // The result is ignored: a failure has already shown its error box, and the frame continues.
    MakeCurrent(*glInfo);
    if (!(glInfo->GetTargetRect() == GetViewport()))
        SetViewport(glInfo->GetTargetRect());
    const LGLFunctions& gl = GL();
    gl.glEnable(GL_SCISSOR_TEST);
    // Pushed so every Translate made during the frame is undone by the pop in EndDraw.
    gl.glPushMatrix();
    // m_drawing gates every draw call and lets SetClipRect and Translate reach GL only inside a
    // frame.
    m_drawing = true;
    // Applied after m_drawing is set, from the clip and origin the base class holds.
    ApplyScissor();
    return 0;
}

std::int32_t LGLRenderer::EndDraw()
{
    // Without a matching BeginDraw nothing happens, so a second EndDraw is harmless.
    if (!m_drawing)
        return 0;
    const LGLFunctions& gl = GL();
    // Pending errors are read and discarded before and after presenting, so they do not carry into
    // the next frame.
    DrainErrors();
    gl.glPopMatrix();
    gl.glDisable(GL_SCISSOR_TEST);
    gl.glFlush();
    if (m_doubleBuffered)
        PresentBackBuffer();
    DrainErrors();
    ++m_frameCount;
    // Unsigned subtraction stays correct when m_frameCount wraps; with PurgeFrames 7200 and a last
    // purge at frame 0, the purge runs when the count reaches 7201.
    if (m_frameCount - m_lastPurgeFrame > PurgeFrames)
    {
        Purge();
        m_lastPurgeFrame = m_frameCount;
    }
    m_drawing = false;
    // Released every frame; the next BeginDraw makes it current again.
    m_context->Release();
    return 0;
}

void LGLRenderer::DrainErrors() const
{
    // At most 32 errors are read, so a context that keeps reporting errors cannot loop forever.
    for (int i = 0; i < 32 && GL().glGetError() != GL_NO_ERROR; ++i)
    {
    }
}

// The back buffer keeps the frame, since only the update region is redrawn; a swap would leave it
// undefined, so the whole back buffer is copied to the front instead.
void LGLRenderer::PresentBackBuffer() const
{
    const LGLFunctions& gl = GL();
    const RectL& viewport = GetViewport();
    // Reading from the back buffer and drawing into the front turns glCopyPixels into a
    // back-to-front copy.
    gl.glReadBuffer(GL_BACK);
    gl.glDrawBuffer(GL_FRONT);
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPushMatrix();
    gl.glLoadIdentity();
    // y points up with the origin at the bottom-left, so raster position (0,0) is the window's
    // lower-left corner, where glCopyPixels also starts reading.
    gl.gluOrtho2D(0.0, viewport.width, 0.0, viewport.height);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPushMatrix();
    gl.glLoadIdentity();
    // Texturing, blending and alpha testing would alter the copied pixels; only alpha testing is
    // turned back on here, and draw calls set the others themselves.
    for (const GLenum capability : {GL_TEXTURE_2D, GL_BLEND, GL_ALPHA_TEST})
        gl.glDisable(capability);
    gl.glRasterPos2i(0, 0);
    gl.glEnable(GL_COLOR_LOGIC_OP);
    gl.glLogicOp(GL_COPY);
    gl.glCopyPixels(0, 0, viewport.width, viewport.height, GL_COLOR);
    gl.glDisable(GL_COLOR_LOGIC_OP);
    gl.glEnable(GL_ALPHA_TEST);
    gl.glPopMatrix();
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPopMatrix();
    gl.glMatrixMode(GL_MODELVIEW);
    // Later frames draw into the back buffer again, which keeps the content this copy showed.
    gl.glDrawBuffer(GL_BACK);
    gl.glFlush();
}

// Releases what was not used since the previous purge: the next purge's stamp is the first use
// after this one.
void LGLRenderer::Purge()
{
    // Slot 0 of m_purgeStamps belongs to textures and slots 1 to 4 to the list caches. If the
    // texture counter stands at 500 now, the stamp becomes 501, and the next purge keeps only
    // textures used after this one.
    m_textures.Purge(m_purgeStamps[0]);
    m_purgeStamps[0] = m_textures.GetUseCounter() + 1;
    // Order must match m_purgeStamps: lists[i] uses stamp i + 1.
    DisplayListCache* lists[] = {&m_fillLists, &m_outlineLists, &m_segmentLists, &m_polylineLists};
    for (std::size_t i = 0; i < std::size(lists); ++i)
    {
        lists[i]->Purge(m_purgeStamps[i + 1]);
        m_purgeStamps[i + 1] = lists[i]->GetUseCounter() + 1;
    }
}

void LGLRenderer::ReleaseCaches()
{
    m_fontRenderer = nullptr;
    // A stamp one past the counter makes every entry count as unused, emptying the cache while the
    // destructor holds the context current.
    m_textures.Purge(m_textures.GetUseCounter() + 1);
    for (DisplayListCache* lists : {&m_fillLists, &m_outlineLists, &m_segmentLists, &m_polylineLists})
        lists->Purge(lists->GetUseCounter() + 1);
}

LGLRenderer::CacheStatistics LGLRenderer::GetCacheStatistics() const
{
    // The made, compiled and drawn counters accumulate over the renderer's life; the object counts
    // are read fresh from the caches.
    CacheStatistics statistics = m_statistics;
    statistics.textures = m_textures.GetObjectCount();
    statistics.lists = m_fillLists.GetObjectCount() + m_outlineLists.GetObjectCount() +
                       m_segmentLists.GetObjectCount() + m_polylineLists.GetObjectCount();
    return statistics;
}

void LGLRenderer::SetClipRect(const RectD& clip)
{
    // Outside a frame only the base class records the clip; BeginDraw applies it to GL at the
    // start of the next frame.
    LRenderer::SetClipRect(clip);
    if (m_drawing)
        ApplyScissor();
}

void LGLRenderer::Translate(const PointD& delta)
{
    // The base origin always moves, and ApplyScissor reads it. Inside a frame the modelview matrix
    // moves too, and EndDraw's pop undoes that.
    LRenderer::Translate(delta);
    if (m_drawing)
        GL().glTranslated(delta.x, delta.y, 0.0);
}

// GL's scissor box counts from the bottom-left corner of the window.
void LGLRenderer::ApplyScissor()
{
    const PointD& origin = GetOrigin();
    const RectD& clip = GetClipRect();
    const RectL& viewport = GetViewport();
    // With viewport height 600, origin (10,20) and clip (5,5,100,50), the box becomes x 15, y 600
    // - 75 = 525, width 100, height 50.
    std::int64_t x = RoundToInt64(origin.x + clip.x);
    std::int64_t y = RoundToInt64(viewport.height - (origin.y + clip.y + clip.height));
    std::int64_t width = RoundToInt64(clip.width);
    std::int64_t height = RoundToInt64(clip.height);
    // Parts past the left or bottom edge are trimmed, so x -30 with width 100 becomes x 0 with
    // width 70.
    if (x < 0)
    {
        width += x;
        x = 0;
    }
    if (y < 0)
    {
        height += y;
        y = 0;
    }
    // An empty clip becomes a 1×1 box at x equal to the viewport width, just right of the last
    // column, so nothing in the viewport is drawn.
    if (width < 1 || height < 1)
        m_scissor = {viewport.width, 0, 1, 1};
    else
    {
        // Values are capped at int32 for glScissor; a box reaching past the right or top edge is
        // left as it is.
        constexpr std::int64_t Limit = std::numeric_limits<std::int32_t>::max();
        m_scissor = {static_cast<std::int32_t>(std::min(x, Limit)),
                     static_cast<std::int32_t>(std::min(y, Limit)),
                     static_cast<std::int32_t>(std::min(width, Limit)),
                     static_cast<std::int32_t>(std::min(height, Limit))};
    }
    GL().glScissor(m_scissor.x, m_scissor.y, m_scissor.width, m_scissor.height);
}

void LGLRenderer::DrawText(const StringW& text, const ConstRCPtr<LFont>& font, const PointL& position,
                           const LColor& color)
{
    // Needs a frame, a font renderer with a glyph processor, a font and non-empty text; otherwise
    // nothing is drawn.
    if (!m_drawing || !m_fontRenderer || !m_fontRenderer->GetGlyphProcessor() || !font || text.IsEmpty())
        return;
    const LGLFunctions& gl = GL();
    gl.glEnable(GL_TEXTURE_2D);
    gl.glBindTexture(GL_TEXTURE_2D, 0);
    SetColor(color);
    // TextureMode is modulate, so the colour set above tints whatever textures the glyph pipeline
    // binds.
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, TextureMode);
    EnableBlending();
    const PointD shift{static_cast<double>(position.x), static_cast<double>(position.y)};
    // Text is rendered at the origin, so the position is applied as a translation of both the base
    // origin and the matrix, then undone exactly.
    Translate(shift);
    m_fontRenderer->RenderText(text, font, *m_fontRenderer->GetGlyphProcessor(), 0, 0.0f,
                               LGlyphProcessor::DrawPass);
    Translate({-shift.x, -shift.y});
}

void LGLRenderer::DrawRect(const RectL& rect, const LColor& color, float lineWidth)
{
    if (!m_drawing)
        return;
    const LGLFunctions& gl = GL();
    EnableBlending();
    gl.glDisable(GL_TEXTURE_2D);
    gl.glLineWidth(lineWidth);
    SetColor(color);
    // Through pixel centres: a one-pixel outline covers the columns x and x + width.
    const float left = static_cast<float>(std::min(rect.x, rect.GetRight())) + 0.5f;
    const float top = static_cast<float>(std::min(rect.y, rect.GetBottom())) + 0.5f;
    const float right = static_cast<float>(std::max(rect.x, rect.GetRight())) + 0.5f;
    const float bottom = static_cast<float>(std::max(rect.y, rect.GetBottom())) + 0.5f;
    // Five vertices return to the first corner, closing the rectangle.
    gl.glBegin(GL_LINE_STRIP);
    gl.glVertex2f(left, top);
    gl.glVertex2f(right, top);
    gl.glVertex2f(right, bottom);
    gl.glVertex2f(left, bottom);
    gl.glVertex2f(left, top);
    gl.glEnd();
}

void LGLRenderer::FillRect(const RectL& rect, const LColor& color)
{
    if (!m_drawing)
        return;
    const LGLFunctions& gl = GL();
    SetColor(color);
    gl.glDisable(GL_TEXTURE_2D);
    EnableBlending();
    // min/max order the corners, so a rectangle whose right or bottom edge lies before its origin
    // still fills.
    const auto left = static_cast<float>(std::min(rect.x, rect.GetRight()));
    const auto top = static_cast<float>(std::min(rect.y, rect.GetBottom()));
    const auto right = static_cast<float>(std::max(rect.x, rect.GetRight()));
    const auto bottom = static_cast<float>(std::max(rect.y, rect.GetBottom()));
    // No half-pixel shift here: edges on integer coordinates cover whole pixels, so (0,0)–(2,1)
    // fills exactly two pixels.
    gl.glBegin(GL_QUADS);
    gl.glVertex2f(left, top);
    gl.glVertex2f(left, bottom);
    gl.glVertex2f(right, bottom);
    gl.glVertex2f(right, top);
    gl.glEnd();
}

void LGLRenderer::DrawLine(const PointF& from, const PointF& to, const LColor& color, float width)
{
    if (!m_drawing)
        return;
    const LGLFunctions& gl = GL();
    EnableBlending();
    gl.glDisable(GL_TEXTURE_2D);
    gl.glLineWidth(width);
    SetColor(color);
    gl.glBegin(GL_LINES);
    // The half-pixel shift puts the line on pixel centres, as DrawRect does.
    gl.glVertex2f(from.x + 0.5f, from.y + 0.5f);
    gl.glVertex2f(to.x + 0.5f, to.y + 0.5f);
    gl.glEnd();
}

void LGLRenderer::DrawLineSegments(PolylineF& polyline, const LColor& color, const PointF& offset,
                                   const PointF& scale, bool keepCached)
{
    DrawGeometry(polyline, Geometry::Segments, color, offset, scale, keepCached);
}

void LGLRenderer::DrawPolyline(PolylineF& polyline, const LColor& color, const PointF& offset,
                               const PointF& scale, bool keepCached)
{
    DrawGeometry(polyline, Geometry::Polyline, color, offset, scale, keepCached);
}

void LGLRenderer::DrawPolygon(PolylineF& polyline, const LColor& color, const PointF& offset,
                              const PointF& scale, bool keepCached)
{
    DrawGeometry(polyline, Geometry::Outline, color, offset, scale, keepCached);
}

void LGLRenderer::FillPolygon(PolylineF& polyline, const LColor& color, const PointF& offset,
                              const PointF& scale, bool keepCached)
{
    DrawGeometry(polyline, Geometry::Fill, color, offset, scale, keepCached);
}

void LGLRenderer::DrawGeometry(PolylineF& polyline, Geometry geometry, const LColor& color,
                               const PointF& offset, const PointF& scale, bool keepCached)
{
    if (!m_drawing)
        return;
    const LGLFunctions& gl = GL();
    const bool fill = geometry == Geometry::Fill;
    gl.glPushMatrix();
    // Outlines run through pixel centres; fills cover whole pixels.
    const float centre = fill ? 0.0f : 0.5f;
    // Offset, centring and scale go into the pushed matrix and stay out of the display list, so
    // one cached list serves any position and scale; the pop below restores the matrix.
    gl.glTranslated(offset.x + centre, offset.y + centre, 0.0);
    if (std::fabs(scale.x - 1.0f) > ScaleTolerance || std::fabs(scale.y - 1.0f) > ScaleTolerance)
        gl.glScalef(scale.x, scale.y, 1.0f);
    gl.glDisable(GL_TEXTURE_2D);
    SetColor(color);
    // Only fills enable blending here; the outline's emit enables it inside its own list.
    if (fill)
        EnableBlending();

    // The lambdas capture these by reference and run only during this call, either drawing
    // directly or while a list compiles.
    const std::vector<PointF>& points = polyline.points;
    const float lineWidth = polyline.lineWidth;
    const auto drawArray = [&points](GLenum mode, std::size_t count)
    {
        const LGLFunctions& f = GL();
        f.glEnableClientState(GL_VERTEX_ARRAY);
        // GL dereferences client arrays when glDrawArrays runs, so a compiled list stores the
        // vertices themselves. Later edits to points reach the screen only once changed is set.
        f.glVertexPointer(2, GL_FLOAT, 0, points.data());
        f.glDrawArrays(mode, 0, static_cast<GLsizei>(count));
        f.glDisableClientState(GL_VERTEX_ARRAY);
    };
    switch (geometry)
    {
    case Geometry::Segments:
        DrawCached(m_segmentLists, nullptr, polyline.GetHandle(), polyline.changed, keepCached,
                   [&]
                   {
                       GL().glLineWidth(lineWidth);
                       // Clearing the lowest bit drops an unpaired last point, so 5 points draw 2
                       // segments.
                       drawArray(GL_LINES, points.size() & ~std::size_t{1});
                   });
        break;
    case Geometry::Polyline:
        DrawCached(m_polylineLists, nullptr, polyline.GetHandle(), polyline.changed, keepCached,
                   [&]
                   {
                       GL().glLineWidth(lineWidth);
                       drawArray(GL_LINE_STRIP, points.size());
                   });
        break;
    case Geometry::Outline:
        // Outline and fill of one polyline share its handle, so rebuilding either drops the
        // partner's list, which was built from the same now-changed points.
        DrawCached(m_outlineLists, &m_fillLists, polyline.GetHandle(), polyline.changed, keepCached,
                   [&]
                   {
                       EnableBlending();
                       GL().glDisable(GL_TEXTURE_2D);
                       GL().glLineWidth(lineWidth);
                       // Closed, as the renderer interface promises and the 2D back-end draws.
                       drawArray(GL_LINE_LOOP, points.size());
                   });
        break;
    case Geometry::Fill:
        DrawCached(m_fillLists, &m_outlineLists, polyline.GetHandle(), polyline.changed, keepCached,
                   [&] { CGLPolygon::Fill(points); });
        break;
    }
    gl.glPopMatrix();
    DrainErrors();
}

void LGLRenderer::DrawCached(DisplayListCache& cache, DisplayListCache* partner, std::int32_t handle,
                             bool& changed, bool keep, const std::function<void()>& emit)
{
    // Not kept: any list for the handle, and its partner's, is dropped and the shape drawn
    // immediately.
    if (!keep)
    {
        cache.Drop(handle);
        if (partner != nullptr)
            partner->Drop(handle);
        emit();
        return;
    }
    // changed is consumed here, so the next kept draw of unchanged points replays the cached list.
    // A rebuild is passed to Get, and compiling happens whenever the slot it returns is empty.
    const bool rebuild = changed;
    changed = false;
    if (rebuild && partner != nullptr)
        partner->Drop(handle);
    RCPtr<LGLDisplayList>& slot = cache.Get(handle, rebuild);
    if (!slot)
    {
        const RCPtr<LGLDisplayList> list = MakeRC<LGLDisplayList>();
        // Without a list the shape is drawn directly, so it still shows.
        if (!list->BeginCompile())
        {
            emit();
            return;
        }
        // Calls made between BeginCompile and EndCompile are recorded into the list; the Call
        // below draws a new list and a cached one alike.
        emit();
        list->EndCompile();
        ++m_statistics.listsCompiled;
        slot = list;
    }
    slot->Call();
}

std::int32_t LGLRenderer::DrawBitmap(const ConstRCPtr<LBitmap>& bitmap, const RectL& destination,
                                     ResizeType resizeType)
{
    // A null bitmap is reported through CheckResult even outside a frame.
    if (!bitmap)
        CheckResult(E_INVALIDARG, ThrowSite{"Orvo::LGLRenderer::DrawBitmap", RendererFile, 1401});
    if (!m_drawing)
        return 0;
    // Textures are keyed by the bitmap's handle. A missing texture, or one whose name GL no longer
    // recognises, is recreated from the bitmap, which uploads it again.
    RCPtr<LGLTexture>& slot = m_textures.Get(bitmap->GetHandle());
    if (!slot || !slot->IsValid())
    {
        slot = MakeRC<LGLTexture>(bitmap);
        ++m_statistics.texturesMade;
    }
    const RCPtr<LGLTexture> texture = slot;

    const LGLFunctions& gl = GL();
    gl.glEnable(GL_TEXTURE_2D);
    // A white colour under modulate shows the texels unchanged.
    gl.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    EnableBlending();

    // Texel edges are in bitmap pixels of the source rectangle; LGLTexture::Draw maps them into
    // the texture's 0..1 range.
    const RectL& source = bitmap->GetSourceRect();
    const auto sx = static_cast<float>(source.x);
    const auto sy = static_cast<float>(source.y);
    const QuadEdges texels{sx, sy, sx + static_cast<float>(source.width),
                           sy + static_cast<float>(source.height)};
    const auto edges = [](std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
    {
        return QuadEdges{static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + width),
                         static_cast<float>(y + height)};
    };
    // When the sizes match, tiling and centring equal stretching, so the single-quad path is used.
    if (source.width == destination.width && source.height == destination.height)
        resizeType = ResizeType::Stretch;
    switch (resizeType)
    {
    case ResizeType::Stretch:
        DrawTexture(*texture, texels,
                    edges(destination.x, destination.y, destination.width, destination.height));
        break;
    case ResizeType::Tile:
        // Non-positive sizes are skipped; a zero source width or height would otherwise keep the
        // loops from advancing.
        if (destination.width <= 0 || source.width <= 0 || source.height <= 0)
            break;
        // The last column and row are cut at the destination's edges: a tile never paints over
        // what lies beside the part, whatever the clip.
        for (std::int32_t x = destination.x; x < destination.GetRight(); x += source.width)
        {
            // Destination width 100 with source width 32 gives columns at 0, 32, 64 and 96, the
            // last 4 wide. Its texels are the source's first 4 columns, cut rather than squeezed.
            const std::int32_t width = std::min(source.width, destination.GetRight() - x);
            for (std::int32_t y = destination.y; y < destination.GetBottom(); y += source.height)
            {
                const std::int32_t height = std::min(source.height, destination.GetBottom() - y);
                DrawTexture(*texture,
                            {sx, sy, sx + static_cast<float>(width), sy + static_cast<float>(height)},
                            edges(x, y, width, height));
            }
        }
        break;
    case ResizeType::Center:
        // Destination width 100 with source width 40 starts the image 30 pixels in; a larger
        // source gets a negative offset and overhangs both sides equally.
        DrawTexture(*texture, texels,
                    edges(destination.x + (destination.width - source.width) / 2,
                          destination.y + (destination.height - source.height) / 2, source.width,
                          source.height));
        break;
    default:
        Throw<std::logic_error>("Invalid ResizeType passed to DrawBitmap!",
                                ThrowSite{"Orvo::LGLRenderer::DrawBitmap", RendererFile, 1453});
    }
    DrainErrors();
    return 0;
}

void LGLRenderer::DrawTexture(const LGLTexture& texture, const QuadEdges& texels, const QuadEdges& screen)
{
    texture.Draw(texels, screen);
    ++m_statistics.quadsDrawn;
}

RCPtr<LBitmap> LGLRenderer::CopyBackBuffer()
{
    // Null before any frame, or when the last window cannot be made current.
    if (!m_currentInfo || !MakeCurrent(*m_currentInfo))
        return nullptr;
    const RectL& viewport = GetViewport();
    const std::int32_t width = viewport.width;
    const std::int32_t height = viewport.height;
    std::vector<std::uint32_t> rows(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const LGLFunctions& gl = GL();
    gl.glReadBuffer(GL_BACK);
    // Rows come back bottom to top as BGRA bytes read into 32-bit words.
    gl.glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
    m_context->Release();
    // GL's rows run bottom to top.
    std::vector<std::uint32_t> pixels;
    pixels.reserve(rows.size());
    // GL's last row (y = height - 1) becomes the first output row, and OR-ing 0xFF000000 sets each
    // word's top byte so every pixel is opaque.
    for (std::int32_t y = height - 1; y >= 0; --y)
        for (std::int32_t x = 0; x < width; ++x)
            pixels.push_back(rows[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                  static_cast<std::size_t>(x)] |
                             0xFF000000u);
    return LBitmap::CreateFromPixels(width, height, std::move(pixels));
}

} // namespace Orvo
