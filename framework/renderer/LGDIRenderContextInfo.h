#pragma once

#include "framework/objectbase/RCPtr.h"
#include "framework/renderer/CairoHandle.h"
#include "framework/renderer/LRenderContextInfo.h"

#include <cstdint>
#include <functional>

namespace Orvo
{

class LBitmap;

// The back buffer as the window layer copies it: 32-bit pixels 0x00RRGGBB (the top byte is
// unused), row after row, `stride` bytes apart.
struct BackBufferView
{
    const std::uint8_t* pixels = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t stride = 0;
};

// The 2D back-end's target for one window: an off-screen back buffer the size of the window that
// keeps its pixels between frames, and the presenter that copies rectangles of it to the window.
// Made by LGDIRenderer::InitRenderContextInfo, owned by the window bridge.
class LGDIRenderContextInfo : public LRenderContextInfo
{
public:
    // Called at the end of a frame for each rectangle of the update region (clipped to the back
    // buffer), last to first; the window layer copies it to the window surface.
    using Presenter = std::function<void(const BackBufferView& backBuffer, const RectL& rect)>;

    LGDIRenderContextInfo(const RectL& target, void* nativeWindow);
    LGDIRenderContextInfo(const LGDIRenderContextInfo&) = delete;
    LGDIRenderContextInfo& operator=(const LGDIRenderContextInfo&) = delete;

    void SetPresenter(Presenter presenter) { m_presenter = std::move(presenter); }

    // Empty before the first frame.
    BackBufferView GetBackBuffer() const;
    // A copy of the back buffer as an opaque bitmap; empty before the first frame.
    RCPtr<LBitmap> CopyBackBuffer() const;

    // For the renderer: starts a frame, recreating the buffer when the window changed size, and
    // hands out the drawing context of the frame.
    void PrepareBackBuffer();
    _cairo* GetGraphics() const;
    // For the renderer: ends the frame and presents the update region.
    void Present();

private:
    CairoSurface m_backBuffer;
    CairoContext m_graphics;
    Presenter m_presenter;
};

} // namespace Orvo
