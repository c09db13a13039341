#include "app/engine/LRootModuleEngine.h"
#include "app/ui/PanelServices.h"
#include "framework/notification/LNotificationCenter.h"
#include "framework/notification/LNotificationCenterManager.h"
#include "framework/notification/NotificationIds.h"
#include "framework/notification/NotificationParams.h"
#include "framework/objectbase/LPair.h"
#include "framework/utilities/ListLayout.h"
#include "framework/utilities/StringConversion.h"
#include "tests/app/ui/PanelTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Tavik::UiTest
{
namespace
{

using Orvo::ListLayout;
using Orvo::Narrow;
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

// The panel's texts of the device's values as the device holds them now.
struct DeviceTexts
{
    std::string rate;
    std::string size;
    std::string clock;
};

const char* const ClockNames[] = {"Internal", "S/PDIF Coax", "ADAT", "Word Clock", "S/PDIF Optical"};

class LMainControlDeviceTest : public PanelFixture
{
protected:
    void SetUp() override
    {
        Start();
        Drain();
    }

    DeviceTexts Device()
    {
        return {Narrow(PanelServices::FormatNumber(DeviceValue(5).ToDouble(), 0)),
                std::to_string(DeviceValue(3).ToInt32()), ClockNames[DeviceValue(6).ToInt32()]};
    }

    bool IsAttachedShown(bool attached)
    {
        return Text(Label(L"labelAttachedState")) ==
               (attached ? "Hardware Connected" : "Hardware Not Connected");
    }

    // The size as the panel shows it in its present form.
    std::string SizeText()
    {
        return Buffers().IsLinear() ? Text(Label(L"labelValue")) : Text(SizeComboBox());
    }

    bool ShowsTheDevice()
    {
        const DeviceTexts device = Device();
        return IsAttachedShown(true) && Text(RateComboBox()) == device.rate && SizeText() == device.size &&
               Text(ClockComboBox()) == device.clock;
    }
};

// Whatever the device did before it went, the panel shows none of it while the device is gone:
// no rate, size, clock or latency, no streaming, no warning, and nothing to pick. When it comes back
// every value is the device's again.
TEST_F(LMainControlDeviceTest, WhileTheDeviceIsGoneThePanelShowsNoValueAndTakesNoInput)
{
    using Commands = std::vector<std::vector<std::string>>;
    struct Case
    {
        const char* name;
        Commands before;
        Commands after;
    };
    const Case cases[] = {
        {"idle", {}, {}},
        {"streaming on an absent external clock", {{"start"}, {"clock", "1"}}, {{"stop"}, {"clock", "0"}}},
        {"linear buffer sizes, a pinned rate",
         {{"buffers", "linear"}, {"pin", "96000"}},
         {{"unpin"}, {"buffers", "pow2"}}},
    };
    const std::string gone = "\"\" disabled (The hardware is not connected)";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (const auto& command : c.before)
            ASSERT_TRUE(DeviceSim(command));
        ASSERT_TRUE(DrainUntil([this] { return ShowsTheDevice(); }));
        ASSERT_TRUE(DeviceSim({"unplug"}));
        ASSERT_TRUE(DrainUntil([this] { return IsAttachedShown(false); }));
        EXPECT_EQ(Text(Label(L"labelStreamingStatus")), "Not Streaming");
        EXPECT_EQ(Shown(RateComboBox()), gone);
        EXPECT_EQ(Shown(Buffers().IsLinear() ? *Buffers().FindChild(L"slider") : SizeComboBox()), gone);
        EXPECT_EQ(Text(Label(L"labelValue")), "");
        EXPECT_EQ(Text(ClockComboBox()), "");
        EXPECT_FALSE(ClockComboBox().IsEnabled(true));
        for (const wchar_t* latency : {L"labelInputLatency", L"labelOutputLatency", L"labelRoundTripLatency"})
            EXPECT_EQ(Text(Label(latency)), "");
        EXPECT_FALSE(IsShown(Label(L"labelClockExternalAbsent")));
        EXPECT_FALSE(IsShown(Label(L"labelClockRateMismatch")));

        ASSERT_TRUE(DeviceSim({"plug"}));
        EXPECT_TRUE(DrainUntil([this] { return ShowsTheDevice(); }));
        EXPECT_NE(Text(Label(L"labelInputLatency")), "");
        for (const auto& command : c.after)
            ASSERT_TRUE(DeviceSim(command));
    }
}

// A pick the device does not take (it was unplugged, or holds the rate for another program, and
// the panel had not heard yet) leaves the control showing the device's value, not the pick; so
// does the device's coming back.
TEST_F(LMainControlDeviceTest, APickTheDeviceRefusesShowsTheDevicesValue)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> before; // shown before the pick
        std::vector<std::string> change; // not yet shown when the pick comes
        std::function<void()> pick;
        std::function<std::string()> shown;
        std::string DeviceTexts::*device;
    };
    const auto wheelUp = [this]
    {
        const auto wheel = Orvo::MakeRC<Orvo::LMouseWheelParam>(5, 5, 0u, 1u);
        Buffers().FindChild(L"slider")->OnVerticalWheel(wheel.Get());
    };
    const Case cases[] = {
        {"a rate while unplugged",
         {},
         {"unplug"},
         [this] { RateComboBox().SetSelection(4); },
         [this] { return Text(RateComboBox()); },
         &DeviceTexts::rate},
        {"a size while unplugged",
         {},
         {"unplug"},
         [this] { SizeComboBox().SetSelection(5); },
         [this] { return Text(SizeComboBox()); },
         &DeviceTexts::size},
        {"a clock source while unplugged",
         {},
         {"unplug"},
         [this] { ClockComboBox().SetSelection(2); },
         [this] { return Text(ClockComboBox()); },
         &DeviceTexts::clock},
        {"a linear size by the wheel while unplugged",
         {"buffers", "linear"},
         {"unplug"},
         wheelUp,
         [this] { return Text(Label(L"labelValue")); },
         &DeviceTexts::size},
        {"a rate another program pins",
         {"buffers", "pow2"},
         {"pin", "96000"},
         [this] { RateComboBox().SetSelection(0); },
         [this] { return Text(RateComboBox()); },
         &DeviceTexts::rate},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (!c.before.empty())
        {
            ASSERT_TRUE(DeviceSim(c.before));
        }
        ASSERT_TRUE(DrainUntil([this] { return ShowsTheDevice(); }));
        ASSERT_TRUE(DeviceSim(c.change));
        c.pick();
        ASSERT_TRUE(DeviceSim({"plug"}));
        EXPECT_TRUE(DrainUntil([this] { return ShowsTheDevice(); }));
        EXPECT_EQ(c.shown(), Device().*c.device);
    }
}

// A disabled control says why, as its tooltip; an enabled one has no tooltip. The reasons that
// hold a control come before the control's own.
TEST_F(LMainControlDeviceTest, EachDisabledControlSaysWhy)
{
    const auto why = [](const Orvo::LControl& control)
    {
        if (!control.IsEnabled(true))
            return Narrow(control.GetTooltipText());
        return control.GetTooltipText().IsEmpty() ? std::string("enabled") : "enabled, but says why not";
    };
    using Commands = std::vector<std::vector<std::string>>;
    struct Case
    {
        const char* name;
        Commands change;
        Commands undo;
        const char* rate;
        const char* size;
        const char* clock;
    };
    const Case cases[] = {
        {"nothing holds them", {}, {}, "enabled", "enabled", "enabled"},
        {"streaming",
         {{"start"}},
         {{"stop"}},
         "Locked while audio is streaming",
         "enabled",
         "Locked while audio is streaming"},
        {"an external clock",
         {{"clock", "1"}},
         {{"clock", "0"}},
         "Set by the external clock",
         "enabled",
         "enabled"},
        {"streaming on an external clock",
         {{"clock", "1"}, {"start"}},
         {{"stop"}, {"clock", "0"}},
         "Locked while audio is streaming",
         "enabled",
         "Locked while audio is streaming"},
        {"a rate another program pins",
         {{"pin", "96000"}},
         {{"unpin"}},
         "Set by another program",
         "enabled",
         "enabled"},
        {"no device",
         {{"unplug"}},
         {{"plug"}},
         "The hardware is not connected",
         "The hardware is not connected",
         "The hardware is not connected"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (const auto& command : c.change)
            ASSERT_TRUE(DeviceSim(command));
        EXPECT_TRUE(DrainUntil([&] { return why(RateComboBox()) == c.rate; })) << why(RateComboBox());
        EXPECT_EQ(why(SizeComboBox()), c.size);
        EXPECT_EQ(why(ClockComboBox()), c.clock);
        for (const auto& command : c.undo)
            ASSERT_TRUE(DeviceSim(command));
        ASSERT_TRUE(DrainUntil([this] { return ShowsTheDevice() && RateComboBox().IsEnabled(true); }));
    }
    // A device that offers one rate: there is nothing to pick.
    Announce(IDevice::DriverStandardPropertiesOffset + LDriverStandardPropertiesPanel::SampleRateList,
             ListLayout::MakeList({Variant(std::int32_t{0}), Variant(std::int32_t{1}), Variant(48000.0)}));
    EXPECT_EQ(why(RateComboBox()), "The only rate the device offers");
}

// The device changes far faster than the panel applies them: the queue between them holds at most
// one report per identifier, and once the device is quiet the panel shows what it holds.
TEST_F(LMainControlDeviceTest, AFloodOfDeviceChangesEndsWithThePanelShowingTheDevice)
{
    const Orvo::RCPtr<LRootModule> root = LRootModuleEngine::GetRootModule();
    QUOR_DeviceInterface& device = root->GetDeviceInterface();
    const QUOR_DeviceInterface::Description desc = root->GetDeviceDescription();
    std::atomic<bool> done{false};
    std::thread changer(
        [&]
        {
            const std::int32_t sizes[] = {64, 128, 512, 1024};
            const double rates[] = {44100.0, 88200.0, 96000.0};
            for (std::int32_t i = 0; i < 3000; ++i)
            {
                device.SetParamValue(desc, 6, Variant(std::int32_t{i % 4}));
                device.SetParamValue(desc, 3, Variant(sizes[i % 4]));
                device.SetParamValue(desc, 5, Variant(rates[i % 3]));
            }
            done.store(true);
        });
    std::int32_t mostQueued = 0;
    const auto center = Orvo::LNotificationCenterManager::GetDefaultCenter();
    for (std::int32_t pass = 0; !done.load(); ++pass)
    {
        mostQueued = std::max(mostQueued, center->GetCount());
        // Now and then an idle pass, as a busy user-interface thread manages.
        if (pass % 1000 == 0)
            Drain();
    }
    changer.join();
    EXPECT_LE(mostQueued, 16);
    EXPECT_TRUE(DrainUntil([this] { return ShowsTheDevice(); }))
        << Text(RateComboBox()) << ' ' << Text(SizeComboBox()) << ' ' << Text(ClockComboBox());
}

} // namespace
} // namespace Tavik::UiTest
