#include "framework/platform/DynamicLibrary.h"

#include <gtest/gtest.h>

#include <utility>

namespace Orvo::Platform
{
namespace
{

TEST(DynamicLibraryTest, FindsABareNameInTheProgramFolderAndCallsItsExport)
{
    DynamicLibrary library;
    ASSERT_TRUE(library.Open("platform_test_module.so")) << library.GetError();
    auto* answer = library.FunctionNamed<int()>("OrvoTestModuleAnswer");
    ASSERT_NE(answer, nullptr) << library.GetError();
    EXPECT_EQ(answer(), 42);
}

TEST(DynamicLibraryTest, FallsBackToTheSystemSearchPath)
{
    DynamicLibrary library;
    EXPECT_TRUE(library.Open("libc.so.6")) << library.GetError();
    EXPECT_NE(library.Symbol("strlen"), nullptr);
}

TEST(DynamicLibraryTest, ReportsMissingFilesAndSymbols)
{
    DynamicLibrary library;
    EXPECT_FALSE(library.Open("NoSuchLibrary.so"));
    EXPECT_FALSE(library.IsOpen());
    EXPECT_FALSE(library.GetError().empty());
    EXPECT_EQ(library.Symbol("strlen"), nullptr);

    ASSERT_TRUE(library.Open("platform_test_module.so"));
    EXPECT_EQ(library.Symbol("NoSuchExport"), nullptr);
    EXPECT_NE(library.GetError().find("NoSuchExport"), std::string::npos);
}

TEST(DynamicLibraryTest, MovingHandsOverTheLibrary)
{
    DynamicLibrary first;
    ASSERT_TRUE(first.Open("platform_test_module.so"));
    DynamicLibrary second = std::move(first);
    EXPECT_TRUE(second.IsOpen());
    EXPECT_NE(second.Symbol("OrvoTestModuleAnswer"), nullptr);
    second.Close();
    EXPECT_FALSE(second.IsOpen());
}

} // namespace
} // namespace Orvo::Platform
