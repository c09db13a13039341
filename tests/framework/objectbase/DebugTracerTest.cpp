#include "framework/objectbase/DebugTracer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace Orvo
{
namespace
{

class DebugTracerTest : public ::testing::Test
{
protected:
    DebugTracerTest()
    {
        m_tracer.SetDebuggerOutput([this](std::string_view piece) { m_pieces.emplace_back(piece); });
    }

    DebugTracer m_tracer;
    std::vector<std::string> m_pieces;
};

TEST_F(DebugTracerTest, LevelsAboveTheThresholdAreDropped)
{
    m_tracer.Trace(2, "dropped %d", 2);
    m_tracer.Trace(1, "one %d", 1);
    m_tracer.TraceLine(0, L"zero %ls", L"wide");
    EXPECT_EQ(m_pieces, (std::vector<std::string>{"one 1", "zero wide\n"}));

    m_tracer.SetLevelThreshold(2);
    m_tracer.TraceLine(2, "now %s", "kept");
    EXPECT_EQ(m_pieces.back(), "now kept\n");
}

TEST_F(DebugTracerTest, LongMessagesArriveInPiecesOf1023Characters)
{
    const std::string narrow(3000, 'n');
    m_tracer.Trace(1, "%s", narrow.c_str());
    ASSERT_EQ(m_pieces.size(), 3u);
    EXPECT_EQ(m_pieces[0].size(), 1023u);
    EXPECT_EQ(m_pieces[1].size(), 1023u);
    EXPECT_EQ(m_pieces[2].size(), 954u);

    m_pieces.clear();
    const std::wstring wide(2046, L'\u00e9');
    m_tracer.Trace(1, L"%ls", wide.c_str());
    ASSERT_EQ(m_pieces.size(), 2u);
    // Each wide piece of 1023 characters becomes UTF-8 of two bytes a character.
    EXPECT_EQ(m_pieces[0].size(), 2046u);
    EXPECT_EQ(m_pieces[1].size(), 2046u);
}

TEST_F(DebugTracerTest, AnOpenConsoleTakesEveryMessageWhateverThePort)
{
    std::ostringstream console;
    std::streambuf* const previous = std::cerr.rdbuf(console.rdbuf());
    m_tracer.OpenConsole();
    m_tracer.SetNetworkTarget("127.0.0.1", 9);
    m_tracer.TraceLine(1, "to the console");
    m_tracer.Trace(1, L"wide %d", 7);
    std::cerr.rdbuf(previous);
    EXPECT_EQ(console.str(), "to the console\nwide 7");
    EXPECT_TRUE(m_pieces.empty());
}

TEST_F(DebugTracerTest, NetworkTargetKeepsTheHostUnlessANewOneIsGiven)
{
    EXPECT_EQ(m_tracer.GetPort(), -1);
    m_tracer.SetNetworkTarget("127.0.0.1", 5000);
    m_tracer.SetNetworkTarget(nullptr, 5001);
    EXPECT_EQ(m_tracer.GetHostName(), "127.0.0.1");
    EXPECT_EQ(m_tracer.GetPort(), 5001);
}

TEST_F(DebugTracerTest, UdpTargetAnnouncesTheLaunchThenSendsEachPiece)
{
    const int listener = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);

    m_tracer.SetNetworkTarget("127.0.0.1", ntohs(address.sin_port));
    m_tracer.TraceLine(1, "hello %s", "listener");
    m_tracer.TraceLine(1, "second");

    std::vector<std::string> datagrams;
    pollfd ready{listener, POLLIN, 0};
    while (datagrams.size() < 5 && poll(&ready, 1, 2000) == 1)
    {
        char buffer[2048];
        const ssize_t received = recv(listener, buffer, sizeof buffer, 0);
        ASSERT_GE(received, 0);
        datagrams.emplace_back(buffer, static_cast<std::size_t>(received));
    }
    close(listener);
    EXPECT_EQ(datagrams, (std::vector<std::string>{"*** APPLICATION Launched on ", "127.0.0.1", "***\n",
                                                   "hello listener\n", "second\n"}));
    EXPECT_TRUE(m_pieces.empty());
}

} // namespace
} // namespace Orvo
