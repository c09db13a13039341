/*
 * Turns the text the simulated device prints for its state, one "name: value" line per field, into
 * a SimulatorState. Parse first puts every line holding ": " into a name-to-value map. It refuses
 * the whole text unless all eleven expected names are there. Only then does it convert each value,
 * with string comparisons or std::stod and std::stoi, so a value that is present but not a number
 * throws from the conversion instead of giving an empty result.
 */
#include "tests/app/model/SimulatorState.h"

#include <map>
#include <sstream>

namespace Orvo::Test
{

std::optional<SimulatorState> SimulatorState::Parse(const std::string& text)
{
    std::map<std::string, std::string> fields;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
    {
        // The line is split at the first ": " only, so a value may itself contain ": ". A later
        // line with the same name overwrites the earlier one.
        const std::size_t colon = line.find(": ");
        if (colon != std::string::npos)
            fields[line.substr(0, colon)] = line.substr(colon + 2);
    }
    // This check comes before any conversion because fields[name] on a missing name would insert
    // an empty value, and stod or stoi on an empty string throws.
    for (const char* name :
         {"attached", "streaming", "sample rate", "pinned rate", "buffer size", "buffer sizes",
          "clock source", "external clock", "clock status", "input latency", "output latency"})
    {
        if (fields.count(name) == 0)
            return std::nullopt;
    }
    SimulatorState state;
    state.attached = fields["attached"] == "yes";
    state.streaming = fields["streaming"] == "yes";
    state.sampleRate = std::stod(fields["sample rate"]);
    state.pinned = fields["pinned rate"] != "none";
    state.bufferSize = std::stoi(fields["buffer size"]);
    // Any wording that contains "linear" or "steps of" counts as linear sizes. Every other wording
    // leaves it false.
    state.linearBuffers = fields["buffer sizes"].find("linear") != std::string::npos ||
                          fields["buffer sizes"].find("steps of") != std::string::npos;
    state.clockSource = std::stoi(fields["clock source"]);
    // rfind at position 0 is a starts-with test: "present at 48000" counts, and text that does not
    // begin with "present" does not.
    state.externalPresent = fields["external clock"].rfind("present", 0) == 0;
    const std::size_t at = fields["external clock"].find(" at ");
    // The rate is parsed from the text after " at ", so "present at 48000" gives 48000. With no "
    // at " the rate is 0.
    state.externalRate = at == std::string::npos ? 0 : std::stod(fields["external clock"].substr(at + 4));
    state.clockStatus = std::stoi(fields["clock status"]);
    state.inputLatency = std::stod(fields["input latency"]);
    state.outputLatency = std::stod(fields["output latency"]);
    return state;
}

} // namespace Orvo::Test
