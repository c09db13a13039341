#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

namespace Orvo::Platform
{

// Keeps one running instance of the program per user. The first instance holds an flock on a
// per-user lock file named after the main window class + "Prevent"; once its window exists it
// listens on a Unix-domain socket beside the lock. A later start finds the lock taken and sends
// its command line (tag 1125) over the socket so the first instance can raise its window; it
// waits a short while for a first instance that has no socket yet.
// Only processes of the same user are heard. Locks die with their process and a socket left
// by a killed instance is replaced, so nothing left behind ever blocks a start.
// Owned by the application shell for the whole run.
class SingleInstanceGuard
{
public:
    enum class Outcome
    {
        First,            // this process holds the lock (or no lock could be made at all)
        FirstHasNoWindow, // another instance holds the lock but did not answer in time: run anyway
        Forwarded,        // the running instance got the command line: this one should end
    };

    static constexpr std::uint32_t CommandLineTag = 1125;
    static constexpr std::size_t MaxCommandLine = 64 * 1024;
    static constexpr std::chrono::milliseconds DefaultWindowWait{2000};

    // Called on the guard's own thread for each activation, with the forwarded command line
    // (possibly empty); the receiver hands it over to the user-interface thread.
    using ActivationHandler = std::function<void(const std::string& commandLine)>;

    // folder: usually RuntimeFolder(); empty switches the check off (every start is the first).
    // windowWait: how long a later start waits for a lock holder that has no window yet.
    SingleInstanceGuard(std::string className, std::string folder,
                        std::chrono::milliseconds windowWait = DefaultWindowWait);
    ~SingleInstanceGuard();
    SingleInstanceGuard(const SingleInstanceGuard&) = delete;
    SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;

    Outcome Claim(const std::string& commandLine);

    // Starts answering later starts; false when another live instance already answers them or
    // the socket cannot be made.
    bool Listen(ActivationHandler handler);
    void StopListening();

    // $XDG_RUNTIME_DIR when it is a private folder of this user, else the folder "orvo" in the
    // user's state home ($XDG_STATE_HOME, default ~/.local/state), created 0700 and used only
    // while it is this user's and nobody else may write to it. Empty, with the reason in
    // *problem, when neither is safe to use.
    static std::string RuntimeFolder(std::string* problem = nullptr);

    const std::string& GetLockPath() const { return m_lockPath; }
    const std::string& GetSocketPath() const { return m_socketPath; }

private:
    bool Forward(const std::string& commandLine) const;
    void Serve();
    void Answer(int connection) const;

    std::string m_folder;
    std::string m_lockPath;
    std::string m_socketPath;
    std::chrono::milliseconds m_windowWait;
    int m_lockFd = -1;
    int m_listenFd = -1;
    int m_stopPipe[2] = {-1, -1};
    dev_t m_socketDevice = 0;
    ino_t m_socketInode = 0;
    ActivationHandler m_handler;
    std::thread m_thread;
};

} // namespace Orvo::Platform
