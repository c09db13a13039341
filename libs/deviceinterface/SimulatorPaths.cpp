#include "libs/deviceinterface/SimulatorPaths.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace DeviceSim
{

namespace
{

std::string AbsoluteVariable(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/')
        return {};
    return value;
}

std::string HomeFolder()
{
    std::string home = AbsoluteVariable("HOME");
    if (!home.empty())
        return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/')
        return found->pw_dir;
    return {};
}

// Creates every missing folder of `path` with mode 0700, then checks that the last one is a real
// folder of this user that nobody else can enter.
bool MakePrivateFolder(const std::string& path)
{
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1))
    {
        const std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    struct stat info
    {
    };
    if (lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid())
        return false;
    if ((info.st_mode & 077) != 0 && chmod(path.c_str(), 0700) != 0)
        return false;
    return true;
}

std::string SocketIn(const std::string& folder)
{
    std::string path = folder + "/control.sock";
    if (path.size() >= sizeof(sockaddr_un{}.sun_path))
        return {};
    return path;
}

} // namespace

SimulatorPaths SimulatorPaths::Resolve()
{
    SimulatorPaths paths;
    const std::string override = AbsoluteVariable(OverrideVariable);
    if (!override.empty())
    {
        if (MakePrivateFolder(override))
        {
            paths.stateFile = override + "/state";
            paths.socketFile = SocketIn(override);
        }
        return paths;
    }

    std::string stateBase = AbsoluteVariable("XDG_STATE_HOME");
    if (stateBase.empty())
    {
        const std::string home = HomeFolder();
        if (!home.empty())
            stateBase = home + "/.local/state";
    }
    const std::string stateFolder = stateBase.empty() ? std::string() : stateBase + "/" + ProductFolder;
    const bool privateState = !stateFolder.empty() && MakePrivateFolder(stateFolder);
    if (privateState)
        paths.stateFile = stateFolder + "/state";

    // Without a runtime folder the socket goes beside the state, in a folder of the user's own:
    // a predictable name in a folder everyone may write could be taken by another user first.
    const std::string runtimeBase = AbsoluteVariable("XDG_RUNTIME_DIR");
    if (runtimeBase.empty())
    {
        if (privateState)
            paths.socketFile = SocketIn(stateFolder);
    }
    else if (const std::string runtimeFolder = runtimeBase + "/" + ProductFolder;
             MakePrivateFolder(runtimeFolder))
    {
        paths.socketFile = SocketIn(runtimeFolder);
    }
    return paths;
}

} // namespace DeviceSim
