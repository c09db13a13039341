/*
 * Checks RegularFile::Read and RegularFile::Replace. Read returns a file's contents only for a
 * regular file no larger than a given limit. Replace swaps a file's whole contents, or fails and
 * leaves the folder as it was.
 */
#include "framework/platform/RegularFile.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

using Orvo::Platform::RegularFile;

namespace
{

// A small limit makes files of exactly the limit and one byte over easy to create.
constexpr std::size_t Limit = 8;

TEST(RegularFileTest, ReadsOnlyRegularFilesWithinTheLimit)
{
    Orvo::Test::TemporaryFolder folder;
    const std::string base = folder.GetPath() + "/";
    std::ofstream(base + "small") << "abc";
    std::ofstream(base + "full") << std::string(Limit, 'x');
    std::ofstream(base + "over") << std::string(Limit + 1, 'x');
    std::ofstream(base + "empty");
    ASSERT_EQ(mkfifo((base + "fifo").c_str(), 0600), 0);
    ASSERT_EQ(symlink((base + "small").c_str(), (base + "link").c_str()), 0);

    // std::nullopt marks a refusal: a file too large, one that is not regular or is missing, or a
    // link when extraFlags carries O_NOFOLLOW. The FIFO and /dev/zero would block or never end if
    // read, so they must be turned away before reading. A link to a regular file is followed
    // unless refused.
    const struct
    {
        const char* what;
        std::string path;
        int extraFlags;
        std::optional<std::string> expected;
    } cases[] = {
        {"a small file", base + "small", 0, "abc"},
        {"a file of exactly the limit", base + "full", 0, std::string(Limit, 'x')},
        {"an empty file", base + "empty", 0, ""},
        {"one byte over the limit", base + "over", 0, std::nullopt},
        {"a FIFO nobody writes to", base + "fifo", 0, std::nullopt},
        {"an endless device", "/dev/zero", 0, std::nullopt},
        {"a folder", folder.GetPath(), 0, std::nullopt},
        {"a missing file", base + "missing", 0, std::nullopt},
        {"a link followed", base + "link", 0, "abc"},
        {"a link refused", base + "link", O_NOFOLLOW, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RegularFile::Read(c.path, Limit, c.extraFlags), c.expected) << c.what;
}

TEST(RegularFileTest, ReplaceSwapsTheWholeFileOrLeavesEverythingAsItWas)
{
    Orvo::Test::TemporaryFolder folder;
    const std::string file = folder.GetPath() + "/file";
    const std::string blocker = folder.GetPath() + "/blocker";
    ASSERT_TRUE(std::filesystem::create_directory(blocker));
    std::ofstream(blocker + "/inside");

    // The shorter second write must leave no tail of the first, so Read gives exactly "second".
    EXPECT_TRUE(RegularFile::Replace(file, "first, and longer"));
    EXPECT_TRUE(RegularFile::Replace(file, "second"));
    EXPECT_EQ(RegularFile::Read(file, 64), "second");
    // A folder in the way cannot be replaced, and no temporary stays behind beside it.
    EXPECT_FALSE(RegularFile::Replace(blocker, "text"));
    EXPECT_FALSE(RegularFile::Replace(folder.GetPath() + "/missing/file", "text"));
    // Only file and blocker remain, so the failed replacements left no temporary file in the
    // folder.
    const auto entries = std::distance(std::filesystem::directory_iterator(folder.GetPath()),
                                       std::filesystem::directory_iterator());
    EXPECT_EQ(entries, 2);
}

} // namespace
