#pragma once

#include "framework/objectbase/LRefCountedObject.h"

#include <cstdint>
#include <vector>

namespace Orvo
{

// A rectangle of pixels, rows `pitch` elements apart: either its own zero-filled storage or a view
// of pixels owned elsewhere (a rasterised glyph), which must outlive the buffer. Shared by RCPtr
// between the font renderer and the glyph processor for the time of one glyph.
template <class T> class LPixelBuffer : public virtual LRefCountedObject
{
public:
    LPixelBuffer(std::int32_t width, std::int32_t rows)
        : m_storage(static_cast<std::size_t>(width) * static_cast<std::size_t>(rows)),
          m_data(m_storage.data()), m_width(width), m_rows(rows), m_pitch(width)
    {
    }
    LPixelBuffer(T* data, std::int32_t width, std::int32_t rows, std::int32_t pitch)
        : m_data(data), m_width(width), m_rows(rows), m_pitch(pitch)
    {
    }
    LPixelBuffer(const LPixelBuffer&) = delete;
    LPixelBuffer& operator=(const LPixelBuffer&) = delete;

    std::int32_t GetWidth() const { return m_width; }
    std::int32_t GetRows() const { return m_rows; }
    std::int32_t GetPitch() const { return m_pitch; }
    T* GetRow(std::int32_t row) const { return m_data + static_cast<std::ptrdiff_t>(row) * m_pitch; }

private:
    std::vector<T> m_storage;
    T* m_data;
    std::int32_t m_width;
    std::int32_t m_rows;
    std::int32_t m_pitch;
};

} // namespace Orvo
