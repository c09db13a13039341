/*
 * Adds each wheel delta to its axis's remainder and reports one turn when a whole notch builds up.
 */
#include "framework/system/WheelAccumulator.h"

namespace Orvo
{

std::optional<std::uint32_t> WheelAccumulator::Add(Axis axis, std::int32_t delta)
{
    // The native delta is a signed 16-bit word.
    std::int32_t& remainder = m_remainders[axis];
    remainder += static_cast<std::int16_t>(delta);
    if (remainder >= Notch)
    {
        // 250 turns once up and keeps 10.
        remainder %= Notch;
        return axis == Vertical ? 1u : 3u;
    }
    if (remainder <= -Notch)
    {
        remainder = -(-remainder % Notch);
        return axis == Vertical ? 0u : 2u;
    }
    return std::nullopt;
}

} // namespace Orvo
