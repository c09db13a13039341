#pragma once

#include "libs/deviceinterface/SimulatedDevice.h"

#include <string>
#include <string_view>

namespace DeviceSim
{

// The per-user file in which the simulated device keeps its settings between runs, as hardware
// keeps them across power cycles. Owned by the simulator session. The file is plain
// "key=value" text; anything unreadable in it falls back to the default, never to a failure.
class DeviceStateFile
{
public:
    explicit DeviceStateFile(std::string path) : m_path(std::move(path)) {}

    const std::string& GetPath() const { return m_path; }
    // Defaults when the file is missing, too large or damaged; per key where only a part is.
    SimulatedDevice::Settings Load() const;
    // Replaces the file atomically (temporary file, then rename), so a crash leaves the old or
    // the new settings, never a mix.
    bool Save(const SimulatedDevice::Settings& settings) const;

    static std::string Format(const SimulatedDevice::Settings& settings);
    static SimulatedDevice::Settings Parse(std::string_view text);

private:
    std::string m_path;
};

} // namespace DeviceSim
