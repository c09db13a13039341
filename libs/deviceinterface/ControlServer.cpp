#include "libs/deviceinterface/ControlServer.h"

#include "libs/deviceinterface/ControlProtocol.h"

#include <algorithm>
#include <cerrno>
#include <climits>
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

// Every connection is closed this long after it was accepted, however it trickles its bytes, and
// before the tool (which waits 3 seconds) gives up on it: a command is never carried out after
// its tool has reported failure.
constexpr auto ConnectionDeadline = std::chrono::milliseconds(2000);
// Clients served at once; more are turned away at once rather than left waiting.
constexpr size_t MaxClients = 8;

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

// The peer closed its end: what it sent is still there to read, but nobody waits for a reply.
bool IsGone(int client)
{
    pollfd fd{client, 0, 0};
    return poll(&fd, 1, 0) != 0 && (fd.revents & (POLLHUP | POLLERR)) != 0;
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
    std::vector<Client> clients;
    for (;;)
    {
        // With no client there is nothing to time: the thread sleeps until someone connects.
        int timeoutMs = -1;
        const auto now = std::chrono::steady_clock::now();
        for (const Client& client : clients)
        {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(client.deadline - now).count();
            const int clamped = static_cast<int>(std::clamp<long long>(left, 0, INT_MAX));
            timeoutMs = timeoutMs < 0 ? clamped : std::min(timeoutMs, clamped);
        }
        std::vector<pollfd> fds = {{m_wakeRead, POLLIN, 0}, {m_listener, POLLIN, 0}};
        for (const Client& client : clients)
            fds.push_back({client.fd, POLLIN, 0});
        if (poll(fds.data(), fds.size(), timeoutMs) < 0)
        {
            if (errno == EINTR)
                continue;
            break;
        }
        if (fds[0].revents != 0)
            break;
        const auto after = std::chrono::steady_clock::now();
        for (size_t i = 0; i < clients.size(); ++i)
        {
            Client& client = clients[i];
            bool keep = after < client.deadline;
            // Whatever goes wrong with one client costs that client its connection, nothing more.
            try
            {
                keep = keep && (fds[i + 2].revents == 0 || Serve(client));
            }
            catch (...)
            {
                keep = false;
            }
            if (!keep)
            {
                close(client.fd);
                client.fd = -1;
            }
        }
        std::erase_if(clients, [](const Client& client) { return client.fd < 0; });
        if ((fds[1].revents & POLLIN) != 0)
            Accept(clients, after);
    }
    for (const Client& client : clients)
        close(client.fd);
}

void ControlServer::Accept(std::vector<Client>& clients, std::chrono::steady_clock::time_point now)
{
    const int fd = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0)
        return;
    if (clients.size() >= MaxClients || !PeerIsThisUser(fd))
    {
        close(fd);
        return;
    }
    clients.push_back({fd, now + ConnectionDeadline, std::string(), false});
}

bool ControlServer::Serve(Client& client)
{
    char buffer[1024];
    const ssize_t count = recv(client.fd, buffer, sizeof buffer, 0);
    if (count < 0)
        return errno == EINTR || errno == EAGAIN;
    if (count == 0)
        return false;
    for (ssize_t i = 0; i < count; ++i)
    {
        const char c = buffer[i];
        if (c != '\n')
        {
            if (!client.skipping)
                client.pending += c;
            if (!client.skipping && client.pending.size() > ControlProtocol::MaxLineLength)
            {
                if (!Send(client.fd, ControlProtocol::Error("line too long (at most " +
                                                            std::to_string(ControlProtocol::MaxLineLength) +
                                                            " characters)")))
                    return false;
                client.pending.clear();
                client.skipping = true;
            }
            continue;
        }
        if (client.skipping)
        {
            client.skipping = false;
            continue;
        }
        if (!client.pending.empty() && client.pending.back() == '\r')
            client.pending.pop_back();
        // A client that hung up, or whose time ran out, can no longer hear whether its command
        // was carried out: it is not carried out at all.
        if (IsGone(client.fd) || std::chrono::steady_clock::now() >= client.deadline)
            return false;
        if (!Send(client.fd, m_handler(client.pending)))
            return false;
        client.pending.clear();
    }
    return true;
}

bool ControlServer::Send(int client, std::string_view reply)
{
    while (!reply.empty())
    {
        // MSG_NOSIGNAL: a client that hung up must not raise SIGPIPE in the host program. A client
        // that does not read its replies is dropped rather than waited for.
        const ssize_t count = send(client, reply.data(), reply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        reply.remove_prefix(static_cast<size_t>(count));
    }
    return true;
}

} // namespace DeviceSim
