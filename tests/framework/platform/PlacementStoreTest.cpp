/*
 * Checks PlacementStore, which saves a window's placement under an entry name in a folder and
 * loads it back. Later saves replace earlier ones without leaving temporaries, and damaged text or
 * an entry that is not a regular file loads as nothing. Names with a slash stay inside the folder,
 * the default folder is built under XDG_STATE_HOME, and a folder path that is a file makes Save
 * fail. A TemporaryFolder gives each test its own folder.
 */
#include "framework/platform/PlacementStore.h"

#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>

namespace Orvo::Platform
{
namespace
{

TEST(PlacementStoreTest, SavedPlacementsReadBackAndReplaceEarlierOnes)
{
    Orvo::Test::TemporaryFolder folder;
    // The nested folder does not exist yet, so the successful Save below must create it.
    const PlacementStore store(folder.Path() + "/Maker/{ID}");
    // A placement is a rectangle and two flags; a negative x is valid.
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
    // Each text must be rejected. They cover the empty text, a missing line, an unknown version 2
    // and a zero or negative size. They also cover a flag other than 0 or 1, an x far out of
    // range, the lowest int for x or y, and a valid entry followed by a long tail.
    const char* damaged[] = {
        "",
        "orvo-window-placement 1\n1 2 3\n",
        "orvo-window-placement 2\n1 2 3 4\n0 0\n",
        "orvo-window-placement 1\n1 2 0 4\n0 0\n",
        "orvo-window-placement 1\n1 2 300 -4\n0 0\n",
        "orvo-window-placement 1\n1 2 300 400\n0 7\n",
        "orvo-window-placement 1\n99999999 2 300 400\n0 0\n",
        "orvo-window-placement 1\n-2147483648 2 300 400\n0 0\n",
        "orvo-window-placement 1\n1 -2147483648 300 400\n0 0\n",
        "orvo-window-placement 1\n1 2 300 400\n0 0\n# a long tail .......................................\n"
        "......................................................................................\n"
        "......................................................................................\n",
    };
    for (const char* text : damaged)
    {
        // trunc rewrites the same entry each round, so only the current text is read.
        std::ofstream(folder.Path() + "/WP", std::ios::trunc) << text;
        EXPECT_FALSE(store.Load("WP").has_value()) << text;
    }
}

// Something other than a plain file in the entry's place (a FIFO nobody writes to, a folder)
// reads as no placement at once instead of holding up the start.
TEST(PlacementStoreTest, EntriesThatAreNotPlainFilesReadAsNothingWithoutWaiting)
{
    Orvo::Test::TemporaryFolder folder;
    const PlacementStore store(folder.Path());
    const std::string path = folder.Path() + "/WP";
    // Each maker puts something other than a regular file at the entry's path.
    const std::function<bool()> makers[] = {
        [&] { return mkfifo(path.c_str(), 0600) == 0; },
        [&] { return mkdir(path.c_str(), 0700) == 0; },
    };
    for (const auto& make : makers)
    {
        std::filesystem::remove(path);
        ASSERT_TRUE(make());
        // Load runs on another thread, so a blocking open shows up as a timeout rather than a
        // stuck test.
        auto loaded = std::async(std::launch::async, [&] { return store.Load("WP"); });
        if (loaded.wait_for(std::chrono::seconds(5)) != std::future_status::ready)
        {
            // Let a reader blocked on the FIFO go, so the failure ends the test instead of hanging it.
            close(open(path.c_str(), O_WRONLY | O_NONBLOCK));
            ADD_FAILURE() << "loading the placement waited on " << path;
        }
        // get waits for the thread, which the nonblocking open above has released if it was stuck.
        EXPECT_FALSE(loaded.get().has_value());
    }
}

TEST(PlacementStoreTest, EntryNamesCannotLeaveTheFolder)
{
    Orvo::Test::TemporaryFolder folder;
    const PlacementStore store(folder.Path() + "/inner");
    // The slash becomes an underscore, so ../WP is stored as .._WP inside the folder.
    ASSERT_TRUE(store.Save("../WP", {{1, 2, 3, 4}, false, true}));
    EXPECT_TRUE(std::filesystem::exists(folder.Path() + "/inner/.._WP"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/WP"));
}

TEST(PlacementStoreTest, DefaultFolderIsUnderTheStateHome)
{
    Orvo::Test::ScopedEnvironment environment{{"XDG_STATE_HOME", "/state"}};
    // The slash in the application name is likewise replaced, and the ID string becomes the last
    // folder as given.
    EXPECT_EQ(PlacementStore::DefaultFolder("Maker/Audio", "{ID}"), "/state/Maker_Audio/{ID}");
}

TEST(PlacementStoreTest, AnUnwritableFolderFailsCleanly)
{
    Orvo::Test::TemporaryFolder folder;
    std::ofstream(folder.Path() + "/file") << "x";
    // The store's folder is a regular file, so Save cannot create the entry and returns false.
    const PlacementStore store(folder.Path() + "/file");
    EXPECT_FALSE(store.Save("WP", {{1, 2, 3, 4}, false, false}));
}

} // namespace
} // namespace Orvo::Platform
