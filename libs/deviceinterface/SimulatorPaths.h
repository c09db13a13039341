#pragma once

#include <string>

namespace DeviceSim
{

// Where the simulator keeps its per-user files: the state file (what the hardware remembers)
// and the control socket. Both the library and the command-line tool resolve them the same way.
// TAVIK_SIM_DIR puts both into one folder, so tests never touch a user's real files.
struct SimulatorPaths
{
    static constexpr const char* OverrideVariable = "TAVIK_SIM_DIR";
    static constexpr const char* ProductFolder = "tavik-devicesim";

    // Empty when no private folder could be found or made for it.
    std::string stateFile;
    std::string socketFile;

    // Reads the environment and creates missing folders with mode 0700. A folder that exists but
    // belongs to another user or is a link is refused; one of the user's open to others is closed.
    static SimulatorPaths Resolve();
};

} // namespace DeviceSim
