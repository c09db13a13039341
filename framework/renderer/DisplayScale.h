#pragma once

namespace Orvo
{

// The program's display scale: device pixels per skin unit, 1 on an ordinary screen, 2 (or a
// fraction such as 1.5) on a high-density one. Chosen once at start-up, before any window or skin
// picture exists; windows size and draw themselves by it, skin pictures pick their denser copies
// by it. Layout never sees it: controls are placed and measured in skin units. User-interface
// thread.
class DisplayScale
{
public:
    static constexpr double Smallest = 0.5;
    static constexpr double Largest = 4.0;

    static double Get();
    // Clamped to Smallest..Largest.
    static void Set(double scale);
    // Whole numbers keep skin pixels on device pixels; the 2D renderer draws them without smoothing.
    static bool IsWhole(double scale);
};

} // namespace Orvo
