#include "framework/platform/EventLoop.h"

#include "framework/platform/Clipboard.h"
#include "framework/platform/HangUpWatcher.h"
#include "framework/platform/InputCodes.h"
#include "framework/platform/NativeWindow.h"
#include "framework/platform/VirtualKeyMap.h"
#include "framework/platform/WindowEvent.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Orvo::Platform
{
namespace
{

// No timer subsystem: it runs a thread of its own, and the loop keeps its ticks itself.
constexpr Uint32 Subsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
// SDL's wait counts whole milliseconds from its own start and may end up to one before a tick is
// due; a tick that close is delivered at once rather than waited for with a second wakeup.
constexpr std::chrono::milliseconds TickSlack{1};
// As on Windows, shorter intervals are raised to this.
constexpr unsigned MinimumTickMs = 10;

// Without a reachable display SDL settles for a driver that shows nothing ("offscreen"), and
// the program would run unseen, holding the single-instance lock. Such a driver is taken only
// when the user asked for it through SDL's own variable.
bool IsOnScreenDriverOrChosen(const char* driver)
{
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (chosen != nullptr && chosen[0] != 0)
        return true;
    const std::string name = driver != nullptr ? driver : "";
    return name == "x11" || name == "wayland";
}

// The loop is SDL's only user; a full shut-down lets a later loop start from a clean state.
void ShutDownSdl()
{
    SDL_QuitSubSystem(Subsystems);
    SDL_Quit();
}

unsigned KeyboardModifiers(Uint16 mod)
{
    unsigned bits = 0;
    const auto side = [&](Uint16 left, Uint16 right, unsigned any, unsigned leftBit, unsigned rightBit)
    {
        if ((mod & (left | right)) != 0)
            bits |= any;
        if ((mod & left) != 0)
            bits |= leftBit;
        if ((mod & right) != 0)
            bits |= rightBit;
    };
    side(KMOD_LCTRL, KMOD_RCTRL, Modifier::Control, Modifier::LeftControl, Modifier::RightControl);
    side(KMOD_LSHIFT, KMOD_RSHIFT, Modifier::Shift, Modifier::LeftShift, Modifier::RightShift);
    side(KMOD_LALT, KMOD_RALT, Modifier::Alt, Modifier::LeftAlt, Modifier::RightAlt);
    side(KMOD_LGUI, KMOD_RGUI, Modifier::Windows, Modifier::LeftWindows, Modifier::RightWindows);
    return bits;
}

unsigned MouseModifiers()
{
    return KeyboardModifiers(static_cast<Uint16>(SDL_GetModState())) & Modifier::MouseMask;
}

int ButtonBit(Uint8 sdlButton)
{
    switch (sdlButton)
    {
    case SDL_BUTTON_LEFT:
        return MouseButton::Left;
    case SDL_BUTTON_MIDDLE:
        return MouseButton::Middle;
    case SDL_BUTTON_RIGHT:
        return MouseButton::Right;
    default:
        return 0;
    }
}

std::optional<WindowEvent> TranslateWindowEvent(const SDL_WindowEvent& e)
{
    WindowEvent event;
    switch (e.event)
    {
    case SDL_WINDOWEVENT_CLOSE:
        event.kind = WindowEvent::CloseRequest;
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        event.kind = WindowEvent::Exposed;
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        event.kind = WindowEvent::Resized;
        event.width = e.data1;
        event.height = e.data2;
        break;
    case SDL_WINDOWEVENT_MOVED:
        event.kind = WindowEvent::Moved;
        event.x = e.data1;
        event.y = e.data2;
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        event.kind = WindowEvent::Minimized;
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        event.kind = WindowEvent::Maximized;
        break;
    case SDL_WINDOWEVENT_RESTORED:
        event.kind = WindowEvent::Restored;
        break;
    case SDL_WINDOWEVENT_SHOWN:
        event.kind = WindowEvent::Shown;
        break;
    case SDL_WINDOWEVENT_HIDDEN:
        event.kind = WindowEvent::Hidden;
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        event.kind = WindowEvent::FocusGained;
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        event.kind = WindowEvent::FocusLost;
        break;
    case SDL_WINDOWEVENT_LEAVE:
        event.kind = WindowEvent::PointerLeft;
        break;
    default:
        return std::nullopt;
    }
    return event;
}

// SDL's drop events carry no position: the pointer, which the desktop moved there, tells.
void SetPointerInWindow(Uint32 windowId, WindowEvent& event)
{
    int x = 0;
    int y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    int left = 0;
    int top = 0;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId))
        SDL_GetWindowPosition(window, &left, &top);
    event.x = x - left;
    event.y = y - top;
}

// The window an SDL event belongs to and what it means to that window, or nothing.
std::optional<std::pair<Uint32, WindowEvent>> Translate(const SDL_Event& e)
{
    WindowEvent event;
    switch (e.type)
    {
    case SDL_WINDOWEVENT:
        if (auto windowEvent = TranslateWindowEvent(e.window))
            return std::pair{e.window.windowID, *windowEvent};
        return std::nullopt;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        event.kind = WindowEvent::MouseButton;
        event.button = ButtonBit(e.button.button);
        if (event.button == 0)
            return std::nullopt;
        event.down = e.type == SDL_MOUSEBUTTONDOWN;
        event.clicks = e.button.clicks;
        event.x = e.button.x;
        event.y = e.button.y;
        event.modifiers = MouseModifiers();
        return std::pair{e.button.windowID, event};
    case SDL_MOUSEMOTION:
        event.kind = WindowEvent::MouseMove;
        event.x = e.motion.x;
        event.y = e.motion.y;
        event.modifiers = MouseModifiers();
        return std::pair{e.motion.windowID, event};
    case SDL_MOUSEWHEEL:
    {
        event.kind = WindowEvent::Wheel;
        const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        event.wheelX = static_cast<int>(std::lround(e.wheel.preciseX * flip * 120.0f));
        event.wheelY = static_cast<int>(std::lround(e.wheel.preciseY * flip * 120.0f));
        event.x = e.wheel.mouseX;
        event.y = e.wheel.mouseY;
        event.modifiers = MouseModifiers();
        return std::pair{e.wheel.windowID, event};
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        event.kind = WindowEvent::Key;
        event.down = e.type == SDL_KEYDOWN;
        event.repeat = e.key.repeat != 0;
        event.virtualKey = VirtualKeyMap::FromSdl(e.key.keysym.sym, e.key.keysym.scancode);
        event.scancode = e.key.keysym.scancode;
        event.modifiers = KeyboardModifiers(e.key.keysym.mod);
        return std::pair{e.key.windowID, event};
    case SDL_DROPBEGIN:
        event.kind = WindowEvent::DropBegin;
        return std::pair{e.drop.windowID, event};
    case SDL_DROPFILE:
        event.kind = WindowEvent::DropFile;
        if (e.drop.file != nullptr)
        {
            event.text = e.drop.file;
            SDL_free(e.drop.file);
        }
        SetPointerInWindow(e.drop.windowID, event);
        return std::pair{e.drop.windowID, event};
    case SDL_DROPCOMPLETE:
        event.kind = WindowEvent::DropComplete;
        SetPointerInWindow(e.drop.windowID, event);
        return std::pair{e.drop.windowID, event};
    case SDL_TEXTINPUT:
        event.kind = WindowEvent::Text;
        event.text = e.text.text;
        event.modifiers = KeyboardModifiers(static_cast<Uint16>(SDL_GetModState()));
        return std::pair{e.text.windowID, event};
    default:
        return std::nullopt;
    }
}

Rect ToRect(const SDL_Rect& r)
{
    return {r.x, r.y, r.w, r.h};
}

} // namespace

EventLoop::EventLoop()
{
    // Closing the last window is a request the application decides on, not the end of the loop.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(Subsystems) != 0)
        throw std::runtime_error(std::string("cannot start the video system: ") + SDL_GetError());
    // Without this SDL backs the window surface with an accelerated renderer, which loads
    // OpenGL and multiplies the memory the 2D path needs. SDL's Wayland driver has no other way
    // to give a window a surface, so there the renderer stays.
    if (std::string_view(SDL_GetCurrentVideoDriver()) != "wayland")
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
    if (!IsOnScreenDriverOrChosen(SDL_GetCurrentVideoDriver()))
    {
        const std::string driver = SDL_GetCurrentVideoDriver();
        ShutDownSdl();
        throw std::runtime_error("No display: the display named by DISPLAY or WAYLAND_DISPLAY cannot be "
                                 "reached (SDL fell back to its \"" +
                                 driver + "\" driver, which shows nothing).");
    }
    const Uint32 first = SDL_RegisterEvents(2);
    if (first == static_cast<Uint32>(-1))
    {
        ShutDownSdl();
        throw std::runtime_error("no SDL user events left");
    }
    m_firstEventType = first;
    // SDL ends the loop in order on SIGINT and SIGTERM; a closed terminal takes the same road,
    // so the placement is saved.
    try
    {
        m_hangUp = std::make_unique<HangUpWatcher>();
    }
    catch (...)
    {
        ShutDownSdl();
        throw;
    }
}

EventLoop::~EventLoop()
{
    // Its thread pushes SDL events, so it goes before SDL does.
    m_hangUp.reset();
    ShutDownSdl();
}

int EventLoop::Run(const IdleHandler& idle)
{
    const int depth = ++m_depth;
    const Uint32 wakeType = m_firstEventType;
    const Uint32 quitType = m_firstEventType + 1;
    bool idleDue = true;
    int idleCount = 0;
    // Set when a wait has just found the queue empty, so the tick that ended it goes to idle
    // without asking the window system again.
    bool queueEmpty = false;
    std::optional<int> result;
    while (!result)
    {
        // A tick counts as a message: it starts an idle period, as the Windows timer message does.
        if (DeliverDueTicks())
        {
            idleDue = true;
            idleCount = 0;
        }
        SDL_Event e;
        if (!idleDue)
        {
            // Asleep in the window system until an event comes or the next tick is due.
            queueEmpty = SDL_WaitEventTimeout(&e, MillisecondsToNextTick()) == 0;
            if (queueEmpty)
                continue;
        }
        else if (std::exchange(queueEmpty, false) || SDL_PollEvent(&e) == 0)
        {
            // Empty queue during an idle period.
            const bool more = idle && idle(idleCount == 0);
            if (!more || idleCount >= 2)
                idleDue = false;
            else
                ++idleCount;
            continue;
        }
        idleDue = true;
        idleCount = 0;
        if (e.type == quitType)
        {
            const int target = static_cast<int>(reinterpret_cast<std::intptr_t>(e.user.data1));
            if (target == depth)
            {
                result = e.user.code;
            }
            else if (target < depth)
            {
                // Meant for an outer run: hand it on once this one has ended.
                SDL_PushEvent(&e);
                result = -1;
            }
        }
        else if (e.type == wakeType)
        {
            m_wakePending = false;
            RunPosted();
        }
        else if (e.type == SDL_QUIT)
        {
            if (m_systemQuitHandler)
                m_systemQuitHandler();
            else
                Quit(0);
        }
        else if (e.type == SDL_CLIPBOARDUPDATE)
        {
            Clipboard::NoteChanged();
        }
        else if (e.type == SDL_DISPLAYEVENT)
        {
            WindowEvent changed;
            changed.kind = WindowEvent::DisplayChanged;
            DeliverToAll(changed);
        }
        else if (auto routed = Translate(e))
        {
            const auto window = m_windows.find(routed->first);
            if (window != m_windows.end())
                window->second->Deliver(routed->second);
        }
    }
    --m_depth;
    return *result;
}

void EventLoop::Quit(int exitCode)
{
    PushQuit(1, exitCode);
}

void EventLoop::EndInnermost(int result)
{
    PushQuit(std::max(m_depth.load(), 1), result);
}

void EventLoop::PushQuit(int target, int exitCode)
{
    SDL_Event e{};
    e.type = m_firstEventType + 1;
    e.user.code = exitCode;
    e.user.data1 = reinterpret_cast<void*>(static_cast<std::intptr_t>(target));
    SDL_PushEvent(&e);
}

void EventLoop::Post(std::function<void()> work)
{
    {
        std::lock_guard lock(m_postedMutex);
        m_posted.push_back(std::move(work));
    }
    Wake();
}

void EventLoop::Wake()
{
    // One pending wake-up is enough however many threads ask; the flag keeps a busy producer
    // from filling SDL's queue.
    if (m_wakePending.exchange(true))
        return;
    SDL_Event e{};
    e.type = m_firstEventType;
    if (SDL_PushEvent(&e) != 1)
        m_wakePending = false;
}

void EventLoop::StartTicks(std::uint32_t windowId, unsigned intervalMs)
{
    StopTicks(windowId);
    const Clock::duration interval = std::chrono::milliseconds(std::max(intervalMs, MinimumTickMs));
    m_tickers.push_back({windowId, interval, Clock::now() + interval});
}

void EventLoop::StopTicks(std::uint32_t windowId)
{
    std::erase_if(m_tickers, [windowId](const Ticker& ticker) { return ticker.windowId == windowId; });
}

bool EventLoop::DeliverDueTicks()
{
    const Clock::time_point now = Clock::now();
    const Clock::time_point dueBy = now + TickSlack;
    WindowEvent tick;
    tick.kind = WindowEvent::Timer;
    bool delivered = false;
    // One at a time and looked up afresh, since a listener may start or stop ticks or close
    // windows; a delivered tick is due again only a whole interval later, so each window gets one
    // at most.
    for (;;)
    {
        const auto ticker = std::find_if(m_tickers.begin(), m_tickers.end(),
                                         [dueBy](const Ticker& candidate) { return candidate.due <= dueBy; });
        if (ticker == m_tickers.end())
            return delivered;
        ticker->due = now + ticker->interval;
        delivered = true;
        const auto window = m_windows.find(ticker->windowId);
        if (window != m_windows.end())
            window->second->Deliver(tick);
    }
}

int EventLoop::MillisecondsToNextTick() const
{
    if (m_tickers.empty())
        return -1;
    const auto next = std::min_element(m_tickers.begin(), m_tickers.end(),
                                       [](const Ticker& a, const Ticker& b) { return a.due < b.due; });
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next->due - Clock::now()).count();
    return static_cast<int>(std::clamp<decltype(wait)>(wait, 0, std::numeric_limits<int>::max()));
}

void EventLoop::RunPosted()
{
    std::deque<std::function<void()>> work;
    {
        std::lock_guard lock(m_postedMutex);
        work.swap(m_posted);
    }
    for (auto& item : work)
        item();
}

void EventLoop::SetSystemQuitHandler(std::function<void()> handler)
{
    m_systemQuitHandler = std::move(handler);
}

void EventLoop::SetDisplayLossHandler(std::function<void()> save)
{
    m_displayLoss.SetSaveHandler(std::move(save));
}

Rect EventLoop::GetWorkArea() const
{
    SDL_Rect area{};
    if (SDL_GetDisplayUsableBounds(0, &area) != 0)
        return {};
    return ToRect(area);
}

Rect EventLoop::GetWorkAreaNear(const Rect& rect) const
{
    const SDL_Rect sdlRect{rect.x, rect.y, rect.width, rect.height};
    int display = SDL_GetRectDisplayIndex(&sdlRect);
    SDL_Rect area{};
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &area) != 0)
        return GetWorkArea();
    return ToRect(area);
}

Rect EventLoop::GetWorkAreaAtPointer() const
{
    int x = 0;
    int y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    return GetWorkAreaNear({x, y, 1, 1});
}

void EventLoop::DeliverToAll(const WindowEvent& event)
{
    // A listener may close windows, so each is looked up again just before its turn.
    std::vector<std::uint32_t> ids;
    for (const auto& entry : m_windows)
        ids.push_back(entry.first);
    for (const std::uint32_t id : ids)
    {
        const auto window = m_windows.find(id);
        if (window != m_windows.end())
            window->second->Deliver(event);
    }
}

void EventLoop::Register(NativeWindow& window)
{
    m_windows[window.GetId()] = &window;
}

void EventLoop::Unregister(NativeWindow& window)
{
    StopTicks(window.GetId());
    m_windows.erase(window.GetId());
}

} // namespace Orvo::Platform
