#include "libs/deviceinterface/ControlServer.h"

#include "libs/deviceinterface/ControlProtocol.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace DeviceSim
{

namespace
{

// A client that says nothing for this long is dropped, so it cannot hold the line for others.
constexpr int ClientIdleMs = 2000;
constexpr int SendTimeoutMs = 1000;

sockaddr_un Address(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

bool PeerIsThisUser(int client)
{
    ucred credentials{};
    socklen_t length = sizeof credentials;
    return getsockopt(client, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
           credentials.uid == geteuid();
}

// Removes a socket file left by a simulator that is gone; leaves a live one alone.
bool ClaimPath(const std::string& path)
{
    struct stat info
    {
    };
    if (lstat(path.c_str(), &info) != 0)
        return errno == ENOENT;
    if (!S_ISSOCK(info.st_mode))
        return false;
    const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0)
        return false;
    const sockaddr_un address = Address(path);
    const bool alive = connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(probe);
    return !alive && unlink(path.c_str()) == 0;
}

} // namespace

ControlServer::ControlServer(std::string socketPath, Handler handler)
    : m_socketPath(std::move(socketPath)), m_handler(std::move(handler))
{
}

ControlServer::~ControlServer()
{
    Stop();
}

bool ControlServer::Start()
{
    if (m_thread.joinable() || m_socketPath.empty() ||
        m_socketPath.size() >= sizeof(sockaddr_un{}.sun_path) || !ClaimPath(m_socketPath))
        return false;
    m_listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int wake[2];
    if (m_listener < 0 || pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0)
    {
        Stop();
        return false;
    }
    m_wakeRead = wake[0];
    m_wakeWrite = wake[1];
    const sockaddr_un address = Address(m_socketPath);
    if (bind(m_listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    {
        Stop();
        return false;
    }
    // The folder is already private; the mode keeps the socket closed should it ever move.
    struct stat info
    {
    };
    if (chmod(m_socketPath.c_str(), 0600) != 0 || lstat(m_socketPath.c_str(), &info) != 0 ||
        listen(m_listener, 8) != 0)
    {
        unlink(m_socketPath.c_str());
        Stop();
        return false;
    }
    m_socketInode = info.st_ino;
    m_thread = std::thread(&ControlServer::Run, this);
    return true;
}

void ControlServer::Stop()
{
    if (m_thread.joinable())
    {
        const char byte = 0;
        while (write(m_wakeWrite, &byte, 1) < 0 && errno == EINTR)
        {
        }
        m_thread.join();
        // Only our own socket: a simulator started after us may have claimed the path.
        struct stat info
        {
        };
        if (lstat(m_socketPath.c_str(), &info) == 0 && info.st_ino == m_socketInode)
            unlink(m_socketPath.c_str());
    }
    for (int* fd : {&m_listener, &m_wakeRead, &m_wakeWrite})
    {
        if (*fd >= 0)
            close(*fd);
        *fd = -1;
    }
}

void ControlServer::Run()
{
    for (;;)
    {
        pollfd fds[2] = {{m_listener, POLLIN, 0}, {m_wakeRead, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0)
        {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[1].revents != 0)
            return;
        if ((fds[0].revents & POLLIN) == 0)
            continue;
        const int client = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        if (PeerIsThisUser(client))
        {
            // Whatever goes wrong with one client costs that client its connection, nothing more.
            try
            {
                Serve(client);
            }
            catch (...)
            {
            }
        }
        close(client);
    }
}

void ControlServer::Serve(int client)
{
    const timeval sendTimeout{SendTimeoutMs / 1000, (SendTimeoutMs % 1000) * 1000};
    setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout);

    std::string pending;
    // Set after an overlong line was refused: its remainder is skipped up to the next newline.
    bool skipping = false;
    char buffer[1024];
    for (;;)
    {
        pollfd fds[2] = {{client, POLLIN, 0}, {m_wakeRead, POLLIN, 0}};
        const int ready = poll(fds, 2, ClientIdleMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0 || fds[1].revents != 0)
            return;
        const ssize_t count = recv(client, buffer, sizeof buffer, 0);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return;

        for (ssize_t i = 0; i < count; ++i)
        {
            const char c = buffer[i];
            if (c != '\n')
            {
                if (!skipping)
                    pending += c;
                if (!skipping && pending.size() > ControlProtocol::MaxLineLength)
                {
                    if (!Send(client, ControlProtocol::Error("line too long (at most " +
                                                             std::to_string(ControlProtocol::MaxLineLength) +
                                                             " characters)")))
                        return;
                    pending.clear();
                    skipping = true;
                }
                continue;
            }
            if (skipping)
            {
                skipping = false;
                continue;
            }
            if (!pending.empty() && pending.back() == '\r')
                pending.pop_back();
            if (!Send(client, m_handler(pending)))
                return;
            pending.clear();
        }
    }
}

bool ControlServer::Send(int client, std::string_view reply)
{
    while (!reply.empty())
    {
        // MSG_NOSIGNAL: a client that hung up must not raise SIGPIPE in the host program.
        const ssize_t count = send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        reply.remove_prefix(static_cast<size_t>(count));
    }
    return true;
}

} // namespace DeviceSim
