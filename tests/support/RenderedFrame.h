#pragma once

#include "framework/objectbase/RCPtr.h"
#include "framework/renderer/Geometry.h"
#include "framework/renderer/LBitmap.h"

#include <cstdint>
#include <functional>
#include <span>

namespace Orvo
{
class LGDIRenderer;
class LRenderer;
} // namespace Orvo

namespace Orvo::Testing
{

// One frame of the 2D back-end, width x height, as a window would paint it: the whole frame is the
// update region and the first state covers it. draw paints into the frame; the picture of the
// frame is returned. The renderer is the caller's, so the same one may have measured the text.
RCPtr<LBitmap> RenderFrame(LGDIRenderer& renderer, std::int32_t width, std::int32_t height,
                           const std::function<void(LRenderer&, std::span<const RectL>)>& draw);

} // namespace Orvo::Testing
