/*
 * Tests that TrustedFile opens and reads only a regular file that no other user can change. Each
 * case starts from a fresh owner-only folder holding a file only its owner may write, then changes
 * one thing and expects both Open and Read to agree.
 */
#include "framework/platform/TrustedFile.h"

#include "tests/support/TemporaryFolder.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace Orvo::Platform
{
namespace
{

namespace fs = std::filesystem;

// Used as another user's uid and gid, and only when the test runs as root.
constexpr uid_t Nobody = 65534;
constexpr const char* Content = "trusted\n";

struct Case
{
    const char* name;
    // Turns the trusted file into the case; false when this user cannot set it up.
    std::function<bool(const std::string& folder, const std::string& file)> setup;
    // The expected result for both Open and Read in this case.
    bool trusted;
};

TEST(TrustedFileTest, OnlyRegularFilesNoOtherUserCanChangeAreOpened)
{
    // Adds one permission bit to whatever is already set. It returns true so a case's setup can
    // return its result directly.
    const auto addPermission = [](const std::string& path, fs::perms permission)
    {
        fs::permissions(path, permission, fs::perm_options::add);
        return true;
    };
    const Case cases[] = {
        {"regular file of ours", [](const std::string&, const std::string&) { return true; }, true},
        {"file others may write",
         [&](const std::string&, const std::string& file)
         { return addPermission(file, fs::perms::others_write); },
         false},
        {"file its group may write",
         [&](const std::string&, const std::string& file)
         { return addPermission(file, fs::perms::group_write); },
         false},
        {"folder others may write",
         [&](const std::string& folder, const std::string&)
         { return addPermission(folder, fs::perms::others_write); },
         false},
        {"folder its group may write",
         [&](const std::string& folder, const std::string&)
         { return addPermission(folder, fs::perms::group_write); },
         false},
        {"file of another user",
         [](const std::string&, const std::string& file)
         { return geteuid() == 0 && chown(file.c_str(), Nobody, Nobody) == 0; },
         false},
        {"folder of another user",
         [](const std::string& folder, const std::string&)
         { return geteuid() == 0 && chown(folder.c_str(), Nobody, Nobody) == 0; },
         false},
        {"symbolic link to a trusted file",
         [](const std::string&, const std::string& file)
         {
             // The file is replaced by a symbolic link to a file with the same trusted content, so
             // only the link itself can be the reason for refusal.
             fs::rename(file, file + ".real");
             fs::create_symlink(file + ".real", file);
             return true;
         },
         false},
        {"fifo",
         [](const std::string&, const std::string& file)
         { return fs::remove(file) && mkfifo(file.c_str(), 0644) == 0; },
         false},
        {"folder",
         [](const std::string&, const std::string& file)
         { return fs::remove(file) && fs::create_directory(file); },
         false},
        {"missing file", [](const std::string&, const std::string& file) { return fs::remove(file); }, false},
    };
    // A fifo in the file's place must be refused, not waited on.
    const Orvo::Test::Watchdog watchdog(std::chrono::seconds(20), "TrustedFileTest");
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        const Orvo::Test::TemporaryFolder temporary;
        const std::string folder = temporary.GetPath() + "/store";
        const std::string file = folder + "/file";
        // The starting point is a folder with mode 0700 and a file with mode 0644, which the first
        // case shows is trusted.
        fs::create_directory(folder);
        fs::permissions(folder, fs::perms::owner_all);
        std::ofstream(file) << Content;
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                  fs::perms::others_read);
        // Cases that need root are skipped when setup reports they cannot be prepared.
        if (!test.setup(folder, file))
            continue;
        EXPECT_EQ(TrustedFile::Open(file).IsOpen(), test.trusted);
        // The limit of 1024 bytes is well above the eight bytes of content, so the limit never
        // causes a refusal here.
        EXPECT_EQ(TrustedFile::Read(file, 1024).has_value(), test.trusted);
    }
}

TEST(TrustedFileTest, ReadsTheWholeFileUpToItsLimit)
{
    const Orvo::Test::TemporaryFolder folder;
    const std::string file = folder.GetPath() + "/file";
    const std::string content(40000, 'x');
    std::ofstream(file) << content;
    // A limit equal to the file's size reads it whole. One byte less gives nullopt rather than a
    // cut-off text, and a limit of 0 does the same.
    EXPECT_EQ(TrustedFile::Read(file, content.size()), content);
    EXPECT_EQ(TrustedFile::Read(file, content.size() - 1), std::nullopt);
    EXPECT_EQ(TrustedFile::Read(file, 0), std::nullopt);
}

} // namespace
} // namespace Orvo::Platform
