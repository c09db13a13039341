/*
 * Builds progress bars from skin XML through the shared controls test host and checks how a value
 * from 0 to 1 drives the bar's named children. The first test gives the bar an overlay, a
 * time-remaining label and a percent label, then feeds it values and reads back the overlay's
 * visibility and width and the label's text. The second checks that a bar with none of those
 * children still stores its value.
 */
#include "framework/controls/LProgressBar.h"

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

class LProgressBarTest : public ControlsTestHost
{
public:
    // Registers the progress bar under its class name so that the skin's Framework.ProgressBar
    // entries build one.
    LProgressBarTest() { m_factory->RegisterControlClass(LProgressBar::ClassName, &LProgressBar::Create); }
};

TEST_F(LProgressBarTest, OverlayTakesTheValuesShareOfTheWidthAndTheLabelItsPercent)
{
    std::string bar =
        "<SubControl Class=\"Framework.ProgressBar\" Name=\"bar\" XSizeAbs=\"200\" YSizeAbs=\"12\">";
    // The overlay starts 1 pixel wide, so the widths checked below can only come from the bar and
    // not from the skin.
    bar.append(Control("activeOverlay", "XSizeAbs=\"1\" YSizeAbs=\"12\""))
        .append(Control("timeRemainingLabel"))
        .append("<SubControl Class=\"Framework.Label\" Name=\"percentCompleteLabel\" XSizeAbs=\"40\" "
                "YSizeAbs=\"12\"><Skin Name=\"percentCompleteLabel\" LookList=\"Label\"/></SubControl>")
        .append("</SubControl>");
    LoadSkin(ControlLookDefinitions(), bar);
    const RCPtr<LControl> progress = CreateTopLevel(L"bar");
    ASSERT_TRUE(progress);
    const LControl& overlay = *progress->FindChild(LProgressBar::OverlayName);
    const LControl& label = *progress->FindChild(LProgressBar::PercentName);
    EXPECT_FALSE(progress->FindChild(LProgressBar::TimeRemainingName)->IsVisible());
    EXPECT_TRUE(progress->IsNotFocusable());
    EXPECT_FALSE(overlay.IsVisible());
    EXPECT_EQ(Narrow(label.GetLabel()), "0");

    struct Case
    {
        double value;
        bool shown;
        double width;
        const char* text;
    };
    // On the 200-pixel bar the overlay's width is the value times 200, rounded to whole pixels.
    // For example, 0.333 gives 66.6 and so 67. A value of 0.002 gives 0.4, which rounds to 0 and
    // hides the overlay, while 0.0025 gives 0.5, which rounds up to 1 and shows it. The label
    // shows the percent as a whole number, so 0.25% reads 0.
    const Case cases[] = {
        {0.5, true, 100.0, "50"}, {1.0, true, 200.0, "100"}, {0.333, true, 67.0, "33"},
        {0.0, false, 0.0, "0"},   {0.002, false, 0.0, "0"},  {0.0025, true, 1.0, "0"},
    };
    for (const Case& row : cases)
    {
        progress->SetValue(row.value);
        EXPECT_EQ(overlay.IsVisible(), row.shown) << row.value;
        if (row.shown)
        {
            EXPECT_EQ(overlay.GetRect().width, row.width) << row.value;
        }
        EXPECT_EQ(Narrow(label.GetLabel()), row.text) << row.value;
    }
}

TEST_F(LProgressBarTest, BarWithoutItsChildrenStillTakesValues)
{
    LoadSkin(ControlLookDefinitions(),
             "<SubControl Class=\"Framework.ProgressBar\" Name=\"bar\" XSizeAbs=\"200\"></SubControl>");
    const RCPtr<LControl> progress = CreateTopLevel(L"bar");
    ASSERT_TRUE(progress);
    progress->SetValue(0.5);
    EXPECT_DOUBLE_EQ(progress->GetValue(), 0.5);
}

} // namespace
} // namespace Orvo
