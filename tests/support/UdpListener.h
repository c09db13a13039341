#pragma once

#include "framework/platform/UniqueFd.h"

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace Orvo::Test
{

// A UDP socket bound to an ephemeral port of 127.0.0.1 that collects the datagrams sent to it,
// for tests of the trace targets. Owned by the test.
class UdpListener
{
public:
    UdpListener();

    bool IsReady() const { return m_port != 0; }
    int GetPort() const { return m_port; }

    // Up to `count` datagrams, each as sent; fewer when none arrives for `patience`.
    std::vector<std::string> Receive(std::size_t count,
                                     std::chrono::milliseconds patience = std::chrono::seconds(2));

private:
    Platform::UniqueFd m_socket;
    int m_port = 0;
};

} // namespace Orvo::Test
