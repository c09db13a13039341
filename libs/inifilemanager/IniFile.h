#pragma once

#include "libs/inifilemanager/IniDocument.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>

namespace Ini
{

// One settings file on disk, as opened through one handle. Reads come from a parsed copy that is
// refreshed whenever the file changed on disk, so a value written by another process is seen at
// the next read. Every change locks the file, reads it afresh, applies the edit and replaces the
// file in one rename: a crash or kill at any moment leaves the old file or the new one, and two
// processes never lose each other's changes. Owned by the library's handle table.
class IniFile
{
public:
    // A larger file (or one of more than IniDocument::MaxLineCount lines) is read only up to the
    // limit and never rewritten; it is read at start-up, on the user-interface thread.
    static constexpr std::size_t MaxFileSize = 4 * 1024 * 1024;

    // Checks that the file could live at `path` (its folder exists and it is not a folder itself).
    static std::int32_t CheckPath(const std::string& path);

    IniFile(std::string path, std::string version, std::string product);

    // INIFILE_S_OK with the document; a missing file reads as an empty one.
    std::int32_t Read(const IniDocument*& document);
    // The edit's failure is returned and nothing is written.
    std::int32_t Modify(const std::function<std::int32_t(IniDocument&)>& edit);

private:
    struct Identity
    {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        timespec modified{};
        timespec changed{};

        bool operator==(const Identity& other) const;
    };

    std::string m_path;
    std::string m_version;
    std::string m_product;
    IniDocument m_cache;
    // Identity of the file m_cache was read from; nothing until it has been read.
    std::optional<Identity> m_cacheIdentity;
};

} // namespace Ini
