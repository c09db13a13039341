/*
 * Tests OrvoFile and the folder helpers next to it, on the POSIX file system inside temporary
 * folders. Open flags decide whether a missing file is created or refused, and failures throw
 * runtime errors whose text ThrownMessage captures. Reads and writes take an offset, where -1
 * means the current position. Copies of an OrvoFile share one open file, and only the last Close
 * acts, deleting the file when DeleteOnClose was given. The free functions SanitizeFileName,
 * FileExists, EnsureFolder and CreateFoldersOf are checked case by case.
 */
#include "framework/utilities/OrvoFile.h"
#include "framework/utilities/StringConversion.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using Orvo::OrvoFile;
using Orvo::StringW;
using Orvo::Wide;
using Orvo::Test::ThrownMessage;

namespace
{

// The message every refused open in the flags table expects.
const std::string OpenError =
    "Runtime Error : open : Orvo::OrvoFile::Open : Utilities\\Storage\\OrvoFile : Line 212";

// Reads the whole file in binary mode, so bytes come back exactly, zeros included.
std::string Contents(const std::string& path)
{
    std::ifstream stream(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// The temporary stream is flushed and closed at the end of the statement, so the file is complete
// before the test opens it.
void WriteFile(const std::string& path, const std::string& contents)
{
    std::ofstream(path, std::ios::binary) << contents;
}

// Without Create a missing file is refused even when writable. Exclusive only refuses an existing
// file when Create is also set.
TEST(OrvoFileTest, OpenFlagsDecideWhetherAFileIsCreatedOrRefused)
{
    constexpr std::uint32_t Create = OrvoFile::Create;
    constexpr std::uint32_t Exclusive = OrvoFile::Exclusive;
    const struct
    {
        const char* what;
        bool exists;
        std::uint32_t flags;
        std::string error;
        bool existsAfter;
    } cases[] = {
        {"read-only, missing", false, 0, OpenError, false},
        {"writable, missing", false, OrvoFile::Writable, OpenError, false},
        {"create, missing", false, Create, "nothing thrown", true},
        {"create, existing", true, Create, "nothing thrown", true},
        {"create exclusive, missing", false, Create | Exclusive | OrvoFile::Writable, "nothing thrown", true},
        {"create exclusive, existing", true, Create | Exclusive, OpenError, true},
        {"exclusive without create, existing", true, Exclusive, "nothing thrown", true},
        {"read-only, existing", true, 0, "nothing thrown", true},
    };
    for (const auto& c : cases)
    {
        // A fresh folder per case keeps each case's existing-or-missing starting state
        // independent.
        Orvo::Test::TemporaryFolder folder;
        const std::string path = folder.GetPath() + "/file.bin";
        if (c.exists)
            WriteFile(path, "kept");
        OrvoFile file;
        // The inner check on S_OK runs only when Open returns; on a throw, the thrown text is
        // compared instead, and "nothing thrown" is the text expected when no exception occurs.
        EXPECT_EQ(ThrownMessage(
                      [&]
                      { EXPECT_EQ(file.Open(Wide(folder.GetPath()), L"file.bin", c.flags), Orvo::S_OK); }),
                  c.error)
            << c.what;
        EXPECT_EQ(file.IsOpen(), c.error == "nothing thrown") << c.what;
        EXPECT_EQ(std::filesystem::exists(path), c.existsAfter) << c.what;
        // Opening with Create does not truncate, so an existing file keeps its contents.
        if (c.exists)
        {
            EXPECT_EQ(Contents(path), "kept") << c.what;
        }
    }
}

TEST(OrvoFileTest, PathIsFolderSlashNameOrTheFolderAlone)
{
    Orvo::Test::TemporaryFolder folder;
    const StringW base = Wide(folder.GetPath());
    OrvoFile named(base, L"a.bin", OrvoFile::Create);
    // The full path is the folder, a slash, then the name.
    EXPECT_EQ(named.GetFullPath(), base + StringW(L"/a.bin"));
    EXPECT_EQ(named.GetName(), StringW(L"a.bin"));

    // With an empty name, the first argument is taken as the whole path.
    OrvoFile byPath(base + StringW(L"/a.bin"), StringW(), 0);
    EXPECT_EQ(byPath.GetFullPath(), base + StringW(L"/a.bin"));
    EXPECT_TRUE(byPath.IsOpen());

    OrvoFile nothing;
    EXPECT_EQ(
        ThrownMessage([&] { nothing.Open(StringW(), StringW(), OrvoFile::Create); }),
        "Runtime Error : invalid pathname : Orvo::OrvoFile::Open : Utilities\\Storage\\OrvoFile : Line 155");
    EXPECT_FALSE(nothing.IsOpen());
}

TEST(OrvoFileTest, OpeningAnOpenFileKeepsTheFirstFile)
{
    Orvo::Test::TemporaryFolder folder;
    const StringW base = Wide(folder.GetPath());
    WriteFile(folder.GetPath() + "/first", "first");
    OrvoFile file(base, L"first", 0);
    // A second Open on an open file returns S_FALSE and does nothing: no file is created and the
    // path stays the same.
    EXPECT_EQ(file.Open(base, L"second", OrvoFile::Create | OrvoFile::Writable), Orvo::S_FALSE);
    EXPECT_FALSE(std::filesystem::exists(folder.GetPath() + "/second"));
    EXPECT_EQ(file.GetFullPath(), base + StringW(L"/first"));
    char text[5] = {};
    EXPECT_EQ(file.Read(text, 5, 0), 5);
    EXPECT_EQ(std::string(text, 5), "first");
}

TEST(OrvoFileTest, ReadsAndWritesAtOffsetsOrTheCurrentPosition)
{
    Orvo::Test::TemporaryFolder folder;
    OrvoFile file(Wide(folder.GetPath()), L"data", OrvoFile::Create | OrvoFile::Writable);
    // Offset -1 writes at the current position, so "ab" written at 3 leaves the position at 5 and
    // "c" lands at index 5.
    EXPECT_EQ(file.Write("0123456789", 10, -1), 10);
    EXPECT_EQ(file.Write("ab", 2, 3), 2);
    EXPECT_EQ(file.Write("c", 1, -1), 1); // right after "ab"
    // The file held 10 bytes, so writing at 12 leaves indexes 10 and 11 as zeros and the length
    // becomes 13.
    EXPECT_EQ(file.Write("z", 1, 12), 1); // beyond the end: a hole of zeros
    EXPECT_EQ(file.GetLength(), 13);

    char buffer[16] = {};
    // A read larger than the file returns only the 13 bytes present.
    EXPECT_EQ(file.Read(buffer, sizeof buffer, 0), 13);
    EXPECT_EQ(std::string(buffer, 13), std::string("012abc6789\0\0z", 13));
    EXPECT_EQ(file.Read(buffer, 4, 2), 4);
    EXPECT_EQ(std::string(buffer, 4), "2abc");
    // The read of four bytes at 2 left the position at 6, so reading at -1 gives "67".
    EXPECT_EQ(file.Read(buffer, 2, -1), 2);
    EXPECT_EQ(std::string(buffer, 2), "67");
    // Reading at the end of the file returns 0 and does not throw.
    EXPECT_EQ(file.Read(buffer, 4, 13), 0);
    EXPECT_EQ(file.Seek(-3, SEEK_END), 10);
    EXPECT_EQ(file.Read(buffer, 1, -1), 1);
    EXPECT_EQ(buffer[0], '\0');
    // A negative Seek returns -1, while a negative offset other than -1 on Read or Write throws.
    EXPECT_EQ(file.Seek(-1, SEEK_SET), -1);
}

TEST(OrvoFileTest, FailuresRaiseTheirRuntimeErrors)
{
    Orvo::Test::TemporaryFolder folder;
    const StringW base = Wide(folder.GetPath());
    WriteFile(folder.GetPath() + "/data", "abcdef");
    OrvoFile readOnly(base, L"data", 0);
    OrvoFile writable(base, L"data", OrvoFile::Writable);
    // An empty name makes this open the folder itself, so the open succeeds and only the later
    // read fails.
    OrvoFile onFolder(base, StringW(), 0);
    OrvoFile closed;
    char buffer[4] = {};
    const struct
    {
        const char* what;
        std::function<void()> action;
        std::string error;
    } cases[] = {
        {"read before the start", [&] { readOnly.Read(buffer, 4, -5); },
         "Runtime Error : lseek : Orvo::OrvoFile::Read : Utilities\\Storage\\OrvoFile : Line 255"},
        {"read from a folder", [&] { onFolder.Read(buffer, 4, -1); },
         "Runtime Error : read : Orvo::OrvoFile::Read : Utilities\\Storage\\OrvoFile : Line 262"},
        {"write before the start", [&] { writable.Write("x", 1, -2); },
         "Runtime Error : lseek : Orvo::OrvoFile::Write : Utilities\\Storage\\OrvoFile : Line 319"},
        {"write to a read-only file", [&] { readOnly.Write("xy", 2, 1); },
         "Runtime Error : file is read only : Orvo::OrvoFile::Write : Utilities\\Storage\\OrvoFile : Line "
         "302"},
        {"length of a closed file", [&] { closed.GetLength(); },
         "Runtime Error : fstat : Orvo::OrvoFile::GetLength : Utilities\\Storage\\OrvoFile : Line 99"},
        {"read from a closed file", [&] { closed.Read(buffer, 4, -1); },
         "Runtime Error : read : Orvo::OrvoFile::Read : Utilities\\Storage\\OrvoFile : Line 262"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ThrownMessage(c.action), c.error) << c.what;

    // The refused write moved nothing: neither the contents nor the position.
    EXPECT_EQ(Contents(folder.GetPath() + "/data"), "abcdef");
    // Neither the refused write nor the failed read moved the position, so reading at -1 still
    // starts at byte 0.
    EXPECT_EQ(readOnly.Read(buffer, 2, -1), 2);
    EXPECT_EQ(std::string(buffer, 2), "ab");
}

TEST(OrvoFileTest, AFullDeviceRaisesTheWriteError)
{
    // On Linux /dev/full refuses every write, which makes the write failure show up; where it is
    // missing, the test is skipped.
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    OrvoFile full(L"/dev/full", StringW(), OrvoFile::Writable);
    EXPECT_EQ(ThrownMessage([&] { full.Write("x", 1, -1); }),
              "Runtime Error : write : Orvo::OrvoFile::Write : Utilities\\Storage\\OrvoFile : Line 324");
}

TEST(OrvoFileTest, CopiesShareTheFileAndTheLastCloseDeletesIt)
{
    Orvo::Test::TemporaryFolder folder;
    const std::string path = folder.GetPath() + "/temporary";
    OrvoFile first(Wide(folder.GetPath()), L"temporary",
                   OrvoFile::Create | OrvoFile::Writable | OrvoFile::DeleteOnClose);
    OrvoFile second(first);
    {
        // Destroying a copy only drops its share and leaves the file open.
        const OrvoFile third(second);
    }
    EXPECT_TRUE(std::filesystem::exists(path)) << "a copy going away closes nothing";
    // Close on a shared file reports success but leaves it open while other copies hold it.
    EXPECT_EQ(first.Close(), Orvo::S_OK);
    EXPECT_TRUE(first.IsOpen()) << "still shared, so nothing happened";
    EXPECT_EQ(second.Write("x", 1, 0), 1);

    OrvoFile other;
    // Assigning a closed OrvoFile drops second's share, leaving first as the only holder.
    second = other; // gives up its share
    EXPECT_TRUE(std::filesystem::exists(path));
    // Now the last holder closes, and DeleteOnClose removes the file.
    EXPECT_EQ(first.Close(), Orvo::S_OK);
    EXPECT_FALSE(first.IsOpen());
    EXPECT_FALSE(std::filesystem::exists(path));

    {
        const OrvoFile scoped(Wide(folder.GetPath()), L"scoped", OrvoFile::Create | OrvoFile::DeleteOnClose);
        EXPECT_TRUE(std::filesystem::exists(folder.GetPath() + "/scoped"));
    }
    EXPECT_FALSE(std::filesystem::exists(folder.GetPath() + "/scoped")) << "the destructor closes";

    // Without DeleteOnClose the file outlives Close.
    OrvoFile kept(Wide(folder.GetPath()), L"kept", OrvoFile::Create);
    kept.Close();
    EXPECT_TRUE(std::filesystem::exists(folder.GetPath() + "/kept"));
}

TEST(OrvoFileTest, SanitizeFileNameReplacesUnsafeCharacters)
{
    const struct
    {
        const wchar_t* name;
        const wchar_t* expected;
    } cases[] = {
        {L"C:/skins (old)", L"C__skins _old_"},
        {L"a\\b*c?d\"e<f>g|h&i;j,k^l", L"a_b_c_d_e_f_g_h_i_j_k_l"},
        {L"Corvane Audio.ini", L"Corvane Audio.ini"},
        {L"", L""},
        {L"\u00e9t\u00e9:", L"\u00e9t\u00e9_"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Orvo::SanitizeFileName(c.name), StringW(c.expected)) << Orvo::Narrow(c.name);
}

TEST(OrvoFileTest, FileExistsOnlyForThingsThatAreNotFolders)
{
    Orvo::Test::TemporaryFolder folder;
    const std::string base = folder.GetPath() + "/";
    WriteFile(base + "file", "x");
    std::filesystem::create_directory(base + "folder");
    std::filesystem::create_symlink(base + "file", base + "link");
    std::filesystem::create_symlink(base + "missing", base + "dangling");
    const struct
    {
        std::string path;
        bool expected;
    } cases[] = {
        {base + "file", true},     {base + "link", true},      {base + "folder", false},
        {base + "missing", false}, {base + "dangling", false}, {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Orvo::FileExists(Wide(c.path)), c.expected) << c.path;
}

TEST(OrvoFileTest, EnsureFolderReportsWhatItFoundOrDid)
{
    Orvo::Test::TemporaryFolder folder;
    const std::string base = folder.GetPath() + "/";
    WriteFile(base + "file", "x");
    const struct
    {
        std::string path;
        Orvo::HRESULT expected;
        bool folderAfter;
    } cases[] = {
        {folder.GetPath(), Orvo::S_FALSE, true},       {base + "new", Orvo::S_OK, true},
        {base + "new", Orvo::S_FALSE, true},           {base + "file", Orvo::E_FAIL, false},
        {base + "missing/child", Orvo::E_FAIL, false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Orvo::EnsureFolder(Wide(c.path)), c.expected) << c.path;
        EXPECT_EQ(std::filesystem::is_directory(c.path), c.folderAfter) << c.path;
    }
}

TEST(OrvoFileTest, CreateFoldersOfMakesEveryFolderOfThePath)
{
    Orvo::Test::TemporaryFolder folder;
    const std::string base = folder.GetPath() + "/";
    WriteFile(base + "file", "x");
    const struct
    {
        const char* what;
        std::string path;
        bool lastPartIsFile;
        bool expected;
        std::string folderAfter;
        std::string missingAfter;
    } cases[] = {
        {"file below new folders", base + "a/b/c.ini", true, true, base + "a/b", base + "a/b/c.ini"},
        {"whole path as folders", base + "d/e/f", false, true, base + "d/e/f", ""},
        {"trailing slash", base + "g/h/", false, true, base + "g/h", ""},
        {"a file in the way", base + "file/x/y.ini", true, false, "", base + "file/x"},
        {"no separator", "plain.ini", true, true, "", "plain.ini"},
        {"backslashes are part of a name here", base + "i\\j", false, true, base + "i\\j", base + "i"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Orvo::CreateFoldersOf(Wide(c.path), c.lastPartIsFile), c.expected) << c.what;
        if (!c.folderAfter.empty())
        {
            EXPECT_TRUE(std::filesystem::is_directory(c.folderAfter)) << c.what;
        }
        if (!c.missingAfter.empty())
        {
            EXPECT_FALSE(std::filesystem::exists(c.missingAfter)) << c.what;
        }
    }
}

} // namespace
