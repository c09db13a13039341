#pragma once

#include <functional>
#include <thread>

namespace Orvo::Platform
{

// Ends the program when the X server goes away under it. Left to itself Xlib calls exit() from
// inside whichever call found its connection gone, and exit() destroys the static objects under
// the live application and the device library's threads: the engine's root module then unloads
// devices that the library's own static table has already freed, a double free. Nothing can be
// finished in order from there either (every later call on the connection fails, and SDL waits
// on it without end), so the watch has what must outlive the run saved (the window's place) and
// ends the process at once with status 1, running no destructor. SDL's Wayland driver asks to
// quit by itself instead. Owned by the event loop, one per process; the save runs on the loop's
// thread.
class DisplayLossWatch
{
public:
    // Takes over Xlib's handling of a lost connection; the calling thread is the loop's.
    DisplayLossWatch();
    ~DisplayLossWatch();
    DisplayLossWatch(const DisplayLossWatch&) = delete;
    DisplayLossWatch& operator=(const DisplayLossWatch&) = delete;

    // What to save before the process ends; it must neither draw nor talk to the display.
    void SetSaveHandler(std::function<void()> save);

    // The connection to `display` is gone: saves, reports and ends the process.
    [[noreturn]] void End(const char* display);

private:
    std::thread::id m_loopThread = std::this_thread::get_id();
    std::function<void()> m_save;
};

} // namespace Orvo::Platform
