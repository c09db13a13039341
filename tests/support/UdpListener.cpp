#include "tests/support/UdpListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

namespace Orvo::Test
{

// Binding to port 0 of the loopback address lets the system choose a free port, which getsockname
// then reads back. Any failure leaves m_port at 0, which IsReady reports.
UdpListener::UdpListener() : m_socket(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0))
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (m_socket.IsOpen() &&
        bind(m_socket.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(m_socket.Get(), reinterpret_cast<sockaddr*>(&address), &size) == 0)
        m_port = ntohs(address.sin_port);
}

std::vector<std::string> UdpListener::Receive(std::size_t count, std::chrono::milliseconds patience)
{
    std::vector<std::string> datagrams;
    pollfd ready{m_socket.Get(), POLLIN, 0};
    // Each poll waits up to patience for the next datagram, so the total wait may exceed patience;
    // a datagram longer than the 2048-byte buffer is cut by recv.
    while (IsReady() && datagrams.size() < count && poll(&ready, 1, static_cast<int>(patience.count())) == 1)
    {
        char buffer[2048];
        const ssize_t received = recv(m_socket.Get(), buffer, sizeof buffer, 0);
        if (received < 0)
            break;
        datagrams.emplace_back(buffer, static_cast<std::size_t>(received));
    }
    return datagrams;
}

} // namespace Orvo::Test
