#include "framework/platform/NativeWindow.h"

#include "framework/platform/EventLoop.h"

#include <SDL.h>

#include <cstdint>

namespace Orvo::Platform
{
namespace
{

bool HasFlag(SDL_Window* window, Uint32 flag)
{
    return (SDL_GetWindowFlags(window) & flag) != 0;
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
        flags |= SDL_WINDOW_OPENGL;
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
    : m_loop(loop), m_window(window), m_id(SDL_GetWindowID(window)), m_restored(ClientRect())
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

Rect NativeWindow::ClientRect() const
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

WindowPlacement NativeWindow::Placement() const
{
    WindowPlacement placement;
    placement.minimized = IsMinimized();
    placement.maximized = IsMaximized();
    placement.normal = placement.minimized || placement.maximized ? m_restored : ClientRect();
    return placement;
}

void NativeWindow::SetPlacement(const WindowPlacement& placement)
{
    if (IsMinimized() || IsMaximized())
        Restore();
    // The frame counts: a title bar above the top of the screen cannot be grabbed any more.
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    if (SDL_GetWindowBordersSize(m_window, &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
    const Rect& client = placement.normal;
    const Rect frame{client.x - left, client.y - top, client.width + left + right,
                     client.height + top + bottom};
    const Rect inside = KeepInside(frame, m_loop.WorkAreaNear(frame));
    SetClientRect(
        {inside.x + left, inside.y + top, inside.width - left - right, inside.height - top - bottom});
    if (placement.maximized)
        Maximize();
}

void NativeWindow::StartTimer(unsigned intervalMs)
{
    m_loop.StartTicks(m_id, intervalMs);
}

void NativeWindow::StopTimer()
{
    m_loop.StopTicks(m_id);
}

NativeWindow::PixelSurface NativeWindow::Surface()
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
    if ((event.kind == WindowEvent::Moved || event.kind == WindowEvent::Resized) && !IsMinimized() &&
        !IsMaximized())
        m_restored = ClientRect();
    if (m_listener != nullptr)
        m_listener->OnWindowEvent(*this, event);
}

} // namespace Orvo::Platform
