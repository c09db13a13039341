/*
 * Checks the standard properties panel. It takes device values by identifiers relative to its
 * first one and passes them to its children: the sample rate list, the buffer size panel, the
 * clock source list, the clock status warnings and the latency labels. The fixture's Set adds a
 * Param offset to the panel's first identifier. Each test starts from a freshly started
 * application whose start-up announcements are still queued. A value that depends on another is
 * held pending until that other arrives: a buffer size waits for its range, a clock source for its
 * list.
 */
#include "app/engine/LRootModuleEngine.h"
#include "app/ui/PanelServices.h"
#include "framework/controlbase/LControlFactory.h"
#include "framework/utilities/ListLayout.h"
#include "framework/utilities/StringConversion.h"
#include "tests/app/ui/PanelTestSupport.h"
#include "tests/support/ThrownMessage.h"

#include <gtest/gtest.h>

namespace Tavik::UiTest
{
namespace
{

using Orvo::ListLayout;
using Orvo::Narrow;
using Orvo::Variant;
using Param = LDriverStandardPropertiesPanel::Param;

Variant Int(std::int32_t value)
{
    return Variant(value);
}

// A clock entry is a two-element list: its kind, then its identifier.
Variant Clock(std::int32_t kind, std::int32_t id)
{
    return ListLayout::MakeList({Int(kind), Int(id)});
}

// A panel fresh from creation: the engine's start-up announcements stay queued.
class LDriverStandardPropertiesPanelTest : public PanelFixture
{
protected:
    // Start without Drain keeps the queued start-up values from overwriting what each test sets.
    void SetUp() override { Start(); }

    // Param values are offsets within the panel; one past its range is a logic error, as the last
    // tests show.
    Orvo::HRESULT Set(Param param, const Variant& value)
    {
        return Properties().SetParamValueLocal(Properties().GetFirstParamID() + param, value);
    }
};

TEST_F(LDriverStandardPropertiesPanelTest, RateListsGiveTheRatesTheIndexAndTheLock)
{
    struct Case
    {
        const char* name;
        Variant list;
        std::vector<std::string> rows;
        std::int32_t index;
        bool enabled;
    };
    // Each list is the current index, then the locked index (-1 for none), then the rates. A valid
    // lock selects the locked rate and disables the box. A lock past the rates is ignored. A
    // single rate disables the box as well.
    const Case cases[] = {
        {"unlocked",
         ListLayout::MakeList({Int(1), Int(-1), Variant(44100.0), Variant(48000.0)}),
         {"44100", "48000"},
         1,
         true},
        {"locked",
         ListLayout::MakeList({Int(1), Int(0), Variant(44100.0), Variant(48000.0)}),
         {"44100", "48000"},
         0,
         false},
        {"locked past the rates",
         ListLayout::MakeList({Int(0), Int(2), Variant(44100.0), Variant(48000.0)}),
         {"44100", "48000"},
         0,
         true},
        {"one rate", ListLayout::MakeList({Int(0), Int(-1), Variant(96000.0)}), {"96000"}, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Set(Param::SampleRateList, c.list), Orvo::S_OK);
        auto& comboBox = *Rates().FindChild<Orvo::LComboBox>(L"comboBoxSampleRate");
        EXPECT_EQ(Rows(comboBox), c.rows);
        EXPECT_EQ(Rates().GetCurrentIndex(), c.index);
        EXPECT_EQ(comboBox.GetSelection(), c.index);
        EXPECT_EQ(comboBox.IsEnabled(false), c.enabled);
    }
}

TEST_F(LDriverStandardPropertiesPanelTest, ABufferSizeBeforeTheRangeWaitsForIt)
{
    struct Case
    {
        std::int32_t size;
        std::int32_t shownStep;
    };
    // The range 32..2048 in powers of two gives 32, 64, 128, 256, 512 and so on. 512 is step 4;
    // 100 rounds up to 128 at step 2; 0 and -4 fall to step 0.
    const Case cases[] = {{512, 4}, {100, 2}, {0, 0}, {-4, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.size);
        // Restart in each case, so the range is unknown again when the size arrives.
        Restart();
        EXPECT_EQ(Set(Param::BufferSize, Int(c.size)), Orvo::S_OK);
        EXPECT_FALSE(Properties().IsBufferRangeKnown());
        EXPECT_EQ(Properties().GetPendingBufferSize(), c.size);
        EXPECT_EQ(Set(Param::BufferSizeRange, ListLayout::MakeList({Int(32), Int(2048), Int(-1)})),
                  Orvo::S_OK);
        EXPECT_TRUE(Properties().IsBufferRangeKnown());
        EXPECT_EQ(Buffers().GetCurrentStep(), c.shownStep);
    }
}

TEST_F(LDriverStandardPropertiesPanelTest, ARefusedRangeKeepsTheSizePending)
{
    // 10..5 is refused, yet Set still reports S_OK. The range stays unknown, so the later size
    // waits as pending.
    EXPECT_EQ(Set(Param::BufferSizeRange, ListLayout::MakeList({Int(10), Int(5), Int(1)})), Orvo::S_OK);
    EXPECT_FALSE(Properties().IsBufferRangeKnown());
    EXPECT_EQ(Set(Param::BufferSize, Int(64)), Orvo::S_OK);
    EXPECT_EQ(Properties().GetPendingBufferSize(), 64);
}

TEST_F(LDriverStandardPropertiesPanelTest, ClockListsShowTheirKindsAndSelectThePendingSource)
{
    struct Case
    {
        const char* name;
        Variant list;
        Orvo::HRESULT result;
        std::vector<std::string> rows;
        bool known;
    };
    // Kind 0 shows as Internal, and each other known kind has its own row text. An unknown kind
    // makes SetClockSources fail with an empty row and leaves the list unknown. A bare number is
    // no list: it gives no rows but still counts as known.
    const Case cases[] = {
        {"internal and coaxial",
         ListLayout::MakeList({Clock(0, 5), Clock(0x73706466, 7)}),
         Orvo::S_OK,
         {"Internal", "S/PDIF Coax"},
         true},
        {"optical",
         ListLayout::MakeList({Clock(0, 5), Clock(0x7370646F, 7)}),
         Orvo::S_OK,
         {"Internal", "S/PDIF Optical"},
         true},
        {"every kind",
         ListLayout::MakeList(
             {Clock(0x77726463, 1), Clock(0x6164746F, 2), Clock(0x61647439, 3), Clock(0x61736275, 4)}),
         Orvo::S_OK,
         {"Word Clock", "ADAT", "ADAT", "AES"},
         true},
        {"an unknown kind",
         ListLayout::MakeList({Clock(0, 5), Clock(1, 7)}),
         Orvo::E_FAIL,
         {"Internal", ""},
         false},
        {"not a list", Int(3), Orvo::S_OK, {}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Restart();
        // Clock source 1 arrives before any list, so it is held pending.
        Properties().SetAttached(true);
        EXPECT_EQ(Set(Param::ClockSource, Int(1)), Orvo::S_OK);
        EXPECT_EQ(Properties().GetPendingClockSource(), 1);
        EXPECT_EQ(Properties().SetClockSources(c.list), c.result);
        EXPECT_EQ(Rows(ClockComboBox()), c.rows);
        // Sending the list as the panel's parameter is what marks it known; a list SetClockSources
        // rejected stays unknown.
        Set(Param::ClockSourceList, c.list);
        EXPECT_EQ(Properties().IsClockListKnown(), c.known);
        // Source 1 can be selected only when the list is known and has a second row. The pending
        // value stays 1 either way.
        const bool selected = c.known && c.rows.size() > 1;
        EXPECT_EQ(ClockComboBox().GetSelection(), selected ? 1 : -1);
        // An external clock drives the rate: the rate panel shows the device's rate and is locked.
        EXPECT_EQ(Rates().IsEnabled(false), !selected);
        EXPECT_EQ(Rates().IsShowingDeviceRate(), selected);
        EXPECT_EQ(Properties().GetPendingClockSource(), 1);
    }
}

TEST_F(LDriverStandardPropertiesPanelTest, ClockStatusShowsOneWarningAtMost)
{
    struct Case
    {
        std::int32_t status;
        bool absentShown;
        bool mismatchShown;
    };
    // Each case starts from the one before; 3 is no status and changes nothing.
    const Case cases[] = {
        {0, true, false}, {3, true, false}, {2, false, true}, {-1, false, true}, {1, false, false}};
    // 0 shows the absent warning; 2 and -1 show the mismatch; 1 shows neither. The two warnings
    // are never shown together.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(Set(Param::ClockStatus, Int(c.status)), Orvo::S_OK);
        EXPECT_EQ(IsShown(Label(L"labelClockExternalAbsent")), c.absentShown);
        EXPECT_EQ(IsShown(Label(L"labelClockRateMismatch")), c.mismatchShown);
    }
}

TEST_F(LDriverStandardPropertiesPanelTest, TheLatenciesAreKeptCurrentButHidden)
{
    EXPECT_EQ(Set(Param::SampleRate, Variant(48000.0)), Orvo::S_OK);
    // The latencies are read back from the device's own parameter as a list of input, then output,
    // and formatted as the panel does.
    const Variant latencies = DeviceValue(IRootModule::LatenciesParamOffset);
    const double input = ListLayout::GetElement(latencies, 0).ToDouble();
    const double output = ListLayout::GetElement(latencies, 1).ToDouble();
    EXPECT_EQ(Text(Label(L"labelInputLatency")), Narrow(PanelServices::FormatLatency(input)));
    EXPECT_EQ(Text(Label(L"labelRoundTripLatency")), Narrow(PanelServices::FormatLatency(input + output)));
    // The default skin hides every latency label and caption but keeps the buffer information
    // shown.
    for (const wchar_t* name :
         {L"labelInputLatency", L"labelInputLatencyLabel", L"labelOutputLatency", L"labelOutputLatencyLabel",
          L"labelRoundTripLatency", L"labelRoundTripLatencyLabel"})
        EXPECT_FALSE(IsShown(Label(name))) << Narrow(Orvo::StringW(name));
    EXPECT_TRUE(IsShown(Label(L"labelBufferInfo")));
}

// One decimal below 10 ms; whole milliseconds from there on, 9.96 included.
TEST_F(LDriverStandardPropertiesPanelTest, LatenciesReadWithOneDecimalBelowTenMilliseconds)
{
    // 9.96 rounds to 10.0 at one decimal, which is no longer below 10, so it reads as the whole
    // "10".
    const std::pair<double, const char*> cases[] = {{0.0, "0.0"}, {2.66, "2.7"}, {9.94, "9.9"},
                                                    {9.96, "10"}, {10.4, "10"},  {47.44, "47"}};
    for (const auto& [milliseconds, text] : cases)
        EXPECT_EQ(Narrow(PanelServices::FormatLatency(milliseconds)), text) << milliseconds;
}

// The latencies the device reports for its rate and buffer size, each shown with its precision,
// the round trip added before rounding. The simulated device adds 0.4 ms to the input and 0.6 ms
// to the output.
TEST_F(LDriverStandardPropertiesPanelTest, TheRoundTripAddsTheUnroundedLatencies)
{
    struct Case
    {
        double rate;
        std::int32_t size;
        const char* input;
        const char* output;
        const char* roundTrip;
    };
    const Case cases[] = {
        // 1.067 + 1.267 = 2.33; the rounded figures would add up to 2.4.
        {96000.0, 64, "1.1", "1.3", "2.3"},
        {48000.0, 256, "5.7", "5.9", "12"},
        {44100.0, 1024, "24", "24", "47"},
    };
    // Drains the start-up announcements first, so they cannot overwrite the values set below.
    Drain();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.size);
        // Engine identifier 5 holds the rate and 3 the buffer size, as DeviceValue reads them
        // elsewhere; a negative result is a failure. For example, 256 samples at 48000 Hz is 5.333
        // ms, plus 0.4 gives 5.7 and plus 0.6 gives 5.9. The round trip is 11.67, which reads 12.
        ASSERT_GE(m_application->GetEngine()->SetParamValueRel(5, Variant(c.rate)), 0);
        ASSERT_GE(m_application->GetEngine()->SetParamValueRel(3, Int(c.size)), 0);
        Drain();
        EXPECT_EQ(Text(Label(L"labelInputLatency")), c.input);
        EXPECT_EQ(Text(Label(L"labelOutputLatency")), c.output);
        EXPECT_EQ(Text(Label(L"labelRoundTripLatency")), c.roundTrip);
    }
}

// The detailed skin asks for the latencies (SHOW_LATENCIES) and shows the clock source box; the
// panel gives the warnings and the captions its own texts. Back on the default skin the panel
// hides them again and drops the children only the detailed skin names.
TEST_F(LDriverStandardPropertiesPanelTest, EachSkinShowsWhatItAsksFor)
{
    const Orvo::LControlFactory& factory = *m_application->GetControlFactory();
    struct Case
    {
        const char* skin;
        std::int32_t index;
        bool detailed;
    };
    for (const Case& c :
         {Case{"detailed", 1, true}, Case{"default", 0, false}, Case{"detailed again", 1, true}})
    {
        SCOPED_TRACE(c.skin);
        m_application->GetControlFactory()->SetCurrentSkinIndex(c.index);
        // Reapplying the descriptor after switching skins rebuilds the panel's layout. The third
        // case checks that going back to the detailed skin recreates the children the default skin
        // dropped.
        ASSERT_EQ(factory.ReapplyDescriptor(&Main()), Orvo::S_OK);
        EXPECT_EQ(IsShown(ClockComboBox()), c.detailed);
        for (const wchar_t* name :
             {L"labelInputLatency", L"labelInputLatencyLabel", L"labelOutputLatency",
              L"labelOutputLatencyLabel", L"labelRoundTripLatency", L"labelRoundTripLatencyLabel"})
            EXPECT_EQ(IsShown(Label(name)), c.detailed) << Narrow(Orvo::StringW(name));
        EXPECT_EQ(Properties().FindChild(L"labelClockSource") != nullptr, c.detailed);
        EXPECT_EQ(Properties().FindChild(L"labelInputLatencyUnit") != nullptr, c.detailed);
        EXPECT_EQ(Text(Label(L"labelInputLatencyLabel")), "Input Latency");
        EXPECT_EQ(Text(Label(L"labelRoundTripLatencyLabel")), "Round-Trip Latency");
        EXPECT_EQ(Text(Label(L"labelClockExternalAbsent")), "No external clock signal");
        EXPECT_EQ(Text(Label(L"labelClockRateMismatch")), "External clock rate differs");
    }
}

TEST_F(LDriverStandardPropertiesPanelTest, AnIdentifierOutsideThePanelIsALogicError)
{
    // The panel's seven identifiers are offsets 0 to 6, so offset 7 is the first outside it.
    EXPECT_EQ(Orvo::Test::ThrownMessage<std::logic_error>([this] { Set(static_cast<Param>(7), Int(0)); }),
              "Logic Error : Orvo::LDriverStandardPropertiesPanel::SetParamValueLocal : "
              "UI\\Common\\DriverStandardPropertiesPanel : Line 338");
}

TEST_F(LDriverStandardPropertiesPanelTest, TheChildrensRequestsAreWrittenToTheDevice)
{
    // Drains the start-up values first, so the device values read below come from the picks.
    Drain();
    // Row 5 of the default sizes 32..2048 is 1024, which lands in device identifier 3.
    Buffers().FindChild<Orvo::LComboBox>(L"comboBoxBuffer")->SetSelection(5);
    EXPECT_EQ(DeviceValue(3).ToInt32(), 1024);
    // The clock combo box writes its row index, here 2, to device identifier 6.
    ClockComboBox().SetSelection(2);
    EXPECT_EQ(DeviceValue(6).ToInt32(), 2);
}

} // namespace
} // namespace Tavik::UiTest
