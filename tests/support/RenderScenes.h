#pragma once

#include "framework/objectbase/RCPtr.h"
#include "framework/renderer/LBitmap.h"
#include "framework/renderer/LColor.h"

#include <cstdint>

namespace Orvo
{
class LRenderer;
} // namespace Orvo

namespace Orvo::Testing
{

inline constexpr LColor White{1, 1, 1, 1};
inline constexpr LColor Black{0, 0, 0, 1};
inline constexpr LColor Red{1, 0, 0, 1};
inline constexpr LColor Green{0, 0.6f, 0, 1};
inline constexpr LColor Blue{0, 0, 1, 1};

// A picture with opaque and half-transparent pixels whose colour shows where each pixel came from.
RCPtr<LBitmap> Pattern(std::int32_t width, std::int32_t height);

// The scenes of the renderer reference pictures, each drawn on a white frame of its size, so that
// every back-end is compared with the same pictures.
void DrawShapes(LRenderer& r);    // 220 x 120
void DrawClipping(LRenderer& r);  // 120 x 80
void DrawBitmaps(LRenderer& r);   // 260 x 120; registers the embedded resources
void DrawColorized(LRenderer& r); // 200 x 64
void DrawGradients(LRenderer& r); // 200 x 60
void DrawTextRows(LRenderer& r);  // 240 x 100

} // namespace Orvo::Testing
