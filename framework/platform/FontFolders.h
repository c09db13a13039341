#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Orvo::Platform
{

// Where the system's TrueType files are: the font folders fontconfig is configured with, walked
// with all their subfolders. The order is fixed, so that among files declaring the same family and
// style the later one wins the same way on every run: folders in fontconfig's order, each walked
// depth first with its entries in byte order of their names; every "*.ttf" file of the whole walk
// comes before every "*.ttc" file (suffixes in any case). Stateless.
class FontFolders
{
public:
    // fontconfig's configured font folders, whether they exist or not; nothing when its
    // configuration cannot be loaded or names no folder.
    static std::optional<std::vector<std::string>> GetFolders();

    // The TrueType files and collections below the folders, in the order above. A link to a
    // folder is followed only when the folder lies inside one of them (links to files are followed
    // anywhere); a folder reached twice is walked once; folders that cannot be read are passed
    // over. The walk goes at most 32 folders deep and looks at no more than 100000 entries.
    static std::vector<std::string> ListFontFiles(const std::vector<std::string>& folders);
};

} // namespace Orvo::Platform
