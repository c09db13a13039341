#pragma once

#include "framework/platform/WindowEvent.h"
#include "framework/platform/WindowGeometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SDL_Window;

namespace Orvo::Platform
{

class EventLoop;

struct WindowDescription
{
    std::string title;
    Rect client; // screen position and size of the client area
    bool resizable = false;
    bool borderless = false; // pop-ups and tool tips
    bool openGl = false;     // only for the OpenGL renderer: loads the GL library
};

// A top-level window of the window system, created hidden on an event loop, which routes the
// window's events to its listener. Owned by the window bridge; destroying it closes the native
// window and stops its timer. The loop must outlive it.
class NativeWindow
{
public:
    struct PixelSurface
    {
        void* pixels = nullptr; // 32-bit pixels, ARGB in native byte order
        int width = 0;
        int height = 0;
        int pitch = 0; // bytes per row
    };

    // Null, with the reason in *error, when the window system refuses the window.
    static std::unique_ptr<NativeWindow> Create(EventLoop& loop, const WindowDescription& description,
                                                std::string* error = nullptr);
    ~NativeWindow();
    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;

    void SetListener(WindowListener* listener) { m_listener = listener; }

    void SetTitle(const std::string& title);
    void Show();
    void Hide();
    bool IsVisible() const;
    // Brings the window to the front and asks for input focus.
    void Raise();
    void Minimize();
    void Maximize();
    void Restore();
    bool IsMinimized() const;
    bool IsMaximized() const;

    Rect GetClientRect() const;
    void SetClientRect(const Rect& client);
    void SetSizeLimits(int minWidth, int minHeight, int maxWidth, int maxHeight);
    // Keeps the window above the others (as far as the window manager lets it).
    void SetAlwaysOnTop(bool onTop);

    // False on Wayland, where the compositor alone decides where a window goes and never tells
    // the program: there a placement can be neither restored nor read.
    static bool CanBePlaced();
    // Where the window is when restored, and whether it is minimised or maximised now.
    WindowPlacement GetPlacement() const;
    // Puts the window's client area at the placement's restored rectangle, pulled (with its
    // frame) into the work area of the nearest display, and maximises it when the placement says
    // so. A minimised placement comes back restored; a window the user cannot resize keeps its
    // size. On a hidden window the position is put right again once the window manager has
    // framed the shown window, unless the user has moved it meanwhile.
    void SetPlacement(const WindowPlacement& placement);
    // Puts the window's client area, at its size, in the middle of the work area of the display
    // the pointer is on, as a placement (see SetPlacement).
    void CentreOnPointerDisplay();

    // Starts (or restarts) a repeating tick delivered as WindowEvent::Timer by the loop; a tick
    // that comes late is not made up for.
    void StartTimer(unsigned intervalMs);
    void StopTimer();

    // The 2D back-end's drawing target and the call that puts changed parts of it on screen.
    PixelSurface GetSurface();
    bool Present(const std::vector<Rect>& changed);

    // Made with WindowDescription::openGl: a GL context can draw into it.
    bool IsOpenGl() const;

    std::uint32_t GetId() const { return m_id; }
    SDL_Window* GetSdlWindow() const { return m_window; }
    EventLoop& GetLoop() const { return m_loop; }

private:
    friend class EventLoop;

    NativeWindow(EventLoop& loop, SDL_Window* window);
    void Deliver(const WindowEvent& event);
    void ApplyPlacement(const WindowPlacement& placement);
    // Whether the user has left the window as the placement put it: not moved, minimised,
    // maximised or restored since.
    bool IsWherePlaced(const WindowPlacement& placement) const;

    EventLoop& m_loop;
    SDL_Window* m_window;
    std::uint32_t m_id;
    WindowListener* m_listener = nullptr;
    Rect m_restored;
    std::optional<WindowPlacement> m_pendingPlacement;
    Rect m_placedAt;                        // the client area last asked for by a placement
    std::optional<std::uint32_t> m_shownAt; // SDL ticks; set while a pending placement waits
};

} // namespace Orvo::Platform
