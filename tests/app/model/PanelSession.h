#pragma once

#include "tests/app/model/PanelModel.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/X11Client.h"
#include "tests/support/XTestInput.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Orvo::Test
{

// One run of the real program on the test display, with a simulated device and folders of its
// own: plays steps through real input and the simulator's tool, and after each one waits for
// the window to show what the device holds. Owned by the test; at most one at a time.
class PanelSession
{
public:
    struct Failure
    {
        std::size_t step = 0;
        std::string what;
    };

    PanelSession();
    ~PanelSession();

    // Steps carried out (not skipped for a hidden or disabled control) in the last play.
    std::size_t GetPerformedCount() const { return m_performed; }

    // The first failure, or nothing when every step left the window telling the truth.
    std::optional<Failure> Play(const std::vector<PanelStep>& steps);

private:
    // What became of a step: skipped when its control is not there to use (hidden or
    // disabled), failed when an enabled control ignored it.
    struct Outcome
    {
        bool performed = false;
        std::optional<std::string> failure;
    };

    bool Start(std::string& why);
    Outcome Perform(const PanelStep& step);
    Outcome PickRow(const std::string& comboName, const std::string& text, bool keyboard);
    Outcome Wheel(int notches);
    // Untruths left once the window had time to follow the device.
    std::vector<std::string> WaitForTruth(std::optional<SimulatorState>& device);
    std::optional<std::string> CheckReaction(const PanelStep& step, const SimulatorState& before,
                                             const SimulatorState& after) const;

    std::optional<PanelSnapshot> Snapshot() const;
    std::optional<SimulatorState> DeviceState();
    bool DeviceCommand(const std::string& command, std::string* output = nullptr);
    bool ClickAt(double x, double y, unsigned int button = 1);
    bool MoveToWindow(double x, double y);
    // Waits until the snapshot satisfies the condition; the last snapshot either way.
    template <typename Condition>
    std::optional<PanelSnapshot> WaitFor(Condition condition, std::chrono::milliseconds timeout) const;
    std::string Context();

    TemporaryFolder m_folder;
    ScopedEnvironment m_environment;
    X11Client m_x11;
    XTestInput m_input;
    std::unique_ptr<ChildProcess> m_program;
    unsigned long m_window = 0;
    std::size_t m_performed = 0;
};

} // namespace Orvo::Test
