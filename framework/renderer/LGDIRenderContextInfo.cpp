/*
 * Keeps one window's off-screen Cairo RGB24 surface and the drawing context of the current frame.
 * PrepareBackBuffer recreates the surface when the window's size changed and opens a fresh
 * context; GetGraphics hands that context to the renderer and throws when no frame is open;
 * Present closes it and passes each clipped rectangle of the update region to the presenter.
 * Between frames GetBackBuffer and CopyBackBuffer read the pixels the last frame left.
 */
#include "framework/renderer/LGDIRenderContextInfo.h"

#include "framework/renderer/LBitmap.h"
#include "framework/utilities/Exception.h"

#include <cairo.h>

#include <algorithm>
#include <vector>

namespace Orvo
{

LGDIRenderContextInfo::LGDIRenderContextInfo(const RectL& target, void* nativeWindow)
    : LRenderContextInfo(target, nativeWindow)
{
}

BackBufferView LGDIRenderContextInfo::GetBackBuffer() const
{
    cairo_surface_t* surface = m_backBuffer.get();
    if (surface == nullptr)
        return {};
    // Completes Cairo's pending drawing before the raw pixels are read.
    cairo_surface_flush(surface);
    return {cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
            cairo_image_surface_get_height(surface), cairo_image_surface_get_stride(surface)};
}

RCPtr<LBitmap> LGDIRenderContextInfo::CopyBackBuffer() const
{
    const BackBufferView view = GetBackBuffer();
    if (view.pixels == nullptr)
        return nullptr;
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(view.width) * static_cast<std::size_t>(view.height));
    for (std::int32_t y = 0; y < view.height; ++y)
    {
        // Rows are addressed by stride, which may exceed width * 4.
        const auto* row = reinterpret_cast<const std::uint32_t*>(view.pixels + y * view.stride);
        for (std::int32_t x = 0; x < view.width; ++x)
            pixels.push_back(row[x] | 0xFF000000u);
    }
    return LBitmap::CreateFromPixels(view.width, view.height, std::move(pixels));
}

void LGDIRenderContextInfo::PrepareBackBuffer()
{
    const RectL& target = GetTargetRect();
    // A repaint of the whole window keeps the buffer too: every pixel is drawn again anyway, and a
    // new buffer each time would cost a fresh quarter megabyte of pages per frame.
    if (!m_backBuffer || cairo_image_surface_get_width(m_backBuffer.get()) != target.width ||
        cairo_image_surface_get_height(m_backBuffer.get()) != target.height)
    {
        // The old context draws onto the old surface, so it goes before the surface is replaced.
        m_graphics.reset();
        // The window has no alpha channel: drawing onto opaque pixels skips the alpha arithmetic.
        m_backBuffer.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(target.width, 0),
                                                      std::max(target.height, 0)));
    }
    // A new context each frame, so clip, transform and source of the last frame never carry over.
    m_graphics.reset(cairo_create(m_backBuffer.get()));
}

_cairo* LGDIRenderContextInfo::GetGraphics() const
{
    if (!m_graphics)
        ThrowNullPointer<std::runtime_error>(
            "", ThrowSite{"Orvo::LGDIRenderContextInfo::GetGraphics", "Renderer\\Gdi\\GDIRenderer", 57});
    return m_graphics.get();
}

void LGDIRenderContextInfo::Present()
{
    // Closing the context ends the frame: GetGraphics throws until the next PrepareBackBuffer.
    m_graphics.reset();
    const BackBufferView view = GetBackBuffer();
    if (!m_presenter || view.pixels == nullptr)
        return;
    const std::vector<UpdateRect>& region = GetUpdateRegion();
    for (auto rect = region.rbegin(); rect != region.rend(); ++rect)
    {
        // Each rectangle is cut to the buffer, right and bottom never below left and top: on a
        // 100-wide buffer, left -20 and right 130 become 0 to 100; empty results are skipped.
        const std::int32_t left = std::clamp(rect->left, 0, view.width);
        const std::int32_t top = std::clamp(rect->top, 0, view.height);
        const std::int32_t right = std::clamp(rect->right, left, view.width);
        const std::int32_t bottom = std::clamp(rect->bottom, top, view.height);
        if (right > left && bottom > top)
            m_presenter(view, {left, top, right - left, bottom - top});
    }
}

} // namespace Orvo
