#pragma once

#include "framework/renderer/ColorRectListT.h"
#include "framework/renderer/Geometry.h"
#include "framework/renderer/LColor.h"
#include "framework/renderer/LMeasurementRenderer.h"
#include "framework/renderer/LRenderContextInfo.h"
#include "framework/renderer/LStencil.h"
#include "framework/renderer/PolylineT.h"
#include "framework/renderer/ResizeType.h"

#include <cstdint>
#include <deque>
#include <functional>

namespace Orvo
{

class LBitmap;

// Renderer kinds, as the "RendererType" setting numbers them.
enum class RendererKind : std::int32_t
{
    OpenGL = 0,
    TwoD = 1,
    Direct3D9 = 2,
};

// One saved state of the renderer's stack.
struct RenderState
{
    PointD origin;
    RectD clip;
    float opacity = 1.0f;
    bool stencilActive = false;
    RCPtr<LStencil> stencil;
};

// The abstract renderer every pixel goes through. A native window owns exactly one, created by
// kind; the window bridge brackets each repaint with BeginDraw and EndDraw, and looks draw between
// them in a coordinate system that the state stack below moves and clips as the control tree is
// walked. The stack, origin, clip, opacity and stencil live here; back-ends extend Translate and
// SetClipRect to apply them to their drawing engine.
class LRenderer : public LMeasurementRenderer
{
public:
    // The clip of a fresh renderer: 1e15 rounded through single precision on every side.
    static constexpr double Unclipped = 999999986991104.0;

    // Looks a framework string up by identifier (the OpenGL kind's error boxes).
    using TextLookup = std::function<StringW(const wchar_t* id)>;

    // Kind 0 builds the OpenGL back-end with its FreeType text pipeline for the native window (a
    // Platform::NativeWindow made for OpenGL), showing an error box and throwing a runtime error
    // when no context can be made; kind 1 the 2D back-end; kind 2 the inert Direct3D kind. Any
    // other kind throws a domain error.
    static RCPtr<LRenderer> Create(std::int32_t kind, void* nativeWindow, const TextLookup& texts = {});

    virtual std::int32_t InitRenderContextInfo(const RectL& target, void* nativeWindow,
                                               RCPtr<LRenderContextInfo>& info) = 0;
    virtual std::int32_t GetRendererKind() const = 0;
    virtual std::int32_t SetViewport(const RectL& viewport);
    virtual std::int32_t SetStencil(const RCPtr<LStencil>& stencil);
    virtual std::int32_t BeginDraw(const RCPtr<LRenderContextInfo>& info) = 0;
    virtual std::int32_t EndDraw() = 0;

    // The point is the top-left corner of the line box.
    virtual void DrawText(const StringW& text, const ConstRCPtr<LFont>& font, const PointL& position,
                          const LColor& color) = 0;
    virtual void DrawRect(const RectL& rect, const LColor& color, float lineWidth) = 0;
    virtual void FillRect(const RectL& rect, const LColor& color) = 0;
    // The fill when its alpha is above 0, then the outline when its alpha is above 0.
    virtual void DrawFilledRect(const RectL& rect, const LColor& fill, const LColor& line, float lineWidth);
    // Every rectangle scaled by the list's scales and filled with its colour, last first.
    virtual void DrawColorRectList(const ColorRectListF& list, const PointD& offset);
    virtual void DrawLine(const PointF& from, const PointF& to, const LColor& color, float width) = 0;
    // The polyline operations translate by the offset and scale the points (not the pen) when the
    // scale is not (1, 1). keepCached lets a caching back-end keep the converted shape for the next
    // frame; a set changed flag rebuilds it and is cleared.
    virtual void DrawLineSegments(PolylineF& polyline, const LColor& color, const PointF& offset,
                                  const PointF& scale, bool keepCached) = 0;
    virtual void DrawPolyline(PolylineF& polyline, const LColor& color, const PointF& offset,
                              const PointF& scale, bool keepCached) = 0;
    virtual void DrawPolygon(PolylineF& polyline, const LColor& color, const PointF& offset,
                             const PointF& scale, bool keepCached) = 0;
    virtual void FillPolygon(PolylineF& polyline, const LColor& color, const PointF& offset,
                             const PointF& scale, bool keepCached) = 0;
    virtual std::int32_t DrawBitmap(const ConstRCPtr<LBitmap>& bitmap, const RectL& destination,
                                    ResizeType resizeType) = 0;

    // Moves the origin while keeping the clip where it is on the target; ignored on an empty stack.
    void PushOffset(const PointD& offset);
    // Saves the state, then clips and moves the origin. With relative set, the origin's x and y are
    // relative to the current origin and the clip is intersected with the origin rectangle and the
    // current clip; otherwise the origin is absolute and the clip, in the new origin's
    // coordinates, replaces the current one.
    void PushState(const RectD& origin, const RectD& clip, const RCPtr<LStencil>& stencil, bool relative);
    void SaveState();
    // Restores the last saved state through Translate and SetClipRect; ignored on an empty stack.
    void PopState();
    // Relative to the current origin.
    virtual void SetClipRect(const RectD& clip);
    virtual void Translate(const PointD& delta);

    // Device pixels per unit of the coordinates drawn in: the window's display scale, applied by
    // the back-end beneath every origin and clip, so callers always draw in skin units.
    void SetScale(double scale) { m_scale = scale; }
    double GetScale() const { return m_scale; }
    const PointD& GetOrigin() const { return m_origin; }
    const RectD& GetClipRect() const { return m_clip; }
    float GetOpacity() const { return m_opacity; }
    void SetOpacity(float opacity) { m_opacity = opacity; }
    const RectL& GetViewport() const { return m_viewport; }
    const RCPtr<LStencil>& GetStencil() const { return m_stencil; }
    bool IsStencilActive() const { return m_stencilActive; }
    std::size_t GetSavedStateCount() const { return m_states.size(); }

private:
    PointD m_origin;
    RectD m_clip{-Unclipped, -Unclipped, Unclipped, Unclipped};
    RectL m_viewport;
    float m_opacity = 1.0f;
    double m_scale = 1.0;
    bool m_stencilActive = false;
    RCPtr<LStencil> m_stencil;
    std::deque<RenderState> m_states;
};

} // namespace Orvo
