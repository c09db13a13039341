#pragma once

#include "framework/platform/UniqueFd.h"

#include <thread>

namespace Orvo::Platform
{

// Turns a hang-up (SIGHUP, a closed terminal) into SDL's quit event, so the loop ends in order
// as it does on SIGTERM, even when SIGTERM itself was ignored at start and SDL watches nothing.
// The signal handler only writes to a pipe; a thread of its own pushes the event, as SDL's
// event queue is not safe to touch from a handler. A hang-up ignored on purpose (nohup), or
// handled by someone else, is left alone. Owned by the event loop, at most one at a time,
// between the start and the shut-down of SDL's event system.
class HangUpWatcher
{
public:
    HangUpWatcher();
    ~HangUpWatcher();
    HangUpWatcher(const HangUpWatcher&) = delete;
    HangUpWatcher& operator=(const HangUpWatcher&) = delete;

private:
    void Watch() const;

    UniqueFd m_read;
    UniqueFd m_write;
    bool m_installed = false;
    std::thread m_thread;
};

} // namespace Orvo::Platform
