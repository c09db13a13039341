#include "app/ui/PanelServices.h"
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
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Rates().SetSampleRates(c.rates, c.index, false), c.result);
        EXPECT_EQ(Rates().GetCurrentIndex(), c.shownIndex);
        EXPECT_EQ(ComboBox().GetSelection(), c.shownIndex);
        EXPECT_EQ(Text(ComboBox()),
                  Narrow(PanelServices::FormatNumber(*Rates().GetRates().GetAt(c.shownIndex), 0)));
    }
    EXPECT_EQ(Rows(ComboBox()), (std::vector<std::string>{"44100", "96000", "192000"}));
    // Showing the device's lists is no pick of the user's.
    EXPECT_EQ(m_sent->count, 0);
}

TEST_F(LSampleRatePanelTest, AUsersPickSendsItsRateAndChangesNothingShown)
{
    ASSERT_EQ(Rates().SetSampleRates({44100.0, 48000.0, 96000.0}, 0, false), Orvo::S_OK);
    ComboBox().SetSelection(2);
    EXPECT_EQ(m_sent->values, (std::vector<double>{96000.0}));
    EXPECT_EQ(Rates().GetCurrentIndex(), 0);
    EXPECT_EQ(Rates().GetCurrentRate(), 44100.0);
}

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

} // namespace
} // namespace Tavik::UiTest
