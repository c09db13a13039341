#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace Orvo
{

// Pixel coordinates of the drawing target: x to the right, y downwards. Plain values, copied freely.
template <class T> struct PointT
{
    T x = 0;
    T y = 0;

    bool operator==(const PointT&) const = default;
};

// A rectangle as x, y, width, height, in that order.
template <class T> struct RectT
{
    T x = 0;
    T y = 0;
    T width = 0;
    T height = 0;

    T GetRight() const { return x + width; }
    T GetBottom() const { return y + height; }
    bool operator==(const RectT&) const = default;
};

// The extent of something placed elsewhere: a control, a look, laid-out text.
template <class T> struct SizeT
{
    T width = 0;
    T height = 0;

    bool operator==(const SizeT&) const = default;
};

// The integer forms are 32-bit on every platform, as the drawing target's coordinates are.
using PointL = PointT<std::int32_t>;
using PointF = PointT<float>;
using PointD = PointT<double>;
using RectL = RectT<std::int32_t>;
using RectF = RectT<float>;
using RectD = RectT<double>;
using SizeL = SizeT<std::int32_t>;

// Real coordinates become integers half away from zero and saturate at the 32-bit limits, so that
// far-off geometry never wraps around onto the screen.
inline std::int32_t RoundToInt(double value)
{
    if (std::isnan(value))
        return 0;
    const double rounded = value < 0.0 ? std::trunc(value - 0.5) : std::trunc(value + 0.5);
    if (rounded >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(rounded);
}

// Half away from zero, kept in doubles: layout rounds before it stores whole-pixel edges.
inline double RoundHalfAway(double value)
{
    return value < 0.0 ? std::trunc(value - 0.5) : std::trunc(value + 0.5);
}

inline PointL RoundPoint(const PointD& point)
{
    return {RoundToInt(point.x), RoundToInt(point.y)};
}

// Widths or heights not above this are empty.
inline constexpr double EmptyExtent = 2.220446049250313e-16;

// Larger left and top, smaller right and bottom; an empty result keeps its corner and gets zero size.
inline RectD Intersect(const RectD& a, const RectD& b)
{
    const double left = std::fmax(a.x, b.x);
    const double top = std::fmax(a.y, b.y);
    const double width = std::fmin(a.GetRight(), b.GetRight()) - left;
    const double height = std::fmin(a.GetBottom(), b.GetBottom()) - top;
    if (width <= EmptyExtent || height <= EmptyExtent)
        return {left, top, 0.0, 0.0};
    return {left, top, width, height};
}

inline bool IsEmpty(const RectD& rect)
{
    return rect.width <= EmptyExtent || rect.height <= EmptyExtent;
}

} // namespace Orvo
