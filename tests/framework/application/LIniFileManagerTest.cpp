/*
 * Tests for LIniFileManager, which loads a settings library and passes each settings operation to
 * it. Every test works on files in its own temporary folder. Calling Load with an empty path loads
 * the library beside the program; Open then gives a handle that every other call takes. Each test
 * checks the return code (S_OK, S_FALSE, E_FAIL or a library error code) and what each output
 * parameter holds afterwards, including after a failure.
 */
#include "framework/application/LIniFileManager.h"

#include "framework/objectbase/RCPtr.h"
#include "framework/utilities/StringConversion.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace Orvo
{
namespace
{

const StringW Version(L"1_0_0");
const StringW Product(L"Control Panel");

class LIniFileManagerTest : public ::testing::Test
{
protected:
    // Builds a wide path inside the fixture's temporary folder, so "s.ini" becomes the folder path
    // plus "/s.ini".
    StringW File(const char* name) const { return Wide(folder.Path() + "/" + name); }

    // Opens with the fixed Version and Product and expects S_OK and a nonzero handle; the handle
    // is returned even when these expectations fail, so the test runs on.
    int32_t OpenFile(const char* name)
    {
        int32_t handle = 0;
        EXPECT_EQ(manager->Open(File(name), Version, Product, handle), S_OK);
        EXPECT_NE(handle, 0);
        return handle;
    }

    // Each test gets a fresh manager; ValuesStayForTheNextRun replaces it partway through.
    RCPtr<LIniFileManager> manager{MakeRC<LIniFileManager>()};
    Orvo::Test::TemporaryFolder folder;
};

// Unload gives S_FALSE when nothing is loaded. Once a library is loaded, Load gives S_FALSE even
// when it names another folder. The binary folder is accepted with or without a trailing slash.
TEST_F(LIniFileManagerTest, LoadsTheLibraryBesideTheProgramOnce)
{
    EXPECT_EQ(manager->Unload(), S_FALSE);
    EXPECT_EQ(manager->Load(StringW()), S_OK);
    EXPECT_EQ(manager->Load(StringW()), S_FALSE);
    EXPECT_EQ(manager->Load(Wide(folder.Path())), S_FALSE);
    EXPECT_EQ(manager->Unload(), S_OK);
    EXPECT_EQ(manager->Unload(), S_FALSE);
    for (const std::string& binFolder : {std::string(ORVO_BIN_DIR), std::string(ORVO_BIN_DIR "/")})
    {
        EXPECT_EQ(manager->Load(Wide(binFolder)), S_OK) << binFolder;
        EXPECT_EQ(manager->Unload(), S_OK);
    }
}

TEST_F(LIniFileManagerTest, EveryOperationReachesTheLibrary)
{
    ASSERT_EQ(manager->Load(StringW()), S_OK);
    const int32_t handle = OpenFile("UserSettings.ini");

    EXPECT_EQ(manager->SetInt(handle, L"CurrentSkinIndex", 2), S_OK);
    int32_t value = 0;
    EXPECT_EQ(manager->GetInt(handle, L"CurrentSkinIndex", 0, value), S_OK);
    EXPECT_EQ(value, 2);
    // A missing key gives S_FALSE and writes the supplied default, 9, into the output.
    EXPECT_EQ(manager->GetInt(handle, L"Missing", 9, value), S_FALSE);
    EXPECT_EQ(value, 9);

    // Umlauts, a check mark and a character outside the basic plane check that wide text survives
    // the round trip through the library.
    const StringW text(L"Gr\u00FC\u00DFe \u2713 \U0001F3B5");
    EXPECT_EQ(manager->SetString(handle, L"Skins/Name", text), S_OK);
    StringW read;
    EXPECT_EQ(manager->GetString(handle, L"Skins/Name", L"", read), S_OK);
    EXPECT_TRUE(read == text);
    EXPECT_EQ(manager->GetString(handle, L"Skins/Missing", L"fallback", read), S_FALSE);
    EXPECT_TRUE(read == L"fallback");

    EXPECT_TRUE(manager->NodeExists(handle, L"Skins"));
    EXPECT_TRUE(manager->NodeExists(handle, L"Skins/Name"));
    EXPECT_FALSE(manager->NodeExists(handle, L"Nowhere"));

    int32_t count = -1;
    EXPECT_EQ(manager->GetKeyCount(handle, L"Skins", count), S_OK);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(manager->GetKeyNameAt(handle, L"Skins", 0, read), S_OK);
    EXPECT_TRUE(read == L"Name");
    // Index 1 is past the count of 1, so the call gives INIFILE_E_BOUNDS and empties the output.
    EXPECT_EQ(manager->GetKeyNameAt(handle, L"Skins", 1, read), INIFILE_E_BOUNDS);
    EXPECT_TRUE(read.IsEmpty());

    EXPECT_EQ(manager->SetArrayCount(handle, L"Skins/Recent", 2), S_OK);
    EXPECT_EQ(manager->SetArrayItemAt(handle, L"Skins/Recent", 0, L"first"), S_OK);
    EXPECT_EQ(manager->SetArrayItemAt(handle, L"Skins/Recent", 1, L"second"), S_OK);
    // Removing item 0 of two shifts "second" to index 0 and leaves a count of 1.
    EXPECT_EQ(manager->RemoveArrayItemAt(handle, L"Skins/Recent", 0), S_OK);
    EXPECT_EQ(manager->GetArrayCount(handle, L"Skins/Recent", count), S_OK);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(manager->GetArrayItemAt(handle, L"Skins/Recent", 0, read), S_OK);
    EXPECT_TRUE(read == L"second");

    EXPECT_EQ(manager->Write(handle), S_OK);
    EXPECT_EQ(manager->Close(handle, 0), S_OK);
    // A closed handle is no longer valid, so closing it again gives INIFILE_E_HANDLE.
    EXPECT_EQ(manager->Close(handle, 0), INIFILE_E_HANDLE);
}

TEST_F(LIniFileManagerTest, ValuesStayForTheNextRun)
{
    ASSERT_EQ(manager->Load(StringW()), S_OK);
    EXPECT_EQ(manager->SetInt(OpenFile("AppSettings.ini"), L"RendererType", 0), S_OK);
    // No Write or Close is called through the first manager, yet a fresh manager must read the
    // stored 0 back from the file.
    manager = new LIniFileManager;
    ASSERT_EQ(manager->Load(StringW()), S_OK);
    // Both the start value and the default are 1, so only a stored 0 passes.
    int32_t rendererType = 1;
    EXPECT_EQ(manager->GetInt(OpenFile("AppSettings.ini"), L"RendererType", 1, rendererType), S_OK);
    EXPECT_EQ(rendererType, 0);
}

TEST_F(LIniFileManagerTest, LongTextsKeepTheirFirst1023Bytes)
{
    ASSERT_EQ(manager->Load(StringW()), S_OK);
    const int32_t handle = OpenFile("s.ini");
    // 1023 bytes are kept whole, while 1024 and 2000 are cut to 1023. Both plain values and array
    // items are checked.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {std::string(1023, 'a'), std::string(1023, 'a')},
        {std::string(1024, 'b'), std::string(1023, 'b')},
        {std::string(2000, 'c'), std::string(1023, 'c')},
    };
    for (const auto& [stored, expected] : cases)
    {
        ASSERT_EQ(manager->SetString(handle, L"Text", Wide(stored)), S_OK);
        StringW read;
        EXPECT_EQ(manager->GetString(handle, L"Text", L"", read), S_OK);
        EXPECT_EQ(Narrow(read), expected) << stored.size();
        ASSERT_EQ(manager->SetArrayCount(handle, L"List", 1), S_OK);
        ASSERT_EQ(manager->SetArrayItemAt(handle, L"List", 0, Wide(stored)), S_OK);
        EXPECT_EQ(manager->GetArrayItemAt(handle, L"List", 0, read), S_OK);
        EXPECT_EQ(Narrow(read), expected) << stored.size();
    }
}

// Every operation with its prepared outputs, run where no library is loaded.
struct PreparedOutputs
{
    int32_t handle = 5;
    int32_t value = 5;
    int32_t count = 5;
    StringW text = L"stale";
};

// Loading from the empty temporary folder fails, and Unload's S_FALSE shows nothing stayed loaded.
// The outputs start at 5 and "stale", so each reset is visible. The handle and counts become 0,
// GetInt and GetString hand back their defaults, and names and items become empty. The final check
// shows no file was created.
TEST_F(LIniFileManagerTest, WithoutTheLibraryEveryOperationFailsWithItsPreparedOutputs)
{
    EXPECT_EQ(manager->Load(Wide(folder.Path())), E_FAIL);
    EXPECT_EQ(manager->Unload(), S_FALSE);
    PreparedOutputs out;
    EXPECT_EQ(manager->Open(File("s.ini"), Version, Product, out.handle), E_FAIL);
    EXPECT_EQ(out.handle, 0);
    EXPECT_EQ(manager->Write(1), E_FAIL);
    EXPECT_FALSE(manager->NodeExists(1, L"Key"));
    EXPECT_EQ(manager->Close(1, 1), E_FAIL);
    EXPECT_EQ(manager->GetInt(1, L"RendererType", 1, out.value), E_FAIL);
    EXPECT_EQ(out.value, 1);
    EXPECT_EQ(manager->SetInt(1, L"RendererType", 0), E_FAIL);
    EXPECT_EQ(manager->GetString(1, L"Key", L"default", out.text), E_FAIL);
    EXPECT_TRUE(out.text == L"default");
    EXPECT_EQ(manager->SetString(1, L"Key", L"x"), E_FAIL);
    EXPECT_EQ(manager->GetKeyCount(1, L"", out.count), E_FAIL);
    EXPECT_EQ(out.count, 0);
    out.text = L"stale";
    EXPECT_EQ(manager->GetKeyNameAt(1, L"", 0, out.text), E_FAIL);
    EXPECT_TRUE(out.text.IsEmpty());
    out.count = 5;
    EXPECT_EQ(manager->GetArrayCount(1, L"List", out.count), E_FAIL);
    EXPECT_EQ(out.count, 0);
    EXPECT_EQ(manager->SetArrayCount(1, L"List", 2), E_FAIL);
    out.text = L"stale";
    EXPECT_EQ(manager->GetArrayItemAt(1, L"List", 0, out.text), E_FAIL);
    EXPECT_TRUE(out.text.IsEmpty());
    EXPECT_EQ(manager->SetArrayItemAt(1, L"List", 0, L"x"), E_FAIL);
    EXPECT_EQ(manager->RemoveArrayItemAt(1, L"List", 0), E_FAIL);
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

// After Unload the old handle no longer reaches the library: calls give E_FAIL and the read hands
// back its default 3.
TEST_F(LIniFileManagerTest, AfterUnloadTheLibraryIsNotCalled)
{
    ASSERT_EQ(manager->Load(StringW()), S_OK);
    const int32_t handle = OpenFile("s.ini");
    ASSERT_EQ(manager->Unload(), S_OK);
    int32_t value = 0;
    EXPECT_EQ(manager->GetInt(handle, L"Key", 3, value), E_FAIL);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(manager->SetInt(handle, L"Key", 1), E_FAIL);
}

// The partial library exports only OpenIniFile and GetIniValueStr. Load reports E_FAIL yet keeps
// it loaded, so the second Load gives S_FALSE and Unload gives S_OK. Open answers with the
// library's fixed handle 7, and entries the library lacks give E_FAIL with default outputs.
TEST_F(LIniFileManagerTest, IncompleteLibraryStaysLoadedAndItsMissingEntriesFail)
{
    const StringW partial = Wide(ORVO_BIN_DIR "/partial-ini");
    EXPECT_EQ(manager->Load(partial), E_FAIL);
    EXPECT_EQ(manager->Load(partial), S_FALSE);
    int32_t handle = 0;
    EXPECT_EQ(manager->Open(L"any.ini", Version, Product, handle), S_OK);
    EXPECT_EQ(handle, 7);
    int32_t value = 0;
    EXPECT_EQ(manager->GetInt(handle, L"Key", 4, value), E_FAIL);
    EXPECT_EQ(value, 4);
    EXPECT_FALSE(manager->NodeExists(handle, L"Key"));

    // Other results leave the prepared text; after a second read the text is cut at 1023 bytes
    // whatever that read returned; a buffer without terminator is never read past its end.
    const std::vector<std::tuple<const wchar_t*, HRESULT, std::string>> reads = {
        {L"Other", 5, "default"},
        {L"LongThenFails", E_FAIL, std::string(1023, 'y')},
        {L"NonsenseSize", INIFILE_E_BUFFER_TOO_SMALL, ""},
        {L"Unterminated", S_OK, std::string(1023, 'u')},
    };
    // "Other" returns the unknown code 5, which is passed through unchanged. "NonsenseSize"
    // reports a needed size of -5 and gives empty text. "Unterminated" fills the whole buffer with
    // no terminator.
    for (const auto& [key, result, text] : reads)
    {
        StringW read;
        EXPECT_EQ(manager->GetString(handle, key, L"default", read), result) << Narrow(key);
        EXPECT_EQ(Narrow(read), text) << Narrow(key);
    }
    EXPECT_EQ(manager->Unload(), S_OK);
}

} // namespace
} // namespace Orvo
