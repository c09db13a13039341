#include "framework/platform/FontFolders.h"

#include <dirent.h>
#include <fontconfig/fontconfig.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <utility>

namespace Orvo::Platform
{

namespace
{

// Deeper trees are not font folders; the cap keeps a hostile tree from exhausting the stack.
constexpr int MaxDepth = 32;
// Font folders hold a few thousand entries; a folder configured by mistake (a home, the root)
// must not hold up the start for long.
constexpr std::size_t MaxEntries = 100000;

bool HasSuffix(const std::string& name, const char* suffix)
{
    const std::size_t length = std::strlen(suffix);
    return name.size() > length && ::strcasecmp(name.c_str() + name.size() - length, suffix) == 0;
}

std::string RealPath(const std::string& path)
{
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr)
        return {};
    std::string real(resolved);
    std::free(resolved);
    return real;
}

// Whether a real path is the real folder root or lies below it.
bool IsWithin(const std::string& path, const std::string& root)
{
    return path.compare(0, root.size(), root) == 0 &&
           (path.size() == root.size() || root.back() == '/' || path[root.size()] == '/');
}

class Walk
{
public:
    explicit Walk(const std::vector<std::string>& folders)
    {
        for (const std::string& folder : folders)
        {
            if (std::string real = RealPath(folder); !real.empty())
                m_roots.push_back(std::move(real));
        }
    }

    void Visit(const std::string& folder, int depth)
    {
        struct stat info
        {
        };
        if (depth > MaxDepth || ::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
            !m_visited.emplace(info.st_dev, info.st_ino).second)
            return;
        DIR* directory = ::opendir(folder.c_str());
        if (directory == nullptr)
            return;
        std::vector<std::string> names;
        while (const dirent* entry = ::readdir(directory))
        {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                names.emplace_back(entry->d_name);
        }
        ::closedir(directory);
        std::sort(names.begin(), names.end());
        const std::string prefix = folder.empty() || folder.back() != '/' ? folder + "/" : folder;
        for (const std::string& name : names)
        {
            if (++m_entries > MaxEntries)
                return;
            std::string path = prefix;
            path.append(name);
            if (::lstat(path.c_str(), &info) != 0)
                continue;
            const bool link = S_ISLNK(info.st_mode);
            if (link && ::stat(path.c_str(), &info) != 0)
                continue;
            if (S_ISDIR(info.st_mode))
            {
                if (!link || IsInsideRoots(RealPath(path)))
                    Visit(path, depth + 1);
            }
            else if (S_ISREG(info.st_mode) && HasSuffix(name, ".ttf"))
                m_fonts.push_back(std::move(path));
            else if (S_ISREG(info.st_mode) && HasSuffix(name, ".ttc"))
                m_collections.push_back(std::move(path));
        }
    }

    std::vector<std::string> TakeFiles()
    {
        m_fonts.insert(m_fonts.end(), m_collections.begin(), m_collections.end());
        return std::move(m_fonts);
    }

private:
    // A link to a folder is followed only within the font folders: one to "/" or to a home folder
    // would otherwise walk, and read the fonts of, the whole disk.
    bool IsInsideRoots(const std::string& real) const
    {
        return !real.empty() && std::any_of(m_roots.begin(), m_roots.end(),
                                            [&](const std::string& root) { return IsWithin(real, root); });
    }

    std::vector<std::string> m_roots;
    std::set<std::pair<dev_t, ino_t>> m_visited;
    std::size_t m_entries = 0;
    std::vector<std::string> m_fonts;
    std::vector<std::string> m_collections;
};

} // namespace

std::optional<std::vector<std::string>> FontFolders::GetFolders()
{
    // Loads the configuration only; fontconfig's own font scan is not needed.
    FcConfig* config = FcInitLoadConfig();
    if (config == nullptr)
        return std::nullopt;
    std::vector<std::string> folders;
    if (FcStrList* list = FcConfigGetFontDirs(config))
    {
        while (const FcChar8* folder = FcStrListNext(list))
            folders.emplace_back(reinterpret_cast<const char*>(folder));
        FcStrListDone(list);
    }
    FcConfigDestroy(config);
    if (folders.empty())
        return std::nullopt;
    return folders;
}

std::vector<std::string> FontFolders::ListFontFiles(const std::vector<std::string>& folders)
{
    Walk walk(folders);
    for (const std::string& folder : folders)
        walk.Visit(folder, 0);
    return walk.TakeFiles();
}

} // namespace Orvo::Platform
