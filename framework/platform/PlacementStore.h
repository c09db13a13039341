#pragma once

#include "framework/platform/WindowGeometry.h"

#include <optional>
#include <string>
#include <string_view>

namespace Orvo::Platform
{

// The per-user store of window placements ("WP"): one small text file per entry in a folder
// under $XDG_STATE_HOME. Writes are atomic, so a crash while saving leaves the previous
// placement intact; a damaged file reads as no placement. Owned by whoever saves the main
// window's placement.
class PlacementStore
{
public:
    explicit PlacementStore(std::string folder);

    // The usual folder: $XDG_STATE_HOME/<company>/<installer id>, both made file-safe.
    static std::string DefaultFolder(std::string_view company, std::string_view installerId);

    bool Save(std::string_view entry, const WindowPlacement& placement) const;
    std::optional<WindowPlacement> Load(std::string_view entry) const;

    // The text of an entry's file, and a file's text back to a placement: nothing when the text
    // is damaged or the placement implausible.
    static std::string Format(const WindowPlacement& placement);
    static std::optional<WindowPlacement> Parse(std::string_view text);

    const std::string& GetFolder() const { return m_folder; }

private:
    std::string GetPath(std::string_view entry) const;

    std::string m_folder;
};

} // namespace Orvo::Platform
