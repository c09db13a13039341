#pragma once

#include "framework/renderer/LBitmap.h"
#include "framework/renderer/LFontRenderer.h"
#include "framework/renderer/LGLDisplayList.h"
#include "framework/renderer/LGLRenderContextInfo.h"
#include "framework/renderer/LGLTexture.h"
#include "framework/renderer/LRenderer.h"
#include "framework/renderer/PurgableObjectCache.h"
#include "framework/utilities/HashedList.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Orvo
{

namespace Platform
{
class GLContext;
class NativeWindow;
} // namespace Platform

// Renderer kind 0: every operation in OpenGL 1.x immediate mode with GLU, in one context made for
// the window it is created for. Bitmaps are drawn from a cache of textures (one per image), geometry
// marked "keep" from display lists, text through the FreeType glyph pipeline. The back buffer keeps
// its content between frames, since only the update region is drawn, and is copied to the window at
// the end of each frame. Owned by its window.
class LGLRenderer : public LRenderer
{
public:
    static constexpr std::int32_t TextureCacheCapacity = 64;
    static constexpr std::int32_t DisplayListCacheCapacity = 256;
    static constexpr std::uint32_t PurgeFrames = 7200;
    static constexpr std::int32_t TextureMode = 0x2100; // GL_MODULATE

    // Looks a framework string up by identifier, for the error boxes.
    using TextLookup = std::function<StringW(const wchar_t* id)>;

    // Makes the context for the window (made with WindowDescription::openGl). A failure shows the
    // error box and throws the runtime error of the failed step.
    LGLRenderer(const RCPtr<LFontRenderer>& fontRenderer, Platform::NativeWindow* window,
                const TextLookup& texts);
    ~LGLRenderer() override;
    LGLRenderer(const LGLRenderer&) = delete;
    LGLRenderer& operator=(const LGLRenderer&) = delete;

    std::int32_t GetFontMetrics(const ConstRCPtr<LFont>& font, std::int32_t& height, std::int32_t& ascent,
                                std::int32_t& descent) override;
    RectF& MeasureText(RectF& extent, const StringW& text, const ConstRCPtr<LFont>& font) override;
    std::int32_t InitRenderContextInfo(const RectL& target, void* nativeWindow,
                                       RCPtr<LRenderContextInfo>& info) override;
    std::int32_t GetRendererKind() const override;
    std::int32_t SetViewport(const RectL& viewport) override;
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
    void SetClipRect(const RectD& clip) override;
    void Translate(const PointD& delta) override;

    const RCPtr<LFontRenderer>& GetFontRenderer() const { return m_fontRenderer; }
    bool IsDoubleBuffered() const { return m_doubleBuffered; }
    std::uint32_t GetFrameCount() const { return m_frameCount; }
    // The scissor box the clip rectangle last gave, as x, y, width, height in GL's window
    // coordinates (origin bottom-left).
    const RectL& GetScissorBox() const { return m_scissor; }

    struct CacheStatistics
    {
        std::int32_t texturesMade = 0;
        std::int32_t listsCompiled = 0;
        std::int32_t quadsDrawn = 0;
        std::int32_t textures = 0;
        std::int32_t lists = 0;
    };
    CacheStatistics GetCacheStatistics() const;

    // A copy of the back buffer of the window last drawn, as an opaque bitmap (for tests and
    // benchmarks: the program itself reads back no pixels). Empty before the first frame.
    RCPtr<LBitmap> CopyBackBuffer();

private:
    using DisplayListCache = PurgableObjectCache<LGLDisplayList, std::int32_t, &GetBits<8, 4, std::int32_t>>;
    enum class Geometry : std::int32_t;

    StringW Text(const wchar_t* id) const;
    // The message of the identifier (or the given one) followed by the update-driver advice.
    void ShowError(const wchar_t* messageId, unsigned icon, const StringW& message = StringW()) const;
    bool MakeCurrent(LGLRenderContextInfo& info);
    void DrainErrors() const;
    void PresentBackBuffer() const;
    void Purge();
    void ApplyScissor();
    void DrawTexture(const LGLTexture& texture, const QuadEdges& texels, const QuadEdges& screen);
    void ReleaseCaches();
    void DrawCached(DisplayListCache& cache, DisplayListCache* partner, std::int32_t handle, bool& changed,
                    bool keep, const std::function<void()>& emit);
    void DrawGeometry(PolylineF& polyline, Geometry geometry, const LColor& color, const PointF& offset,
                      const PointF& scale, bool keepCached);

    RCPtr<LFontRenderer> m_fontRenderer;
    bool m_doubleBuffered = true;
    std::uint32_t m_frameCount = 0;
    std::uint32_t m_lastPurgeFrame = 0;
    DisplayListCache m_fillLists;
    DisplayListCache m_outlineLists;
    DisplayListCache m_segmentLists;
    DisplayListCache m_polylineLists;
    PurgableObjectCache<LGLTexture, std::int32_t, &GetBits<8, 4, std::int32_t>> m_textures;
    // The caches' use counters at the last purge: textures, then the display-list caches.
    std::uint32_t m_purgeStamps[5] = {};
    RCPtr<LGLRenderContextInfo> m_currentInfo;
    std::unique_ptr<Platform::GLContext> m_context;
    TextLookup m_texts;
    StringW m_caption;
    StringW m_updateDriver;
    bool m_drawing = false;
    RectL m_scissor;
    CacheStatistics m_statistics;
};

} // namespace Orvo
