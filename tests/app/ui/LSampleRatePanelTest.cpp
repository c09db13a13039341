/*
 * Tests the sample-rate panel in the tree PanelFixture builds. It checks how SetSampleRates shows
 * a list and an index in the combo box, and which HRESULT it returns for new, repeated and bad
 * input. It also checks that a user's pick only sends a SampleRateChange notification, how an
 * external clock swaps in the device's own rate, and a variant of the panel built with rate
 * buttons instead of the combo box. SetUp must call Start before Listen, because Rates() looks the
 * panel up in the main control tree that Start creates.
 */
#include "app/ui/PanelServices.h"
#include "framework/controls/LButton.h"
#include "framework/notification/NotificationIds.h"
#include "framework/utilities/StringConversion.h"
#include "tests/app/ui/PanelTestSupport.h"

#include <gtest/gtest.h>

namespace Tavik::UiTest
{
namespace
{

using Orvo::Array;
using Orvo::Narrow;

class LSampleRatePanelTest : public PanelFixture
{
protected:
    void SetUp() override
    {
        Start();
        // The log stays in the fixture's list, so the fixture's destructor unregisters it.
        m_sent = Listen(&Rates(), Orvo::Nid::SampleRateChange);
    }

    Orvo::LComboBox& ComboBox() { return *Rates().FindChild<Orvo::LComboBox>(L"comboBoxSampleRate"); }

    Orvo::RCPtr<SentLog> m_sent;
};

TEST_F(LSampleRatePanelTest, AListIsShownOnceAndTheSameListAgainChangesNothing)
{
    const Array<double> rates = {44100.0, 48000.0, 96000.0};
    struct Case
    {
        const char* name;
        Array<double> rates;
        std::int32_t index;
        Orvo::HRESULT result;
        std::int32_t shownIndex;
    };
    // Each case starts from the one before.
    const Case cases[] = {
        {"first list", rates, 1, Orvo::S_OK, 1},
        {"same list and index", rates, 1, Orvo::S_FALSE, 1},
        {"other index", rates, 2, Orvo::S_OK, 2},
        {"index past the rates", rates, 3, Orvo::E_INVALIDARG, 2},
        {"negative index", rates, -1, Orvo::E_INVALIDARG, 2},
        {"no rates", Array<double>(), 0, Orvo::E_INVALIDARG, 2},
        {"other list", {44100.0, 96000.0, 192000.0}, 2, Orvo::S_OK, 2},
    };
    // Traced: "index past the rates" passes 3 for three rates and gets E_INVALIDARG with 2 still
    // shown. "other list" then replaces the rows and shows index 2, which is now 192000.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Rates().SetSampleRates(c.rates, c.index, false), c.result);
        EXPECT_EQ(Rates().GetCurrentIndex(), c.shownIndex);
        EXPECT_EQ(ComboBox().GetSelection(), c.shownIndex);
        // The label is the shown rate formatted with no decimals, so 96000.0 reads "96000".
        EXPECT_EQ(Text(ComboBox()),
                  Narrow(PanelServices::FormatNumber(*Rates().GetRates().GetAt(c.shownIndex), 0)));
    }
    // Only the last list's rows remain, so a new list replaces the combo box's rows rather than
    // adding to them.
    EXPECT_EQ(Rows(ComboBox()), (std::vector<std::string>{"44100", "96000", "192000"}));
    // Showing the device's lists is no pick of the user's.
    EXPECT_EQ(m_sent->count, 0);
}

// Picking row 2 sends 96000, but the panel's index and rate stay at what SetSampleRates gave (0,
// 44100).
TEST_F(LSampleRatePanelTest, AUsersPickSendsItsRateAndChangesNothingShown)
{
    ASSERT_EQ(Rates().SetSampleRates({44100.0, 48000.0, 96000.0}, 0, false), Orvo::S_OK);
    ComboBox().SetSelection(2);
    EXPECT_EQ(m_sent->values, (std::vector<double>{96000.0}));
    EXPECT_EQ(Rates().GetCurrentIndex(), 0);
    EXPECT_EQ(Rates().GetCurrentRate(), 44100.0);
}

// With the external clock on, SetSampleRate shows 44100 although the list's index 1 is 48000.
// Turning the clock off falls back to that index.
TEST_F(LSampleRatePanelTest, AnExternalClockShowsTheDevicesOwnRate)
{
    ASSERT_EQ(Rates().SetSampleRates({44100.0, 48000.0}, 1, false), Orvo::S_OK);
    Rates().SetExternalClock(true);
    EXPECT_TRUE(Rates().IsShowingDeviceRate());
    EXPECT_EQ(Rates().SetSampleRate(44100.0), Orvo::S_OK);
    EXPECT_EQ(Text(ComboBox()), "44100");
    // A list announced meanwhile keeps the device's rate.
    EXPECT_EQ(Rates().SetSampleRates({44100.0, 48000.0}, 1, false), Orvo::S_FALSE);
    EXPECT_EQ(Rates().GetCurrentRate(), 44100.0);
    Rates().SetExternalClock(false);
    EXPECT_EQ(Rates().GetCurrentRate(), 48000.0);
    EXPECT_EQ(Text(ComboBox()), "48000");
    EXPECT_EQ(m_sent->count, 0);
}

// A skin may give the panel rate buttons instead of the combo box: here 44100 and 96000.
class LSampleRatePanelButtonsTest : public LSampleRatePanelTest
{
protected:
    // Builds a second panel beside the skin's one. The panel descriptor is copied, and two
    // children are cloned from the buttonSupport button's descriptor. Each child's parent points
    // at the new descriptor, which the RCPtr keeps alive. m_sent is replaced so only this panel's
    // notifications are counted.
    void SetUp() override
    {
        LSampleRatePanelTest::SetUp();
        const Orvo::LControlDescriptor& rates = *Rates().GetDescriptor();
        const Orvo::LControlDescriptor& button = *View().FindChild(L"buttonSupport")->GetDescriptor();
        auto descriptor = Orvo::MakeRC<Orvo::LControlDescriptor>();
        descriptor->className = rates.className;
        descriptor->name = L"panelRateButtons";
        descriptor->skin = rates.skin;
        descriptor->layout = rates.layout;
        descriptor->createFunction = rates.createFunction;
        for (const wchar_t* name : {L"button44100", L"button96000"})
        {
            auto child = Orvo::MakeRC<Orvo::LControlDescriptor>();
            child->className = button.className;
            child->name = name;
            child->skin = button.skin;
            child->layout = button.layout;
            child->createFunction = button.createFunction;
            child->parent = descriptor.Get();
            descriptor->children.Add(child);
        }
        // Any object that is not an LSampleRatePanel casts to null, and the next assertion stops
        // SetUp.
        m_panel = Orvo::RCPtr<LSampleRatePanel>(dynamic_cast<LSampleRatePanel*>(
            LSampleRatePanel::Create(Orvo::RCPtr<Orvo::LControl>(&Properties()), descriptor).Get()));
        ASSERT_NE(m_panel, nullptr);
        m_sent = Listen(m_panel.Get(), Orvo::Nid::SampleRateChange);
    }

    Orvo::LButton& Button(const wchar_t* name) { return *m_panel->FindChild<Orvo::LButton>(name); }

    Orvo::RCPtr<LSampleRatePanel> m_panel;
};

TEST_F(LSampleRatePanelButtonsTest, TheButtonsOfferTheRatesAndARateWithoutAButtonIsReported)
{
    struct Case
    {
        const char* name;
        Array<double> rates;
        std::int32_t index;
        bool locked;
        bool enabled44100;
        bool enabled96000;
        double on;
        std::vector<std::string> boxes;
    };
    const std::string unsupported48000 =
        "The Sample Rate 48000.000000 is not supported by this control panel, but the driver reports that it "
        "is "
        "available.  Please download and install the latest driver package for your device.";
    const Case cases[] = {
        {"unlocked", {44100.0, 96000.0}, 1, false, true, true, 96000.0, {}},
        {"locked", {44100.0, 96000.0}, 0, true, true, false, 44100.0, {}},
        {"a rate without a button",
         {44100.0, 48000.0, 96000.0},
         0,
         false,
         true,
         true,
         44100.0,
         {unsupported48000}},
        {"a rate no button stands for", {32000.0, 96000.0}, 1, false, false, true, 96000.0, {}},
    };
    // Cases chain on the same panel. "locked" at index 0 disables the 96000 button. 48000 has no
    // button, so one error box is reported through the fixture's presenter. With 32000 and 96000,
    // the 44100 button is disabled and no box appears.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Cleared per case so each case sees only its own boxes.
        m_boxes.clear();
        // GE 0 accepts any success code, S_FALSE included.
        EXPECT_GE(m_panel->SetSampleRates(c.rates, c.index, c.locked), 0);
        EXPECT_EQ(Button(L"button44100").IsEnabled(false), c.enabled44100);
        EXPECT_EQ(Button(L"button96000").IsEnabled(false), c.enabled96000);
        EXPECT_EQ(Button(c.on == 44100.0 ? L"button44100" : L"button96000").GetValue(), 1.0);
        std::vector<std::string> boxes;
        for (const auto& box : m_boxes)
        {
            boxes.push_back(box.text);
            EXPECT_EQ(box.caption, "Tavik Control Panel Error");
            EXPECT_EQ(box.flags, LSampleRatePanel::ErrorIcon);
        }
        EXPECT_EQ(boxes, c.boxes);
    }
    // Setting lists, even locked ones, sends nothing. Only the click below does.
    EXPECT_EQ(m_sent->count, 0);
    Button(L"button96000").SendNotification(Orvo::Nid::LeftClick);
    EXPECT_EQ(m_sent->values, (std::vector<double>{96000.0}));
    // With buttons there is no device-rate display.
    m_panel->SetExternalClock(true);
    EXPECT_FALSE(m_panel->IsShowingDeviceRate());
    // Releases the extra panel's internal references. Stop does the same only for the main tree.
    m_panel->ReleaseInternalReferences();
}

} // namespace
} // namespace Tavik::UiTest
