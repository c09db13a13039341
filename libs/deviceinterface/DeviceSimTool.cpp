// tavik-devicesim: drives the simulated device inside a running control panel (or any program
// that loaded DeviceInterface.so) through its per-user control socket.

#include "libs/deviceinterface/ControlClient.h"
#include "libs/deviceinterface/ControlProtocol.h"
#include "libs/deviceinterface/SimulatorPaths.h"

#include <cstdio>
#include <string>

namespace
{

constexpr int kExitOk = 0;
constexpr int kExitRefused = 1;
constexpr int kExitUsage = 2;
constexpr int kExitUnreachable = 3;
constexpr int kTimeoutMs = 3000;

void PrintUsage(std::FILE* stream)
{
    std::fprintf(stream, "usage: tavik-devicesim <command> [argument...]\n\ncommands:\n%s",
                 DeviceSim::ControlProtocol::HelpText().c_str());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        PrintUsage(stderr);
        return kExitUsage;
    }
    std::string line;
    for (int i = 1; i < argc; ++i)
    {
        if (i > 1)
            line += ' ';
        line += argv[i];
    }
    if (line == "help" || line == "--help" || line == "-h")
    {
        PrintUsage(stdout);
        return kExitOk;
    }
    if (line.size() > DeviceSim::ControlProtocol::kMaxLineLength || line.find('\n') != std::string::npos)
    {
        std::fprintf(stderr, "tavik-devicesim: the command is too long or spans lines\n");
        return kExitUsage;
    }

    const DeviceSim::SimulatorPaths paths = DeviceSim::SimulatorPaths::Resolve();
    const DeviceSim::ControlClient::Reply reply =
        DeviceSim::ControlClient::Send(paths.socketFile, line, kTimeoutMs);
    std::fputs(reply.data.c_str(), stdout);
    switch (reply.status)
    {
    case DeviceSim::ControlClient::Status::Ok:
        return kExitOk;
    case DeviceSim::ControlClient::Status::Refused:
        std::fprintf(stderr, "tavik-devicesim: %s\n", reply.reason.c_str());
        return kExitRefused;
    case DeviceSim::ControlClient::Status::Unreachable:
    case DeviceSim::ControlClient::Status::Broken:
        std::fprintf(stderr, "tavik-devicesim: %s\n", reply.reason.c_str());
        return kExitUnreachable;
    }
    return kExitUnreachable;
}
