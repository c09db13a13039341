// Feeds arbitrary bytes to the simulator's control protocol as the lines a client sends, each
// carried out on one simulated device as the control server would, and checks what the tool
// relies on: every reply ends with exactly one closing line, "ok" or "error: <reason>", no data
// line could be taken for one, nothing the client sent reaches the reply unquoted, and whatever
// the commands do the device stays within its own rules.
#include "fuzz/FuzzRequire.h"
#include "libs/deviceinterface/ControlProtocol.h"
#include "libs/deviceinterface/DeviceStateFile.h"
#include "libs/deviceinterface/SimulatedDevice.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

namespace
{

using Fuzz::Require;

using DeviceSim::ControlProtocol;
using DeviceSim::SimulatedDevice;

void CheckReply(std::string_view reply)
{
    Require(!reply.empty() && reply.back() == '\n');
    std::size_t closing = 0;
    for (std::size_t start = 0; start < reply.size();)
    {
        const std::size_t end = reply.find('\n', start);
        const std::string_view line = reply.substr(start, end - start);
        for (const char c : line)
            Require(c >= 0x20 && c < 0x7f);
        closing += line == ControlProtocol::OkReply || line.starts_with(ControlProtocol::ErrorPrefix);
        start = end + 1;
        if (start == reply.size())
            Require(line == ControlProtocol::OkReply || line.starts_with(ControlProtocol::ErrorPrefix));
    }
    Require(closing == 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    SimulatedDevice device;
    while (!rest.empty())
    {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        // The server takes off a carriage return before the newline.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);

        const auto parsed = ControlProtocol::Parse(line);
        if (std::holds_alternative<ControlProtocol::Command>(parsed))
            Require(line.size() <= ControlProtocol::MaxLineLength);
        const std::string reply = ControlProtocol::Execute(line, device);
        CheckReply(reply);
        Require(reply.starts_with(ControlProtocol::ErrorPrefix) ||
                std::holds_alternative<ControlProtocol::Command>(parsed));

        // What the commands left is what the device would keep, and its state file holds it.
        const SimulatedDevice::Settings& settings = device.GetCurrentSettings();
        Require(SimulatedDevice(settings).GetCurrentSettings() == settings);
        Require(DeviceSim::DeviceStateFile::Parse(DeviceSim::DeviceStateFile::Format(settings)) == settings);
    }
    return 0;
}
