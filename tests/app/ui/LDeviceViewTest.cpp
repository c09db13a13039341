/*
 * Checks the device view. Its driver version is read from the registry through the installer's
 * product code. Its identifiers are split among its modules. Its streaming label reacts only to
 * its own identifiers. Its support button opens the support address with the desktop's opener, or
 * reports the address in a box and on standard error when that fails. Registry text is written
 * before Restart, because the view reads it when it is built. The opener is replaced by a shell
 * script placed first on PATH.
 */
#include "app/ui/PanelServices.h"
#include "framework/notification/NotificationIds.h"
#include "framework/utilities/StringConversion.h"
#include "tests/app/ui/PanelTestSupport.h"
#include "tests/support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace Tavik::UiTest
{
namespace
{

using Orvo::Narrow;
using Orvo::Variant;

using LDeviceViewTest = PanelFixture;

TEST_F(LDeviceViewTest, TheDriverVersionComesFromTheUninstallKeyOfTheProductCode)
{
    // The driver's key gives the product code, and the version is read only from the uninstall key
    // named by that code.
    const std::string package =
        "[Software\\Corvane\\Audio\\Drivers\\" + std::string(LApplication::Installer) + "]\n";
    const std::string uninstall = "[Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{0F3A9E77}]\n";
    struct Case
    {
        const char* name;
        std::string keys;
        const char* shown;
    };
    // Each failing case breaks one link of that chain, or stores the version as a dword instead of
    // a string; every such case shows N/A.
    const Case cases[] = {
        {"installed",
         package + "\"ProductCode\"=\"{0F3A9E77}\"\n" + uninstall + "\"DisplayVersion\"=\"1.4.2\"\n",
         "1.4.2"},
        {"no product code", package + uninstall + "\"DisplayVersion\"=\"1.4.2\"\n", "N/A"},
        {"no display version", package + "\"ProductCode\"=\"{0F3A9E77}\"\n" + uninstall, "N/A"},
        {"a version that is no text",
         package + "\"ProductCode\"=\"{0F3A9E77}\"\n" + uninstall + "\"DisplayVersion\"=dword:00000001\n",
         "N/A"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteRegistry(c.keys);
        Restart();
        EXPECT_EQ(Text(Label(L"labelVersionNumber")), c.shown);
    }
}

TEST_F(LDeviceViewTest, OnlyTheStreamingStateOfItsIdentifiersIsShown)
{
    Start();
    struct Case
    {
        std::int32_t index;
        Variant value;
        const char* streaming;
    };
    // Each case starts from the one before.
    const Case cases[] = {
        {9, Variant(true), "Streaming"},      {0, Variant(false), "Streaming"},
        {1, Variant(false), "Streaming"},     {10, Variant(std::int32_t{0}), "Streaming"},
        {9, Variant(false), "Not Streaming"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(View().SetParamValueChild(c.index, c.value), Orvo::S_OK);
        EXPECT_EQ(Text(Label(L"labelStreamingStatus")), c.streaming);
        EXPECT_EQ(Text(Label(L"labelAttachedState")), "Hardware Not Connected");
    }
    // 2 and 8 lie in the properties panel's range, and 11 and -2 lie past either end. The view
    // refuses all four with a logic_error carrying its fixed location message.
    for (const std::int32_t index : {2, 8, 11, -2})
        EXPECT_EQ(Orvo::Test::ThrownMessage<std::logic_error>(
                      [this, index] { View().SetParamValueChild(index, Variant(true)); }),
                  "Logic Error : Orvo::LDeviceView::SetParamValueChild : UI\\DeviceView : Line 159")
            << index;
}

TEST_F(LDeviceViewTest, ItsModulesOwnTheDevicesIdentifiers)
{
    Start();
    // Versions start at 0, the properties panel at 2 and the audio status at 9, so identifiers 2
    // through 8 are the panel's seven, as the loop below confirms.
    EXPECT_EQ(View().GetVersions()->GetFirstParamID(), 0);
    EXPECT_EQ(View().GetDriverStandardProperties().Get(),
              static_cast<IDriverStandardProperties*>(&Properties()));
    EXPECT_EQ(Properties().GetFirstParamID(), 2);
    EXPECT_EQ(View().GetAudioStatus()->GetFirstParamID(), 9);
    for (std::int32_t id = 2; id < 9; ++id)
        EXPECT_EQ(Main().FindParamModule(id), static_cast<LParameterizedModule*>(&Properties())) << id;
}

// The desktop's opener is replaced by a script that writes down the address it was given.
TEST_F(LDeviceViewTest, TheSupportButtonOpensTheSupportPage)
{
    // The script appends each address it is given to opened.txt, one per line.
    const std::string opened = m_folder.GetPath() + "/opened.txt";
    {
        std::ofstream opener(m_folder.GetPath() + "/xdg-open");
        opener << "#!/bin/sh\nprintf '%s\\n' \"$1\" >>'" << opened << "'\n";
    }
    // owner_all makes the script executable, so PATH lookup can run it.
    std::filesystem::permissions(m_folder.GetPath() + "/xdg-open", std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    // The scratch folder goes first on PATH, so the opener found is the script. An unset PATH
    // contributes an empty tail.
    Orvo::Test::ScopedEnvironment opener{{"PATH", m_folder.GetPath() + ":" + (path != nullptr ? path : "")}};
    Start();
    // A click elsewhere in the view opens nothing.
    Label(L"labelProductName").SendNotification(Orvo::Nid::LeftClick);
    View().FindChild(L"buttonSupport")->SendNotification(Orvo::Nid::LeftClick);
    std::string text;
    // The opener may run after the click returns, so the file is polled every 20 ms, for up to 5
    // s, until its first line appears.
    for (int waited = 0; waited < 5000 && text.empty(); waited += 20)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::ifstream file(opened);
        std::getline(file, text);
    }
    EXPECT_EQ(text, Narrow(PanelServices::GetText(L"URL_SUPPORT")));
    EXPECT_TRUE(text.starts_with("https://")) << text;
    // After another 100 ms the whole file must hold just that one line: the label click opened
    // nothing, and the button click opened exactly once.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::ifstream file(opened);
    const std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all, text + "\n");
}

// Without a program for web links (no xdg-open, or one that fails) the user is told the address
// in a box and on standard error, rather than the click doing nothing.
TEST_F(LDeviceViewTest, ASupportPageThatCannotBeOpenedIsReportedWithItsAddress)
{
    const std::string address = Narrow(PanelServices::GetText(L"URL_SUPPORT"));
    struct Case
    {
        const char* name;
        const char* opener; // the script's body; none: no xdg-open at all
    };
    const Case cases[] = {
        {"missing", nullptr},
        {"failing", "echo 'xdg-open: no method available' >&2; exit 3"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder, so the failing script cannot be found in the missing
        // case.
        const std::string folder = m_folder.GetPath() + "/" + c.name;
        std::filesystem::create_directory(folder);
        if (c.opener != nullptr)
        {
            std::ofstream(folder + "/xdg-open") << "#!/bin/sh\n" << c.opener << "\n";
            std::filesystem::permissions(folder + "/xdg-open", std::filesystem::perms::owner_all);
        }
        Orvo::Test::ScopedEnvironment opener{{"PATH", folder + ":/bin:/usr/bin"}};
        Start();
        // Clears boxes left over from earlier cases, so index 0 below is this click's box.
        m_boxes.clear();
        ::testing::internal::CaptureStderr();
        View().FindChild(L"buttonSupport")->SendNotification(Orvo::Nid::LeftClick);
        // Waits for the box before capture stops, so the address printed alongside it is already
        // in the captured text.
        const bool told = DrainUntil([this] { return !m_boxes.empty(); });
        const std::string printed = ::testing::internal::GetCapturedStderr();
        ASSERT_TRUE(told);
        EXPECT_NE(m_boxes[0].text.find(address), std::string::npos) << m_boxes[0].text;
        EXPECT_NE(printed.find(address), std::string::npos) << printed;
        // Stopping lets the next case start a fresh application under its own PATH.
        Stop();
    }
}

} // namespace
} // namespace Tavik::UiTest
