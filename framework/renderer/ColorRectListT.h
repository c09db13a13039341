#pragma once

#include "framework/renderer/Geometry.h"
#include "framework/renderer/GraphicsHandle.h"
#include "framework/renderer/LColor.h"

#include <cstdint>
#include <vector>

namespace Orvo
{

// Rectangles with one colour each and a common scale, filled by the renderer last to first (level
// meters and similar bar graphs). Owned by the control that draws it.
template <class T> class ColorRectListT
{
public:
    ColorRectListT() : m_handle(NewGraphicsHandle()) {}
    ColorRectListT(const ColorRectListT& other)
        : rects(other.rects), colors(other.colors), scaleX(other.scaleX), scaleY(other.scaleY),
          m_handle(NewGraphicsHandle())
    {
    }
    ColorRectListT& operator=(const ColorRectListT& other)
    {
        rects = other.rects;
        colors = other.colors;
        scaleX = other.scaleX;
        scaleY = other.scaleY;
        return *this;
    }

    std::int32_t GetHandle() const { return m_handle; }

    std::vector<RectT<T>> rects;
    // One per rectangle.
    std::vector<LColor> colors;
    T scaleX = 1;
    T scaleY = 1;

private:
    std::int32_t m_handle;
};

using ColorRectListF = ColorRectListT<float>;

} // namespace Orvo
