/*
 * Saves and loads window placements as small versioned text files, one per entry, in a folder
 * fixed at construction. Save creates the folder when missing and writes Format's text through
 * RegularFile::Replace; Load reads the file and hands its text to Parse. An empty folder turns
 * both off.
 */
#include "framework/platform/PlacementStore.h"

#include "framework/platform/RegularFile.h"
#include "framework/platform/UserFolders.h"

#include <sstream>
#include <utility>

namespace Orvo::Platform
{
namespace
{

constexpr const char* FormatLine = "orvo-window-placement 1";
// Coordinates and sizes must lie strictly between -1048576 and 1048576.
constexpr int MaxCoordinate = 1 << 20;
// A larger file, or one that is not a regular file, reads as empty text.
constexpr std::size_t MaxFileSize = 256;

} // namespace

PlacementStore::PlacementStore(std::string folder) : m_folder(std::move(folder)) {}

std::string PlacementStore::DefaultFolder(std::string_view company, std::string_view installerId)
{
    const std::string state = UserFolders::StateHome();
    // Without a state home there is no default folder, and the empty result turns the store off.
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
    return RegularFile::Replace(GetPath(entry), Format(placement));
}

std::optional<WindowPlacement> PlacementStore::Load(std::string_view entry) const
{
    if (m_folder.empty())
        return std::nullopt;
    // A missing or unreadable file becomes empty text, which fails the format-line check in Parse
    // and so yields nothing.
    return Parse(RegularFile::Read(GetPath(entry), MaxFileSize).value_or(std::string()));
}

std::string PlacementStore::Format(const WindowPlacement& placement)
{
    std::ostringstream text;
    text << FormatLine << "\n"
         << placement.normal.x << " " << placement.normal.y << " " << placement.normal.width << " "
         << placement.normal.height << "\n"
         << (placement.minimized ? 1 : 0) << " " << (placement.maximized ? 1 : 0) << "\n";
    return text.str();
}

std::optional<WindowPlacement> PlacementStore::Parse(std::string_view text)
{
    std::istringstream file{std::string(text)};
    std::string format;
    // The first line must match the format line exactly, so a file of another format number is
    // refused.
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
    // Width 0, an x of 1048576, or a maximized flag of 2 each reject the whole placement.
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
