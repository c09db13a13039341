#pragma once

#include "framework/objectbase/LRefCountedObject.h"
#include "framework/objectbase/RCPtr.h"
#include "framework/renderer/ColorizerValues.h"
#include "framework/renderer/Geometry.h"
#include "framework/renderer/LColor.h"
#include "framework/utilities/StringT.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvo
{

class LBitmapData;

// The framework's image: a root bitmap owning decoded pixels, or a sub-bitmap naming a rectangle of
// a root without copying it. Pixels are 0xAARRGGBB words, colour not multiplied by alpha. Images
// loaded by name are shared through a process-wide name table that does not keep them alive on
// its own; parts and looks hold their bitmaps, and sub-bitmaps hold their root. Not changed after
// construction, except by ApplyColorizer on private copies.
class LBitmap : public virtual LRefCountedObject
{
public:
    // "::Name.ext" is the embedded picture NAME_EXT; any other name is a file path. Empty when the
    // picture cannot be found or decoded. One decode per name (compared in upper case) while any
    // holder keeps the bitmap.
    static RCPtr<LBitmap> Load(const StringW& name);
    // A root bitmap owning the given pixels (width × height words, row after row).
    static RCPtr<LBitmap> CreateFromPixels(std::int32_t width, std::int32_t height,
                                           std::vector<std::uint32_t> pixels);

    // A width or height of 0 or less means the whole of this bitmap.
    RCPtr<LBitmap> CreateSubBitmap(std::int32_t x, std::int32_t y, std::int32_t width,
                                   std::int32_t height) const;
    // A new root bitmap with a copy of this bitmap's rectangle.
    RCPtr<LBitmap> Duplicate() const;

    // All zero outside the image.
    LColor GetPixel(std::int32_t x, std::int32_t y) const;
    std::uint32_t GetPixelARGB(std::int32_t x, std::int32_t y) const;
    // Read access to the whole image this bitmap is cut from.
    RCPtr<LBitmapData> Lock() const;
    // The same for every bitmap cut from one image, distinct for distinct live images.
    std::int32_t GetHandle() const { return GetImageOwner().m_handle; }

    const RectL& GetSourceRect() const { return m_source; }
    std::int32_t GetWidth() const { return m_source.width; }
    std::int32_t GetHeight() const { return m_source.height; }
    const StringW& GetName() const { return m_name; }
    // The image's pixels and size, whichever bitmap owns them.
    const std::uint32_t* GetImagePixels() const { return GetImageOwner().m_pixels.data(); }
    std::int32_t GetImageWidth() const { return GetImageOwner().m_source.width; }
    std::int32_t GetImageHeight() const { return GetImageOwner().m_source.height; }

    // The same picture drawn at `factor` times the density (a rectangle of the "@2x" copy), which
    // a renderer drawing at a display scale above 1 uses in place of this one. Attached once, right
    // after the bitmap is made and before it is shared.
    void SetDenseVariant(const ConstRCPtr<LBitmap>& dense, std::int32_t factor);
    const ConstRCPtr<LBitmap>& GetDenseVariant() const { return m_dense; }
    std::int32_t GetDenseFactor() const { return m_denseFactor; }

    // Writes this bitmap's rectangle as a PNG file; E_FAIL when it cannot be written.
    HRESULT SavePng(const StringW& path) const;

    // Every pixel ToARGB(color); throws for a non-positive size.
    static RCPtr<LBitmap> CreateFilledBitmap(std::int32_t width, std::int32_t height, const LColor& color);
    static RCPtr<LBitmap> CreateGradientFilledBitmap(std::int32_t width, std::int32_t height,
                                                     const ColorizerValues& gradient);
    // A fill of the colorizer's colour (alpha times the modifier), or its gradient.
    static RCPtr<LBitmap> CreateColorizedBitmap(const ColorizerValues& colorizer, float alphaModifier,
                                                std::int32_t width, std::int32_t height);
    // Tints the bitmap's pixels in place towards the colorizer's colour, keeping their alpha.
    static void ApplyColorizer(const RCPtr<LBitmap>& bitmap, const ColorizerValues* colorizer,
                               float alphaModifier);
    // The private bitmap of a colorized part: a tinted copy of its image or its mask, or a
    // colorized fill of its size when it has neither. Image and mask together are refused.
    static RCPtr<LBitmap> CreateColorizedPartBitmap(const ConstRCPtr<LBitmap>& image,
                                                    const ConstRCPtr<LBitmap>& mask,
                                                    const ColorizerValues& colorizer, float alphaModifier,
                                                    std::int32_t width, std::int32_t height);

    HRESULT ReleaseInternalReferences() override;

private:
    LBitmap() = default;

    const LBitmap& GetImageOwner() const { return m_root ? *m_root : *this; }
    std::vector<std::uint32_t> CopySourcePixels() const;

    RectL m_source;
    ConstRCPtr<LBitmap> m_root;
    StringW m_name;
    // The name-table key while this bitmap is in the table, else empty.
    std::string m_tableKey;
    // Root bitmaps only.
    std::vector<std::uint32_t> m_pixels;
    std::int32_t m_handle = 0;
    ConstRCPtr<LBitmap> m_dense;
    std::int32_t m_denseFactor = 1;
};

} // namespace Orvo
