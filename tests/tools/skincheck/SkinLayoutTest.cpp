#include "tools/skincheck/SkinLayout.h"

#include "framework/controlbase/ControlTreeDump.h"
#include "framework/utilities/StringConversion.h"
#include "tools/skincheck/SkinChecker.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace
{

using namespace Orvo;

// Recurses over the children in creation order, with each control's name in the failure message.
void ExpectEveryNodeCreated(const LControl& control)
{
    EXPECT_TRUE(control.IsCreated()) << Narrow(control.GetName());
    for (const RCPtr<LControl>& child : control.GetChildren().GetCreationOrder())
        ExpectEveryNodeCreated(*child);
}

TEST(SkinLayoutTest, TheApplicationsMainControlIsCreatedWholeWithStandInsAtTheWindowSize)
{
    SkinChecker checker(SkinChecker::Options{});
    checker.Run();
    ASSERT_EQ(checker.GetExitStatus(true), 0);
    SkinLayout layout(checker.GetFactory(), SkinLayout::MainWindowWidth, SkinLayout::MainWindowHeight);
    const RCPtr<LControl> control = layout.CreateTopLevelControl(L"mainControl");
    ASSERT_TRUE(control);
    ExpectEveryNodeCreated(*control);
    // The main window size constants are expected to give a rect of 324 by 200 at the origin.
    EXPECT_EQ(control->GetRect(), (RectD{0.0, 0.0, 324.0, 200.0}));

    std::istringstream dump(DumpControlTree(*control));
    std::string line;
    ASSERT_TRUE(std::getline(dump, line));
    // rfind with position 0 returns 0 only when the line starts with the expected text.
    EXPECT_EQ(line.rfind("mainControl ControlPanel.MainControl 0,0 324x200 visible", 0), 0u) << line;
    for (; std::getline(dump, line);)
        EXPECT_TRUE(line.ends_with(" (stand-in)")) << line;
}

TEST(SkinLayoutTest, ASkinWithoutTheControlGivesNone)
{
    SkinChecker checker(SkinChecker::Options{});
    checker.Run();
    SkinLayout layout(checker.GetFactory(), 100.0, 100.0);
    EXPECT_FALSE(layout.CreateTopLevelControl(L"noSuchControl"));
}

} // namespace
