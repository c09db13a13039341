#include "app/engine/LRootModuleEngine.h"
#include "framework/notification/LNotificationCenter.h"
#include "framework/notification/LNotificationCenterManager.h"
#include "framework/notification/NotificationIds.h"
#include "framework/objectbase/LPair.h"
#include "framework/utilities/ListLayout.h"
#include "tests/app/ui/PanelTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Tavik::UiTest
{
namespace
{

using Orvo::ListLayout;
using Orvo::Variant;

// Records the order of the engine's announcements as the main control receives them.
class AnnouncementOrder : public Orvo::LNotificationClient
{
public:
    Orvo::HRESULT Receive(Orvo::LNotificationDistributor*, Orvo::LNotification* notification) override
    {
        if (const auto* change = notification->GetParameterAs<Orvo::LPair<unsigned int, Variant>>())
            indices.push_back(static_cast<std::int32_t>(change->GetKey()));
        return Orvo::S_OK;
    }

    std::vector<std::int32_t> indices;
};

using LMainControlTest = PanelFixture;

TEST_F(LMainControlTest, StartUpAnnouncesTheAttachedStateAndThenEveryParameterInOrder)
{
    const auto order = Orvo::MakeRC<AnnouncementOrder>();
    const auto center = Orvo::LNotificationCenterManager::GetDefaultCenter();
    ASSERT_NE(order->Register(center.Get(), Orvo::Nid::ParamModuleStateChange), nullptr);
    Start();
    Drain();
    order->UnregisterFromAll();
    // The clock source, held until its list came, is written back as it is selected (the list is
    // being shown then, not the source), and the device's value is announced after that write.
    EXPECT_EQ(order->indices, (std::vector<std::int32_t>{-2, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 6}));
    EXPECT_EQ(Main().GetEchoParamID(), LMainControl::NoEcho);
    // Showing the device's values wrote nothing back to it.
    EXPECT_EQ(DeviceValue(3).ToInt32(), 256);
    EXPECT_EQ(DeviceValue(5).ToDouble(), 48000.0);
    EXPECT_EQ(DeviceValue(6).ToInt32(), 0);
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(LMainControlTest, TheDevicesValuesReachTheirControls)
{
    Start();
    Drain();
    EXPECT_EQ(Text(Label(L"labelAttachedState")), "Hardware Connected");
    EXPECT_EQ(Text(Label(L"labelStreamingStatus")), "Not Streaming");
    auto& rates = *Rates().FindChild<Orvo::LComboBox>(L"comboBoxSampleRate");
    EXPECT_EQ(Rows(rates),
              (std::vector<std::string>{"44100", "48000", "88200", "96000", "176400", "192000"}));
    EXPECT_EQ(rates.GetSelection(), 1);
    EXPECT_EQ(Text(rates), "48000");
    auto& sizes = *Buffers().FindChild<Orvo::LComboBox>(L"comboBoxBuffer");
    EXPECT_EQ(Rows(sizes), (std::vector<std::string>{"32", "64", "128", "256", "512", "1024", "2048"}));
    EXPECT_EQ(sizes.GetSelection(), 3);
    EXPECT_EQ(Rows(ClockComboBox()),
              (std::vector<std::string>{"Internal", "S/PDIF Coax", "ADAT", "Word Clock", "S/PDIF Optical"}));
    EXPECT_EQ(ClockComboBox().GetSelection(), 0);
}

TEST_F(LMainControlTest, TheAttachedStateShowsAndAnEmptyOneEndsTheProgram)
{
    struct Case
    {
        const char* name;
        Variant value;
        const char* shown;
        bool box;
    };
    const Case cases[] = {
        {"attached", Variant(true), "Hardware Connected", false},
        {"detached", Variant(false), "Hardware Not Connected", false},
        {"no device library", Variant(), "Hardware Not Connected", true},
    };
    Start();
    Drain();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_boxes.clear();
        const auto exits =
            Listen(Orvo::LNotificationCenterManager::GetDefaultCenter().Get(), Orvo::Nid::AppExitReq);
        Announce(LMainControl::AttachedParamOffset, c.value);
        Drain();
        EXPECT_EQ(Text(Label(L"labelAttachedState")), c.shown);
        ASSERT_EQ(m_boxes.size(), c.box ? 1u : 0u);
        EXPECT_EQ(exits->count, c.box ? 1 : 0);
        if (c.box)
        {
            EXPECT_EQ(m_boxes[0].text,
                      "This control panel must exit because the Driver Interface process was not "
                      "found. If this error persists, you may need to reinstall the driver "
                      "package.");
            EXPECT_EQ(m_boxes[0].caption, "Error");
            EXPECT_EQ(m_boxes[0].flags, LMainControl::ErrorIcon);
        }
        exits->UnregisterFromAll();
    }
}

TEST_F(LMainControlTest, WithoutTheDeviceLibraryTheUserIsToldAndTheProgramAsksToExit)
{
    // The registry names a library that is not there.
    WriteRegistry("[Software\\Corvane\\Audio\\Drivers\\" + std::string(LApplication::Installer) + "]\n" +
                  "\"SoftwarePath\"=\"" + m_folder.GetPath() + "\"\n\"DeviceInterfaceLib\"=\"Missing.so\"\n");
    const auto exits =
        Listen(Orvo::LNotificationCenterManager::GetDefaultCenter().Get(), Orvo::Nid::AppExitReq);
    Start();
    Drain();
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].caption, "Error");
    EXPECT_EQ(exits->count, 1);
}

TEST_F(LMainControlTest, AValueBeingShownIsNotWrittenBackToTheDevice)
{
    Start();
    Drain();
    // An announcement of clock source 2 that the device never made: selecting it in the combo box
    // raises the combo box's change, which must not reach the device.
    Announce(IDevice::DriverStandardPropertiesOffset + LDriverStandardPropertiesPanel::ClockSource,
             Variant(std::int32_t{2}));
    EXPECT_EQ(ClockComboBox().GetSelection(), 2);
    EXPECT_EQ(DeviceValue(6).ToInt32(), 0);
    // Outside an announcement the same identifier is written.
    EXPECT_EQ(Main().NotifyParamValueChanged(6, Variant(std::int32_t{3})), Orvo::S_OK);
    EXPECT_EQ(DeviceValue(6).ToInt32(), 3);
}

TEST_F(LMainControlTest, AUsersPickInTheRateComboBoxReachesTheDevice)
{
    Start();
    Drain();
    auto& rates = *Rates().FindChild<Orvo::LComboBox>(L"comboBoxSampleRate");
    rates.SetSelection(3);
    EXPECT_EQ(DeviceValue(5).ToDouble(), 96000.0);
    Drain();
    // The shown rate follows the device's announcement.
    EXPECT_EQ(Text(rates), "96000");
}

TEST_F(LMainControlTest, StreamingShowsAndLocksTheRateAndTheClock)
{
    Start();
    Drain();
    for (const bool streaming : {true, false})
    {
        SCOPED_TRACE(streaming);
        Announce(IDevice::AudioStatusOffset, Variant(streaming));
        EXPECT_EQ(Text(Label(L"labelStreamingStatus")), streaming ? "Streaming" : "Not Streaming");
        Drain();
        EXPECT_EQ(Rates().IsEnabled(false), !streaming);
        EXPECT_EQ(ClockComboBox().IsEnabled(false), !streaming);
    }
    // A stream that stops does not free a rate that an external clock sets.
    Announce(IDevice::DriverStandardPropertiesOffset + LDriverStandardPropertiesPanel::ClockSource,
             Variant(std::int32_t{1}));
    Announce(IDevice::AudioStatusOffset, Variant(false));
    Drain();
    EXPECT_FALSE(Rates().IsEnabled(false));
    EXPECT_TRUE(ClockComboBox().IsEnabled(false));
}

// The simulated device changed from outside, as its tool does while the panel runs.
TEST_F(LMainControlTest, TheDevicesOwnChangesShowInThePanel)
{
    Start();
    Drain();
    auto& rates = *Rates().FindChild<Orvo::LComboBox>(L"comboBoxSampleRate");
    const auto shown = [this](const wchar_t* name) { return IsShown(Label(name)); };
    struct Step
    {
        std::vector<std::string> command;
        std::function<bool()> shows;
    };
    const Step steps[] = {
        {{"unplug"}, [this] { return Text(Label(L"labelAttachedState")) == "Hardware Not Connected"; }},
        {{"plug"}, [this] { return Text(Label(L"labelAttachedState")) == "Hardware Connected"; }},
        {{"start"},
         [this]
         {
             return Text(Label(L"labelStreamingStatus")) == "Streaming" && !Rates().IsEnabled(false) &&
                    !ClockComboBox().IsEnabled(false);
         }},
        {{"stop"}, [this] { return Rates().IsEnabled(false) && ClockComboBox().IsEnabled(false); }},
        // A pinned rate is shown and cannot be changed.
        {{"pin", "44100"}, [&rates] { return Text(rates) == "44100" && !rates.IsEnabled(false); }},
        {{"unpin"}, [&rates] { return rates.IsEnabled(false); }},
        // An external clock without a signal, then with one at another rate, then at the same.
        {{"clock", "4"},
         [this, &shown]
         {
             return ClockComboBox().GetSelection() == 4 && !Rates().IsEnabled(false) &&
                    shown(L"labelClockExternalAbsent") && !shown(L"labelClockRateMismatch");
         }},
        // The device still runs at the rate it was pinned to, the external clock at 48000.
        {{"external", "present"},
         [&shown] { return !shown(L"labelClockExternalAbsent") && shown(L"labelClockRateMismatch"); }},
        {{"external", "rate", "44100"},
         [&shown] { return !shown(L"labelClockExternalAbsent") && !shown(L"labelClockRateMismatch"); }},
        {{"clock", "0"},
         [this, &shown] { return Rates().IsEnabled(false) && !shown(L"labelClockRateMismatch"); }},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.command.front() + (step.command.size() > 1 ? " " + step.command[1] : ""));
        ASSERT_TRUE(DeviceSim(step.command));
        EXPECT_TRUE(DrainUntil(step.shows));
    }
    // The panel only showed what the device did: nothing was written back.
    EXPECT_EQ(DeviceValue(3).ToInt32(), 256);
}

} // namespace
} // namespace Tavik::UiTest
