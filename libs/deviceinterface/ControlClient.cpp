/*
 * Carries out one command on the tool's side of the control socket: connects to the simulator's
 * Unix socket, checks that the peer runs as this user, sends the command as a single line and
 * reads until a line ends the reply. One deadline, timeoutMs from the end of sending, bounds the
 * whole read rather than each receive. Every failure turns into a Reply with a status and a
 * reason.
 */
#include "libs/deviceinterface/ControlClient.h"

#include "framework/platform/UniqueFd.h"
#include "libs/deviceinterface/ControlProtocol.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace DeviceSim
{

namespace
{

// A reply larger than this is not from a simulator.
constexpr size_t MaxReplySize = 64 * 1024;

ControlClient::Reply Failure(ControlClient::Status status, std::string reason)
{
    ControlClient::Reply reply;
    reply.status = status;
    reply.reason = std::move(reason);
    return reply;
}

} // namespace

ControlClient::Reply ControlClient::Send(const std::string& socketPath, std::string_view line, int timeoutMs)
{
    // The path needs room for its terminating zero in sun_path, which the memcpy below copies
    // along with it.
    if (socketPath.empty() || socketPath.size() >= sizeof(sockaddr_un{}.sun_path))
        return Failure(Status::Unreachable, "no private folder for the control socket");
    const Orvo::Platform::UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    if (!socket.IsOpen() ||
        connect(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return Failure(Status::Unreachable,
                       "no simulator is running (nothing listens on " + socketPath + ")");
    ucred credentials{};
    socklen_t length = sizeof credentials;
    // SO_PEERCRED gives the credentials of the process at the other end; a listener run by another
    // user is treated as unreachable.
    if (getsockopt(socket.Get(), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 ||
        credentials.uid != geteuid())
        return Failure(Status::Unreachable, "the simulator on " + socketPath + " belongs to another user");

    // Milliseconds split into seconds and microseconds: 2500 gives {2, 500000}.
    const timeval sendTimeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    setsockopt(socket.Get(), SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout);
    const std::string request = std::string(line) + "\n";
    // MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE; a partial send
    // also counts as failure.
    if (send(socket.Get(), request.data(), request.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(request.size()))
        return Failure(Status::Broken, "the simulator did not take the command");

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string received;
    for (;;)
    {
        // The reply ends with its first "ok" or "error:" line; data lines never start that way.
        size_t lineStart = 0;
        // Each pass rescans the whole buffer from its start and looks only at complete lines; a
        // trailing partial line waits for more data.
        for (size_t end = received.find('\n'); end != std::string::npos; end = received.find('\n', lineStart))
        {
            const std::string_view replyLine(received.data() + lineStart, end - lineStart);
            if (replyLine == ControlProtocol::OkReply)
            {
                Reply reply;
                reply.status = Status::Ok;
                // The data is everything before the "ok" line, so each data line keeps its
                // newline; anything after "ok" is ignored.
                reply.data = received.substr(0, lineStart);
                return reply;
            }
            if (replyLine.starts_with(ControlProtocol::ErrorPrefix))
                return Failure(Status::Refused,
                               std::string(replyLine.substr(ControlProtocol::ErrorPrefix.size())));
            lineStart = end + 1;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // A buffer past 64 KiB without a closing line fails like a timeout.
        if (left.count() <= 0 || received.size() > MaxReplySize)
            return Failure(Status::Broken, "the simulator did not answer in time");
        pollfd fd{socket.Get(), POLLIN, 0};
        const int ready = poll(&fd, 1, static_cast<int>(left.count()));
        // An interrupted poll or recv is retried with the time still left before the deadline.
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return Failure(Status::Broken, "the simulator did not answer in time");
        char buffer[4096];
        const ssize_t count = recv(socket.Get(), buffer, sizeof buffer, 0);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return Failure(Status::Broken, "the simulator closed the connection");
        received.append(buffer, static_cast<size_t>(count));
    }
}

} // namespace DeviceSim
