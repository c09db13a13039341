#pragma once

#include "framework/platform/UniqueFd.h"

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace DeviceSim
{

// Listens on the per-user control socket for the command-line tool and answers its line-oriented
// clients side by side from its own thread, which sleeps while nobody is connected. Only peers of
// the same user are served; each connection has a fixed time from its acceptance, so a slow client
// cannot starve the others. Every whole line received in that time is carried out, also when its
// client has hung up since; a part line never is. A line that is too long, a client out of time or
// a vanished one costs an error reply or a closed connection, never the host process. Owned by the
// simulator session.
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
    struct Client
    {
        Orvo::Platform::UniqueFd fd;
        std::chrono::steady_clock::time_point deadline;
        std::string pending;
        // Set after an overlong line was refused: its remainder is skipped up to the next newline.
        bool skipping = false;
        // Cleared once a reply could not be sent (the client hung up or does not read): its
        // later lines are still carried out, unanswered, until it closes or its time is out.
        bool replying = true;
    };

    void Run();
    void Accept(std::vector<Client>& clients, std::chrono::steady_clock::time_point now);
    // Reads what the client sent and answers its complete lines; false when it is to be dropped.
    bool Serve(Client& client);
    void Reply(Client& client, std::string_view reply);
    static bool Send(int client, std::string_view reply);

    std::string m_socketPath;
    Handler m_handler;
    std::thread m_thread;
    ino_t m_socketInode = 0;
    Orvo::Platform::UniqueFd m_listener;
    Orvo::Platform::UniqueFd m_wakeRead;
    Orvo::Platform::UniqueFd m_wakeWrite;
};

} // namespace DeviceSim
