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
    explicit ScopedEnvironment(const std::map<std::string, std::optional<std::string>>& values)
    {
        for (const auto& [name, value] : values)
        {
            const char* old = std::getenv(name.c_str());
            m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
            Apply(name, value);
        }
    }
    ~ScopedEnvironment()
    {
        for (const auto& [name, value] : m_saved)
            Apply(name, value);
    }

private:
    static void Apply(const std::string& name, const std::optional<std::string>& value)
    {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }

    std::map<std::string, std::optional<std::string>> m_saved;
};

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
                                         {"XDG_STATE_HOME", folder.GetPath() + "/state"},
                                         {"XDG_RUNTIME_DIR", folder.GetPath() + "/run"}});
    const SimulatorPaths paths = SimulatorPaths::Resolve();
    EXPECT_EQ(paths.stateFile, folder.GetPath() + "/state/tavik-devicesim/state");
    EXPECT_EQ(paths.socketFile, folder.GetPath() + "/run/tavik-devicesim/control.sock");
    EXPECT_EQ(ModeOf(folder.GetPath() + "/state/tavik-devicesim"), 0700u);
    EXPECT_EQ(ModeOf(folder.GetPath() + "/run/tavik-devicesim"), 0700u);
}

TEST(SimulatorPathsTest, WithoutRuntimeFolderBothFilesLiveInTheStateFolderOfHome)
{
    const SimulatorTest::TemporaryFolder folder;
    // Another user's folder under the name the temporary folder would have had is never used.
    const std::string planted = folder.GetPath() + "/tavik-devicesim-" + std::to_string(geteuid());
    ASSERT_EQ(mkdir(planted.c_str(), 0777), 0);
    ASSERT_EQ(chmod(planted.c_str(), 0777), 0);
    const ScopedEnvironment environment({{"TAVIK_SIM_DIR", std::nullopt},
                                         {"XDG_STATE_HOME", "relative/is/ignored"},
                                         {"XDG_RUNTIME_DIR", std::nullopt},
                                         {"HOME", folder.GetPath()},
                                         {"TMPDIR", folder.GetPath()}});
    const SimulatorPaths paths = SimulatorPaths::Resolve();
    const std::string state = folder.GetPath() + "/.local/state/tavik-devicesim";
    EXPECT_EQ(paths.stateFile, state + "/state");
    EXPECT_EQ(paths.socketFile, state + "/control.sock");
    EXPECT_EQ(ModeOf(state), 0700u);
    EXPECT_EQ(ModeOf(planted), 0777u);
}

TEST(SimulatorPathsTest, WithoutRuntimeOrPrivateStateFolderThereIsNoSocket)
{
    const SimulatorTest::TemporaryFolder folder;
    const std::string state = folder.GetPath() + "/state";
    ASSERT_EQ(mkdir(state.c_str(), 0700), 0);
    ASSERT_EQ(symlink(folder.GetPath().c_str(), (state + "/tavik-devicesim").c_str()), 0);
    const ScopedEnvironment environment({{"TAVIK_SIM_DIR", std::nullopt},
                                         {"XDG_STATE_HOME", state},
                                         {"XDG_RUNTIME_DIR", std::nullopt},
                                         {"TMPDIR", folder.GetPath()}});
    const SimulatorPaths paths = SimulatorPaths::Resolve();
    EXPECT_TRUE(paths.stateFile.empty());
    EXPECT_TRUE(paths.socketFile.empty());
}

TEST(SimulatorPathsTest, OverrideHoldsBothFilesAndOpenFoldersAreClosed)
{
    const SimulatorTest::TemporaryFolder folder;
    const std::string shared = folder.GetPath() + "/shared";
    ASSERT_EQ(mkdir(shared.c_str(), 0777), 0);
    ASSERT_EQ(chmod(shared.c_str(), 0777), 0);
    const ScopedEnvironment environment({{"TAVIK_SIM_DIR", shared}});
    const SimulatorPaths paths = SimulatorPaths::Resolve();
    EXPECT_EQ(paths.stateFile, shared + "/state");
    EXPECT_EQ(paths.socketFile, shared + "/control.sock");
    EXPECT_EQ(ModeOf(shared), 0700u);
}

TEST(SimulatorPathsTest, RefusesWhatIsNotAPrivateFolder)
{
    const SimulatorTest::TemporaryFolder folder;
    const std::string target = folder.GetPath() + "/target";
    const std::string link = folder.GetPath() + "/link";
    ASSERT_EQ(mkdir(target.c_str(), 0700), 0);
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    for (const std::string& candidate : {link, folder.GetPath() + "/" + std::string(120, 'x')})
    {
        const ScopedEnvironment environment({{"TAVIK_SIM_DIR", candidate}});
        EXPECT_TRUE(SimulatorPaths::Resolve().socketFile.empty()) << candidate;
    }
}
