#include "framework/platform/UdpSender.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace Orvo::Platform
{
namespace
{

// A UDP listener on an ephemeral port of 127.0.0.1 that gives up after two seconds.
class Listener
{
public:
    Listener()
    {
        m_fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t size = sizeof address;
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &size);
        m_port = ntohs(address.sin_port);
        timeval timeout{2, 0};
        setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    }
    ~Listener() { close(m_fd); }

    int Port() const { return m_port; }

    std::vector<std::string> Receive(std::size_t count)
    {
        std::vector<std::string> datagrams;
        char buffer[2048];
        while (datagrams.size() < count)
        {
            const ssize_t n = recv(m_fd, buffer, sizeof buffer, 0);
            if (n < 0)
                break;
            datagrams.emplace_back(buffer, static_cast<std::size_t>(n));
        }
        return datagrams;
    }

private:
    int m_fd = -1;
    int m_port = 0;
};

TEST(UdpSenderTest, FirstSendAnnouncesTheLaunchThenSendsEachText)
{
    Listener listener;
    UdpSender sender("127.0.0.1", listener.Port());
    sender.Send("first message\n");
    sender.Send("");
    sender.Send("second");
    EXPECT_EQ(sender.GetAddressText(), "127.0.0.1");
    const std::vector<std::string> expected = {"*** APPLICATION Launched on ", "127.0.0.1", "***\n",
                                               "first message\n", "second"};
    EXPECT_EQ(listener.Receive(expected.size()), expected);
}

TEST(UdpSenderTest, AnUnresolvableHostFallsBackToAnIpv4Address)
{
    UdpSender sender("no-such-host.invalid", 9);
    sender.Send("");
    in_addr parsed{};
    EXPECT_EQ(inet_pton(AF_INET, sender.GetAddressText().c_str(), &parsed), 1) << sender.GetAddressText();
}

} // namespace
} // namespace Orvo::Platform
