#include "framework/platform/FontFolders.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using Orvo::Platform::FontFolders;

namespace
{

TEST(FontFoldersTest, TrueTypeFilesComeBeforeCollectionsInWalkOrder)
{
    Orvo::Test::TemporaryFolder first;
    Orvo::Test::TemporaryFolder second;
    const std::string a = first.GetPath() + "/";
    const std::string b = second.GetPath() + "/";
    for (const std::string& folder : {a + "sub", a + "sub/deeper", a + "folder.ttf", b + "x"})
        std::filesystem::create_directories(folder);
    for (const std::string& file :
         {a + "b.ttf", a + "a.TTC", a + "a.ttf", a + "c.otf", a + "ttf", a + "sub/z.ttc",
          a + "sub/deeper/m.Ttf", a + "sub/c.ttf", a + "folder.ttf/inner.ttf", b + "x/y.ttf", b + "0.ttc"})
        std::ofstream(file) << "font";
    // A link back up the tree is walked once, and a link to a file is followed.
    std::filesystem::create_directory_symlink(first.GetPath(), a + "sub/loop");
    std::filesystem::create_symlink(b + "x/y.ttf", a + "linked.ttf");
    std::filesystem::create_symlink(a + "missing.ttf", a + "dangling.ttf");

    const std::vector<std::string> expected = {
        a + "a.ttf",      a + "b.ttf",     a + "folder.ttf/inner.ttf",
        a + "linked.ttf", a + "sub/c.ttf", a + "sub/deeper/m.Ttf",
        b + "x/y.ttf",    a + "a.TTC",     a + "sub/z.ttc",
        b + "0.ttc",
    };
    EXPECT_EQ(
        FontFolders::ListFontFiles({first.GetPath(), a + "missing", second.GetPath() + "/", first.GetPath()}),
        expected);
}

// A link in a font folder to the root, or to any folder outside the font folders, would have the
// walk read the whole disk; a link within them is harmless and followed.
TEST(FontFoldersTest, LinksToFoldersOutsideTheFontFoldersAreNotFollowed)
{
    Orvo::Test::TemporaryFolder fonts;
    Orvo::Test::TemporaryFolder elsewhere;
    const std::string a = fonts.GetPath() + "/";
    const std::string outside = elsewhere.GetPath() + "/";
    std::filesystem::create_directories(a + "real/deeper");
    std::filesystem::create_directories(outside + "more");
    for (const std::string& file : {a + "real/a.ttf", a + "real/deeper/b.ttf", outside + "more/c.ttf"})
        std::ofstream(file) << "font";
    std::filesystem::create_directory_symlink("/", a + "root");
    std::filesystem::create_directory_symlink(elsewhere.GetPath(), a + "elsewhere");
    std::filesystem::create_directory_symlink(outside + "more", a + "real/more");
    std::filesystem::create_directory_symlink(a + "real/deeper", a + "inside");
    std::filesystem::create_directory_symlink(a + "real/deeper", a + "real/deeper/loop");
    // A link out of the font folders to a single file costs one file: followed.
    std::filesystem::create_symlink(outside + "more/c.ttf", a + "real/linked.ttf");

    const std::vector<std::string> expected = {a + "inside/b.ttf", a + "real/a.ttf", a + "real/linked.ttf"};
    EXPECT_EQ(FontFolders::ListFontFiles({fonts.GetPath()}), expected);
    // The same folder reached as a font folder of its own is walked.
    const std::vector<std::string> both = {a + "inside/b.ttf", a + "real/a.ttf", a + "real/linked.ttf",
                                           a + "real/more/c.ttf"};
    EXPECT_EQ(FontFolders::ListFontFiles({fonts.GetPath(), outside + "more"}), both);
}

TEST(FontFoldersTest, FontconfigNamesTheSystemFontFolder)
{
    const auto folders = FontFolders::GetFolders();
    ASSERT_TRUE(folders.has_value());
    EXPECT_NE(std::find(folders->begin(), folders->end(), "/usr/share/fonts"), folders->end());
}

} // namespace
