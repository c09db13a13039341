#include "framework/platform/PlacementStore.h"

#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace Orvo::Platform
{
namespace
{

TEST(PlacementStoreTest, SavedPlacementsReadBackAndReplaceEarlierOnes)
{
    Orvo::Test::TemporaryFolder folder;
    const PlacementStore store(folder.Path() + "/Maker/{ID}");
    const WindowPlacement first{{-40, 30, 324, 200}, false, false};
    const WindowPlacement second{{10, 20, 640, 480}, true, false};
    ASSERT_TRUE(store.Save("WP", first));
    EXPECT_EQ(store.Load("WP"), first);
    ASSERT_TRUE(store.Save("WP", second));
    EXPECT_EQ(store.Load("WP"), second);
    // Only the entry itself is left: no temporary files.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(store.GetFolder()), {}), 1);
}

TEST(PlacementStoreTest, MissingOrDamagedEntriesReadAsNothing)
{
    Orvo::Test::TemporaryFolder folder;
    const PlacementStore store(folder.Path());
    EXPECT_FALSE(store.Load("WP").has_value());
    const char* damaged[] = {
        "",
        "orvo-window-placement 1\n1 2 3\n",
        "orvo-window-placement 2\n1 2 3 4\n0 0\n",
        "orvo-window-placement 1\n1 2 0 4\n0 0\n",
        "orvo-window-placement 1\n1 2 300 -4\n0 0\n",
        "orvo-window-placement 1\n1 2 300 400\n0 7\n",
        "orvo-window-placement 1\n99999999 2 300 400\n0 0\n",
    };
    for (const char* text : damaged)
    {
        std::ofstream(folder.Path() + "/WP", std::ios::trunc) << text;
        EXPECT_FALSE(store.Load("WP").has_value()) << text;
    }
}

TEST(PlacementStoreTest, EntryNamesCannotLeaveTheFolder)
{
    Orvo::Test::TemporaryFolder folder;
    const PlacementStore store(folder.Path() + "/inner");
    ASSERT_TRUE(store.Save("../WP", {{1, 2, 3, 4}, false, true}));
    EXPECT_TRUE(std::filesystem::exists(folder.Path() + "/inner/.._WP"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/WP"));
}

TEST(PlacementStoreTest, DefaultFolderIsUnderTheStateHome)
{
    Orvo::Test::ScopedEnvironment environment{{"XDG_STATE_HOME", "/state"}};
    EXPECT_EQ(PlacementStore::DefaultFolder("Maker/Audio", "{ID}"), "/state/Maker_Audio/{ID}");
}

TEST(PlacementStoreTest, AnUnwritableFolderFailsCleanly)
{
    Orvo::Test::TemporaryFolder folder;
    std::ofstream(folder.Path() + "/file") << "x";
    const PlacementStore store(folder.Path() + "/file");
    EXPECT_FALSE(store.Save("WP", {{1, 2, 3, 4}, false, false}));
}

} // namespace
} // namespace Orvo::Platform
