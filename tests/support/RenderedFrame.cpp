/*
 * Renders one frame with the GDI back-end and returns a copy of its back buffer, following the
 * order of a window paint. A render context is set up and the whole frame is marked as the update
 * region. Then BeginDraw runs, a state covering the frame is pushed, and the callback draws with
 * the frame as its single update rectangle. Finally the state is popped and EndDraw runs.
 */
#include "tests/support/RenderedFrame.h"

#include "framework/renderer/LGDIRenderContextInfo.h"
#include "framework/renderer/LGDIRenderer.h"

#include <gtest/gtest.h>

namespace Orvo::Testing
{

RCPtr<LBitmap> RenderFrame(LGDIRenderer& renderer, std::int32_t width, std::int32_t height,
                           const std::function<void(LRenderer&, std::span<const RectL>)>& draw)
{
    RCPtr<LRenderContextInfo> info;
    renderer.InitRenderContextInfo({0, 0, width, height}, nullptr, info);
    info->SetUpdateRegion({{0, 0, width, height}});
    const RectL whole{0, 0, width, height};
    // A non-zero result from BeginDraw or EndDraw is recorded as a test failure, but drawing still
    // continues.
    EXPECT_EQ(renderer.BeginDraw(info), 0);
    const RectD area{0, 0, static_cast<double>(width), static_cast<double>(height)};
    renderer.PushState(area, area, nullptr, false);
    draw(renderer, std::span<const RectL>(&whole, 1));
    renderer.PopState();
    EXPECT_EQ(renderer.EndDraw(), 0);
    return dynamic_cast<LGDIRenderContextInfo&>(*info).CopyBackBuffer();
}

} // namespace Orvo::Testing
