#pragma once

#include <cstdint>
#include <optional>

namespace Orvo
{

// Collects wheel deltas (120ths of a notch) per axis until they make a whole notch. Fine-grained
// wheels and touchpads report fractions of a notch; several notches in one report still make one
// turn. Owned by the window bridge.
class WheelAccumulator
{
public:
    enum Axis : std::int32_t
    {
        Vertical = 0,
        Horizontal = 1,
    };

    static constexpr std::int32_t Notch = 120;

    // The direction of the turn when the axis now holds at least a notch (0 down, 1 up, 2 left,
    // 3 right); the whole notches are used up and the rest is kept.
    std::optional<std::uint32_t> Add(Axis axis, std::int32_t delta);
    std::int32_t GetRemainder(Axis axis) const { return m_remainders[axis]; }

private:
    std::int32_t m_remainders[2] = {0, 0};
};

} // namespace Orvo
