#pragma once

#include <optional>
#include <string>

namespace Orvo::Test
{

// The simulated device as `tavik-devicesim state` prints it.
struct SimulatorState
{
    bool attached = false;
    bool streaming = false;
    double sampleRate = 0;
    bool pinned = false;
    int bufferSize = 0;
    bool linearBuffers = false;
    int clockSource = 0;
    bool externalPresent = false;
    double externalRate = 0;
    int clockStatus = 0;
    double inputLatency = 0;
    double outputLatency = 0;

    // Empty when a line the state always has is missing.
    static std::optional<SimulatorState> Parse(const std::string& text);
};

} // namespace Orvo::Test
