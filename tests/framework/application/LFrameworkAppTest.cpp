#include "framework/application/LFrameworkApp.h"

#include "framework/application/FrameworkControlClasses.h"
#include "framework/application/LApplicationBase.h"
#include "framework/application/LIniFileManager.h"
#include "framework/application/VersionRecord.h"
#include "framework/controlbase/ControlTreeDump.h"
#include "framework/controlbase/LControl.h"
#include "framework/controlbase/LStandInControl.h"
#include "framework/renderer/LFont.h"
#include "framework/renderer/LFontFileInfo.h"
#include "framework/renderer/LGDIRenderer.h"
#include "framework/renderer/LRecordingRenderer.h"
#include "framework/utilities/StringConversion.h"
#include "resources/EmbeddedResources.h"
#include "tests/framework/renderer/FontFileWriter.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/RenderedFrame.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace Orvo
{
namespace
{

// Only a product name is given; the test factories use the same name, "Skin Test".
const VersionRecord& TestVersion()
{
    static const VersionRecord record({{0x0409, 1200, {{L"ProductName", L"Skin Test"}}}});
    return record;
}

// An application object without a shell: its user settings are one file in a folder of the test
// (none when the path is empty) and its platform font is fixed, or fails.
class SkinApplication : public LApplicationBase
{
public:
    // The settings path is kept as given; an empty path means the application has no user settings
    // file.
    SkinApplication(const RCPtr<LControlFactory>& factory, std::string userSettings)
        : LApplicationBase(factory, nullptr, StringW(), TestVersion(), nullptr),
          m_userSettingsPath(std::move(userSettings))
    {
    }
    // Id 0 means no file was opened, so only an opened file is closed here.
    ~SkinApplication() override
    {
        if (m_userSettings != 0)
            GetIniFileManager()->Close(m_userSettings, 0);
    }

    StringW GetMainControlName() const override { return L"mainControl"; }
    std::int32_t GetRendererType() override { return 1; }
    // Always reports the same font and returns fontResult, which a test sets to E_FAIL to make the
    // font query fail.
    HRESULT GetSystemFont(StringW& name, float& size, std::int32_t& style) const override
    {
        name = L"Platform Sans";
        size = 13.5f;
        style = 6;
        return fontResult;
    }
    // The file is opened on first request and cached in m_userSettings, so later calls return the
    // same id; any other file, or an empty path, gives 0.
    std::int32_t GetSettingsFile(std::int32_t which) override
    {
        if (which != UserSettings || m_userSettingsPath.empty())
            return 0;
        if (m_userSettings == 0)
            GetIniFileManager()->Open(StringW(m_userSettingsPath.c_str()), L"1_0_0", L"Skin Test",
                                      m_userSettings);
        return m_userSettings;
    }

    // The stored "CurrentSkinIndex", or -7 when the file does not hold it.
    std::int32_t GetStoredSkinIndex()
    {
        // -7 is the default handed to GetInt, so it comes back whenever the key is missing.
        std::int32_t value = -7;
        GetIniFileManager()->GetInt(GetSettingsFile(UserSettings), CurrentSkinIndexKey, -7, value);
        return value;
    }
    void StoreSkinIndex(std::int32_t index)
    {
        // Written to disk at once, so another application object on the same path reads the value
        // back.
        GetIniFileManager()->SetInt(GetSettingsFile(UserSettings), CurrentSkinIndexKey, index);
        GetIniFileManager()->Write(GetSettingsFile(UserSettings));
    }

    HRESULT fontResult = S_OK;

private:
    std::string m_userSettingsPath;
    std::int32_t m_userSettings = 0;
};

// One self-sized panel of 324 by 200, named as the main control.
constexpr std::string_view SkinBody =
    R"(<SubControl Class="Framework.Panel" Name="mainControl" XSizeToControl="Self" XSizeAbs="324")"
    R"( YSizeToControl="Self" YSizeAbs="200"/>)";

// As many skins as asked, each with a main control; the first keeps the platform's font size and
// style, the others set a font of their own.
RCPtr<LControlFactory> FactoryWithSkins(int count)
{
    std::string document = "<Orvo_Skin_Definitions><Skins>";
    for (int i = 0; i < count; ++i)
    {
        // Skin0 asks for FontSize 0.5 and FontStyle -1, which the font test expects to keep the
        // platform's size and style; every other skin sets Courier, 12, style 1.
        document += i == 0 ? R"(<Skin Name="Skin0" FontSize="0.5" FontStyle="-1">)"
                           : R"(<Skin Name="Skin)" + std::to_string(i) +
                                 R"(" FontName="Courier" FontSize="12" FontStyle="1">)";
        document += std::string(SkinBody) + "</Skin>";
    }
    document += "</Skins></Orvo_Skin_Definitions>";
    auto factory = MakeRC<LControlFactory>(L"Skin Test");
    // The document is passed as raw bytes under the name "test.xml"; a count of 0 gives an empty
    // Skins element.
    factory->LoadSkinsFromMemory(
        std::span(reinterpret_cast<const unsigned char*>(document.data()), document.size()), L"test.xml");
    return factory;
}

RCPtr<LControlFactory> ApplicationFactory()
{
    // The embedded resources are registered before LoadResources so it can find them, and a
    // negative result fails the test.
    ResourceCatalog::Register(EmbeddedResources());
    auto factory = MakeRC<LControlFactory>(L"Skin Test");
    EXPECT_GE(factory->LoadResources(LControlFactory::ResourceBase, 0x0409), 0);
    return factory;
}

// The application started on the program's own documents, with the panel's five classes standing in.
RCPtr<SkinApplication> StartWithPanelStandIns(const RCPtr<LControlFactory>& factory)
{
    auto application = MakeRC<SkinApplication>(factory, std::string());
    EXPECT_EQ(application->RunApplicationStartup(), S_OK);
    for (const wchar_t* name :
         {L"ControlPanel.MainControl", L"ControlPanel.Panel.DriverStandardProperties",
          L"ControlPanel.View.Device", L"ControlPanel.Panel.SampleRate", L"ControlPanel.Panel.BufferSize"})
        factory->RegisterControlClass(name, &LStandInControl::Create);
    return application;
}

class LFrameworkAppTest : public ::testing::Test
{
protected:
    std::string SettingsPath() const { return m_folder.GetPath() + "/UserSettings.ini"; }

    ::Orvo::Test::TemporaryFolder m_folder;
};

TEST_F(LFrameworkAppTest, StartupSelectsTheStoredSkinWithinTheSkinsAndStoresIt)
{
    struct Case
    {
        int skins;
        std::int32_t stored; // -7: no value stored
        bool settingsFile;
        std::int32_t selected;
        std::int32_t storedAfter;
    };
    const Case cases[] = {
        {1, 3, true, 0, 0},  // beyond the last skin: the last one
        {2, 1, true, 1, 1},  // a skin that exists
        {2, -7, true, 0, 0}, // no value yet
        {2, -4, true, 0, 0}, // a hand-edited negative value
        {2, 1, false, 0, 1}, // no settings file: the first skin, and the file is left alone
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.skins << " skins, stored " << c.stored);
        // Each case starts with no settings file at all.
        std::filesystem::remove(SettingsPath());
        if (c.stored != -7)
            MakeRC<SkinApplication>(FactoryWithSkins(c.skins), SettingsPath())->StoreSkinIndex(c.stored);
        const RCPtr<LControlFactory> factory = FactoryWithSkins(c.skins);
        const auto application =
            MakeRC<SkinApplication>(factory, c.settingsFile ? SettingsPath() : std::string());
        ASSERT_EQ(application->RunApplicationStartup(), S_OK);
        // The stored index picks the skin: 3 with one skin gives skin 0, the last; -4 or a missing
        // value gives 0; 1 with two skins gives 1. The stored value afterwards must be the chosen
        // index.
        EXPECT_EQ(factory->GetCurrentSkinIndex(), c.selected);
        if (c.settingsFile)
            EXPECT_EQ(application->GetStoredSkinIndex(), c.storedAfter);
        else
            EXPECT_EQ(MakeRC<SkinApplication>(factory, SettingsPath())->GetStoredSkinIndex(), c.storedAfter);
        // Shut down at the end of each case, before the next case removes the file.
        application->Shutdown();
    }
}

TEST_F(LFrameworkAppTest, SetSkinRejectsAnIndexOutsideTheSkins)
{
    const RCPtr<LControlFactory> factory = FactoryWithSkins(2);
    const auto application = MakeRC<SkinApplication>(factory, SettingsPath());
    // SetSkin is called here without startup; index 1 is accepted and stored.
    ASSERT_EQ(application->SetSkin(1), S_OK);
    // Indices below 0, or at or past the skin count, give E_INVALIDARG and change neither the
    // current skin nor the stored value.
    for (const std::int32_t index : {-1, 2, 100})
        EXPECT_EQ(application->SetSkin(index), E_INVALIDARG) << index;
    EXPECT_EQ(factory->GetCurrentSkinIndex(), 1);
    EXPECT_EQ(application->GetStoredSkinIndex(), 1);
}

TEST_F(LFrameworkAppTest, StartupFailsWithoutSkins)
{
    // With no skins to choose from, startup returns E_FAIL.
    EXPECT_EQ(MakeRC<SkinApplication>(FactoryWithSkins(0), std::string())->RunApplicationStartup(), E_FAIL);
}

TEST_F(LFrameworkAppTest, DefaultFontIsThePlatformFontUnderTheSkinsSettings)
{
    struct Case
    {
        const char* what;
        RCPtr<LControlFactory> factory;
        std::int32_t skin;
        const wchar_t* name;
        float size;
        std::int32_t style;
    };
    // The embedded skin gives Arial 9 style 0; Skin0's 0.5 and -1 take the platform's 13.5 and 6;
    // Skin1 gives Courier 12 style 1.
    const Case cases[] = {
        {"the application's skin", ApplicationFactory(), 0, L"Arial", 9.0f, 0},
        {"size 0.5 and style -1", FactoryWithSkins(2), 0, L"Platform Sans", 13.5f, 6},
        {"a font of its own", FactoryWithSkins(2), 1, L"Courier", 12.0f, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto application = MakeRC<SkinApplication>(c.factory, std::string());
        ASSERT_EQ(application->SetSkin(c.skin), S_OK);
        const ConstRCPtr<LFont> font = application->GetDefaultFont();
        ASSERT_TRUE(font);
        // Fonts are compared by address, so this expects GetFont to return one shared object for
        // each name, size and style.
        EXPECT_TRUE(font.Get() == LFont::GetFont(c.name, c.size, c.style).Get())
            << Narrow(font->GetName()) << ' ' << font->GetSize() << ' ' << font->GetStyle();
    }
}

TEST_F(LFrameworkAppTest, FontsOfUnknownFamiliesUseThePlatformFontsFile)
{
    const ::Orvo::Test::TemporaryFolder folder;
    const std::string path = folder.GetPath() + "/platform.ttf";
    // A generated font file whose family is the platform font's name, "Platform Sans", with style
    // "Regular".
    std::ofstream(path, std::ios::binary) << ::Orvo::Test::FontFileWriter::Font(
        ::Orvo::Test::FontFileWriter::Names(u"Platform Sans", u"Regular"));
    ASSERT_EQ(ScanFontFiles({path}), S_OK);
    const auto application = MakeRC<SkinApplication>(FactoryWithSkins(1), std::string());
    ASSERT_EQ(application->SetSkin(0), S_OK);
    // After SetSkin, a family that is not installed is expected to map to the file of the platform
    // font, the one scanned above.
    const std::int32_t faceId = LFontFileInfo::GetFileID(*LFont::GetFont(L"Not Installed Family", 9.0f, 0));
    EXPECT_EQ(Narrow(FontFilePath(faceId)), path);
    // The font file tables and the platform font name are process-wide, so they are cleared for
    // later tests.
    ClearFontFileTables();
    LFontFileInfo::SetSystemFontName(StringW());
}

TEST_F(LFrameworkAppTest, FailedFontQueryRaisesTheFailedResultOfSetSkinAndFailsStartup)
{
    const auto application = MakeRC<SkinApplication>(FactoryWithSkins(1), std::string());
    // SetSkin throws with the failed result and its source location, while startup reports the
    // same failure as E_FAIL.
    application->fontResult = E_FAIL;
    EXPECT_EQ(::Orvo::Test::ThrownMessage([&] { application->SetSkin(0); }),
              "Failed Result : ORVORESULT = 80004005 : Orvo::LFrameworkApp::SetSkin : "
              "Application\\FrameworkApp : Line 223");
    EXPECT_EQ(application->RunApplicationStartup(), E_FAIL);
}

TEST_F(LFrameworkAppTest, TheApplicationIsTheControlHostWhileItLives)
{
    const RCPtr<LControlFactory> factory = FactoryWithSkins(1);
    {
        const auto application = MakeRC<SkinApplication>(factory, std::string());
        // Constructing the application makes it the current control host with its factory, and
        // destroying it at the end of the block clears the host.
        EXPECT_EQ(IControlHost::GetCurrent(), static_cast<IControlHost*>(application.Get()));
        EXPECT_EQ(IControlHost::GetCurrent()->GetHostFactory(), factory.Get());
    }
    EXPECT_EQ(IControlHost::GetCurrent(), nullptr);
}

TEST(FrameworkControlClassesTest, TheThirtyFiveClassesInRegistrationOrderWithTheirLines)
{
    const std::vector<std::wstring_view> names = {L"Framework.Button",
                                                  L"Framework.OverlayButton",
                                                  L"Framework.ListBox",
                                                  L"Framework.listboxNoScroll",
                                                  L"Framework.ListBoxItem",
                                                  L"Framework.CheckedListBox",
                                                  L"Framework.CheckedListBoxItem",
                                                  L"Framework.ListBoxWithIcons",
                                                  L"Framework.listbox2ColumnSortable",
                                                  L"Framework.ScrollBar",
                                                  L"Framework.ScrollChannel",
                                                  L"Framework.ComboBox",
                                                  L"Framework.ComboTextBox",
                                                  L"Framework.CheckedComboBox",
                                                  L"Framework.ComboBoxWithIcons",
                                                  L"Framework.ComboSlider",
                                                  L"Framework.ComboSlider.DropDownPanel",
                                                  L"Framework.Slider",
                                                  L"Framework.Knob",
                                                  L"Framework.TabControl",
                                                  L"Framework.Label",
                                                  L"Framework.TextBox",
                                                  L"Framework.NumericUpDown",
                                                  L"Framework.Panel",
                                                  L"Framework.ToolTip",
                                                  L"Framework.PopupMenu",
                                                  L"Framework.MenuItem",
                                                  L"Framework.ComboMenu",
                                                  L"Framework.MainMenu",
                                                  L"Framework.FileDropper",
                                                  L"Framework.StatusBar",
                                                  L"Framework.SplitterH",
                                                  L"Framework.SplitterV",
                                                  L"Framework.LevelMeter",
                                                  L"Framework.ProgressBar"};
    const auto classes = GetFrameworkControlClasses();
    ASSERT_EQ(classes.size(), names.size());
    // The expected values are 91 and 94, then 96 to 128 in steps of one: 2 plus 33 gives 35, one
    // for each name.
    std::vector<std::int32_t> expectedLines = {91, 94};
    for (std::int32_t line = 96; line <= 128; ++line)
        expectedLines.push_back(line);
    for (std::size_t i = 0; i < classes.size(); ++i)
    {
        EXPECT_EQ(classes[i].name, names[i]) << i;
        EXPECT_EQ(classes[i].line, expectedLines[i]) << Narrow(StringW(classes[i].name));
        EXPECT_NE(classes[i].create, nullptr) << Narrow(StringW(classes[i].name));
    }
}

TEST_F(LFrameworkAppTest, StartupRegistersEveryFrameworkClass)
{
    const RCPtr<LControlFactory> factory = FactoryWithSkins(1);
    const auto application = MakeRC<SkinApplication>(factory, std::string());
    ASSERT_EQ(application->RunApplicationStartup(), S_OK);
    // After startup, the factory must resolve each class name to the create function listed in the
    // table.
    for (const FrameworkControlClass& controlClass : GetFrameworkControlClasses())
    {
        LControlDescriptor descriptor;
        descriptor.className = controlClass.name;
        EXPECT_EQ(factory->GetControlCreateFunction(descriptor), controlClass.create)
            << Narrow(StringW(controlClass.name));
    }
}

// Walks the children in creation order, so every node of the tree is checked.
void ExpectEveryNodeCreated(const LControl& control)
{
    EXPECT_TRUE(control.IsCreated()) << Narrow(control.GetName());
    for (const RCPtr<LControl>& child : control.GetChildren().GetCreationOrder())
        ExpectEveryNodeCreated(*child);
}

TEST_F(LFrameworkAppTest, TheApplicationsMainControlTreeIsCreatedWithStandInsForClassesNotBuilt)
{
    const RCPtr<LControlFactory> factory = ApplicationFactory();
    const RCPtr<SkinApplication> application = StartWithPanelStandIns(factory);
    const auto measurer = MakeRC<LRecordingRenderer>();
    // Font measurement during creation goes through a recording renderer, which is unset at the
    // end so later tests do not use it.
    LFont::SetMeasurementRenderer(measurer.Get());
    const RCPtr<LControl> control = factory->CreateTopLevelControl(L"mainControl", nullptr);
    ASSERT_TRUE(control);
    ExpectEveryNodeCreated(*control);
    // The dump marks the controls whose class is still a stand-in in the registration table.
    std::set<std::string> standIns;
    for (const FrameworkControlClass& controlClass : GetFrameworkControlClasses())
    {
        if (controlClass.create == &LStandInControl::Create)
            standIns.insert(Narrow(StringW(controlClass.name)));
    }
    std::istringstream dump(DumpControlTree(*control));
    std::int32_t lines = 0;
    for (std::string line; std::getline(dump, line); ++lines)
    {
        std::istringstream words(line);
        std::string name, className;
        words >> name >> className;
        const bool standIn = standIns.contains(className) || className.starts_with("ControlPanel.");
        EXPECT_EQ(line.ends_with(" (stand-in)"), standIn) << line;
    }
    // The program's main tree must produce more than 60 dump lines.
    EXPECT_GT(lines, 60);
    // Called before the measurement renderer is unset.
    control->ReleaseInternalReferences();
    LFont::SetMeasurementRenderer(nullptr);
}

// What a user first sees: the device view drawn by the 2D renderer with the framework's own label
// and button classes, the panel's classes still standing in.
TEST_F(LFrameworkAppTest, TheMainWindowAsTheUserFirstSeesIt)
{
    const RCPtr<LControlFactory> factory = ApplicationFactory();
    const RCPtr<SkinApplication> application = StartWithPanelStandIns(factory);
    const RCPtr<LGDIRenderer> renderer = MakeRC<LGDIRenderer>();
    LFont::SetMeasurementRenderer(renderer.Get());
    const RCPtr<LControl> control = factory->CreateTopLevelControl(L"mainControl", nullptr);
    ASSERT_TRUE(control);
    // The control's rectangle matches the 324 by 200 frame it is drawn into.
    control->SetRect({0, 0, 324, 200});
    // RenderFrame calls the lambda with the renderer and the update rectangles, and the control
    // draws into them.
    const RCPtr<LBitmap> picture = Testing::RenderFrame(
        *renderer, 324, 200,
        [&control](LRenderer& target, std::span<const RectL> update) { control->Draw(target, update); });
    control->ReleaseInternalReferences();
    LFont::SetMeasurementRenderer(nullptr);

    // The picture must match the stored "main-window" reference within the given tolerance.
    EXPECT_TRUE(Testing::MatchesReference("framework/application/reference", "main-window", picture,
                                          Testing::ImageTolerance{48, 0.02}));
}

} // namespace
} // namespace Orvo
