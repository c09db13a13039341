/*
 * Snapshots the owning image's size and first pixel; rows are packed, so the stride is four bytes
 * times the width.
 */
#include "framework/renderer/LBitmapData.h"

#include "framework/renderer/LBitmap.h"

namespace Orvo
{

LBitmapData::LBitmapData(const ConstRCPtr<LBitmap>& bitmap)
    : m_bitmap(bitmap), m_width(bitmap->GetImageWidth()), m_height(bitmap->GetImageHeight()),
      m_stride(4 * m_width), m_first(reinterpret_cast<const std::uint8_t*>(bitmap->GetImagePixels()))
{
}

} // namespace Orvo
