#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Orvo::Platform
{

// Where the program's folders are on this system: the program folder, the embedded-resource
// pseudo-folder and the per-user XDG base folders that stand in for the application-data and
// documents folders. Stateless: every answer is read from the environment when asked.
class UserFolders
{
public:
    enum Id
    {
        Program = 0,
        Resources = 1,
        SharedData = 2,
        UserData = 3,
        Documents = 4,
    };

    // The folder for a path id. Ids 2 and 3 end in "<company>/<leaf>", both made file-safe and
    // created when missing; an empty text when the system cannot name the base folder;
    // nothing for an unknown id. No result ends in "/" (except the root folder itself).
    static std::optional<std::string> Folder(int id, std::string_view company, std::string_view leaf);

    static std::string ProgramFolder();
    static std::string ConfigHome();
    static std::string DataHome();
    static std::string StateHome();
    static std::string DocumentsFolder();

    // Replaces every character that is unsafe in a file name on any system by "_"; a name made
    // only of dots, or empty, becomes underscores so it always names a folder of its own.
    static std::string MakeFileSafe(std::string_view name);

    // Creates the directory (and its missing parents, 0700) unless a directory of that name
    // exists. An existing plain file is left alone and reported as failure.
    static bool CreateIfMissing(const std::string& path);

    // The home folder, or empty when neither $HOME nor the password database names one.
    static std::string Home();

private:
    static std::string XdgHome(const char* variable, const char* fallbackBelowHome);
};

} // namespace Orvo::Platform
