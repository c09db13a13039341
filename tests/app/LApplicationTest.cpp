/*
 * These tests check how LApplication reads its command line and where it keeps its settings. The
 * two static parsers are fed tables of command lines, and each case is compared against the result
 * it should give. The other tests build an application object with Make and check what it stores
 * and reports. The fixture points XDG_CONFIG_HOME and XDG_DATA_HOME into a temporary folder, so
 * every settings file a test writes lands there. Each test shuts its object down before
 * StoredRendererType reads the file back through a second, fresh object.
 */
#include "app/LApplication.h"

#include "framework/application/LIniFileManager.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Tavik
{
namespace
{

using Orvo::RCPtr;
using Orvo::StringW;

class LApplicationTest : public ::testing::Test
{
protected:
    // Every test builds its application the same way, with null pointers and an empty string for
    // all four constructor arguments.
    RCPtr<LApplication> Make() { return MakeRC<LApplication>(nullptr, nullptr, StringW(), nullptr); }

    // RendererType as a fresh application object reads it, or -7 when the file does not hold it.
    std::int32_t StoredRendererType()
    {
        const RCPtr<LApplication> reader = Make();
        std::int32_t value = -7;
        // -7 is both the starting value and the default given to GetInt, so a missing key returns
        // -7 whether or not GetInt writes to value.
        reader->GetIniFileManager()->GetInt(reader->GetSettingsFile(0), LApplication::RendererTypeKey, -7,
                                            value);
        reader->Shutdown();
        return value;
    }

    Orvo::Test::TemporaryFolder m_folder;
    // This member must stay declared after m_folder, because its initialiser uses m_folder's path
    // and members are built in declaration order; it is also destroyed first, so the environment
    // is restored before the folder goes.
    Orvo::Test::ScopedEnvironment m_environment{{"XDG_CONFIG_HOME", m_folder.GetPath() + "/config"},
                                                {"XDG_DATA_HOME", m_folder.GetPath() + "/data"}};
};

TEST_F(LApplicationTest, OptionsAreTheTextsAfterADashOrSlash)
{
    struct Case
    {
        const char* commandLine;
        std::vector<std::string> options;
    };
    // An option runs from a dash or slash up to the next slash or space, so "a -one/two -three
    // four" gives one, two and three. A lone "-" gives one empty option, and a word with no
    // leading mark gives none.
    const Case cases[] = {
        {"", {}},
        {"renderer_gdi", {}},
        {"-renderer_gdi", {"renderer_gdi"}},
        {"/renderer_gdi", {"renderer_gdi"}},
        {"a -one/two -three four", {"one", "two", "three"}},
        {"-", {""}},
        {"x -renderer_gdix", {"renderer_gdix"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.commandLine);
        EXPECT_EQ(LApplication::FindOptions(c.commandLine), c.options);
    }
}

TEST_F(LApplicationTest, OptionValuesAreTheWordAfterTheOption)
{
    struct Case
    {
        const char* commandLine;
        std::optional<std::string> skin;
    };
    // The name must follow a double dash and be followed directly by "=", so "--skins=" does not
    // match. "x--skin=" does not match either. "--skin=" gives an empty string, which is distinct
    // from no value, and the value stops at the next space.
    const Case cases[] = {
        {"--skin=TavikDetailed", "TavikDetailed"},
        {"-renderer_gdi --skin=TavikDefault --scale=2", "TavikDefault"},
        {"--skin=", ""},
        {"--skins=TavikDetailed", std::nullopt},
        {"x--skin=TavikDetailed", std::nullopt},
        {"-DEBUG_CONSOLE", std::nullopt},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.commandLine);
        EXPECT_EQ(LApplication::FindOptionValue(c.commandLine, LApplication::SkinOption), c.skin);
    }
}

TEST_F(LApplicationTest, RendererGdiOptionStoresTheRendererType)
{
    struct Case
    {
        const wchar_t* commandLine;
        bool stores;
    };
    // Only the exact option stores the value, so "-renderer_gdix" and the bare word "renderer_gdi"
    // leave the key absent.
    const Case cases[] = {
        {L"-renderer_gdi", true}, {L"/renderer_gdi", true},   {L"x -renderer_gdi -DEBUG_CONSOLE", true},
        {L"renderer_gdi", false}, {L"-renderer_gdix", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(StringW(c.commandLine).Convert().GetData());
        // Each case gets its own config folder, so a value stored by an earlier true case cannot
        // make a later false case read 1.
        Orvo::Test::TemporaryFolder config;
        m_environment.Set("XDG_CONFIG_HOME", config.GetPath());
        const RCPtr<LApplication> application = Make();
        ASSERT_NE(application->GetSettingsFile(0), 0);
        application->ProcessCommandLine(c.commandLine);
        application->Shutdown();
        // 1 is what the option stores, and -7 is StoredRendererType's answer when the key is
        // missing.
        EXPECT_EQ(StoredRendererType(), c.stores ? 1 : -7);
    }
}

TEST_F(LApplicationTest, RendererTypeIsReadOnceAndDefaultsTo2D)
{
    const RCPtr<LApplication> application = Make();
    // A fresh settings file gives 1. After the key is set to 0 the same object still answers 1, so
    // the value is read once and then kept.
    EXPECT_EQ(application->GetRendererType(), 1);
    application->GetIniFileManager()->SetInt(application->GetSettingsFile(0), LApplication::RendererTypeKey,
                                             0);
    EXPECT_EQ(application->GetRendererType(), 1);
    application->Shutdown();
}

TEST_F(LApplicationTest, SettingsFoldersAreNamedAfterTheInstallerId)
{
    const RCPtr<LApplication> application = Make();
    // Folder 2 lies under XDG_CONFIG_HOME and folder 3 under XDG_DATA_HOME, each under a vendor
    // folder and then the installer id.
    const std::string shared = application->GetFolder(2).Convert().GetData();
    const std::string user = application->GetFolder(3).Convert().GetData();
    EXPECT_EQ(shared, m_folder.GetPath() + "/config/Corvane/{7D1C52A4-3E0B-4F6A-9C1D-2B8E5F0A6C13}");
    EXPECT_EQ(user, m_folder.GetPath() + "/data/Corvane/{7D1C52A4-3E0B-4F6A-9C1D-2B8E5F0A6C13}");
    EXPECT_TRUE(application->GetFolder(1) == L"::");
    EXPECT_EQ(application->GetSettingsFile(2), 0);
    EXPECT_TRUE(application->GetSettingsVersion() == L"1_0_0");
    EXPECT_TRUE(application->GetMainControlName() == L"mainControl");
    EXPECT_TRUE(application->GetProductVersion() == L"1.0.0");
    for (const wchar_t* name : {L"UI_CURSOR_SPLIT_V", L"UI_CURSOR_SPLIT_H", L"UI_CURSOR_ROTATE",
                                L"UI_CURSOR_MAG", L"UI_CURSOR_MAG_PLUS", L"UI_CURSOR_MAG_MINUS"})
        EXPECT_FALSE(application->GetCursor(name));
    application->Shutdown();
}

} // namespace
} // namespace Tavik
