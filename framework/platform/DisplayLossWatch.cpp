#include "framework/platform/DisplayLossWatch.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <utility>

namespace Orvo::Platform
{
namespace
{

// Xlib's handler for a lost connection serves every connection and carries no context.
DisplayLossWatch* s_watch = nullptr;

int OnConnectionLost(Display* display)
{
    if (s_watch != nullptr)
        s_watch->End(DisplayString(display));
    _exit(1);
}

} // namespace

DisplayLossWatch::DisplayLossWatch()
{
    s_watch = this;
    XSetIOErrorHandler(&OnConnectionLost);
}

DisplayLossWatch::~DisplayLossWatch()
{
    XSetIOErrorHandler(nullptr);
    s_watch = nullptr;
}

void DisplayLossWatch::SetSaveHandler(std::function<void()> save)
{
    m_save = std::move(save);
}

void DisplayLossWatch::End(const char* display)
{
    std::fprintf(stderr, "The connection to the display %s is lost; the program ends.\n", display);
    if (std::this_thread::get_id() == m_loopThread)
    {
        if (m_save)
            m_save();
        _exit(1);
    }
    // Another thread found it first (SDL wakes the loop through a second connection). The loop's
    // own connection is gone as well, so the loop's thread ends the process with the save in a
    // moment; only if it does not, this one does.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    _exit(1);
}

} // namespace Orvo::Platform
