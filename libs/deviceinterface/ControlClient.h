#pragma once

#include <string>
#include <string_view>

namespace DeviceSim
{

// The tool's side of the control socket: sends one command line to a running simulator and
// collects its reply up to the closing "ok" or "error:" line, with timeouts on every wait.
class ControlClient
{
public:
    enum class Status
    {
        Ok,          // the simulator carried out the command
        Refused,     // the simulator answered with an error
        Unreachable, // no simulator listens, or it is not this user's
        Broken,      // the connection failed or timed out mid-way
    };

    struct Reply
    {
        Status status = Status::Broken;
        std::string data;   // the data lines, each ending with a newline
        std::string reason; // why, unless the status is Ok
    };

    static Reply Send(const std::string& socketPath, std::string_view line, int timeoutMs);
};

} // namespace DeviceSim
