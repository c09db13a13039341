/*
 * These tests check the tracer through its debugger-output callback, which the fixture sends into
 * m_pieces. They cover the level threshold, the split of long messages into pieces of 1023
 * characters, and the UTF-8 output of wide text. They also check that an open console takes all
 * output, how the network target keeps its host, and the UDP launch announcement. The last test
 * checks that the trace environment variable decides whether level-1 traces reach standard error.
 */
#include "framework/objectbase/DebugTracer.h"

#include "tests/support/ScopedEnvironment.h"
#include "tests/support/UdpListener.h"

#include <gtest/gtest.h>

#include <iostream>
#include <optional>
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
    // With the default threshold, levels 0 and 1 pass and level 2 is dropped. TraceLine adds a
    // newline and Trace does not.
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
    // 3000 characters split as 1023 + 1023 + 954.
    m_tracer.Trace(1, "%s", narrow.c_str());
    ASSERT_EQ(m_pieces.size(), 3u);
    EXPECT_EQ(m_pieces[0].size(), 1023u);
    EXPECT_EQ(m_pieces[1].size(), 1023u);
    EXPECT_EQ(m_pieces[2].size(), 954u);

    m_pieces.clear();
    // 2046 wide characters make two pieces of 1023, and each piece becomes 2046 bytes because é
    // takes two bytes in UTF-8.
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
    // Standard error is redirected into `console` and restored before the checks, so a failure
    // cannot leave it redirected.
    std::streambuf* const previous = std::cerr.rdbuf(console.rdbuf());
    m_tracer.OpenConsole();
    m_tracer.SetNetworkTarget("127.0.0.1", 9);
    m_tracer.TraceLine(1, "to the console");
    m_tracer.Trace(1, L"wide %d", 7);
    std::cerr.rdbuf(previous);
    EXPECT_EQ(console.str(), "to the console\nwide 7");
    // Even with a network target set, the console took everything and the debugger callback
    // received nothing.
    EXPECT_TRUE(m_pieces.empty());
}

TEST_F(DebugTracerTest, NetworkTargetKeepsTheHostUnlessANewOneIsGiven)
{
    // The port is -1 before any target is set.
    EXPECT_EQ(m_tracer.GetPort(), -1);
    m_tracer.SetNetworkTarget("127.0.0.1", 5000);
    // A null host keeps the previous host and changes only the port.
    m_tracer.SetNetworkTarget(nullptr, 5001);
    EXPECT_EQ(m_tracer.GetHostName(), "127.0.0.1");
    EXPECT_EQ(m_tracer.GetPort(), 5001);
}

TEST_F(DebugTracerTest, UdpTargetAnnouncesTheLaunchThenSendsEachPiece)
{
    Orvo::Test::UdpListener listener;
    ASSERT_TRUE(listener.IsReady());
    m_tracer.SetNetworkTarget("127.0.0.1", listener.GetPort());
    m_tracer.TraceLine(1, "hello %s", "listener");
    m_tracer.TraceLine(1, "second");

    // The first send is the launch announcement in three pieces, with the host in the middle, and
    // each traced line then follows as its own piece.
    EXPECT_EQ(listener.Receive(5), (std::vector<std::string>{"*** APPLICATION Launched on ", "127.0.0.1",
                                                             "***\n", "hello listener\n", "second\n"}));
    EXPECT_TRUE(m_pieces.empty());
}

// A normal run prints only the errors meant for the user; ORVO_TRACE turns the traces on.
TEST(DebugTracerOnStandardErrorTest, OnlyErrorsArePrintedUnlessTracesAreAsked)
{
    struct Case
    {
        std::optional<std::string> variable;
        std::string printed;
    };
    // Unset, empty and "0" print only the level-0 error, while "1" and "yes" print the level-1
    // trace too. The level-2 line appears in no case.
    const Case cases[] = {
        {std::nullopt, "error\n"}, {"", "error\n"},           {"0", "error\n"},
        {"1", "trace\nerror\n"},   {"yes", "trace\nerror\n"},
    };
    for (const Case& c : cases)
    {
        // The variable is set or unset for this iteration only, and the tracer is created after
        // it.
        const Orvo::Test::ScopedEnvironment environment{{DebugTracer::TraceVariable, c.variable}};
        DebugTracer tracer;
        ::testing::internal::CaptureStderr();
        tracer.TraceLine(1, "trace");
        tracer.TraceLine(0, L"error");
        tracer.TraceLine(2, "detail");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.printed) << c.variable.value_or("(unset)");
    }
}

} // namespace
} // namespace Orvo
