/*
 * Checks a level meter: how long its overlay is for a level along the longer side, the peak marker
 * that SetLevelAndPeak shows and SetValue hides, and the clip light, which either follows a rising
 * clip count or latches until clicked. Each test builds a meter from the Meter markup with only
 * the parts it needs. A meter without those parts shows nothing and refuses latching.
 */
#include "framework/controls/LLevelMeter.h"

#include "tests/framework/controls/ControlsTestHost.h"

#include <gtest/gtest.h>

#include <string>

namespace Orvo
{
namespace
{

using Orvo::Test::Control;
using Orvo::Test::ControlLookDefinitions;
using Orvo::Test::ControlsTestHost;
using Orvo::Test::NotificationLog;

// A meter of the given size with its overlay; the optional parts follow in the given children.
std::string Meter(int width, int height, const std::string& parts)
{
    std::string xml = "<SubControl Class=\"Framework.LevelMeter\" Name=\"meter\" XSizeAbs=\"";
    xml.append(std::to_string(width))
        .append("\" YSizeAbs=\"")
        .append(std::to_string(height))
        .append("\"><Skin Name=\"meter\" LookList=\"Label.NoText\"/>")
        .append(parts)
        .append("</SubControl>");
    return xml;
}

std::string Overlay()
{
    return Control("activeOverlay", "XSizeAbs=\"10\" YSizeAbs=\"10\"");
}

std::string ClipLight()
{
    return "<SubControl Class=\"Framework.Button\" Name=\"clipButton\" XSizeAbs=\"8\" YSizeAbs=\"8\">"
           "<Skin Name=\"clipButton\" LookList=\"Button\"/></SubControl>";
}

class LLevelMeterTest : public ControlsTestHost
{
public:
    // The meter class is registered with the fixture's factory before any skin that names it is
    // loaded.
    LLevelMeterTest() { m_factory->RegisterControlClass(LLevelMeter::ClassName, &LLevelMeter::Create); }

    RCPtr<LLevelMeter> MakeMeter(int width, int height, const std::string& parts)
    {
        LoadSkin(ControlLookDefinitions(), Meter(width, height, parts));
        return RCPtr<LLevelMeter>(dynamic_cast<LLevelMeter*>(CreateTopLevel(L"meter").Get()));
    }
};

TEST_F(LLevelMeterTest, OverlayGrowsAlongTheLongerSide)
{
    struct Case
    {
        int width;
        int height;
        double level;
        bool shown;
        double length; // along the meter's axis
    };
    // On a horizontal meter the length is the level times 100, rounded, and a length of 0 hides
    // the overlay. A vertical meter's overlay covers the part above the level, so 0.25 leaves 75
    // of 100 and a full level hides it.
    const Case cases[] = {
        {100, 10, 0.25, true, 25.0}, {10, 100, 0.25, true, 75.0}, // vertical: the part above the level
        {100, 10, 0.0, false, 0.0},  {10, 100, 1.0, false, 0.0},
        {100, 10, 1.0, true, 100.0}, {100, 10, 0.004, false, 0.0}, // 0.4 pixels round to none
        {100, 10, 0.005, true, 1.0},                               // half a pixel rounds away from zero
    };
    for (const Case& row : cases)
    {
        const RCPtr<LLevelMeter> meter = MakeMeter(row.width, row.height, Overlay());
        ASSERT_TRUE(meter);
        meter->SetLevelAndPeak(row.level, 0.0);
        const LControl& overlay = *meter->FindChild(LLevelMeter::OverlayName);
        const std::string context =
            std::to_string(row.width) + "x" + std::to_string(row.height) + " at " + std::to_string(row.level);
        EXPECT_EQ(meter->IsVertical(), row.height > row.width) << context;
        EXPECT_EQ(overlay.IsVisible(), row.shown) << context;
        if (row.shown)
        {
            EXPECT_EQ(meter->IsVertical() ? overlay.GetRect().height : overlay.GetRect().width, row.length)
                << context;
        }
        EXPECT_DOUBLE_EQ(meter->GetValue(), row.level) << context;
    }
}

TEST_F(LLevelMeterTest, ValueSetFromOutsideMovesTheOverlayAndDropsThePeak)
{
    // peakLo and peakHi are peak markers placed at x 0 and x 80. Both stay hidden until a peak is
    // set, and both take the meter's tooltip.
    const RCPtr<LLevelMeter> meter =
        MakeMeter(100, 10,
                  Overlay() + Control("peakLo", "XPositionAbs=\"0\" XSizeAbs=\"2\" YSizeAbs=\"10\"") +
                      Control("peakHi", "XPositionAbs=\"80\" XSizeAbs=\"2\" YSizeAbs=\"10\""));
    LControl& peak = *meter->FindChild(L"peakLo");
    EXPECT_FALSE(peak.IsVisible());
    EXPECT_FALSE(meter->FindChild(L"peakHi")->IsVisible());
    EXPECT_TRUE(peak.UsesParentTooltip());

    meter->SetLevelAndPeak(0.5, 0.5);
    EXPECT_TRUE(peak.IsVisible());
    EXPECT_EQ(peak.GetRect().width, 40.0);

    // SetValue moves the overlay to 75 pixels but clears the peak, which hides the marker.
    meter->SetValue(0.75);
    EXPECT_EQ(meter->FindChild(LLevelMeter::OverlayName)->GetRect().width, 75.0);
    EXPECT_FALSE(peak.IsVisible());
}

TEST_F(LLevelMeterTest, ClipLightFollowsTheClipCountOrLatchesUntilClicked)
{
    struct Step
    {
        std::int32_t clipCount;
        bool clipping;
    };
    struct Case
    {
        bool latching;
        std::vector<Step> steps;
    };
    // Without latching, a step is clipping only when the count has risen since the previous step
    // (0 to 3, 3 to 4). With latching, the first rise keeps the light clipping through the
    // unchanged counts.
    const Case cases[] = {
        {false, {{0, false}, {3, true}, {3, false}, {4, true}, {4, false}}},
        {true, {{0, false}, {3, true}, {3, true}, {4, true}, {4, true}}},
    };
    for (const Case& row : cases)
    {
        const RCPtr<LLevelMeter> meter = MakeMeter(100, 10, Overlay() + ClipLight());
        // Latching is chosen per case before any count arrives; S_OK here depends on the meter
        // having its clip light.
        ASSERT_EQ(meter->SetClipLatching(row.latching), S_OK);
        for (const Step& step : row.steps)
        {
            meter->SetLevelPeakAndClipCount(0.5, 0.0, step.clipCount);
            EXPECT_EQ(meter->IsClipping(), step.clipping) << row.latching << " count " << step.clipCount;
            EXPECT_EQ(meter->GetClipCount(), step.clipCount);
        }
    }
}

TEST_F(LLevelMeterTest, ClickOnALatchedLightPutsItOutAndTellsTheClients)
{
    const RCPtr<LLevelMeter> meter = MakeMeter(100, 10, Overlay() + ClipLight());
    const RCPtr<NotificationLog> log = MakeRC<NotificationLog>();
    log->Listen(*meter, {Nid::CliplightUnlatched});
    ASSERT_EQ(meter->SetClipLatching(true), S_OK);
    LControl& light = *meter->FindChild(LLevelMeter::ClipLightName);

    Enter(light);
    Press(light);
    Release(light);
    EXPECT_TRUE(log->Take().empty()) << "a light that is out stays quiet";

    // A count of 1 lights the latched light, and the click that puts it out sends
    // CliplightUnlatched once.
    meter->SetLevelPeakAndClipCount(0.5, 0.0, 1);
    ASSERT_TRUE(meter->IsClipping());
    Press(light);
    Release(light);
    EXPECT_FALSE(meter->IsClipping());
    EXPECT_EQ(log->Take(), std::vector<std::string>{"meter:NID_CLIPLIGHT_UNLATCHED"});

    // Without latching, the count rising to 2 lights the light, and a click leaves it lit and
    // sends nothing.
    ASSERT_EQ(meter->SetClipLatching(false), S_OK);
    meter->SetLevelPeakAndClipCount(0.5, 0.0, 2);
    Press(light);
    Release(light);
    EXPECT_TRUE(meter->IsClipping()) << "without latching a click does nothing";
    EXPECT_TRUE(log->Take().empty());
}

TEST_F(LLevelMeterTest, MeterWithoutItsPartsShowsNothingAndRefusesLatching)
{
    const RCPtr<LLevelMeter> meter = MakeMeter(100, 10, "");
    ASSERT_TRUE(meter);
    // Neither the overlay nor the clip light exists here, so a clip count of 7 lights nothing and
    // SetClipLatching fails.
    meter->SetLevelPeakAndClipCount(0.5, 0.5, 7);
    EXPECT_FALSE(meter->IsClipping());
    EXPECT_EQ(meter->SetClipLatching(true), E_FAIL);
    EXPECT_TRUE(meter->IsNotFocusable());
}

} // namespace
} // namespace Orvo
