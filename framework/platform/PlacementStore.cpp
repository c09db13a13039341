#include "framework/platform/PlacementStore.h"

#include "framework/platform/UniqueFd.h"
#include "framework/platform/UserFolders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <sstream>
#include <utility>

namespace Orvo::Platform
{
namespace
{

constexpr const char* FormatLine = "orvo-window-placement 1";
constexpr int MaxCoordinate = 1 << 20;
constexpr std::size_t MaxFileSize = 256;

bool WriteAll(int fd, const std::string& text)
{
    std::size_t written = 0;
    while (written < text.size())
    {
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n < 0)
            return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// The file's text, or nothing when it is not a plain file of reasonable size: a FIFO or a device
// put in the entry's place must neither block the start nor feed it endless input.
std::string ReadSmallRegularFile(const std::string& path)
{
    const UniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    struct stat info
    {
    };
    if (!fd.IsOpen() || fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    std::string text;
    char buffer[MaxFileSize + 1];
    for (;;)
    {
        const ssize_t n = read(fd.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return text;
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.size() > MaxFileSize)
            return {};
    }
}

} // namespace

PlacementStore::PlacementStore(std::string folder) : m_folder(std::move(folder)) {}

std::string PlacementStore::DefaultFolder(std::string_view company, std::string_view installerId)
{
    const std::string state = UserFolders::StateHome();
    if (state.empty())
        return {};
    return state + "/" + UserFolders::MakeFileSafe(company) + "/" + UserFolders::MakeFileSafe(installerId);
}

std::string PlacementStore::GetPath(std::string_view entry) const
{
    return m_folder + "/" + UserFolders::MakeFileSafe(entry);
}

bool PlacementStore::Save(std::string_view entry, const WindowPlacement& placement) const
{
    if (m_folder.empty() || !UserFolders::CreateIfMissing(m_folder))
        return false;
    std::ostringstream text;
    text << FormatLine << "\n"
         << placement.normal.x << " " << placement.normal.y << " " << placement.normal.width << " "
         << placement.normal.height << "\n"
         << (placement.minimized ? 1 : 0) << " " << (placement.maximized ? 1 : 0) << "\n";

    const std::string path = GetPath(entry);
    std::string temporary = path + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = WriteAll(fd, text.str()) && fsync(fd) == 0;
    const bool closed = close(fd) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

std::optional<WindowPlacement> PlacementStore::Load(std::string_view entry) const
{
    if (m_folder.empty())
        return std::nullopt;
    std::istringstream file(ReadSmallRegularFile(GetPath(entry)));
    std::string format;
    if (!std::getline(file, format) || format != FormatLine)
        return std::nullopt;
    WindowPlacement placement;
    int minimized = 0;
    int maximized = 0;
    if (!(file >> placement.normal.x >> placement.normal.y >> placement.normal.width >>
          placement.normal.height >> minimized >> maximized))
        return std::nullopt;
    const Rect& r = placement.normal;
    const auto plausible = [](int value) { return value > -MaxCoordinate && value < MaxCoordinate; };
    const bool sane = r.width > 0 && r.height > 0 && plausible(r.width) && plausible(r.height) &&
                      plausible(r.x) && plausible(r.y) && (minimized == 0 || minimized == 1) &&
                      (maximized == 0 || maximized == 1);
    if (!sane)
        return std::nullopt;
    placement.minimized = minimized == 1;
    placement.maximized = maximized == 1;
    return placement;
}

} // namespace Orvo::Platform
