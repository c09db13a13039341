#pragma once

namespace Orvo::Platform
{

// Screen rectangles in pixels and the placement of a top-level window: the small value types
// that the window, the placement store and the framework exchange.
struct Rect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const Rect&) const = default;
};

struct WindowPlacement
{
    Rect normal; // where the window is when neither minimised nor maximised
    bool minimized = false;
    bool maximized = false;

    bool operator==(const WindowPlacement&) const = default;
};

// Moves (and, when larger, shrinks) a window rectangle so that it lies within the area, keeping
// its size where it fits: a saved placement from a since-removed monitor comes back into view.
Rect KeepInside(Rect window, const Rect& area);

} // namespace Orvo::Platform
