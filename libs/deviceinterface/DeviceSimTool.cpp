// tavik-devicesim: drives the simulated device inside a running control panel (or any program
// that loaded DeviceInterface.so) through its per-user control socket.

#include "libs/deviceinterface/ControlClient.h"
#include "libs/deviceinterface/ControlProtocol.h"
#include "libs/deviceinterface/SimulatorPaths.h"

#include <cstdio>
#include <string>
#include <variant>

namespace
{

// Exit status: 1 when the simulator refused the command, 2 for the caller's own mistake (found
// before any socket is touched), 3 when no usable answer came back.
constexpr int ExitOk = 0;
constexpr int ExitRefused = 1;
constexpr int ExitUsage = 2;
constexpr int ExitUnreachable = 3;
// Longer than the server's 2-second connection deadline, so the server closes its side before this
// wait runs out.
constexpr int TimeoutMs = 3000;

void PrintUsage(std::FILE* stream)
{
    std::fprintf(stream,
                 "usage: tavik-devicesim <command> [argument...]\n"
                 "       tavik-devicesim --help | --version\n\ncommands:\n%s",
                 DeviceSim::ControlProtocol::GetHelpText().c_str());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        PrintUsage(stderr);
        return ExitUsage;
    }
    // --help, -h and --version are recognized only as the first argument.
    const std::string first = argv[1];
    if (first == "--help" || first == "-h")
    {
        PrintUsage(stdout);
        return ExitOk;
    }
    if (first == "--version")
    {
        std::printf("tavik-devicesim %s\n", TAVIK_VERSION);
        return ExitOk;
    }
    // The arguments are joined with single spaces into one protocol line, so the arguments "a" and
    // "b" become "a b".
    std::string line;
    for (int i = 1; i < argc; ++i)
    {
        if (i > 1)
            line += ' ';
        line += argv[i];
    }
    // A newline inside an argument would reach the server as two separate commands, and an
    // overlong line would only earn an error reply.
    if (line.size() > DeviceSim::ControlProtocol::MaxLineLength || line.find('\n') != std::string::npos)
    {
        std::fprintf(stderr, "tavik-devicesim: the command is too long or spans lines\n");
        return ExitUsage;
    }
    // A command line that names no command is the caller's mistake, whether a simulator runs or not.
    const auto parsed = DeviceSim::ControlProtocol::Parse(line);
    if (const std::string* reason = std::get_if<std::string>(&parsed))
    {
        std::fprintf(stderr, "tavik-devicesim: %s\n", reason->c_str());
        return ExitUsage;
    }
    // Help is answered locally and never needs a running simulator.
    if (std::get<DeviceSim::ControlProtocol::Command>(parsed).action ==
        DeviceSim::ControlProtocol::Action::Help)
    {
        PrintUsage(stdout);
        return ExitOk;
    }

    const DeviceSim::SimulatorPaths paths = DeviceSim::SimulatorPaths::Resolve();
    const DeviceSim::ControlClient::Reply reply =
        DeviceSim::ControlClient::Send(paths.socketFile, line, TimeoutMs);
    // Printed whatever the status, so data lines received before a failure still reach the caller.
    std::fputs(reply.data.c_str(), stdout);
    switch (reply.status)
    {
    case DeviceSim::ControlClient::Status::Ok:
        return ExitOk;
    case DeviceSim::ControlClient::Status::Refused:
        std::fprintf(stderr, "tavik-devicesim: %s\n", reply.reason.c_str());
        return ExitRefused;
    case DeviceSim::ControlClient::Status::Unreachable:
    case DeviceSim::ControlClient::Status::Broken:
        std::fprintf(stderr, "tavik-devicesim: %s\n", reply.reason.c_str());
        return ExitUnreachable;
    }
    // Reached only for a status value the switch does not list.
    return ExitUnreachable;
}
