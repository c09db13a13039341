#pragma once

#include "libs/deviceinterface/SimulatedDevice.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

namespace DeviceSim
{

// The text commands that drive a running simulator from outside (plug, stream, external clock,
// pinned rate, buffer-size form, state). Stateless: the control server hands each received line
// to Execute with the device locked, and sends the reply back.
//
// A reply is zero or more data lines followed by a closing line, "ok" or "error: <reason>".
class ControlProtocol
{
public:
    // Longest command line accepted, without its newline.
    static constexpr size_t MaxLineLength = 256;
    static constexpr std::string_view OkReply = "ok";
    static constexpr std::string_view ErrorPrefix = "error: ";

    enum class Action
    {
        State,
        Help,
        Plug,
        Unplug,
        Start,
        Stop,
        Unpin,
        Pin,
        ExternalPresent,
        ExternalAbsent,
        ExternalRate,
        BuffersPowersOfTwo,
        BuffersLinear,
        Clock,
    };

    struct Command
    {
        Action action;
        double rate = 0;        // of Pin and ExternalRate
        int64_t clockIndex = 0; // of Clock
    };

    // The command a line names, or why it names none; the tool checks its command line with it
    // before it reaches for a simulator.
    static std::variant<Command, std::string> Parse(std::string_view line);
    static std::string Execute(const Command& command, SimulatedDevice& device);
    // Parse, then Execute; a line that names no command is answered with an error.
    static std::string Execute(std::string_view line, SimulatedDevice& device);
    static std::string Error(std::string_view reason);
    static std::string GetHelpText();
    static std::string DescribeState(const SimulatedDevice& device);
};

} // namespace DeviceSim
