#pragma once

#include "framework/objectbase/LRefCountedObject.h"
#include "framework/objectbase/RCPtr.h"

#include <cstdint>

namespace Orvo
{

class LBitmap;

// Read access to the pixels of a bitmap's image as 0xAARRGGBB words (bytes blue, green, red,
// alpha), for back-ends that upload images. Holds the bitmap, so the pixels stay valid as long as
// this object lives; made by LBitmap::Lock and owned by the caller.
class LBitmapData : public virtual LRefCountedObject
{
public:
    explicit LBitmapData(const ConstRCPtr<LBitmap>& bitmap);

    std::int32_t GetWidth() const { return m_width; }
    std::int32_t GetHeight() const { return m_height; }
    // Bytes from one row to the next.
    std::int32_t GetStride() const { return m_stride; }
    const std::uint8_t* GetFirstPixel() const { return m_first; }
    const std::uint8_t* GetPixelAddress(std::int32_t x, std::int32_t y) const
    {
        return m_first + y * m_stride + 4 * x;
    }

private:
    ConstRCPtr<LBitmap> m_bitmap;
    std::int32_t m_width;
    std::int32_t m_height;
    std::int32_t m_stride;
    const std::uint8_t* m_first;
};

} // namespace Orvo
