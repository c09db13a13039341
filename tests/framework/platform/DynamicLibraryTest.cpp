/*
 * Exercises DynamicLibrary: it opens a module by bare name from the program folder or from the
 * system search path, and looks up symbols. It reports errors through GetError, hands an open
 * library over by move, and loads from a descriptor opened earlier. platform_test_module.so is a
 * test module whose export OrvoTestModuleAnswer is expected to return 42.
 */
#include "framework/platform/DynamicLibrary.h"

#include "framework/platform/TrustedFile.h"
#include "framework/platform/UserFolders.h"
#include "tests/support/TemporaryFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <utility>

namespace Orvo::Platform
{
namespace
{

TEST(DynamicLibraryTest, FindsABareNameInTheProgramFolderAndCallsItsExport)
{
    DynamicLibrary library;
    ASSERT_TRUE(library.Open("platform_test_module.so")) << library.GetError();
    // FunctionNamed casts the symbol to the given function type, so the call below runs code in
    // the loaded module.
    auto* answer = library.FunctionNamed<int()>("OrvoTestModuleAnswer");
    ASSERT_NE(answer, nullptr) << library.GetError();
    EXPECT_EQ(answer(), 42);
}

TEST(DynamicLibraryTest, FallsBackToTheSystemSearchPath)
{
    DynamicLibrary library;
    // libc.so.6 is not in the program folder, so it can only be found through the system search
    // path.
    EXPECT_TRUE(library.Open("libc.so.6")) << library.GetError();
    EXPECT_NE(library.Symbol("strlen"), nullptr);
}

TEST(DynamicLibraryTest, ReportsMissingFilesAndSymbols)
{
    DynamicLibrary library;
    // A failed Open leaves the library closed with a message, and Symbol on a closed library
    // returns null.
    EXPECT_FALSE(library.Open("NoSuchLibrary.so"));
    EXPECT_FALSE(library.IsOpen());
    EXPECT_FALSE(library.GetError().empty());
    EXPECT_EQ(library.Symbol("strlen"), nullptr);

    ASSERT_TRUE(library.Open("platform_test_module.so"));
    EXPECT_EQ(library.Symbol("NoSuchExport"), nullptr);
    // The error for a missing symbol names the symbol that was asked for.
    EXPECT_NE(library.GetError().find("NoSuchExport"), std::string::npos);
}

TEST(DynamicLibraryTest, MovingHandsOverTheLibrary)
{
    DynamicLibrary first;
    ASSERT_TRUE(first.Open("platform_test_module.so"));
    // After the move the second object owns the handle, and Close then drops it.
    DynamicLibrary second = std::move(first);
    EXPECT_TRUE(second.IsOpen());
    EXPECT_NE(second.Symbol("OrvoTestModuleAnswer"), nullptr);
    second.Close();
    EXPECT_FALSE(second.IsOpen());
}

TEST(DynamicLibraryTest, LoadsTheCheckedFileEvenWhenItsPathWasSwappedSince)
{
    const Orvo::Test::TemporaryFolder folder;
    const std::string path = folder.GetPath() + "/Module.so";
    std::filesystem::copy_file(UserFolders::ProgramFolder() + "/platform_test_module.so", path);
    // The descriptor refers to the file as it was when opened. The path is then removed and
    // replaced with a text file.
    UniqueFd checked = TrustedFile::Open(path);
    ASSERT_TRUE(checked.IsOpen());
    const int fd = checked.Get();
    std::filesystem::remove(path);
    std::ofstream(path) << "not a library\n";

    DynamicLibrary byPath;
    // Opening by path now finds the text file and fails. Opening by the descriptor still loads the
    // file that was checked.
    EXPECT_FALSE(byPath.Open(path));
    DynamicLibrary library;
    ASSERT_TRUE(library.Open(std::move(checked))) << library.GetError();
    auto* answer = library.FunctionNamed<int()>("OrvoTestModuleAnswer");
    ASSERT_NE(answer, nullptr) << library.GetError();
    EXPECT_EQ(answer(), 42);
    // The descriptor stays open with the library and goes with it.
    EXPECT_EQ(fcntl(fd, F_GETFD), FD_CLOEXEC);
    library.Close();
    // F_GETFD returns -1 on a closed descriptor, so Close also closed the descriptor handed over
    // with the library.
    EXPECT_EQ(fcntl(fd, F_GETFD), -1);

    // An empty UniqueFd cannot be opened, and it leaves an error message.
    EXPECT_FALSE(library.Open(UniqueFd()));
    EXPECT_FALSE(library.GetError().empty());
}

} // namespace
} // namespace Orvo::Platform
