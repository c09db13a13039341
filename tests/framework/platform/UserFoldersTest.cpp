/*
 * Tests how UserFolders resolves and creates per-user folders. The fixture points HOME at a
 * temporary folder and unsets the XDG variables, so each test starts from the defaults.
 */
#include "framework/platform/UserFolders.h"

#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace Orvo::Platform
{
namespace
{

bool IsDirectory(const std::string& path)
{
    return std::filesystem::is_directory(path);
}

class UserFoldersTest : public ::testing::Test
{
protected:
    Orvo::Test::TemporaryFolder m_home;
    Orvo::Test::ScopedEnvironment m_environment{{"HOME", m_home.GetPath()},
                                                {"XDG_CONFIG_HOME", std::nullopt},
                                                {"XDG_DATA_HOME", std::nullopt},
                                                {"XDG_STATE_HOME", std::nullopt}};
};

TEST_F(UserFoldersTest, FixedIdsAndUnknownIds)
{
    // The Resources id maps to the fixed text "::", not to a path.
    EXPECT_EQ(UserFolders::Folder(UserFolders::Resources, "C", "P"), "::");
    // Program resolves to an existing folder path with no trailing slash.
    const auto program = UserFolders::Folder(UserFolders::Program, "C", "P");
    ASSERT_TRUE(program.has_value());
    EXPECT_FALSE(program->empty());
    EXPECT_NE(program->back(), '/');
    EXPECT_TRUE(IsDirectory(*program));
    // Ids outside the known set, such as 5 and -1, give no folder.
    EXPECT_FALSE(UserFolders::Folder(5, "C", "P").has_value());
    EXPECT_FALSE(UserFolders::Folder(-1, "C", "P").has_value());
}

TEST_F(UserFoldersTest, ApplicationFoldersAreCreatedUnderTheXdgDefaults)
{
    // The company name is made file-safe, so ":" becomes "_" while the space and the braces stay.
    const auto shared = UserFolders::Folder(UserFolders::SharedData, "Maker: Audio", "{A-1}");
    EXPECT_EQ(shared, m_home.GetPath() + "/.config/Maker_ Audio/{A-1}");
    EXPECT_TRUE(IsDirectory(*shared));
    const auto user = UserFolders::Folder(UserFolders::UserData, "Maker", "{A-1}");
    EXPECT_EQ(user, m_home.GetPath() + "/.local/share/Maker/{A-1}");
    EXPECT_TRUE(IsDirectory(*user));
    EXPECT_EQ(UserFolders::StateHome(), m_home.GetPath() + "/.local/state");
}

TEST_F(UserFoldersTest, AbsoluteXdgVariablesWinAndRelativeOnesAreIgnored)
{
    // An absolute value is used with its trailing slash dropped. The relative XDG_DATA_HOME is
    // ignored in favour of the default.
    m_environment.Set("XDG_CONFIG_HOME", m_home.GetPath() + "/cfg/");
    m_environment.Set("XDG_DATA_HOME", "relative/data");
    EXPECT_EQ(UserFolders::ConfigHome(), m_home.GetPath() + "/cfg");
    EXPECT_EQ(UserFolders::DataHome(), m_home.GetPath() + "/.local/share");
}

TEST_F(UserFoldersTest, DocumentsFollowUserDirsThenDocumentsThenHome)
{
    // With no user-dirs.dirs file and no Documents folder, the home folder is used.
    EXPECT_EQ(UserFolders::DocumentsFolder(), m_home.GetPath());
    std::filesystem::create_directory(m_home.GetPath() + "/Documents");
    EXPECT_EQ(UserFolders::DocumentsFolder(), m_home.GetPath() + "/Documents");
    std::filesystem::create_directory(m_home.GetPath() + "/.config");
    // A documents entry in user-dirs.dirs under the config home wins over Documents, with $HOME
    // expanded.
    std::ofstream(m_home.GetPath() + "/.config/user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                                   "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
    EXPECT_EQ(UserFolders::Folder(UserFolders::Documents, "C", "P"), m_home.GetPath() + "/Dokumente");
}

TEST_F(UserFoldersTest, MakeFileSafeReplacesEveryUnsafeCharacter)
{
    // Each listed character is replaced by "_".
    EXPECT_EQ(UserFolders::MakeFileSafe("a\\b/c:d*e?f\"g<h>i|j&k;l,m^n(o)p"),
              "a_b_c_d_e_f_g_h_i_j_k_l_m_n_o_p");
    EXPECT_EQ(UserFolders::MakeFileSafe("{0E1F-22}_ControlPanel"), "{0E1F-22}_ControlPanel");
    // Names made only of dots are replaced dot by dot, and an empty name becomes "_". Dots inside
    // a name, as in v1.0, stay.
    EXPECT_EQ(UserFolders::MakeFileSafe(".."), "__");
    EXPECT_EQ(UserFolders::MakeFileSafe("."), "_");
    EXPECT_EQ(UserFolders::MakeFileSafe(""), "_");
    EXPECT_EQ(UserFolders::MakeFileSafe("v1.0"), "v1.0");
}

TEST_F(UserFoldersTest, CreateIfMissingNeverReplacesAPlainFile)
{
    const std::string file = m_home.GetPath() + "/taken";
    std::ofstream(file) << "keep me";
    // An existing plain file makes the call fail and is left untouched.
    EXPECT_FALSE(UserFolders::CreateIfMissing(file));
    EXPECT_TRUE(std::filesystem::is_regular_file(file));

    const std::string nested = m_home.GetPath() + "/a/b/c";
    EXPECT_TRUE(UserFolders::CreateIfMissing(nested));
    EXPECT_TRUE(IsDirectory(nested));
    // Calling it again on an existing folder succeeds. The folder is created with mode 0700.
    EXPECT_TRUE(UserFolders::CreateIfMissing(nested));
    struct stat info
    {
    };
    ASSERT_EQ(stat(nested.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(UserFoldersTest, AnAbsoluteXdgVariableNeedsNoHome)
{
    // A relative HOME does not matter here, since the absolute XDG_DATA_HOME is used and the
    // company and program names are appended to it.
    m_environment.Set("HOME", "relative");
    m_environment.Set("XDG_DATA_HOME", m_home.GetPath() + "/d");
    EXPECT_EQ(UserFolders::Folder(UserFolders::UserData, "C", "P"), m_home.GetPath() + "/d/C/P");
}

} // namespace
} // namespace Orvo::Platform
