/*
 * Tests how SimulatorPaths::Resolve chooses where the state file and control socket live, driven
 * by environment variables that ScopedEnvironment sets per test. TAVIK_SIM_DIR holds both files.
 * Otherwise the state file goes under XDG_STATE_HOME (or HOME/.local/state) and the socket under
 * XDG_RUNTIME_DIR, or beside the state file when no runtime folder is set. A relative
 * XDG_STATE_HOME is ignored. Resolve creates the folders it uses or narrows them to mode 0700. It
 * returns empty paths when the folder is a symbolic link or the path is too long.
 */
#include "libs/deviceinterface/SimulatorPaths.h"

#include "tests/libs/deviceinterface/SimulatorTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using DeviceSim::SimulatorPaths;

namespace
{

// Sets the variables the paths depend on for one test and restores them afterwards.
class ScopedEnvironment
{
public:
    // Records each variable's previous value, or its absence, before applying the new one.
    explicit ScopedEnvironment(const std::map<std::string, std::optional<std::string>>& values)
    {
        for (const auto& [name, value] : values)
        {
            const char* old = std::getenv(name.c_str());
            // An unset variable is saved as nullopt, so the destructor unsets it again instead of
            // leaving an empty string.
            m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
            Apply(name, value);
        }
    }
    // Restores every variable this object touched, including ones it set to nullopt.
    ~ScopedEnvironment()
    {
        for (const auto& [name, value] : m_saved)
            Apply(name, value);
    }

private:
    // nullopt unsets the variable; any string, even an empty one, sets it with overwrite.
    static void Apply(const std::string& name, const std::optional<std::string>& value)
    {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }

    // Original values by name.
    std::map<std::string, std::optional<std::string>> m_saved;
};

// Returns the permission bits of a path without following a final symbolic link. If lstat fails,
// the zero-initialised struct gives 0.
mode_t ModeOf(const std::string& path)
{
    struct stat info
    {
    };
    lstat(path.c_str(), &info);
    return info.st_mode & 07777;
}

} // namespace

TEST(SimulatorPathsTest, FollowsTheXdgFolders)
{
    const SimulatorTest::TemporaryFolder folder;
    const ScopedEnvironment environment({{"TAVIK_SIM_DIR", std::nullopt},
                                         {"XDG_STATE_HOME", folder.Path() + "/state"},
                                         {"XDG_RUNTIME_DIR", folder.Path() + "/run"}});
    const SimulatorPaths paths = SimulatorPaths::Resolve();
    EXPECT_EQ(paths.stateFile, folder.Path() + "/state/tavik-devicesim/state");
    EXPECT_EQ(paths.socketFile, folder.Path() + "/run/tavik-devicesim/control.sock");
    // Both tool folders are created owner-only.
    EXPECT_EQ(ModeOf(folder.Path() + "/state/tavik-devicesim"), 0700u);
    EXPECT_EQ(ModeOf(folder.Path() + "/run/tavik-devicesim"), 0700u);
}

TEST(SimulatorPathsTest, WithoutRuntimeFolderBothFilesLiveInTheStateFolderOfHome)
{
    const SimulatorTest::TemporaryFolder folder;
    // Another user's folder under the name the temporary folder would have had is never used.
    const std::string planted = folder.Path() + "/tavik-devicesim-" + std::to_string(geteuid());
    // The chmod after mkdir makes the mode 0777 whatever the umask took off.
    ASSERT_EQ(mkdir(planted.c_str(), 0777), 0);
    ASSERT_EQ(chmod(planted.c_str(), 0777), 0);
    const ScopedEnvironment environment({{"TAVIK_SIM_DIR", std::nullopt},
                                         {"XDG_STATE_HOME", "relative/is/ignored"},
                                         {"XDG_RUNTIME_DIR", std::nullopt},
                                         {"HOME", folder.Path()},
                                         {"TMPDIR", folder.Path()}});
    const SimulatorPaths paths = SimulatorPaths::Resolve();
    const std::string state = folder.Path() + "/.local/state/tavik-devicesim";
    EXPECT_EQ(paths.stateFile, state + "/state");
    EXPECT_EQ(paths.socketFile, state + "/control.sock");
    EXPECT_EQ(ModeOf(state), 0700u);
    // Resolve leaves the planted folder as it was.
    EXPECT_EQ(ModeOf(planted), 0777u);
}

TEST(SimulatorPathsTest, WithoutRuntimeOrPrivateStateFolderThereIsNoSocket)
{
    const SimulatorTest::TemporaryFolder folder;
    const std::string state = folder.Path() + "/state";
    ASSERT_EQ(mkdir(state.c_str(), 0700), 0);
    // The tool's state subfolder is a symbolic link, so Resolve refuses it and has nowhere private
    // to put either file.
    ASSERT_EQ(symlink(folder.Path().c_str(), (state + "/tavik-devicesim").c_str()), 0);
    const ScopedEnvironment environment({{"TAVIK_SIM_DIR", std::nullopt},
                                         {"XDG_STATE_HOME", state},
                                         {"XDG_RUNTIME_DIR", std::nullopt},
                                         {"TMPDIR", folder.Path()}});
    const SimulatorPaths paths = SimulatorPaths::Resolve();
    EXPECT_TRUE(paths.stateFile.empty());
    EXPECT_TRUE(paths.socketFile.empty());
}

TEST(SimulatorPathsTest, OverrideHoldsBothFilesAndOpenFoldersAreClosed)
{
    const SimulatorTest::TemporaryFolder folder;
    const std::string shared = folder.Path() + "/shared";
    ASSERT_EQ(mkdir(shared.c_str(), 0777), 0);
    // As above, chmod gets past the umask so the folder really starts open to all.
    ASSERT_EQ(chmod(shared.c_str(), 0777), 0);
    const ScopedEnvironment environment({{"TAVIK_SIM_DIR", shared}});
    const SimulatorPaths paths = SimulatorPaths::Resolve();
    EXPECT_EQ(paths.stateFile, shared + "/state");
    EXPECT_EQ(paths.socketFile, shared + "/control.sock");
    // Resolve narrows an existing, open override folder to 0700 rather than refusing it.
    EXPECT_EQ(ModeOf(shared), 0700u);
}

TEST(SimulatorPathsTest, RefusesWhatIsNotAPrivateFolder)
{
    const SimulatorTest::TemporaryFolder folder;
    const std::string target = folder.Path() + "/target";
    const std::string link = folder.Path() + "/link";
    ASSERT_EQ(mkdir(target.c_str(), 0700), 0);
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    // A symbolic link is refused. So is a folder name of 120 characters, which already exceeds the
    // 108 bytes a Unix socket path can hold on Linux.
    for (const std::string& candidate : {link, folder.Path() + "/" + std::string(120, 'x')})
    {
        const ScopedEnvironment environment({{"TAVIK_SIM_DIR", candidate}});
        EXPECT_TRUE(SimulatorPaths::Resolve().socketFile.empty()) << candidate;
    }
}
