#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <thread>

namespace DeviceSim
{

// Listens on the per-user control socket for the command-line tool and answers one line-oriented
// client at a time from its own thread. Only peers of the same user are served; a line that is
// too long, a silent client or a vanished one costs an error reply or a closed connection, never
// the host process. Owned by the simulator session.
class ControlServer
{
public:
    // Answers one command line; runs on the server thread.
    using Handler = std::function<std::string(std::string_view line)>;

    ControlServer(std::string socketPath, Handler handler);
    ~ControlServer();
    ControlServer(const ControlServer&) = delete;
    ControlServer& operator=(const ControlServer&) = delete;

    // False when the socket cannot be made, or when another live simulator already serves it.
    bool Start();
    void Stop();

private:
    void Run();
    void Serve(int client);
    bool Send(int client, std::string_view reply);

    std::string m_socketPath;
    Handler m_handler;
    std::thread m_thread;
    ino_t m_socketInode = 0;
    int m_listener = -1;
    int m_wakeRead = -1;
    int m_wakeWrite = -1;
};

} // namespace DeviceSim
