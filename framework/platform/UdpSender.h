#pragma once

#include <string>
#include <string_view>

namespace Orvo::Platform
{

// The debug tracer's network target: sends each flushed trace text as one UDP datagram to a
// host and port, announcing itself with a launch banner when its socket opens. Owned by the
// tracer; used from one thread. Send errors are ignored, as tracing must never fail the program.
class UdpSender
{
public:
    // An empty host means the machine's own name; either failing to resolve means 127.0.0.1.
    UdpSender(std::string host, int port);
    ~UdpSender();
    UdpSender(const UdpSender&) = delete;
    UdpSender& operator=(const UdpSender&) = delete;

    // Opens the socket on first use (and again after a failed attempt), then sends the text
    // unless it is empty.
    void Send(std::string_view text);

    // The destination in dotted form; empty until the first Send resolved it.
    const std::string& GetAddressText() const { return m_addressText; }

private:
    bool Open();
    void SendDatagram(std::string_view text);
    static std::string Resolve(const std::string& host);

    std::string m_host;
    int m_port;
    int m_socket = -1;
    std::string m_addressText;
};

} // namespace Orvo::Platform
