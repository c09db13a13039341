#pragma once

#include "framework/renderer/LBitmap.h"
#include "framework/renderer/LGDIRenderContextInfo.h"
#include "framework/renderer/LRenderer.h"
#include "framework/renderer/PurgableObjectCache.h"

#include <cstdint>

namespace Orvo
{

// The default 2D back-end (renderer kind 1), drawing with Cairo into the window's off-screen back
// buffer at the renderer's scale; only the update region is copied to the window at the end of a
// frame. Bitmaps are drawn
// from a cache of copies pre-scaled to their destination size, polylines from a cache of converted
// paths, text through fontconfig and FreeType at 96 pixels per inch. Owned by its window.
class LGDIRenderer : public LRenderer
{
public:
    class LCachedBitmap;
    class LGraphicsPath;
    class LCachedFont;

    // Cache key of a pre-scaled bitmap: the bitmap object and the destination size.
    struct CashableBitmapDescriptor
    {
        ConstRCPtr<LBitmap> bitmap;
        std::int32_t width = 0;
        std::int32_t height = 0;

        bool operator==(const CashableBitmapDescriptor& other) const
        {
            return bitmap.Get() == other.bitmap.Get() && width == other.width && height == other.height;
        }
        static std::size_t GetHashBits(const CashableBitmapDescriptor& key);
    };

    struct CacheStatistics
    {
        std::int32_t bitmapsBuilt = 0;
        std::int32_t pathsBuilt = 0;
        std::int32_t cachedBitmaps = 0;
        std::int32_t cachedPaths = 0;
    };

    static constexpr std::int32_t CacheCapacity = 256;
    static constexpr std::uint32_t PurgePeriodMs = 300000;

    LGDIRenderer();
    ~LGDIRenderer() override;
    LGDIRenderer(const LGDIRenderer&) = delete;
    LGDIRenderer& operator=(const LGDIRenderer&) = delete;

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
    void SetClipRect(const RectD& clip) override;
    void Translate(const PointD& delta) override;

    CacheStatistics GetCacheStatistics() const;
    // Releases the cached bitmaps not drawn since the previous purge; EndDraw does this once per
    // purge period.
    std::int32_t PurgeBitmapCache();

private:
    enum class PathShape : std::int32_t;

    static std::size_t PathBucket(const std::int32_t& key);
    static std::size_t FontBucket(const std::int32_t& key);

    LCachedFont& GetCachedFont(const ConstRCPtr<LFont>& font);
    RCPtr<LCachedBitmap> BuildCachedBitmap(const LBitmap& bitmap, std::int32_t width, std::int32_t height,
                                           ResizeType resizeType) const;
    void DrawPath(PolylineF& polyline, PathShape shape, bool fill, const LColor& color, const PointF& offset,
                  const PointF& scale, bool keepCached);

    RCPtr<LGDIRenderContextInfo> m_info;
    float m_fontScale = 1.0f;
    PurgableObjectCache<LCachedBitmap, CashableBitmapDescriptor, &CashableBitmapDescriptor::GetHashBits>
        m_bitmapCache;
    PurgableObjectCache<LGraphicsPath, std::int32_t, &PathBucket> m_pathCache;
    PurgableObjectCache<LCachedFont, std::int32_t, &FontBucket> m_fontCache;
    std::uint32_t m_lastPurgeTime;
    std::uint32_t m_purgeStamp = 0;
    std::int32_t m_bitmapsBuilt = 0;
    std::int32_t m_pathsBuilt = 0;
};

} // namespace Orvo
