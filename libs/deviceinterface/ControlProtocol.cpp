/*
 * Turns one text command line into an action on the simulated device and builds the text reply.
 * Parse checks the line and maps its words to a Command, or returns the reason it failed; Execute
 * calls the matching SimulatedDevice method and wraps the outcome, either data lines followed by
 * the ok line or one error line. Every text that echoes the client's input goes through Quote, so
 * the reply keeps its line structure. Execute(line) chains the two steps.
 */
#include "libs/deviceinterface/ControlProtocol.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

namespace DeviceSim
{

namespace
{

constexpr size_t MaxEchoedLength = 40;

// Words are runs between spaces and tabs; leading, trailing and repeated separators give no empty
// words, so " pin\t48000 " gives "pin" and "48000".
std::vector<std::string_view> SplitWords(std::string_view line)
{
    std::vector<std::string_view> words;
    size_t position = 0;
    while (position < line.size())
    {
        const size_t start = line.find_first_not_of(" \t", position);
        if (start == std::string_view::npos)
            break;
        const size_t end = std::min(line.find_first_of(" \t", start), line.size());
        words.push_back(line.substr(start, end - start));
        position = end;
    }
    return words;
}

// Echoes what the client sent without letting it shape the reply: printable ASCII only, short.
std::string Quote(std::string_view text)
{
    std::string quoted = "'";
    // At most 40 characters are echoed; anything outside printable ASCII, newlines included,
    // becomes "?", and "..." marks a cut.
    for (char c : text.substr(0, MaxEchoedLength))
        quoted += (c >= 0x20 && c < 0x7f) ? c : '?';
    if (text.size() > MaxEchoedLength)
        quoted += "...";
    return quoted + "'";
}

std::optional<double> ParseRate(std::string_view text)
{
    double value = 0;
    // The whole text must be a finite number: "48000" and "4.8e4" pass, while "48000hz", "inf" and
    // "nan" fail.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int64_t> ParseIndex(std::string_view text)
{
    int64_t value = 0;
    // Negative and out-of-range indexes parse here; SelectClockSource decides whether the index
    // exists.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string Number(double value, int decimals)
{
    char buffer[64];
    // Fixed decimals: 44100 with 0 gives "44100", and a latency of 5.333 with 2 gives "5.33".
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

std::string Ok(std::string data = {})
{
    // The data must already end with a newline, so that the ok line stands alone.
    return data + std::string(ControlProtocol::OkReply) + "\n";
}

std::string Done(bool succeeded, const std::string& error)
{
    // The error text is filled by the device method only when it returns false.
    return succeeded ? Ok() : ControlProtocol::Error(error);
}

} // namespace

std::string ControlProtocol::Error(std::string_view reason)
{
    // One line: the prefix, the reason, and a newline.
    return std::string(ErrorPrefix) + std::string(reason) + "\n";
}

std::string ControlProtocol::GetHelpText()
{
    return "state                      print the whole device state\n"
           "plug | unplug              attach or detach the device\n"
           "start | stop               start or stop streaming\n"
           "external present | absent  connect or remove the external clock signal\n"
           "external rate <hz>         set the external clock's rate (8000 to 768000)\n"
           "pin <hz> | unpin           hold the device at one of its sample rates, or release it\n"
           "buffers pow2 | linear      offer buffer sizes as powers of two or in linear steps\n"
           "clock <n>                  choose clock source n of the state's list\n"
           "help                       list these commands\n";
}

std::string ControlProtocol::DescribeState(const SimulatedDevice& device)
{
    const SimulatedDevice::Settings& settings = device.GetCurrentSettings();
    const bool linear = settings.bufferForm == SimulatedDevice::BufferForm::Linear;
    // Appended piece by piece: GCC 12 at -O3 misreads "literal" + std::string as an overlapping copy.
    std::string rates;
    for (double rate : SimulatedDevice::SampleRates)
    {
        if (!rates.empty())
            rates += ' ';
        rates += Number(rate, 0);
    }
    std::string clocks;
    for (size_t i = 0; i < SimulatedDevice::ClockSources.size(); ++i)
    {
        if (!clocks.empty())
            clocks += ", ";
        clocks += std::to_string(i);
        clocks += ' ';
        clocks += SimulatedDevice::ClockSources[i].name;
    }

    std::string text;
    text += std::string("attached: ") + (device.IsAttached() ? "yes" : "no") + "\n";
    text += std::string("streaming: ") + (device.IsStreaming() ? "yes" : "no") + "\n";
    text += "streaming sessions: " + std::to_string(device.GetStreamingSessions()) + "\n";
    text += "sample rate: " + Number(device.GetSampleRate(), 0) + " Hz\n";
    // The pinned index selects from SampleRates; with none pinned the line reads "none".
    text +=
        "pinned rate: " +
        (settings.pinnedRateIndex ? Number(SimulatedDevice::SampleRates[*settings.pinnedRateIndex], 0) + " Hz"
                                  : std::string("none")) +
        "\n";
    text += "sample rates: " + rates + "\n";
    text += "buffer size: " + std::to_string(settings.bufferSize) + "\n";
    text +=
        "buffer sizes: " + std::to_string(SimulatedDevice::MinBufferSize) + " to " +
        std::to_string(SimulatedDevice::MaxBufferSize) +
        (linear ? " in steps of " + std::to_string(SimulatedDevice::LinearBufferStep) : " as powers of two") +
        "\n";
    // The clock source setting indexes ClockSources directly, so it must be a valid index.
    text += "clock source: " + std::to_string(settings.clockSource) + " " +
            SimulatedDevice::ClockSources[settings.clockSource].name + "\n";
    text += "clock sources: " + clocks + "\n";
    text += std::string("external clock: ") + (settings.externalPresent ? "present" : "absent") + " at " +
            Number(settings.externalRate, 0) + " Hz\n";
    text += "clock status: " + std::to_string(device.GetClockStatus()) + "\n";
    text += "input latency: " + Number(device.GetInputLatency(), 2) + " ms\n";
    text += "output latency: " + Number(device.GetOutputLatency(), 2) + " ms\n";
    return text;
}

std::variant<ControlProtocol::Command, std::string> ControlProtocol::Parse(std::string_view line)
{
    // Length and control characters are checked before splitting; the control check also rejects a
    // newline inside the line, while a tab counts as a separator.
    if (line.size() > MaxLineLength)
        return "line too long (at most " + std::to_string(MaxLineLength) + " characters)";
    for (char c : line)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
            return std::string("the command holds control characters");

    const std::vector<std::string_view> words = SplitWords(line);
    if (words.empty())
        return std::string("empty command (try 'help')");
    const std::string_view command = words[0];
    const size_t arguments = words.size() - 1;
    // An argument past the last gives an empty view, so checks on it simply fail rather than read
    // past the words.
    const auto argument = [&](size_t i) { return i < arguments ? words[i + 1] : std::string_view(); };

    static constexpr std::pair<std::string_view, Action> Plain[] = {
        {"state", Action::State},   {"help", Action::Help},   {"plug", Action::Plug},
        {"unplug", Action::Unplug}, {"start", Action::Start}, {"stop", Action::Stop},
        {"unpin", Action::Unpin},
    };
    // The plain commands match only without arguments; "state x" falls through and is reported as
    // bad arguments.
    if (arguments == 0)
    {
        for (const auto& [name, action] : Plain)
            if (command == name)
                return Command{action};
    }
    else if (arguments == 1 && command == "external" && (argument(0) == "present" || argument(0) == "absent"))
    {
        return Command{argument(0) == "present" ? Action::ExternalPresent : Action::ExternalAbsent};
    }
    else if ((arguments == 2 && command == "external" && argument(0) == "rate") ||
             (arguments == 1 && command == "pin"))
    {
        // The rate is always the last argument: the third word of "external rate 48000" and the
        // second of "pin 48000".
        const std::string_view text = argument(arguments - 1);
        const std::optional<double> rate = ParseRate(text);
        if (!rate)
            return "not a rate: " + Quote(text);
        return Command{command == "pin" ? Action::Pin : Action::ExternalRate, *rate};
    }
    else if (arguments == 1 && command == "buffers" && (argument(0) == "pow2" || argument(0) == "linear"))
    {
        return Command{argument(0) == "linear" ? Action::BuffersLinear : Action::BuffersPowersOfTwo};
    }
    else if (arguments == 1 && command == "clock")
    {
        const std::optional<int64_t> index = ParseIndex(argument(0));
        if (!index)
            return "not a clock source number: " + Quote(argument(0));
        Command clock{Action::Clock};
        clock.clockIndex = *index;
        return clock;
    }

    // A known command reaching here had the wrong arguments, so "pin" alone gives "bad arguments
    // for 'pin'", not "unknown command".
    static constexpr std::string_view Known[] = {"state", "help",     "plug", "unplug",  "start", "stop",
                                                 "unpin", "external", "pin",  "buffers", "clock"};
    for (std::string_view known : Known)
        if (command == known)
            return "bad arguments for " + Quote(command) + " (try 'help')";
    return "unknown command " + Quote(command) + " (try 'help')";
}

std::string ControlProtocol::Execute(const Command& command, SimulatedDevice& device)
{
    std::string error;
    switch (command.action)
    {
    case Action::State:
        return Ok(DescribeState(device));
    case Action::Help:
        return Ok(GetHelpText());
    case Action::Plug:
    case Action::Unplug:
        // Plug and the external signal take no error text: these device calls are not asked to
        // report failure.
        device.Plug(command.action == Action::Plug);
        return Ok();
    case Action::Start:
    case Action::Stop:
        return Done(device.SetStreaming(command.action == Action::Start, error), error);
    case Action::Unpin:
        return Done(device.PinRate(std::nullopt, error), error);
    case Action::Pin:
        return Done(device.PinRate(command.rate, error), error);
    case Action::ExternalPresent:
    case Action::ExternalAbsent:
        device.SetExternalPresent(command.action == Action::ExternalPresent);
        return Ok();
    case Action::ExternalRate:
        return Done(device.SetExternalRate(command.rate, error), error);
    case Action::BuffersPowersOfTwo:
    case Action::BuffersLinear:
        device.SetBufferForm(command.action == Action::BuffersLinear
                                 ? SimulatedDevice::BufferForm::Linear
                                 : SimulatedDevice::BufferForm::PowersOfTwo);
        return Ok();
    case Action::Clock:
        return Done(device.SelectClockSource(command.clockIndex, error), error);
    }
    // Reached only by an action value outside the enum, since every named action returns inside
    // the switch.
    return Error("unknown command");
}

std::string ControlProtocol::Execute(std::string_view line, SimulatedDevice& device)
{
    const std::variant<Command, std::string> parsed = Parse(line);
    // A parse failure becomes the error line and the device is not touched.
    if (const std::string* reason = std::get_if<std::string>(&parsed))
        return Error(*reason);
    return Execute(std::get<Command>(parsed), device);
}

} // namespace DeviceSim
