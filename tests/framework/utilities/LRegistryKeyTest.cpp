/*
 * Tests LRegistryKey reading from a text store file kept per root in a store folder. The fixture
 * makes a private temporary folder and points the registry's folder setting at it, then restores
 * the old setting afterwards, because that setting is shared across the process. WriteStore
 * replaces a root's file with the given text. The format used here is a header line, bracketed key
 * paths and quoted name=value lines holding text, dword or hex data, with @ naming the default
 * value. Tests cover reading values, listing and opening subkeys, and refusing damaged or
 * untrusted stores.
 */
#include "framework/utilities/LRegistryKey.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace Orvo
{
namespace
{

constexpr const char* Header = "orvo-registry-store 1\n";

// Points the registry at a store folder of the test's own and removes it afterwards.
class LRegistryKeyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "registry-test-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place and creates the folder, so pattern has to be a
        // writable buffer.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        m_previousFolder = LRegistryKey::GetStoreFolder();
        LRegistryKey::SetStoreFolder(m_folder);
    }

    void TearDown() override
    {
        LRegistryKey::SetStoreFolder(m_previousFolder);
        std::filesystem::remove_all(m_folder);
    }

    void WriteStore(LRegistryKey::Root root, const std::string& text)
    {
        // Truncated so that a shorter store never keeps the tail of an earlier, longer one.
        std::ofstream(LRegistryKey::GetStoreFile(root), std::ios::binary | std::ios::trunc) << text;
    }

    std::string m_folder;
    std::string m_previousFolder;
};

// "a\\a\\...": a key path of `depth` levels.
std::string DeepPath(std::size_t depth)
{
    // DeepPath(3) gives a\a\a: the first level, then one "\a" for each further level.
    std::string path = "a";
    for (std::size_t level = 1; level < depth; ++level)
        path += "\\a";
    return path;
}

const std::string DriverStore = std::string(Header) +
                                "# written by the driver package's installer\n"
                                "[Software\\Corvane\\Audio\\Drivers\\{0B6E-42}]\n"
                                "\"SoftwarePath\"=\"/opt/corvane/audio\"\n"
                                "\"DeviceInterfaceLib\"=\"DeviceInterface.so\"\n"
                                "\"Quoted\"=\"say \\\"h\xc3\xa9\\\" \\\\ back\"\n"
                                "\"Count\"=dword:0000002a\n"
                                "\"Record\"=hex:10,00,00,00,00,00,00,00,02,00,00,00,07,00,00,00\n"
                                "\"Broken\"=hex:10,00,00,00,01,00,00,00,02,00,00,00,07,00,00,00\n"
                                "[Software\\Corvane\\Audio\\Drivers\\Other]\n"
                                "@=\"default\"\n";

TEST_F(LRegistryKeyTest, TextValuesReadAsUtf8Text)
{
    WriteStore(LRegistryKey::LocalMachine, DriverStore);
    LRegistryKey key(LRegistryKey::LocalMachine, L"Software\\Corvane\\Audio\\Drivers\\{0B6E-42}");
    VariantEx value;
    ASSERT_EQ(key.GetValue(L"SoftwarePath", value), S_OK);
    ASSERT_EQ(value.GetKind(), VariantKind::Text);
    EXPECT_STREQ(value.GetText(), "/opt/corvane/audio");
    // The size counts the terminating zero, as sizeof of the literal does.
    EXPECT_EQ(value.GetSize(), sizeof("/opt/corvane/audio"));
    ASSERT_EQ(key.GetValue(L"Quoted", value), S_OK);
    EXPECT_STREQ(value.GetText(), "say \"h\xc3\xa9\" \\ back");
    // Reading a value opens the store only for that call; it does not leave the key open.
    EXPECT_FALSE(key.IsOpen());
}

TEST_F(LRegistryKeyTest, BinaryValuesHoldOneSerializedValue)
{
    WriteStore(LRegistryKey::LocalMachine, DriverStore);
    LRegistryKey key(LRegistryKey::LocalMachine, L"Software\\Corvane\\Audio\\Drivers\\{0B6E-42}");
    VariantEx value("unchanged");
    ASSERT_EQ(key.GetValue(L"Record", value), S_OK);
    EXPECT_EQ(value.GetKind(), VariantKind::Int32);
    EXPECT_EQ(value.ToInt32(), 7);

    // Four bytes cannot be a record; a record with its reserved word set is none either.
    for (const wchar_t* name : {L"Count", L"Broken"})
    {
        VariantEx untouched("unchanged");
        // Both calls still return S_OK, and only the preset text shows that nothing was read, so
        // callers have to check the value and not just the code.
        EXPECT_EQ(key.GetValue(name, untouched), S_OK);
        EXPECT_STREQ(untouched.GetText(), "unchanged");
    }
}

TEST_F(LRegistryKeyTest, MissingValuesKeysAndRootsFail)
{
    WriteStore(LRegistryKey::LocalMachine, DriverStore);
    LRegistryKey key(LRegistryKey::LocalMachine, L"Software\\Corvane\\Audio\\Drivers\\{0B6E-42}");
    VariantEx value;
    EXPECT_EQ(key.GetValue(L"Missing", value), E_FAIL);
    EXPECT_FALSE(key.IsOpen());
    // Value names match case-sensitively.
    EXPECT_EQ(key.GetValue(L"softwarepath", value), E_FAIL);

    EXPECT_EQ(LRegistryKey(LRegistryKey::LocalMachine, L"Software\\Nobody").Open(), E_FAIL);
    // No store is written for CurrentUser in this test, so that root fails just as the unknown
    // root 7 does.
    EXPECT_EQ(LRegistryKey(LRegistryKey::CurrentUser, L"Software").Open(), E_FAIL);
    EXPECT_EQ(LRegistryKey(7, L"Software").Open(), E_FAIL);
}

TEST_F(LRegistryKeyTest, OpenKeepsTheKeyUntilDestruction)
{
    WriteStore(LRegistryKey::LocalMachine, DriverStore);
    LRegistryKey key(LRegistryKey::LocalMachine, L"Software\\Corvane");
    EXPECT_EQ(key.Open(), S_OK);
    // A second Open on a key that is already open returns S_FALSE.
    EXPECT_EQ(key.Open(), S_FALSE);
    // The listing still succeeds after the file is deleted, so the open key works from what it
    // read when it was opened; only the direct child Audio is listed, even though deeper sections
    // exist.
    std::filesystem::remove(LRegistryKey::GetStoreFile(LRegistryKey::LocalMachine));
    Array<StringW> names;
    EXPECT_EQ(key.GetSubKeyNames(names), S_OK);
    ASSERT_EQ(names.GetCount(), 1);
    EXPECT_EQ(*names.GetAt(0), StringW(L"Audio"));
}

TEST_F(LRegistryKeyTest, SubKeysAreListedInStoreOrderAndOpenedByExactName)
{
    WriteStore(LRegistryKey::LocalMachine, DriverStore);
    LRegistryKey drivers(LRegistryKey::LocalMachine, L"Software\\Corvane\\Audio\\Drivers");
    Array<StringW> names;
    ASSERT_EQ(drivers.GetSubKeyNames(names), S_OK);
    ASSERT_EQ(names.GetCount(), 2);
    EXPECT_EQ(*names.GetAt(0), StringW(L"{0B6E-42}"));
    EXPECT_EQ(*names.GetAt(1), StringW(L"Other"));

    // Subkeys open only by exact, case-sensitive name; neither "other" nor the prefix "Oth"
    // matches.
    EXPECT_EQ(drivers.OpenSubKey(L"other"), nullptr);
    EXPECT_EQ(drivers.OpenSubKey(L"Oth"), nullptr);
    const RCPtr<LRegistryKey> other = drivers.OpenSubKey(L"Other");
    ASSERT_NE(other, nullptr);
    VariantEx value;
    // An empty name reads the default value, which the store writes as @.
    ASSERT_EQ(other->GetValue(L"", value), S_OK);
    EXPECT_STREQ(value.GetText(), "default");
}

TEST_F(LRegistryKeyTest, DamagedStoresReadAsMissing)
{
    const std::string section = "[Software\\Corvane]\n";
    // Any one fault makes the whole store unreadable instead of skipping the bad line. The cases
    // cover the header, values before any key, quoting, escapes, dword and hex digits, unknown
    // types, duplicate and empty names, malformed key paths, a zero byte (kept by the length 20),
    // control characters, name length and path depth.
    const std::string cases[] = {
        "",
        "orvo-registry-store 2\n" + section,
        std::string(Header) + "\"Orphan\"=\"value before any key\"\n",
        std::string(Header) + section + "\"Unterminated=\"x\"\n",
        std::string(Header) + section + "\"Name\"=\"unterminated\n",
        std::string(Header) + section + "\"Name\"=\"x\" trailing\n",
        std::string(Header) + section + "\"Name\"=\"bad \\escape\"\n",
        std::string(Header) + section + "\"Name\"=dword:123\n",
        std::string(Header) + section + "\"Name\"=dword:0000000g\n",
        std::string(Header) + section + "\"Name\"=hex:1,02\n",
        std::string(Header) + section + "\"Name\"=hex:01,\n",
        std::string(Header) + section + "\"Name\"=qword:00\n",
        std::string(Header) + section + "\"Name\"=\"a\"\n\"Name\"=\"b\"\n",
        std::string(Header) + section + "\"\"=\"empty names are written @\"\n",
        std::string(Header) + "[Software\\\\Corvane]\n",
        std::string(Header) + "[\\Software]\n",
        std::string(Header) + "[Software\n",
        std::string(Header) + section + std::string("\"Name\"=\"nul\0inside\"\n", 20),
        std::string(Header) + "[" + std::string(256, 'k') + "]\n",
        std::string(Header) + section + "\"Name\"=\"del\x7f\"\n",
        std::string(Header) + section + "[" + DeepPath(RegistryStore::MaxKeyDepth + 1) + "]\n",
        std::string(Header) + section + "[" + DeepPath(32768) + "]\n",
        std::string(Header) + section + "[" + std::string(255, 'k') + "\\" + std::string(255, 'k') + "\\k]\n",
    };
    for (const std::string& text : cases)
    {
        SCOPED_TRACE(text);
        WriteStore(LRegistryKey::LocalMachine, text);
        EXPECT_EQ(LRegistryKey(LRegistryKey::LocalMachine, L"Software\\Corvane").Open(), E_FAIL);
    }
    // CRLF endings, ; comments and an empty hex value are accepted, which shows the failures above
    // come from the faults themselves.
    WriteStore(LRegistryKey::LocalMachine, std::string(Header) + section + "\r\n; comment\r\n\"A\"=hex:\r\n");
    EXPECT_EQ(LRegistryKey(LRegistryKey::LocalMachine, L"Software\\Corvane").Open(), S_OK);
}

TEST_F(LRegistryKeyTest, KeysAtTheDepthLimitNameEveryLevel)
{
    // Only the deepest key is written as a section, yet every level above it must exist and list
    // its one child.
    WriteStore(LRegistryKey::LocalMachine,
               std::string(Header) + "[" + DeepPath(RegistryStore::MaxKeyDepth) + "]\n\"V\"=\"deep\"\n");
    std::wstring path = L"a";
    // Walks levels 1 to MaxKeyDepth - 1, adding one level each time, so path has MaxKeyDepth
    // levels when the value is read.
    for (std::size_t depth = 1; depth < RegistryStore::MaxKeyDepth; ++depth)
    {
        Array<StringW> names;
        ASSERT_EQ(LRegistryKey(LRegistryKey::LocalMachine, path.c_str()).GetSubKeyNames(names), S_OK);
        ASSERT_EQ(names.GetCount(), 1);
        EXPECT_TRUE(*names.GetAt(0) == StringW(L"a"));
        path += L"\\a";
    }
    VariantEx value;
    ASSERT_EQ(LRegistryKey(LRegistryKey::LocalMachine, path.c_str()).GetValue(L"V", value), S_OK);
    EXPECT_STREQ(value.GetText(), "deep");
}

TEST_F(LRegistryKeyTest, StoresOthersCouldChangeOrTooLargeAreRefused)
{
    namespace fs = std::filesystem;
    const std::string file = LRegistryKey::GetStoreFile(LRegistryKey::LocalMachine);
    // An owner id meant to differ from the test's own user.
    constexpr uid_t Nobody = 65534;
    // Each makes the store untrusted; false when this user cannot set the case up.
    const std::function<bool()> setups[] = {
        [&] { return fs::permissions(file, fs::perms::others_write, fs::perm_options::add), true; },
        [&] { return fs::permissions(file, fs::perms::group_write, fs::perm_options::add), true; },
        [&] { return chown(file.c_str(), Nobody, Nobody) == 0; },
        [&] { return fs::permissions(m_folder, fs::perms::others_write, fs::perm_options::add), true; },
        [&] { return chown(m_folder.c_str(), Nobody, Nobody) == 0; },
        [&]
        {
            // The file becomes a symlink to the same content, so the link alone is what makes Open
            // fail.
            fs::rename(file, file + ".real");
            fs::create_symlink(file + ".real", file);
            return true;
        },
        [&] { return fs::remove(file) && mkfifo(file.c_str(), 0644) == 0; },
        [&]
        {
            // The header, the key line and MaxFileSize '#' characters together put the file over
            // the size limit.
            WriteStore(LRegistryKey::LocalMachine, std::string(Header) + "[Software]\n" +
                                                       std::string(RegistryStore::MaxFileSize, '#') + "\n");
            return true;
        },
    };
    // Each round rebuilds the folder as owner-only, writes the good store and checks that it
    // opens, so the later failure comes from that round's setup alone.
    for (std::size_t i = 0; i < std::size(setups); ++i)
    {
        SCOPED_TRACE(i);
        fs::remove_all(m_folder);
        fs::create_directory(m_folder);
        fs::permissions(m_folder, fs::perms::owner_all);
        WriteStore(LRegistryKey::LocalMachine, DriverStore);
        ASSERT_EQ(LRegistryKey(LRegistryKey::LocalMachine, L"Software").Open(), S_OK);
        // chown needs privileges the test may not have; in that case the round is skipped rather
        // than failed.
        if (!setups[i]())
            continue;
        EXPECT_EQ(LRegistryKey(LRegistryKey::LocalMachine, L"Software").Open(), E_FAIL);
    }
}

TEST_F(LRegistryKeyTest, SubKeysKeepRootAndPath)
{
    WriteStore(LRegistryKey::CurrentUser, std::string(Header) + "[A\\B\\C]\n\"V\"=\"deep\"\n");
    // The returned subkey keeps its root and full path after the temporary parent is gone: b is
    // A\B, and c, opened from b, is A\B\C under CurrentUser.
    const RCPtr<LRegistryKey> b = LRegistryKey(LRegistryKey::CurrentUser, L"A", true).OpenSubKey(L"B");
    ASSERT_NE(b, nullptr);
    const RCPtr<LRegistryKey> c = b->OpenSubKey(L"C");
    ASSERT_NE(c, nullptr);
    VariantEx value;
    ASSERT_EQ(c->GetValue(L"V", value), S_OK);
    EXPECT_STREQ(value.GetText(), "deep");
}

} // namespace
} // namespace Orvo
