// Feeds arbitrary bytes to the simulator's state-file parser as the content of its state file and
// checks what the simulator relies on: whatever the file holds, the settings it gives are ones
// the device takes as they are, they write back and read back unchanged, and the device they make
// can describe itself.
#include "fuzz/FuzzRequire.h"
#include "libs/deviceinterface/ControlProtocol.h"
#include "libs/deviceinterface/DeviceStateFile.h"
#include "libs/deviceinterface/SimulatedDevice.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using Fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using DeviceSim::DeviceStateFile;
    using DeviceSim::SimulatedDevice;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const SimulatedDevice::Settings settings = DeviceStateFile::Parse(text);
    const SimulatedDevice device(settings);
    Require(device.GetCurrentSettings() == settings);

    const std::string written = DeviceStateFile::Format(settings);
    Require(DeviceStateFile::Parse(written) == settings);
    Require(DeviceStateFile::Format(DeviceStateFile::Parse(written)) == written);
    Require(!DeviceSim::ControlProtocol::DescribeState(device).empty());
    return 0;
}
