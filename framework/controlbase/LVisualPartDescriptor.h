#pragma once

#include "framework/controlbase/LColorizer.h"
#include "framework/objectbase/RCPtr.h"
#include "framework/utilities/StringT.h"

#include <cstdint>

namespace Orvo
{

// Where a part's pixels (or its mask) come from: a file name with the skin's base location in
// front ("::Tavik.png" for the embedded picture) and the rectangle cut out of that picture.
struct ImageReference
{
    StringW file;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    bool IsEmpty() const { return file.IsEmpty(); }
};

// A named rectangular region read from the skin: a rectangle cut from an image, optionally
// tinted by a colorizer, or a plain colorizer fill. Owned by the control factory and shared by
// the looks that dock it; unchanged after loading except for the bitmap cache, which the
// drawing code fills.
class LVisualPartDescriptor : public virtual LRefCountedObject
{
public:
    enum class ResizeType : std::int32_t
    {
        Stretch = 0,
        Tile = 1,
        Center = 2,
    };

    StringW name;
    // Empty for a colour part.
    ImageReference image;
    std::int32_t width = 0;
    std::int32_t height = 0;
    ResizeType resizeType = ResizeType::Stretch;
    RCPtr<LColorizer> colorizer;
    float alphaModifier = 1.0f;
    // Empty when there is no mask; otherwise the part's width and height at the mask location.
    ImageReference mask;
    // The visual part built from this descriptor, with its loaded and tinted bitmap, kept by
    // LVisualPart::FromDescriptor so that every look docking it shares one; empty until first built.
    RCPtr<LRefCountedObject> bitmapCache;
};

} // namespace Orvo
