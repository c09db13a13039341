/*
 * Tests that UdpSender announces the launch before its first text and falls back to an IPv4
 * address it can print.
 */
#include "framework/platform/UdpSender.h"

#include "tests/support/UdpListener.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <string>
#include <vector>

namespace Orvo::Platform
{
namespace
{

using Orvo::Test::UdpListener;

TEST(UdpSenderTest, FirstSendAnnouncesTheLaunchThenSendsEachText)
{
    UdpListener listener;
    UdpSender sender("127.0.0.1", listener.GetPort());
    // The first Send emits a three-datagram announcement ahead of its own text.
    sender.Send("first message\n");
    // An empty text sends nothing: the expected list holds no empty datagram.
    sender.Send("");
    sender.Send("second");
    EXPECT_EQ(sender.GetAddressText(), "127.0.0.1");
    const std::vector<std::string> expected = {"*** APPLICATION Launched on ", "127.0.0.1", "***\n",
                                               "first message\n", "second"};
    EXPECT_EQ(listener.Receive(expected.size()), expected);
}

TEST(UdpSenderTest, AnUnresolvableHostFallsBackToAnIpv4Address)
{
    // Names under .invalid never resolve, and port 9 is never actually reached.
    UdpSender sender("no-such-host.invalid", 9);
    sender.Send("");
    in_addr parsed{};
    // Even after a failed lookup, the address text must parse as an IPv4 address.
    EXPECT_EQ(inet_pton(AF_INET, sender.GetAddressText().c_str(), &parsed), 1) << sender.GetAddressText();
}

} // namespace
} // namespace Orvo::Platform
