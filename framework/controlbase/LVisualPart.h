#pragma once

#include "framework/controlbase/LColorizer.h"
#include "framework/controlbase/LVisualPartDescriptor.h"
#include "framework/objectbase/LRefCountedObject.h"
#include "framework/objectbase/RCPtr.h"
#include "framework/renderer/Geometry.h"
#include "framework/renderer/LColor.h"
#include "framework/renderer/ResizeType.h"
#include "framework/utilities/StringT.h"

#include <cstdint>

namespace Orvo
{

class LBitmap;
class LRenderer;

// One drawable piece of a look: a rectangle of an image (tinted once, here, when it has a
// colorizer) or a plain colour fill, with the rule by which it fills an area of another size.
// Built once per part descriptor and shared by every look that docks it; unchanged afterwards.
class LVisualPart : public virtual LRefCountedObject
{
public:
    // Without a bitmap the part is a fill of the colorizer's colour. A colorizer combined with a
    // bitmap, a mask or a gradient is baked into a private bitmap here.
    LVisualPart(const StringW& name, const ConstRCPtr<LBitmap>& bitmap, std::int32_t width,
                std::int32_t height, ResizeType resizeType, const ConstRCPtr<LColorizer>& colorizer,
                float alphaModifier, const ConstRCPtr<LBitmap>& mask);

    // The part of a descriptor, built on first use and kept in the descriptor's cache slot so that
    // every look docking it shares one part and one decoded, tinted image. An image that cannot be
    // loaded leaves a transparent part of the descriptor's size.
    static RCPtr<LVisualPart> FromDescriptor(const RCPtr<LVisualPartDescriptor>& descriptor);

    // Fills 0, 0, width, height of the renderer's current origin.
    std::int32_t Draw(LRenderer& renderer, float width, float height) const;

    // The part's own pixel (0x00FFFFFF outside its size).
    std::uint32_t GetColorAtPoint(const PointL& point) const;
    // The colour shown at the point when the part is drawn at drawnWidth × drawnHeight.
    std::uint32_t GetColorAtPoint(const PointF& point, float drawnWidth, float drawnHeight) const;

    const StringW& GetName() const { return m_name; }
    const ConstRCPtr<LBitmap>& GetBitmap() const { return m_bitmap; }
    std::int32_t GetWidth() const { return m_width; }
    std::int32_t GetHeight() const { return m_height; }
    ResizeType GetResizeType() const { return m_resizeType; }
    const ConstRCPtr<LColorizer>& GetColorizer() const { return m_colorizer; }
    float GetAlphaModifier() const { return m_alphaModifier; }

private:
    LColor GetFillColor() const;
    std::uint32_t GetStretchedColor(const PointF& point, float drawnWidth, float drawnHeight) const;

    StringW m_name;
    ConstRCPtr<LBitmap> m_bitmap;
    std::int32_t m_width;
    std::int32_t m_height;
    ResizeType m_resizeType;
    ConstRCPtr<LColorizer> m_colorizer;
    float m_alphaModifier;
};

} // namespace Orvo
