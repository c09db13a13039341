#pragma once

namespace Orvo::Platform
{

// The live state of keys and mouse buttons, asked by Windows virtual-key number (1 left,
// 2 right, 4 middle mouse button; 16-18 either Shift, Control or Alt; the lock keys report
// their toggle). Needs a running event loop; stateless itself.
class InputState
{
public:
    struct Point
    {
        int x = 0;
        int y = 0;
    };

    struct KeyState
    {
        bool down = false;
        bool toggled = false;
    };

    static KeyState Query(int virtualKey);
    // Where the pointer is, in screen coordinates.
    static Point PointerPosition();
};

} // namespace Orvo::Platform
