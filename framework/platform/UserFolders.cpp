/*
 * Derives the program's folders from /proc, the environment, the password database and
 * user-dirs.dirs, following the XDG base-directory fallbacks. Folder maps an id to one of these;
 * the two data ids go through CompanyLeaf, which creates each level with CreateIfMissing. Nothing
 * is cached, so every call reads the environment and files again.
 */
#include "framework/platform/UserFolders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace Orvo::Platform
{
namespace
{

bool IsDirectory(const std::string& path)
{
    struct stat info
    {
    };
    // stat follows links, so a symbolic link to a directory counts as a directory.
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string WithoutTrailingSlash(std::string path)
{
    // Stops at one character, so "/" and "///" both stay "/".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string AbsoluteEnvironmentPath(const char* variable)
{
    // Relative values are invalid for the XDG variables and are ignored, as the base-directory
    // rules ask.
    const char* value = std::getenv(variable);
    if (value == nullptr || value[0] != '/')
        return {};
    return WithoutTrailingSlash(value);
}

std::string CompanyLeaf(const std::string& base, std::string_view company, std::string_view leaf)
{
    if (base.empty())
        return {};
    // Each level is created in order, base first; creation failures are ignored and the path is
    // returned anyway, so the folder may not exist. With company "My Co" and leaf "a:b" under
    // ~/.config the result is ~/.config/My Co/a_b.
    UserFolders::CreateIfMissing(base);
    std::string folder = base + "/" + UserFolders::MakeFileSafe(company);
    UserFolders::CreateIfMissing(folder);
    folder += '/';
    folder += UserFolders::MakeFileSafe(leaf);
    UserFolders::CreateIfMissing(folder);
    return folder;
}

// The value of XDG_DOCUMENTS_DIR in user-dirs.dirs: a quoted path, absolute or "$HOME/...".
std::string DocumentsFromUserDirs(const std::string& configHome, const std::string& home)
{
    if (configHome.empty())
        return {};
    std::ifstream file(configHome + "/user-dirs.dirs");
    const std::string key = "XDG_DOCUMENTS_DIR=\"";
    for (std::string line; std::getline(file, line);)
    {
        // rfind at position 0 is a starts-with test, so commented lines and other keys are
        // skipped; the first matching line decides, even when its value turns out unusable.
        if (line.rfind(key, 0) != 0)
            continue;
        const std::size_t end = line.find('"', key.size());
        if (end == std::string::npos)
            return {};
        std::string value = line.substr(key.size(), end - key.size());
        // "$HOME/Docs" becomes the home folder plus "/Docs"; with no home folder the value is
        // dropped.
        if (value.rfind("$HOME", 0) == 0)
            value = home.empty() ? std::string() : home + value.substr(5);
        return value.empty() || value[0] != '/' ? std::string() : WithoutTrailingSlash(value);
    }
    return {};
}

} // namespace

std::optional<std::string> UserFolders::Folder(int id, std::string_view company, std::string_view leaf)
{
    switch (id)
    {
    case Program:
        return ProgramFolder();
    case Resources:
        return std::string("::");
    case SharedData:
        return CompanyLeaf(ConfigHome(), company, leaf);
    case UserData:
        return CompanyLeaf(DataHome(), company, leaf);
    case Documents:
        return DocumentsFolder();
    default:
        return std::nullopt;
    }
}

std::string UserFolders::ProgramFolder()
{
    std::vector<char> buffer(4096);
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    // A length equal to the buffer size may mean a truncated path, so it is treated as failure.
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size())
        return {};
    std::string path(buffer.data(), static_cast<std::size_t>(length));
    const std::size_t slash = path.rfind('/');
    // Keeps the executable's folder: "/usr/bin/app" gives "/usr/bin", "/app" gives "/".
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string UserFolders::Home()
{
    if (std::string home = AbsoluteEnvironmentPath("HOME"); !home.empty())
        return home;
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    // Only an absolute home folder from the password entry is accepted; a missing entry or a
    // buffer too small leaves the result empty.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/')
        return WithoutTrailingSlash(found->pw_dir);
    return {};
}

std::string UserFolders::XdgHome(const char* variable, const char* fallbackBelowHome)
{
    if (std::string path = AbsoluteEnvironmentPath(variable); !path.empty())
        return path;
    const std::string home = Home();
    return home.empty() ? std::string() : home + "/" + fallbackBelowHome;
}

std::string UserFolders::ConfigHome()
{
    return XdgHome("XDG_CONFIG_HOME", ".config");
}

std::string UserFolders::DataHome()
{
    return XdgHome("XDG_DATA_HOME", ".local/share");
}

std::string UserFolders::StateHome()
{
    return XdgHome("XDG_STATE_HOME", ".local/state");
}

std::string UserFolders::DocumentsFolder()
{
    const std::string home = Home();
    if (std::string fromUserDirs = DocumentsFromUserDirs(ConfigHome(), home); !fromUserDirs.empty())
        return fromUserDirs;
    if (home.empty())
        return {};
    const std::string documents = home + "/Documents";
    // Without a usable user-dirs entry, ~/Documents is used only when it is a directory, otherwise
    // the home folder itself.
    return IsDirectory(documents) ? documents : home;
}

std::string UserFolders::MakeFileSafe(std::string_view name)
{
    static constexpr std::string_view unsafe = "\\/:*?\"<>|&;,^()";
    std::string safe(name);
    for (char& c : safe)
    {
        if (unsafe.find(c) != std::string_view::npos)
            c = '_';
    }
    // "." and ".." would name the parent or the folder itself rather than a folder of their own.
    if (safe.find_first_not_of('.') == std::string::npos)
        safe.assign(std::max<std::size_t>(safe.size(), 1), '_');
    return safe;
}

bool UserFolders::CreateIfMissing(const std::string& path)
{
    if (path.empty())
        return false;
    if (IsDirectory(path))
        return true;
    const std::size_t slash = path.rfind('/');
    // Parents are created first by recursion, which stops at a path with no slash or only a
    // leading one.
    if (slash != std::string::npos && slash > 0 && !CreateIfMissing(path.substr(0, slash)))
        return false;
    // EEXIST with a directory covers another process creating it between the check and mkdir;
    // EEXIST for a plain file still fails.
    return mkdir(path.c_str(), 0700) == 0 || (errno == EEXIST && IsDirectory(path));
}

} // namespace Orvo::Platform
