#pragma once

#include "framework/renderer/Geometry.h"
#include "framework/renderer/GraphicsHandle.h"

#include <cstdint>
#include <vector>

namespace Orvo
{

// An ordered list of points with a line width, drawn by the renderer as segments, an open line, a
// closed outline or a filled polygon. Owned by whoever draws it (a look or a control); back-ends
// cache its converted shape under GetHandle, so whoever edits the points sets the changed flag.
template <class T> class PolylineT
{
public:
    PolylineT() : m_handle(NewGraphicsHandle()) {}
    PolylineT(std::vector<PointT<T>> points, T lineWidth)
        : points(std::move(points)), lineWidth(lineWidth), m_handle(NewGraphicsHandle())
    {
    }
    // A copy is another shape for the caches.
    PolylineT(const PolylineT& other)
        : points(other.points), lineWidth(other.lineWidth), m_handle(NewGraphicsHandle())
    {
    }
    PolylineT& operator=(const PolylineT& other)
    {
        points = other.points;
        lineWidth = other.lineWidth;
        changed = true;
        return *this;
    }

    std::int32_t GetHandle() const { return m_handle; }

    std::vector<PointT<T>> points;
    T lineWidth = 1;
    bool changed = false;

private:
    std::int32_t m_handle;
};

using PolylineF = PolylineT<float>;

} // namespace Orvo
