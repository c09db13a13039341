#pragma once

#include <string>

namespace Orvo::Platform
{

class NativeWindow;

// One input or window-system event for a native window, already in the framework's codes
// (named in InputCodes.h): buttons 1 left, 2 middle, 4 right; modifier bits 1 Control (2 left, 4 right), 8
// Shift (16, 32), 64 Alt (128, 256), 512 Windows key (1024, 2048); Windows virtual keys; wheel deltas in
// 120ths of a notch, positive away from the user and to the right.
struct WindowEvent
{
    enum Kind
    {
        CloseRequest,
        Timer,
        Exposed,
        Resized,
        Moved,
        Minimized,
        Maximized,
        Restored,
        Shown,
        Hidden,
        FocusGained,
        FocusLost,
        PointerLeft,
        DisplayChanged, // a monitor was added, removed or changed: lay out again
        MouseButton,
        MouseMove,
        Wheel,
        Key,
        Text,
        // Files dragged from the desktop: DropBegin, one DropFile per file (text: its path),
        // DropComplete with the pointer's client point. A desktop that announces no begin sends
        // the files alone.
        DropBegin,
        DropFile,
        DropComplete,
    };

    Kind kind = Timer;
    int x = 0; // client point of mouse and drop events; new position for Moved
    int y = 0;
    int width = 0; // new client size for Resized
    int height = 0;
    int button = 0;      // MouseButton
    int clicks = 0;      // MouseButton going down: 2 for a double-click
    bool down = false;   // MouseButton and Key
    bool repeat = false; // Key: auto-repeat of a held key
    int wheelX = 0;
    int wheelY = 0;
    unsigned modifiers = 0; // mouse events carry only 1, 8 and 64
    int virtualKey = 0;     // Key
    int scancode = 0;       // Key: the keyboard position, for the native data word
    std::string text;       // Text, and the path of DropFile, UTF-8
};

// Receives the events of one native window on the user-interface thread; set by the window's
// owner (the window bridge), which outlives its registration.
class WindowListener
{
public:
    virtual ~WindowListener() = default;
    virtual void OnWindowEvent(NativeWindow& window, const WindowEvent& event) = 0;
};

} // namespace Orvo::Platform
