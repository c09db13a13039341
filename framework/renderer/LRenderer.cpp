/*
 * Creates a back-end for a renderer kind and holds the drawing state that every back-end shares:
 * origin, clip, opacity, stencil and a stack of saved states. PushState and PushOffset save the
 * state and move the origin. PopState restores the latest saved state. The clip is kept in the
 * current origin's coordinates, so each move of the origin shifts the clip the opposite way to
 * keep it on the same target pixels.
 */
#include "framework/renderer/LRenderer.h"

#include "framework/renderer/LD3D9Renderer.h"
#include "framework/renderer/LFreetypeFontRenderer.h"
#include "framework/renderer/LGDIRenderer.h"
#include "framework/renderer/LGLGlyphRenderer.h"
#include "framework/renderer/LGLRenderer.h"
#include "framework/utilities/Exception.h"

#include <cmath>

namespace Orvo
{

namespace
{

// Floor, except that a value a rounding error below an integer counts as that integer.
double SnapEdge(double value)
{
    // For 2.9999999999999996, the gap to 3 is about 4.4e-16, within the tolerance of 3 * 2^-52
    // (about 6.7e-16), so the result is 3. For 2.5 the result is 2.
    const double floor = std::floor(value);
    const double tolerance = std::fmax(1.0, std::fabs(value)) * 0x1p-52;
    return (floor + 1.0 - value) <= tolerance ? floor + 1.0 : floor;
}

RectD NormaliseAndSnap(RectD rect)
{
    // Negative sizes are flipped: x 10 with width -4 becomes x 6 with width 4.
    if (rect.width < 0.0)
    {
        rect.x += rect.width;
        rect.width = -rect.width;
    }
    if (rect.height < 0.0)
    {
        rect.y += rect.height;
        rect.height = -rect.height;
    }
    const double left = SnapEdge(rect.x);
    const double top = SnapEdge(rect.y);
    // Both far edges are floored too, so x 1.5 with width 2 gives left 1 and right 3, a width of
    // 2, and x 0.5 with width 0.4 collapses to width 0.
    return {left, top, SnapEdge(rect.GetRight()) - left, SnapEdge(rect.GetBottom()) - top};
}

} // namespace

// The window is needed only by the OpenGL kind, which makes its context for it.
RCPtr<LRenderer> LRenderer::Create(std::int32_t kind, void* nativeWindow, const TextLookup& texts)
{
    // A kind outside the three cases leaves the switch and throws std::domain_error.
    switch (static_cast<RendererKind>(kind))
    {
    case RendererKind::OpenGL:
    {
        const RCPtr<LFontRenderer> fonts = MakeRC<LFreetypeFontRenderer>(MakeRC<LGLGlyphRenderer>());
        return MakeRC<LGLRenderer>(fonts, static_cast<Platform::NativeWindow*>(nativeWindow), texts);
    }
    case RendererKind::TwoD:
        return MakeRC<LGDIRenderer>();
    case RendererKind::Direct3D9:
        return MakeRC<LD3D9Renderer>();
    }
    Throw<std::domain_error>(ThrowSite{"Orvo::LRenderer::Create", "Renderer\\Renderer", 62});
}

std::int32_t LRenderer::SetViewport(const RectL& viewport)
{
    m_viewport = viewport;
    return 0;
}

std::int32_t LRenderer::SetStencil(const RCPtr<LStencil>& stencil)
{
    m_stencil = stencil;
    return 0;
}

void LRenderer::DrawFilledRect(const RectL& rect, const LColor& fill, const LColor& line, float lineWidth)
{
    // A part whose alpha is zero is skipped. The outline is drawn after the fill, so it lies on
    // top.
    if (fill.alpha > 0.0f)
        FillRect(rect, fill);
    if (line.alpha > 0.0f)
        DrawRect(rect, line, lineWidth);
}

void LRenderer::DrawColorRectList(const ColorRectListF& list, const PointD& offset)
{
    Translate(offset);
    // Runs from the last rectangle to the first, so rectangle 0 is filled last. Rectangles without
    // a matching color get LColor{}.
    for (std::size_t i = list.rects.size(); i-- > 0;)
    {
        const RectF& rect = list.rects[i];
        const RectL scaled{RoundToInt(rect.x * list.scaleX), RoundToInt(rect.y * list.scaleY),
                           RoundToInt(rect.width * list.scaleX), RoundToInt(rect.height * list.scaleY)};
        FillRect(scaled, i < list.colors.size() ? list.colors[i] : LColor{});
    }
    // Undoes the temporary translation, so the origin ends where it started.
    Translate({-offset.x, -offset.y});
}

void LRenderer::PushOffset(const PointD& offset)
{
    // Does nothing unless some state is already saved.
    if (m_states.empty())
        return;
    SaveState();
    const PointD rounded{static_cast<double>(RoundToInt(offset.x)),
                         static_cast<double>(RoundToInt(offset.y))};
    Translate(rounded);
    m_clip.x -= rounded.x;
    m_clip.y -= rounded.y;
}

void LRenderer::PushState(const RectD& origin, const RectD& clip, const RCPtr<LStencil>& stencil,
                          bool relative)
{
    PointD offset{origin.x, origin.y};
    // An absolute origin becomes an offset from the current one: with the origin at 100,50, an
    // origin at 130,70 gives 30,20.
    if (!relative)
    {
        offset.x -= m_origin.x;
        offset.y -= m_origin.y;
    }
    offset = {static_cast<double>(RoundToInt(offset.x)), static_cast<double>(RoundToInt(offset.y))};
    SaveState();

    if (relative)
    {
        // The clip is narrowed to the origin rectangle and the current clip while still in the old
        // coordinates. It is then moved into the new ones.
        SetClipRect(NormaliseAndSnap(Intersect(Intersect(clip, origin), m_clip)));
        Translate(offset);
        m_clip.x -= offset.x;
        m_clip.y -= offset.y;
    }
    else
    {
        // The clip is in the new origin's coordinates, as the clip rectangle always is.
        Translate(offset);
        SetClipRect(NormaliseAndSnap(clip));
    }

    if (stencil)
    {
        // While a stencil is active, a new LStencil of the same size is set instead of the given
        // one.
        if (m_stencilActive)
            SetStencil(MakeRC<LStencil>(stencil->GetWidth(), stencil->GetHeight()));
        else
        {
            SetStencil(stencil);
            m_stencilActive = true;
        }
    }
}

void LRenderer::SaveState()
{
    m_states.push_back({m_origin, m_clip, m_opacity, m_stencilActive, m_stencil});
}

void LRenderer::PopState()
{
    if (m_states.empty())
        return;
    // An empty stack leaves everything as it is. The origin returns through Translate by the
    // difference, and clip and stencil go through their setters rather than direct assignment.
    const RenderState saved = std::move(m_states.back());
    m_states.pop_back();
    Translate({saved.origin.x - m_origin.x, saved.origin.y - m_origin.y});
    m_opacity = saved.opacity;
    SetClipRect(saved.clip);
    SetStencil(saved.stencil);
    m_stencilActive = saved.stencilActive;
}

void LRenderer::SetClipRect(const RectD& clip)
{
    m_clip = clip;
}

void LRenderer::Translate(const PointD& delta)
{
    m_origin.x += delta.x;
    m_origin.y += delta.y;
}

} // namespace Orvo
