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
    const Orvo::Platform::UniqueFd probe(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!probe.IsOpen())
        return false;
    const sockaddr_un address = Address(path);
    const bool alive = connect(probe.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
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
    m_listener.Reset(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    int wake[2];
    if (!m_listener.IsOpen() || pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0)
    {
        Stop();
        return false;
    }
    m_wakeRead.Reset(wake[0]);
    m_wakeWrite.Reset(wake[1]);
    const sockaddr_un address = Address(m_socketPath);
    if (bind(m_listener.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    {
        Stop();
        return false;
    }
    // The folder is already private; the mode keeps the socket closed should it ever move.
    struct stat info
    {
    };
    if (chmod(m_socketPath.c_str(), 0600) != 0 || lstat(m_socketPath.c_str(), &info) != 0 ||
        listen(m_listener.Get(), 8) != 0)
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
        while (write(m_wakeWrite.Get(), &byte, 1) < 0 && errno == EINTR)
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
    m_listener.Reset();
    m_wakeRead.Reset();
    m_wakeWrite.Reset();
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
        std::vector<pollfd> fds = {{m_wakeRead.Get(), POLLIN, 0}, {m_listener.Get(), POLLIN, 0}};
        for (const Client& client : clients)
            fds.push_back({client.fd.Get(), POLLIN, 0});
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
                client.fd.Reset();
        }
        std::erase_if(clients, [](const Client& client) { return !client.fd.IsOpen(); });
        if ((fds[1].revents & POLLIN) != 0)
            Accept(clients, after);
    }
}

void ControlServer::Accept(std::vector<Client>& clients, std::chrono::steady_clock::time_point now)
{
    Orvo::Platform::UniqueFd fd(accept4(m_listener.Get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
    if (!fd.IsOpen() || clients.size() >= MaxClients || !PeerIsThisUser(fd.Get()))
        return;
    clients.push_back({std::move(fd), now + ConnectionDeadline, std::string(), false, true});
}

bool ControlServer::Serve(Client& client)
{
    char buffer[1024];
    const ssize_t count = recv(client.fd.Get(), buffer, sizeof buffer, 0);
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
                Reply(client, ControlProtocol::Error("line too long (at most " +
                                                     std::to_string(ControlProtocol::MaxLineLength) +
                                                     " characters)"));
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
        // Its tool reports failure once the time is out, so nothing is carried out after that. A
        // whole line is carried out even when its client has hung up since: the client asked
        // for it and may well not wait for the answer.
        if (std::chrono::steady_clock::now() >= client.deadline)
            return false;
        Reply(client, m_handler(client.pending));
        client.pending.clear();
    }
    return true;
}

void ControlServer::Reply(Client& client, std::string_view reply)
{
    client.replying = client.replying && Send(client.fd.Get(), reply);
}

bool ControlServer::Send(int client, std::string_view reply)
{
    while (!reply.empty())
    {
        // MSG_NOSIGNAL: a client that hung up must not raise SIGPIPE in the host program. A client
        // that does not read its replies is not waited for.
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
