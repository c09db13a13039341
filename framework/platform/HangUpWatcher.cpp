/*
 * Installs a SIGHUP handler that writes a byte into a pipe, and runs a thread that waits on the
 * pipe and pushes SDL_QUIT for each hang-up byte. The constructor starts the thread before handing
 * the write end to the handler; the destructor restores the default action, withdraws the pipe
 * from the handler, then writes a stop byte and joins the thread. s_hangUpPipe is the only state
 * shared with the handler.
 */
#include "framework/platform/HangUpWatcher.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace Orvo::Platform
{
namespace
{

constexpr char HangUp = 'H';
constexpr char Stop = 'S';

// The handler's only way out; set while a watcher is installed.
volatile sig_atomic_t s_hangUpPipe = -1;

void OnHangUp(int)
{
    // write may change errno under the code the signal interrupted, so it is put back before
    // returning.
    const int savedErrno = errno;
    const int fd = s_hangUpPipe;
    if (fd >= 0)
    {
        // A full pipe already holds a hang-up, which is all that needs telling.
        [[maybe_unused]] const ssize_t written = write(fd, &HangUp, 1);
    }
    errno = savedErrno;
}

} // namespace

HangUpWatcher::HangUpWatcher()
{
    struct sigaction current
    {
    };
    // A handler already set, an SA_SIGINFO action or an ignored signal leaves the watcher idle,
    // with no pipe and no thread.
    if (sigaction(SIGHUP, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO) != 0 ||
        current.sa_handler != SIG_DFL)
        return;
    int ends[2] = {-1, -1};
    // Non-blocking, so the handler's write never stalls on a full pipe and the thread's draining
    // read stops once the pipe is empty.
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_read.Reset(ends[0]);
    m_write.Reset(ends[1]);
    m_thread = std::thread([this] { Watch(); });
    s_hangUpPipe = m_write.Get();
    struct sigaction handler
    {
    };
    handler.sa_handler = &OnHangUp;
    sigemptyset(&handler.sa_mask);
    handler.sa_flags = SA_RESTART;
    m_installed = sigaction(SIGHUP, &handler, nullptr) == 0;
    // The handler then never writes; the thread still runs until the destructor sends its stop
    // byte.
    if (!m_installed)
        s_hangUpPipe = -1;
}

HangUpWatcher::~HangUpWatcher()
{
    if (m_installed)
        signal(SIGHUP, SIG_DFL);
    s_hangUpPipe = -1;
    if (!m_thread.joinable())
        return;
    while (write(m_write.Get(), &Stop, 1) < 0 && errno == EINTR)
    {
    }
    m_thread.join();
}

void HangUpWatcher::Watch() const
{
    for (;;)
    {
        pollfd wait{m_read.Get(), POLLIN, 0};
        if (poll(&wait, 1, -1) < 0 && errno != EINTR)
            return;
        char what = 0;
        // Drains every byte available, pushing one quit event for each hang-up byte.
        while (read(m_read.Get(), &what, 1) == 1)
        {
            if (what == Stop)
                return;
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    }
}

} // namespace Orvo::Platform
