/*
 * Integration tests that load the built INI settings library through IniLibrary and call its
 * exported C entry points on files in a temporary folder. SetUp fails the test when the module did
 * not load, and Open expects success and a positive handle. Opening creates nothing, and unchanged
 * bytes survive rewrites. Bad handles and arguments are refused with distinct codes, and oversized
 * files are read but never rewritten. Links and lock files belonging to another user are refused.
 * Writers in several threads or processes lose no writes, and a killed writer leaves the old or
 * the new file, never a torn one.
 */
#include "libs/inifilemanager/IniDocument.h"
#include "tests/libs/inifilemanager/IniLibrary.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{

// Binary mode keeps CR LF pairs and null bytes intact for exact comparisons.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteAll(const std::string& path, const std::string& text)
{
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before the caller's next line runs.
    std::ofstream(path, std::ios::binary) << text;
}

class IniFileManagerTest : public ::testing::Test
{
protected:
    // dlerror explains a failed load in the assertion message, and a fatal failure in SetUp skips
    // the test body.
    void SetUp() override { ASSERT_NE(lib.module, nullptr) << dlerror(); }

    int32_t Open(const std::string& path)
    {
        int32_t handle = 0;
        // The version "1_0_0" and the product "Control Panel" reappear in the header comment of a
        // newly written file.
        EXPECT_EQ(lib.Open(path.c_str(), "1_0_0", "Control Panel", &handle), INIFILE_S_OK);
        EXPECT_GT(handle, 0);
        return handle;
    }

    std::string File(const std::string& name) const
    {
        return (std::filesystem::path(folder.GetPath()) / name).string();
    }

    IniLibrary lib;
    Orvo::Test::TemporaryFolder folder;
};

TEST_F(IniFileManagerTest, ExportsFifteenEntryPoints)
{
    for (const void* entry :
         {reinterpret_cast<const void*>(lib.Open), reinterpret_cast<const void*>(lib.Write),
          reinterpret_cast<const void*>(lib.Close), reinterpret_cast<const void*>(lib.NodeExists),
          reinterpret_cast<const void*>(lib.GetInt), reinterpret_cast<const void*>(lib.SetInt),
          reinterpret_cast<const void*>(lib.GetStr), reinterpret_cast<const void*>(lib.SetStr),
          reinterpret_cast<const void*>(lib.KeyCount), reinterpret_cast<const void*>(lib.KeyNameAt),
          reinterpret_cast<const void*>(lib.ArrayCount), reinterpret_cast<const void*>(lib.SetArraySize),
          reinterpret_cast<const void*>(lib.ItemAt), reinterpret_cast<const void*>(lib.SetItemAt),
          reinterpret_cast<const void*>(lib.RemoveItemAt)})
        EXPECT_NE(entry, nullptr);
}

TEST_F(IniFileManagerTest, EveryKindOfValueSurvivesClosingAndReopening)
{
    const std::string path = File("UserSettings.ini");
    // Covers both int32 extremes and a section name that itself contains slashes.
    const std::vector<std::pair<const char*, int32_t>> integers = {
        {"RendererType", 0},    {"CurrentSkinIndex", 3}, {"Audio/Negative", -17},
        {"Audio/Min", INT_MIN}, {"Audio/Max", INT_MAX},  {"Deep/Nested/Section/Value", 42}};
    // Edge blanks, line breaks, quotes, a trailing backslash, comment and '=' characters,
    // non-ASCII bytes and a 2000-byte run must all survive the file.
    const std::vector<std::pair<const char*, std::string>> texts = {
        {"Empty", ""},
        {"Plain", "plain text"},
        {"Texts/Blanks", "  blanks at both ends\t"},
        {"Texts/Breaks", "first line\nsecond line\r\nthird"},
        {"Texts/Quoted", "\"quoted\""},
        {"Texts/Backslash", "C:\\folder\\"},
        {"Texts/CommentLike", "; not a comment # nor this = nor that"},
        {"Texts/Unicode", "Gr\xC3\xBC\xC3\x9F"
                          "e \xE2\x9C\x93 \xF0\x9F\x8E\xB5"},
        {"Texts/Long", std::string(2000, 'x')},
    };
    const int32_t writer = Open(path);
    for (const auto& [key, value] : integers)
        EXPECT_EQ(lib.SetInt(writer, key, value), INIFILE_S_OK) << key;
    for (const auto& [key, value] : texts)
        EXPECT_EQ(lib.SetStr(writer, key, value.c_str()), INIFILE_S_OK) << key;
    EXPECT_EQ(lib.Close(writer, 0), INIFILE_S_OK);

    // A new handle reads from the file, so every value here comes from what was written on disk.
    const int32_t reader = Open(path);
    for (const auto& [key, value] : integers)
    {
        int32_t read = 0;
        EXPECT_EQ(lib.GetInt(reader, key, 99, &read), INIFILE_S_OK) << key;
        EXPECT_EQ(read, value) << key;
    }
    for (const auto& [key, value] : texts)
        EXPECT_EQ(lib.Text(reader, key), value) << key;
    EXPECT_EQ(lib.Close(reader, 0), INIFILE_S_OK);
}

TEST_F(IniFileManagerTest, AbsentOrUnreadableValuesGiveTheDefault)
{
    const std::string path = File("AppSettings.ini");
    // Spaced is quoted with a leading blank, yet reads as 12 because integer parsing trims blanks.
    // Word is not a number and Huge overflows int32, so both give the default 5 with
    // INIFILE_S_DEFAULT.
    WriteAll(path, "Word = seven\nSpaced = \" 12\"\nHex = 0x10\nHuge = 99999999999\n");
    const int32_t handle = Open(path);
    const std::vector<std::tuple<const char*, int32_t, int32_t>> cases = {{"Missing", INIFILE_S_DEFAULT, 5},
                                                                          {"Word", INIFILE_S_DEFAULT, 5},
                                                                          {"Spaced", INIFILE_S_OK, 12},
                                                                          {"Hex", INIFILE_S_OK, 16},
                                                                          {"Huge", INIFILE_S_DEFAULT, 5}};
    for (const auto& [key, result, expected] : cases)
    {
        int32_t value = 0;
        EXPECT_EQ(lib.GetInt(handle, key, 5, &value), result) << key;
        EXPECT_EQ(value, expected) << key;
    }
    char buffer[16] = "untouched";
    int32_t needed = 0;
    EXPECT_EQ(lib.GetStr(handle, "Missing", "fallback", buffer, sizeof buffer, &needed), INIFILE_S_DEFAULT);
    EXPECT_STREQ(buffer, "fallback");
    // needed counts the terminating null: "fallback" has 8 characters, so it needs 9.
    EXPECT_EQ(needed, 9);
}

TEST_F(IniFileManagerTest, TooSmallBufferReportsTheNeededSize)
{
    const int32_t handle = Open(File("s.ini"));
    const std::string text(2000, 'q');
    ASSERT_EQ(lib.SetStr(handle, "Long", text.c_str()), INIFILE_S_OK);
    ASSERT_EQ(lib.SetArraySize(handle, "List", 1), INIFILE_S_OK);
    ASSERT_EQ(lib.SetItemAt(handle, "List", 0, text.c_str()), INIFILE_S_OK);

    std::vector<char> small(1024, 'z');
    int32_t needed = 0;
    // 2000 characters plus the null need 2001 bytes. On refusal the buffer's first byte is set to
    // null, so no stale text is left in it.
    EXPECT_EQ(lib.GetStr(handle, "Long", "", small.data(), 1024, &needed), INIFILE_E_BUFFER_TOO_SMALL);
    EXPECT_EQ(needed, 2001);
    EXPECT_EQ(small[0], '\0');
    EXPECT_EQ(lib.ItemAt(handle, "List", 0, small.data(), 1024, &needed), INIFILE_E_BUFFER_TOO_SMALL);
    EXPECT_EQ(needed, 2001);

    std::vector<char> fitting(static_cast<size_t>(needed));
    EXPECT_EQ(lib.GetStr(handle, "Long", "", fitting.data(), needed, &needed), INIFILE_S_OK);
    EXPECT_EQ(std::string(fitting.data()), text);
    // A null buffer is refused even when a non-zero size is passed.
    EXPECT_EQ(lib.GetStr(handle, "Long", "", nullptr, 5, &needed), INIFILE_E_INVALIDARG);
}

TEST_F(IniFileManagerTest, UnknownAndClosedHandlesAreRefused)
{
    const int32_t closed = Open(File("s.ini"));
    ASSERT_EQ(lib.Close(closed, 0), INIFILE_S_OK);
    char buffer[8];
    int32_t value = 0;
    // Zero, a negative number, a closed handle, an unused number and INT_MAX must each be refused
    // by all fifteen entry points. NodeExists answers 0, and GetInt still stores the default 4.
    for (const int32_t handle : {0, -1, closed, closed + 1000, INT_MAX})
    {
        SCOPED_TRACE(handle);
        EXPECT_EQ(lib.Write(handle), INIFILE_E_HANDLE);
        EXPECT_EQ(lib.Close(handle, 0), INIFILE_E_HANDLE);
        EXPECT_EQ(lib.Close(handle, 1), INIFILE_E_HANDLE);
        EXPECT_EQ(lib.NodeExists(handle, "Key"), 0);
        EXPECT_EQ(lib.GetInt(handle, "Key", 4, &value), INIFILE_E_HANDLE);
        EXPECT_EQ(value, 4);
        EXPECT_EQ(lib.SetInt(handle, "Key", 1), INIFILE_E_HANDLE);
        EXPECT_EQ(lib.GetStr(handle, "Key", "", buffer, sizeof buffer, &value), INIFILE_E_HANDLE);
        EXPECT_EQ(lib.SetStr(handle, "Key", "x"), INIFILE_E_HANDLE);
        EXPECT_EQ(lib.KeyCount(handle, "", &value), INIFILE_E_HANDLE);
        EXPECT_EQ(lib.KeyNameAt(handle, "", 0, buffer, sizeof buffer, &value), INIFILE_E_HANDLE);
        EXPECT_EQ(lib.ArrayCount(handle, "List", &value), INIFILE_E_HANDLE);
        EXPECT_EQ(lib.SetArraySize(handle, "List", 1), INIFILE_E_HANDLE);
        EXPECT_EQ(lib.ItemAt(handle, "List", 0, buffer, sizeof buffer, &value), INIFILE_E_HANDLE);
        EXPECT_EQ(lib.SetItemAt(handle, "List", 0, "x"), INIFILE_E_HANDLE);
        EXPECT_EQ(lib.RemoveItemAt(handle, "List", 0), INIFILE_E_HANDLE);
    }
    // Open alone creates nothing, and none of the refused calls wrote the file.
    EXPECT_FALSE(std::filesystem::exists(File("s.ini")));
}

TEST_F(IniFileManagerTest, NullPointersAndKeysThatCannotBeWrittenAreRefused)
{
    const int32_t handle = Open(File("s.ini"));
    // Null, blank, or containing text that a single INI line cannot hold, or missing the section
    // or name around a slash.
    for (const char* key : {static_cast<const char*>(nullptr), "", "   ", "a=b", "[Section]", "; comment",
                            "# comment", "line\nbreak", "/Key", "Bad]Section/Key", "Section/"})
    {
        SCOPED_TRACE(key ? key : "(null)");
        EXPECT_EQ(lib.SetInt(handle, key, 1), INIFILE_E_INVALIDARG);
        EXPECT_EQ(lib.SetStr(handle, key, "x"), INIFILE_E_INVALIDARG);
        // Reads refuse them too, their results left at the default or empty.
        int32_t number = 9;
        EXPECT_EQ(lib.GetInt(handle, key, 4, &number), INIFILE_E_INVALIDARG);
        EXPECT_EQ(number, 4);
        EXPECT_EQ(lib.ArrayCount(handle, key, &number), INIFILE_E_INVALIDARG);
        // ArrayCount sets its count to 0 when the key is refused.
        EXPECT_EQ(number, 0);
        char text[8] = "x";
        EXPECT_EQ(lib.GetStr(handle, key, "d", text, sizeof text, nullptr), INIFILE_E_INVALIDARG);
        EXPECT_EQ(lib.ItemAt(handle, key, 0, text, sizeof text, nullptr), INIFILE_E_INVALIDARG);
    }
    int32_t value = 9;
    EXPECT_EQ(lib.KeyCount(handle, nullptr, &value), INIFILE_E_INVALIDARG);
    EXPECT_EQ(value, 0);
    char name[8] = "x";
    EXPECT_EQ(lib.KeyNameAt(handle, nullptr, 0, name, sizeof name, nullptr), INIFILE_E_INVALIDARG);
    EXPECT_EQ(lib.SetStr(handle, "Key", nullptr), INIFILE_E_INVALIDARG);
    EXPECT_EQ(lib.GetInt(handle, "Key", 0, nullptr), INIFILE_E_INVALIDARG);
    EXPECT_EQ(lib.KeyCount(handle, "", nullptr), INIFILE_E_INVALIDARG);
    EXPECT_EQ(lib.ArrayCount(handle, nullptr, &value), INIFILE_E_INVALIDARG);
    // Open refuses a null handle pointer.
    EXPECT_EQ(lib.Open(File("x.ini").c_str(), "", "", nullptr), INIFILE_E_INVALIDARG);
    EXPECT_FALSE(std::filesystem::exists(File("s.ini")));
}

TEST_F(IniFileManagerTest, OpenChecksThePathAndCreatesNothing)
{
    std::filesystem::create_directory(File("folder.ini"));
    // An empty path, a missing parent folder, a directory and a trailing slash each fail with a
    // negative code and reset the handle to 0.
    for (const std::string& path :
         {std::string(), File("missing/s.ini"), File("folder.ini"), File("trailing/")})
    {
        int32_t handle = 77;
        EXPECT_LT(lib.Open(path.c_str(), "1_0_0", "P", &handle), 0) << path;
        EXPECT_EQ(handle, 0) << path;
    }
    const int32_t first = Open(File("s.ini"));
    const int32_t second = Open(File("s.ini"));
    // Two opens of one path get distinct handles, and neither of them creates the file.
    EXPECT_NE(first, second);
    EXPECT_FALSE(std::filesystem::exists(File("s.ini")));
}

TEST_F(IniFileManagerTest, NewFileOpensWithProductAndVersionComment)
{
    const std::string path = File("AppSettings.ini");
    const int32_t handle = Open(path);
    ASSERT_EQ(lib.SetInt(handle, "RendererType", 1), INIFILE_S_OK);
    // The first write of a new file starts it with a comment that names the product and version
    // given to Open.
    EXPECT_EQ(ReadAll(path), "; Control Panel settings, version 1_0_0\nRendererType = 1\n");
}

TEST_F(IniFileManagerTest, WriteAndCloseWithFlagCreateTheFile)
{
    const int32_t written = Open(File("a.ini"));
    // Write with nothing changed still creates the file, holding just the header comment.
    EXPECT_EQ(lib.Write(written), INIFILE_S_OK);
    EXPECT_EQ(ReadAll(File("a.ini")), "; Control Panel settings, version 1_0_0\n");

    const int32_t closedWithFlag = Open(File("b.ini"));
    // Close with flag 1 writes the file, and the handle is gone afterwards, as the second Close
    // shows.
    EXPECT_EQ(lib.Close(closedWithFlag, 1), INIFILE_S_OK);
    EXPECT_TRUE(std::filesystem::exists(File("b.ini")));
    EXPECT_EQ(lib.Close(closedWithFlag, 0), INIFILE_E_HANDLE);

    const int32_t closedPlain = Open(File("c.ini"));
    // Close with flag 0 on a new, unchanged file leaves nothing on disk.
    EXPECT_EQ(lib.Close(closedPlain, 0), INIFILE_S_OK);
    EXPECT_FALSE(std::filesystem::exists(File("c.ini")));
}

TEST_F(IniFileManagerTest, RewritingKeepsEverythingItDoesNotChange)
{
    const std::string path = File("UserSettings.ini");
    // A hand-made file with CR LF ends, leading bytes before its first comment, a comment-like
    // tail after a value, an unterminated header, a line without '=' and an unterminated last
    // line.
    const std::string foreign = "\xEF\xBB\xBF; Written by hand\r\n"
                                "CurrentSkinIndex=2   ; trailing words are part of the value\r\n"
                                "\r\n"
                                "# another comment style\r\n"
                                "[Unknown Section]\r\n"
                                "  Indented Key  =  kept as is  \r\n"
                                "this line means nothing\r\n"
                                "[Broken header\r\n"
                                "CurrentSkinIndex = 9\r\n"
                                "[Audio] ; with a comment\r\n"
                                "Rate = 48000\r\n"
                                "\r\n"
                                "; closing comment";
    WriteAll(path, foreign);
    const int32_t handle = Open(path);
    int32_t index = 0;
    // The value runs from after '=' to the line end, including the trailing words, so it is no
    // integer and GetInt gives the default.
    EXPECT_EQ(lib.GetInt(handle, "CurrentSkinIndex", 0, &index), INIFILE_S_DEFAULT);
    EXPECT_EQ(lib.Text(handle, "CurrentSkinIndex"), "2   ; trailing words are part of the value");

    ASSERT_EQ(lib.SetInt(handle, "CurrentSkinIndex", 1), INIFILE_S_OK);
    ASSERT_EQ(lib.SetInt(handle, "Audio/Rate", 44100), INIFILE_S_OK);
    ASSERT_EQ(lib.SetStr(handle, "Audio/Clock", "Internal"), INIFILE_S_OK);
    ASSERT_EQ(lib.SetInt(handle, "RendererType", 0), INIFILE_S_OK);
    ASSERT_EQ(lib.SetStr(handle, "New Section/Key", "value"), INIFILE_S_OK);

    // Only the changed lines differ. CurrentSkinIndex keeps its missing spacing, the new top-level
    // RendererType follows the last top key before the blank line, and Clock follows Rate in
    // [Audio]. New lines use the file's CR LF, the last line gains its line end, and the new
    // section follows a blank line.
    EXPECT_EQ(ReadAll(path), "\xEF\xBB\xBF; Written by hand\r\n"
                             "CurrentSkinIndex=1\r\n"
                             "RendererType = 0\r\n"
                             "\r\n"
                             "# another comment style\r\n"
                             "[Unknown Section]\r\n"
                             "  Indented Key  =  kept as is  \r\n"
                             "this line means nothing\r\n"
                             "[Broken header\r\n"
                             "CurrentSkinIndex = 9\r\n"
                             "[Audio] ; with a comment\r\n"
                             "Rate = 44100\r\n"
                             "Clock = Internal\r\n"
                             "\r\n"
                             "; closing comment\r\n"
                             "\r\n"
                             "[New Section]\r\n"
                             "Key = value\r\n");
    // Lookups trim blanks around names and values and ignore case in both the section and the key.
    EXPECT_EQ(lib.Text(handle, "Unknown Section/Indented Key"), "kept as is");
    EXPECT_EQ(lib.Text(handle, "unknown section/INDENTED KEY"), "kept as is");
}

TEST_F(IniFileManagerTest, NodesAndKeysCanBeListed)
{
    const std::string path = File("s.ini");
    WriteAll(path, "Top = 1\n[Audio]\nRate = 48000\nrate = shadowed\nList[0] = a\n[Audio/Inner]\nX = "
                   "1\n[Audio]\nClock = 0\n");
    const int32_t handle = Open(path);
    // A node may be a section, a key or an array name, such as List from List[0]. "" names the top
    // section, which exists here because Top stands above the first header, and a null key gives
    // 0.
    const std::vector<std::pair<const char*, uint8_t>> nodes = {
        {"Top", 1},           {"Audio", 1},       {"AUDIO/rate", 1}, {"Audio/List", 1},    {"Audio/Inner", 1},
        {"Audio/Inner/X", 1}, {"Audio/Clock", 1}, {"Missing", 0},    {"Audio/Missing", 0}, {"", 1},
        {nullptr, 0}};
    for (const auto& [key, exists] : nodes)
        EXPECT_EQ(lib.NodeExists(handle, key), exists) << (key ? key : "(null)");

    int32_t count = 0;
    EXPECT_EQ(lib.KeyCount(handle, "Audio", &count), INIFILE_S_OK);
    // 3 keys: the shadowed rate is counted once and the second [Audio] block adds Clock.
    // [Audio/Inner] is a separate section, and names come in file order with their first spelling.
    EXPECT_EQ(count, 3);
    EXPECT_EQ(lib.KeyName(handle, "Audio", 0), "Rate");
    EXPECT_EQ(lib.KeyName(handle, "Audio", 1), "List[0]");
    EXPECT_EQ(lib.KeyName(handle, "Audio", 2), "Clock");
    // KeyName turns a failing code into "<error N>"; both index 3 and index -1 lie out of bounds.
    EXPECT_EQ(lib.KeyName(handle, "Audio", 3), "<error " + std::to_string(INIFILE_E_BOUNDS) + ">");
    EXPECT_EQ(lib.KeyName(handle, "Audio", -1), "<error " + std::to_string(INIFILE_E_BOUNDS) + ">");
    EXPECT_EQ(lib.KeyCount(handle, "", &count), INIFILE_S_OK);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(lib.KeyName(handle, "", 0), "Top");
    // A section that does not exist lists zero keys and still reports success.
    EXPECT_EQ(lib.KeyCount(handle, "Nowhere", &count), INIFILE_S_OK);
    EXPECT_EQ(count, 0);
}

TEST_F(IniFileManagerTest, TopSectionExistsOnlyWithKeysAboveTheFirstHeader)
{
    // The top section exists only when a key stands above the first header; comments, blank lines
    // or an empty file do not create it.
    const std::vector<std::pair<std::string, uint8_t>> files = {
        {"", 0},
        {"; comment only\n\n", 0},
        {"[Audio]\nRate = 48000\n", 0},
        {"; c\n[Audio]\nRate = 48000\n[Video]\nMode = 1\n", 0},
        {"Top = 1\n", 1},
        {"; c\nTop = 1\n[Audio]\nRate = 48000\n", 1},
    };
    for (size_t i = 0; i < files.size(); ++i)
    {
        SCOPED_TRACE(files[i].first);
        const std::string path = File("top" + std::to_string(i) + ".ini");
        WriteAll(path, files[i].first);
        EXPECT_EQ(lib.NodeExists(Open(path), ""), files[i].second);
    }
}

TEST_F(IniFileManagerTest, ArraysGrowShrinkAndCloseGaps)
{
    const std::string path = File("s.ini");
    WriteAll(path, "[Skins]\nName = x\n; about the list\nOther = y\n");
    const int32_t handle = Open(path);
    int32_t count = -1;
    // An array that was never written has count 0, and setting an item fails until the array is
    // sized to include it.
    EXPECT_EQ(lib.ArrayCount(handle, "Skins/List", &count), INIFILE_S_OK);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(lib.SetItemAt(handle, "Skins/List", 0, "a"), INIFILE_E_BOUNDS);

    ASSERT_EQ(lib.SetArraySize(handle, "Skins/List", 3), INIFILE_S_OK);
    for (int32_t i = 0; i < 3; ++i)
        ASSERT_EQ(lib.SetItemAt(handle, "Skins/List", i, std::string(1, static_cast<char>('a' + i)).c_str()),
                  INIFILE_S_OK);
    // Removing index 1 shifts c down into it, so the file holds List[0] and List[1] with no gap,
    // after the last line of [Skins].
    EXPECT_EQ(lib.RemoveItemAt(handle, "Skins/List", 1), INIFILE_S_OK);
    EXPECT_EQ(lib.ArrayCount(handle, "Skins/List", &count), INIFILE_S_OK);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(lib.Item(handle, "Skins/List", 0), "a");
    EXPECT_EQ(lib.Item(handle, "Skins/List", 1), "c");
    EXPECT_EQ(lib.Item(handle, "Skins/List", 2), "<error " + std::to_string(INIFILE_E_BOUNDS) + ">");
    // An item can also be read as the plain key "List[1]".
    EXPECT_EQ(lib.Text(handle, "Skins/List[1]"), "c");
    EXPECT_EQ(ReadAll(path), "[Skins]\nName = x\n; about the list\nOther = y\nList[0] = a\nList[1] = c\n");

    EXPECT_EQ(lib.SetArraySize(handle, "Skins/List", 4), INIFILE_S_OK);
    // Growing the array adds empty items, and removal accepts only indexes below the count.
    EXPECT_EQ(lib.Item(handle, "Skins/List", 3), "");
    EXPECT_EQ(lib.RemoveItemAt(handle, "Skins/List", 4), INIFILE_E_BOUNDS);
    EXPECT_EQ(lib.RemoveItemAt(handle, "Skins/List", -1), INIFILE_E_BOUNDS);
    // A negative size and INT_MAX are both refused as invalid arguments.
    EXPECT_EQ(lib.SetArraySize(handle, "Skins/List", -1), INIFILE_E_INVALIDARG);
    EXPECT_EQ(lib.SetArraySize(handle, "Skins/List", INT_MAX), INIFILE_E_INVALIDARG);
    // Size 0 removes every item line and restores the original text.
    EXPECT_EQ(lib.SetArraySize(handle, "Skins/List", 0), INIFILE_S_OK);
    EXPECT_EQ(ReadAll(path), "[Skins]\nName = x\n; about the list\nOther = y\n");
}

TEST_F(IniFileManagerTest, DamagedFilesAreReadAsFarAsTheyAreValid)
{
    // The explicit length 15 keeps the embedded null bytes inside the string.
    const std::string binary("\x00\x01\xFF\xFE=\x00\n\x89PNG\r\n\x1A\n", 15);
    // Each file has RendererType = 0 among damaged text. It must be read, and appending a key must
    // leave every other byte where it was.
    const std::vector<std::pair<const char*, std::string>> files = {
        {"binary", binary + "RendererType = 0\n" + binary},
        {"garbage header after the key", "RendererType = 0\n[\x00\xFF\nRendererType = 3\n"},
        {"truncated", "RendererType = 0\nCurrentSkinIndex = 1\nSomething = unfini"},
        {"no line ends", "RendererType = 0"},
        {"lone carriage returns", "\r\rRendererType = 0\n\r"},
        {"invalid utf-8", "\xC3(=\xF0\x28\x8C\x28\nRendererType = 0\n"},
    };
    for (const auto& [name, content] : files)
    {
        SCOPED_TRACE(name);
        const std::string path = File(std::string(name) + ".ini");
        WriteAll(path, content);
        const int32_t handle = Open(path);
        int32_t value = 5;
        EXPECT_EQ(lib.GetInt(handle, "RendererType", 1, &value), INIFILE_S_OK);
        EXPECT_EQ(value, 0);
        ASSERT_EQ(lib.SetInt(handle, "Added", 7), INIFILE_S_OK);
        std::string after = ReadAll(path);
        const size_t added = after.find("Added = 7\n");
        ASSERT_NE(added, std::string::npos);
        after.erase(added, 10);
        // A file without a final line end may gain one when Added is appended.
        EXPECT_TRUE(after == content || after == content + "\n");
        EXPECT_EQ(lib.GetInt(handle, "Added", 0, &value), INIFILE_S_OK);
        EXPECT_EQ(value, 7);
    }
}

TEST_F(IniFileManagerTest, OversizedFileIsReadButNeverRewritten)
{
    // 4 << 20 is 4194304 bytes, the size this test treats as the file limit.
    constexpr std::size_t Limit = 4 << 20;
    const std::string first = "RendererType = 0\n";
    // The last key straddles the limit: "Count = 1" before it, "2345" after.
    const std::string cutKey = std::string(Limit - first.size() - 10, ';') + "\nCount = 12345\n";
    // Each filler pushes the file over a limit: plain bytes, MaxLineCount extra lines, or a key
    // cut at the byte limit. The CR LF variant has one ';' fewer, so its extra CR keeps the cut at
    // the same place.
    const std::vector<std::pair<const char*, std::string>> fillers = {
        {"bytes", std::string(Limit, ';')},
        {"lines", std::string(Ini::IniDocument::MaxLineCount, '\n')},
        {"key cut at the limit", cutKey},
        {"key cut at the limit, CR LF",
         std::string(Limit - first.size() - 11, ';') + "\r\nCount = 12345\r\n"},
    };
    for (const auto& [name, filler] : fillers)
    {
        SCOPED_TRACE(name);
        const std::string path = File(std::string(name) + ".ini");
        WriteAll(path, first + filler);
        const auto size = std::filesystem::file_size(path);
        const int32_t handle = Open(path);
        int32_t value = 1;
        EXPECT_EQ(lib.GetInt(handle, "RendererType", 1, &value), INIFILE_S_OK);
        EXPECT_EQ(value, 0);
        // Count lies past the limit or is cut by it, so it reads as absent rather than as the
        // partial "Count = 1".
        EXPECT_EQ(lib.GetInt(handle, "Count", -1, &value), INIFILE_S_DEFAULT);
        EXPECT_EQ(value, -1);
        // The write is refused, and the file keeps its exact size.
        EXPECT_EQ(lib.SetInt(handle, "RendererType", 1), INIFILE_E_FILE_TOO_LARGE);
        EXPECT_EQ(std::filesystem::file_size(path), size);
    }
    // A write that would grow the file past the limit is refused, not cut short at the next read.
    const std::string path = File("growing.ini");
    // MaxLineCount - 1 empty lines; two more item lines would cross the line limit, so
    // SetArraySize is refused and the file keeps its size.
    WriteAll(path, std::string(Ini::IniDocument::MaxLineCount - 1, '\n'));
    const int32_t handle = Open(path);
    EXPECT_EQ(lib.SetArraySize(handle, "List", 2), INIFILE_E_FILE_TOO_LARGE);
    EXPECT_EQ(std::filesystem::file_size(path), Ini::IniDocument::MaxLineCount - 1);
}

TEST_F(IniFileManagerTest, SomethingElseUnderTheNameIsNeitherReadNorReplaced)
{
    const std::string fifo = File("fifo.ini");
    // A FIFO under the settings name makes reads and writes fail with INIFILE_E_FAIL, and the FIFO
    // is not replaced by a regular file.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int32_t handle = Open(fifo);
    int32_t value = 0;
    EXPECT_EQ(lib.GetInt(handle, "Key", 3, &value), INIFILE_E_FAIL);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(lib.SetInt(handle, "Key", 1), INIFILE_E_FAIL);
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));

    const std::string later = File("later.ini");
    const int32_t laterHandle = Open(later);
    // The path becomes a directory only after Open, so the check has to happen at write time; the
    // directory survives the refused write.
    std::filesystem::create_directory(later);
    EXPECT_LT(lib.SetInt(laterHandle, "Key", 1), 0);
    EXPECT_TRUE(std::filesystem::is_directory(later));
}

TEST_F(IniFileManagerTest, ReadOnlyFileStaysUnchanged)
{
    // The superuser ignores file permissions, so the refusal could not be observed.
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    const std::string path = File("s.ini");
    WriteAll(path, "Key = 1\n");
    // Owner read only (0400), so the write is refused with INIFILE_E_ACCESSDENIED and the content
    // stays as it was.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    const int32_t handle = Open(path);
    EXPECT_EQ(lib.SetInt(handle, "Key", 2), INIFILE_E_ACCESSDENIED);
    EXPECT_EQ(ReadAll(path), "Key = 1\n");
}

TEST_F(IniFileManagerTest, ModeAndLinksOfTheFileAreKept)
{
    const std::string target = File("real.ini");
    const std::string link = File("link.ini");
    WriteAll(target, "Key = 1\n");
    chmod(target.c_str(), 0640);
    std::filesystem::create_symlink(target, link);
    const int32_t handle = Open(link);
    // Writing through a symlink updates the target, keeps the link as a link and keeps the
    // target's 0640 mode.
    ASSERT_EQ(lib.SetInt(handle, "Key", 2), INIFILE_S_OK);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadAll(target), "Key = 2\n");
    struct stat info
    {
    };
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(IniFileManagerTest, LinksOfOtherUsersAreNeverFollowed)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only the superuser can give a link to another user";
    namespace fs = std::filesystem;
    const std::string victim = File("victim.ini");
    const std::string planted = File("planted.ini");
    fs::create_directory(File("real"));
    fs::create_symlink(victim, planted);
    ASSERT_EQ(lchown(planted.c_str(), 65534, 65534), 0);
    fs::create_directory_symlink(File("real"), File("theirs"));
    ASSERT_EQ(lchown(File("theirs").c_str(), 65534, 65534), 0);
    fs::create_symlink(planted, File("mine.ini"));
    fs::create_symlink("mine.ini", File("mine2.ini"));
    fs::create_symlink(File("nowhere.ini"), File("dangling.ini"));
    // The planted link and the directory link are owned by user 65534. Chains of the test user's
    // own links that pass through either are refused as well. The dangling link fails with
    // INIFILE_E_FAIL, and its missing target is not created.
    const std::vector<std::pair<std::string, int32_t>> paths = {
        {planted, INIFILE_E_ACCESSDENIED},           {File("mine.ini"), INIFILE_E_ACCESSDENIED},
        {File("mine2.ini"), INIFILE_E_ACCESSDENIED}, {File("theirs/s.ini"), INIFILE_E_ACCESSDENIED},
        {File("dangling.ini"), INIFILE_E_FAIL},
    };
    for (const auto& [path, expected] : paths)
    {
        SCOPED_TRACE(path);
        // The target is reset each round, so every path starts from the same content.
        WriteAll(victim, "Precious = 1\n");
        EXPECT_EQ(lib.SetInt(Open(path), "Key", 2), expected);
        EXPECT_EQ(ReadAll(victim), "Precious = 1\n");
        EXPECT_FALSE(fs::exists(File("real/s.ini")));
        EXPECT_FALSE(fs::exists(File("nowhere.ini")));
    }
    // Relative links owned by the test user itself, chained through a subfolder, are followed and
    // left as links.
    fs::create_symlink("../victim.ini", File("real/own.ini"));
    fs::create_symlink("real/own.ini", File("own.ini"));
    EXPECT_EQ(lib.SetInt(Open(File("own.ini")), "Key", 2), INIFILE_S_OK);
    EXPECT_EQ(ReadAll(victim), "Precious = 1\nKey = 2\n");
    EXPECT_TRUE(fs::is_symlink(File("own.ini")));
}

TEST_F(IniFileManagerTest, ReadersCannotHoldTheWriteLock)
{
    const std::string path = File("s.ini");
    WriteAll(path, "Key = 1\n");
    const int32_t handle = Open(path);
    {
        // Anyone who may read the settings may lock them; that must not stop the user's writes.
        const int reader = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(reader, 0);
        // SetInt succeeds while another descriptor holds LOCK_EX on the settings file itself; the
        // lock file checked below is created with mode 0600.
        ASSERT_EQ(flock(reader, LOCK_EX), 0);
        EXPECT_EQ(lib.SetInt(handle, "Key", 2), INIFILE_S_OK);
        close(reader);
    }
    struct stat info
    {
    };
    const std::string lockFile = File(".s.ini.lock");
    ASSERT_EQ(stat(lockFile.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A lock file that others could open, or made by another user, is not trusted.
    ASSERT_EQ(chmod(lockFile.c_str(), 0644), 0);
    // Once the lock file is readable by others, writes are refused; for the superuser, a 0600 lock
    // file owned by user 65534 is refused too.
    EXPECT_EQ(lib.SetInt(handle, "Key", 3), INIFILE_E_ACCESSDENIED);
    if (geteuid() == 0)
    {
        ASSERT_EQ(chmod(lockFile.c_str(), 0600), 0);
        ASSERT_EQ(chown(lockFile.c_str(), 65534, 65534), 0);
        EXPECT_EQ(lib.SetInt(handle, "Key", 3), INIFILE_E_ACCESSDENIED);
    }
    // Neither refused write changed the file.
    EXPECT_EQ(ReadAll(path), "Key = 2\n");
}

TEST_F(IniFileManagerTest, HandlesOnOneFileSeeEachOthersChanges)
{
    const std::string path = File("s.ini");
    const int32_t first = Open(path);
    const int32_t second = Open(path);
    // Each access goes back to the file, so a write through one handle is seen by the next read
    // through the other, and an outside rewrite is seen as well.
    for (int32_t round = 0; round < 3; ++round)
    {
        ASSERT_EQ(lib.SetInt(first, "Counter", round), INIFILE_S_OK);
        int32_t value = -1;
        EXPECT_EQ(lib.GetInt(second, "Counter", -1, &value), INIFILE_S_OK);
        EXPECT_EQ(value, round);
        ASSERT_EQ(lib.SetStr(second, "Other", std::to_string(round).c_str()), INIFILE_S_OK);
        EXPECT_EQ(lib.Text(first, "Other"), std::to_string(round));
    }
    WriteAll(path, "Counter = 42\n");
    int32_t value = -1;
    EXPECT_EQ(lib.GetInt(first, "Counter", -1, &value), INIFILE_S_OK);
    EXPECT_EQ(value, 42);
}

TEST_F(IniFileManagerTest, ThreadsShareTheLibrary)
{
    const std::string path = File("s.ini");
    constexpr int Threads = 4;
    constexpr int Writes = 15;
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
    {
        // Each thread has its own handle and section; an ASSERT in the lambda only returns from
        // the lambda.
        threads.emplace_back(
            [&, t]
            {
                int32_t handle = 0;
                ASSERT_EQ(lib.Open(path.c_str(), "1_0_0", "P", &handle), INIFILE_S_OK);
                for (int i = 0; i < Writes; ++i)
                {
                    const std::string key = "Thread" + std::to_string(t) + "/Key" + std::to_string(i);
                    EXPECT_EQ(lib.SetInt(handle, key.c_str(), i), INIFILE_S_OK);
                    int32_t value = -1;
                    EXPECT_EQ(lib.GetInt(handle, key.c_str(), -1, &value), INIFILE_S_OK);
                    EXPECT_EQ(value, i);
                }
                EXPECT_EQ(lib.Close(handle, 0), INIFILE_S_OK);
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    const int32_t reader = Open(path);
    for (int t = 0; t < Threads; ++t)
    {
        int32_t count = 0;
        // 4 threads times 15 keys: every section must hold all its keys, so no thread's write
        // dropped another's.
        EXPECT_EQ(lib.KeyCount(reader, ("Thread" + std::to_string(t)).c_str(), &count), INIFILE_S_OK);
        EXPECT_EQ(count, Writes);
    }
}

// A child process never returns into the test runner: it leaves through _exit, and an alarm ends
// it should the parent be gone.
template <class Body> pid_t Fork(Body body)
{
    const pid_t pid = fork();
    if (pid == 0)
    {
        // The default action of SIGALRM ends the child after 60 s.
        alarm(60);
        body();
        // _exit skips atexit handlers and static destructors, which belong to the parent's test
        // runner.
        _exit(0);
    }
    return pid;
}

// Blocks until the child ends and returns the raw status for WIFEXITED and WEXITSTATUS.
int WaitFor(pid_t pid)
{
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

// Two processes each write 60 keys into their own section, one SetInt per key. Every key from
// both, and the original Panel/Keep, must be in the file afterwards, so no write may replace the
// file with a stale copy.
TEST_F(IniFileManagerTest, TwoProcessesDoNotLoseEachOthersWrites)
{
    const std::string path = File("shared.ini");
    WriteAll(path, "; shared by two writers\n[Panel]\nKeep = me\n");
    constexpr int Writes = 60;
    std::vector<pid_t> writers;
    for (const char* name : {"First", "Second"})
    {
        writers.push_back(Fork(
            [&]
            {
                int32_t handle = 0;
                lib.Open(path.c_str(), "1_0_0", name, &handle);
                for (int i = 0; i < Writes; ++i)
                {
                    // A failed SetInt ends the child with code 1, which the parent's status check
                    // reports.
                    if (lib.SetInt(handle, (std::string(name) + "/Key" + std::to_string(i)).c_str(), i) !=
                        INIFILE_S_OK)
                        _exit(1);
                }
            }));
    }
    for (const pid_t writer : writers)
    {
        const int status = WaitFor(writer);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const int32_t reader = Open(path);
    for (const char* name : {"First", "Second"})
    {
        for (int i = 0; i < Writes; ++i)
        {
            int32_t value = -1;
            EXPECT_EQ(
                lib.GetInt(reader, (std::string(name) + "/Key" + std::to_string(i)).c_str(), -1, &value),
                INIFILE_S_OK);
            EXPECT_EQ(value, i);
        }
    }
    EXPECT_EQ(lib.Text(reader, "Panel/Keep"), "me");
}

// The value written in round n carries n and a length and letter that follow from n, so a torn or
// mixed file cannot pass for a whole one.
std::string PayloadFor(int round)
{
    // For round 3 this gives "3:" followed by 20003 'd' characters; the length cycles every 7000
    // rounds and the letter every 26.
    return std::to_string(round) + ":" +
           std::string(static_cast<size_t>(20000 + round % 7000), static_cast<char>('a' + round % 26));
}

// Each attempt kills a writer at a random moment up to 30 ms after starting it. The file must then
// hold the head unchanged and exactly one whole payload, from a round no earlier than the last one
// seen.
TEST_F(IniFileManagerTest, KillingAWriterLeavesTheOldOrTheNewFile)
{
    const std::string path = File("UserSettings.ini");
    const std::string head = "; hand-written head\n[Foreign]\nKeep = me\n\n[State]\n";
    WriteAll(path, head + "Payload = " + PayloadFor(0) + "\n");
    // A fixed seed makes the kill times repeat from run to run.
    std::mt19937 random(12345);
    int lastSeen = 0;
    for (int attempt = 0; attempt < 25; ++attempt)
    {
        const pid_t writer = Fork(
            [&]
            {
                int32_t handle = 0;
                lib.Open(path.c_str(), "1_0_0", "Writer", &handle);
                // The child starts after the last seen round, so rounds only grow, and it writes
                // until it is killed.
                for (int round = lastSeen + 1;; ++round)
                    lib.SetStr(handle, "State/Payload", PayloadFor(round).c_str());
            });
        usleep(std::uniform_int_distribution<useconds_t>(0, 30000)(random));
        kill(writer, SIGKILL);
        WaitFor(writer);

        const std::string text = ReadAll(path);
        ASSERT_TRUE(text.starts_with(head)) << "attempt " << attempt;
        const int32_t reader = Open(path);
        const std::string payload = lib.Text(reader, "State/Payload");
        lib.Close(reader, 0);
        // stoi reads the leading round number and stops at ':'.
        const int round = std::stoi(payload);
        ASSERT_EQ(payload, PayloadFor(round)) << "attempt " << attempt;
        ASSERT_EQ(text, head + "Payload = " + PayloadFor(round) + "\n") << "attempt " << attempt;
        // The round may equal lastSeen when the writer was killed before its first write
        // completed.
        ASSERT_GE(round, lastSeen);
        lastSeen = round;
    }
    // A write under the lock clears what killed writers left behind.
    const int32_t handle = Open(path);
    ASSERT_EQ(lib.SetInt(handle, "State/Done", 1), INIFILE_S_OK);
    // Any folder entry other than the settings file and its lock file fails the test.
    for (const auto& entry : std::filesystem::directory_iterator(folder.GetPath()))
        EXPECT_TRUE(entry.path().filename() == "UserSettings.ini" ||
                    entry.path().filename() == ".UserSettings.ini.lock")
            << entry.path();
}

} // namespace
