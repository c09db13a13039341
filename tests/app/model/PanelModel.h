#pragma once

#include "tests/app/model/PanelSnapshot.h"
#include "tests/app/model/SimulatorState.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace Orvo::Test
{

// One thing a person or the device does to the running panel. A step names what it aims at, not
// where: the place to click is found in the window when the step runs, so a sequence replays the
// same way after a skin switch or when shrunk.
struct PanelStep
{
    enum class Kind
    {
        Device,      // a tavik-devicesim command
        PickRate,    // a row of the sample-rate box
        PickBuffer,  // a row of the buffer-size box (powers of two)
        WheelBuffer, // the wheel over the buffer-size slider (linear sizes)
        PickClock,   // a row of the clock-source box
        SwitchSkin,  // Control+D
    };

    Kind kind = Kind::Device;
    // The device command, or the row's text.
    std::string target;
    // Picks: keyboard (Down/Up, Return) rather than a click on the row. Wheel: notches, up when
    // positive.
    bool keyboard = false;
    int amount = 0;

    std::string Describe() const;
};

// Random sequences of steps from a seed: the same seed always gives the same sequence.
class PanelStepGenerator
{
public:
    explicit PanelStepGenerator(std::uint32_t seed) : m_random(seed) {}

    PanelStep Next();
    std::vector<PanelStep> Make(int count);

private:
    int Below(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_random); }
    PanelStep DeviceStep();

    std::mt19937 m_random;
};

// What the window must show for a device state: every difference, worded for a person reading a
// failed run; empty when the window tells the truth.
std::vector<std::string> FindUntruths(const PanelSnapshot& panel, const SimulatorState& device);

// The clock-source box's text for the simulator's source index.
std::string ClockSourceText(int index);

} // namespace Orvo::Test
