/*
 * Resolves the trace destination once to dotted IPv4 text, then sends each text as its own
 * datagram over one socket, which is opened lazily and announced with a three-datagram banner.
 */
#include "framework/platform/UdpSender.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <utility>

namespace Orvo::Platform
{

UdpSender::UdpSender(std::string host, int port) : m_host(std::move(host)), m_port(port) {}

std::string UdpSender::Resolve(const std::string& host)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    // Only the first IPv4 result is used; any resolve failure yields empty text so Open can try
    // the next choice.
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr)
        return {};
    std::array<char, INET_ADDRSTRLEN> text{};
    const auto* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    const bool ok = inet_ntop(AF_INET, &address->sin_addr, text.data(), text.size()) != nullptr;
    freeaddrinfo(found);
    return ok ? std::string(text.data()) : std::string();
}

bool UdpSender::Open()
{
    if (m_addressText.empty())
    {
        std::string address = m_host.empty() ? std::string() : Resolve(m_host);
        if (address.empty())
        {
            std::array<char, 256> ownName{};
            // Passing the size minus one keeps the zero-filled last byte as a terminator, since
            // gethostname need not terminate a truncated name.
            if (gethostname(ownName.data(), ownName.size() - 1) == 0)
                address = Resolve(ownName.data());
        }
        // The address is worked out only on the first Open, so a later reopen after a failed
        // socket keeps the cached address.
        m_addressText = address.empty() ? "127.0.0.1" : address;
    }
    m_socket.Reset(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (!m_socket.IsOpen())
        return false;
    SendDatagram("*** APPLICATION Launched on ");
    SendDatagram(m_addressText);
    SendDatagram("***\n");
    return true;
}

void UdpSender::Send(std::string_view text)
{
    if (!m_socket.IsOpen() && !Open())
        return;
    if (!text.empty())
        SendDatagram(text);
}

void UdpSender::SendDatagram(std::string_view text)
{
    sockaddr_in destination{};
    destination.sin_family = AF_INET;
    destination.sin_port = htons(static_cast<std::uint16_t>(m_port));
    // The dotted text is parsed again for each datagram; a failed parse or a sendto error drops
    // the text silently.
    if (inet_pton(AF_INET, m_addressText.c_str(), &destination.sin_addr) != 1)
        return;
    sendto(m_socket.Get(), text.data(), text.size(), MSG_NOSIGNAL,
           reinterpret_cast<const sockaddr*>(&destination), sizeof destination);
}

} // namespace Orvo::Platform
