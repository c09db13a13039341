#include "framework/platform/NativeWindow.h"

#include "framework/platform/EventLoop.h"

#include <SDL.h>

#include <cstdint>
#include <string_view>
#include <utility>

namespace Orvo::Platform
{
namespace
{

// How long after showing a window a frame put around it by the window manager is waited for.
constexpr Uint32 FrameWaitMs = 2000;

bool HasFlag(SDL_Window* window, Uint32 flag)
{
    return (SDL_GetWindowFlags(window) & flag) != 0;
}

struct Borders
{
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;

    bool IsKnown() const { return top != 0 || left != 0 || bottom != 0 || right != 0; }
};

Borders FrameBorders(SDL_Window* window)
{
    Borders borders;
    if (SDL_GetWindowBordersSize(window, &borders.top, &borders.left, &borders.bottom, &borders.right) != 0)
        return {};
    return borders;
}

} // namespace

std::unique_ptr<NativeWindow> NativeWindow::Create(EventLoop& loop, const WindowDescription& description,
                                                   std::string* error)
{
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (description.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    if (description.borderless)
        flags |= SDL_WINDOW_BORDERLESS;
    if (description.openGl)
    {
        // The visual is chosen when the window is made: a double-buffered RGBA one of 32 bits,
        // without depth or stencil, for a compatibility-profile (fixed-function) context.
        flags |= SDL_WINDOW_OPENGL;
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    }
    const Rect& r = description.client;
    SDL_Window* window = SDL_CreateWindow(description.title.c_str(), r.x, r.y, r.width, r.height, flags);
    if (window == nullptr)
    {
        if (error != nullptr)
            *error = SDL_GetError();
        return nullptr;
    }
    return std::unique_ptr<NativeWindow>(new NativeWindow(loop, window));
}

NativeWindow::NativeWindow(EventLoop& loop, SDL_Window* window)
    : m_loop(loop), m_window(window), m_id(SDL_GetWindowID(window)), m_restored(GetClientRect())
{
    m_loop.Register(*this);
}

NativeWindow::~NativeWindow()
{
    StopTimer();
    m_loop.Unregister(*this);
    SDL_DestroyWindow(m_window);
}

void NativeWindow::SetTitle(const std::string& title)
{
    SDL_SetWindowTitle(m_window, title.c_str());
}

void NativeWindow::Show()
{
    SDL_ShowWindow(m_window);
    if (m_pendingPlacement)
        m_shownAt = SDL_GetTicks();
}

void NativeWindow::Hide()
{
    SDL_HideWindow(m_window);
}

bool NativeWindow::IsVisible() const
{
    return HasFlag(m_window, SDL_WINDOW_SHOWN);
}

void NativeWindow::Raise()
{
    SDL_RaiseWindow(m_window);
}

void NativeWindow::Minimize()
{
    SDL_MinimizeWindow(m_window);
}

void NativeWindow::Maximize()
{
    SDL_MaximizeWindow(m_window);
}

void NativeWindow::Restore()
{
    SDL_RestoreWindow(m_window);
}

bool NativeWindow::IsMinimized() const
{
    return HasFlag(m_window, SDL_WINDOW_MINIMIZED);
}

bool NativeWindow::IsMaximized() const
{
    return HasFlag(m_window, SDL_WINDOW_MAXIMIZED);
}

Rect NativeWindow::GetClientRect() const
{
    Rect r;
    SDL_GetWindowPosition(m_window, &r.x, &r.y);
    SDL_GetWindowSize(m_window, &r.width, &r.height);
    return r;
}

void NativeWindow::SetClientRect(const Rect& client)
{
    SDL_SetWindowSize(m_window, client.width, client.height);
    SDL_SetWindowPosition(m_window, client.x, client.y);
    if (!IsMinimized() && !IsMaximized())
        m_restored = client;
}

void NativeWindow::SetSizeLimits(int minWidth, int minHeight, int maxWidth, int maxHeight)
{
    SDL_SetWindowMinimumSize(m_window, minWidth, minHeight);
    SDL_SetWindowMaximumSize(m_window, maxWidth, maxHeight);
}

void NativeWindow::SetAlwaysOnTop(bool onTop)
{
    SDL_SetWindowAlwaysOnTop(m_window, onTop ? SDL_TRUE : SDL_FALSE);
}

bool NativeWindow::CanBePlaced()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver == nullptr || std::string_view(driver) != "wayland";
}

WindowPlacement NativeWindow::GetPlacement() const
{
    WindowPlacement placement;
    placement.minimized = IsMinimized();
    placement.maximized = IsMaximized();
    placement.normal = placement.minimized || placement.maximized ? m_restored : GetClientRect();
    return placement;
}

void NativeWindow::SetPlacement(const WindowPlacement& placement)
{
    WindowPlacement wanted = placement;
    // A size saved by another version, or by a skin that was resizable then, must not stretch a
    // window the user cannot resize; it would be saved back and stay.
    if (!HasFlag(m_window, SDL_WINDOW_RESIZABLE))
    {
        const Rect current = GetClientRect();
        wanted.normal.width = current.width;
        wanted.normal.height = current.height;
        wanted.maximized = false;
    }
    ApplyPlacement(wanted);
    // A window manager frames the window only once it is mapped and tells the frame's size a
    // moment later; until then the frame counts as nothing, and the window manager puts the
    // frame, not the client area, at the point asked. The placement is put right once the frame
    // is known (see Deliver).
    m_pendingPlacement.reset();
    m_shownAt.reset();
    if (!IsVisible())
        m_pendingPlacement = wanted;
}

void NativeWindow::CentreOnPointerDisplay()
{
    const Rect area = m_loop.GetWorkAreaAtPointer();
    const Rect client = GetClientRect();
    WindowPlacement centred;
    centred.normal = {area.x + (area.width - client.width) / 2, area.y + (area.height - client.height) / 2,
                      client.width, client.height};
    SetPlacement(centred);
}

void NativeWindow::ApplyPlacement(const WindowPlacement& placement)
{
    // Sizing a maximised window changes nothing the user gets back on restoring it.
    if (IsMinimized() || IsMaximized())
        Restore();
    // The frame counts: a title bar above the top of the screen cannot be grabbed any more.
    const Borders frame = FrameBorders(m_window);
    const Rect& client = placement.normal;
    const Rect framed{client.x - frame.left, client.y - frame.top, client.width + frame.left + frame.right,
                      client.height + frame.top + frame.bottom};
    const Rect inside = KeepInside(framed, m_loop.GetWorkAreaNear(framed));
    m_placedAt = {inside.x + frame.left, inside.y + frame.top, inside.width - frame.left - frame.right,
                  inside.height - frame.top - frame.bottom};
    SetClientRect(m_placedAt);
    if (placement.maximized)
        Maximize();
}

bool NativeWindow::IsWherePlaced(const WindowPlacement& placement) const
{
    if (IsMinimized() || IsMaximized() != placement.maximized)
        return false;
    if (placement.maximized)
        return true;
    // Until it knows the frame, a window manager puts the frame, not the client area, at the
    // point asked; anywhere else the user has moved the window.
    const Borders frame = FrameBorders(m_window);
    const Rect now = GetClientRect();
    return (now.x == m_placedAt.x && now.y == m_placedAt.y) ||
           (now.x == m_placedAt.x + frame.left && now.y == m_placedAt.y + frame.top);
}

void NativeWindow::StartTimer(unsigned intervalMs)
{
    m_loop.StartTicks(m_id, intervalMs);
}

void NativeWindow::StopTimer()
{
    m_loop.StopTicks(m_id);
}

bool NativeWindow::IsOpenGl() const
{
    return HasFlag(m_window, SDL_WINDOW_OPENGL);
}

NativeWindow::PixelSurface NativeWindow::GetSurface()
{
    SDL_Surface* surface = SDL_GetWindowSurface(m_window);
    if (surface == nullptr)
        return {};
    return {surface->pixels, surface->w, surface->h, surface->pitch};
}

bool NativeWindow::Present(const std::vector<Rect>& changed)
{
    std::vector<SDL_Rect> rects;
    rects.reserve(changed.size());
    for (const Rect& r : changed)
        rects.push_back({r.x, r.y, r.width, r.height});
    if (rects.empty())
        return SDL_UpdateWindowSurface(m_window) == 0;
    return SDL_UpdateWindowSurfaceRects(m_window, rects.data(), static_cast<int>(rects.size())) == 0;
}

void NativeWindow::Deliver(const WindowEvent& event)
{
    // Without a window manager no frame ever comes, and the window is where it was asked to be.
    if (m_pendingPlacement && m_shownAt)
    {
        const bool framed = FrameBorders(m_window).IsKnown();
        if (framed || SDL_GetTicks() - *m_shownAt > FrameWaitMs)
        {
            const WindowPlacement placement = *m_pendingPlacement;
            m_pendingPlacement.reset();
            m_shownAt.reset();
            if (framed && IsWherePlaced(placement))
                ApplyPlacement(placement);
        }
    }
    if ((event.kind == WindowEvent::Moved || event.kind == WindowEvent::Resized) && !IsMinimized() &&
        !IsMaximized())
        m_restored = GetClientRect();
    if (m_listener != nullptr)
        m_listener->OnWindowEvent(*this, event);
}

} // namespace Orvo::Platform
