#include "framework/platform/FontFolders.h"

#include <dirent.h>
#include <fontconfig/fontconfig.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>

namespace Orvo::Platform
{

namespace
{

// Deeper trees are not font folders; the cap keeps a hostile tree from exhausting the stack.
constexpr int MaxDepth = 32;

bool HasSuffix(const std::string& name, const char* suffix)
{
    const std::size_t length = std::strlen(suffix);
    return name.size() > length && ::strcasecmp(name.c_str() + name.size() - length, suffix) == 0;
}

class Walk
{
public:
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
            std::string path = prefix;
            path.append(name);
            if (::stat(path.c_str(), &info) != 0)
                continue;
            if (S_ISDIR(info.st_mode))
                Visit(path, depth + 1);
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
    std::set<std::pair<dev_t, ino_t>> m_visited;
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
    Walk walk;
    for (const std::string& folder : folders)
        walk.Visit(folder, 0);
    return walk.TakeFiles();
}

} // namespace Orvo::Platform
