/*
 * Tests how LStatusBar shows text in its label: posted text appears at the next idle tick, while
 * text set directly appears at once with a repaint. The fixture registers the status bar class and
 * builds one with a single label child. Its destructor calls ReleaseInternalReferences on that
 * status bar.
 */
#include "framework/controls/LStatusBar.h"

#include "tests/framework/controls/ControlsTestHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orvo
{
namespace
{

using Orvo::Test::ControlLookDefinitions;
using Orvo::Test::ControlsTestHost;

class LStatusBarTest : public ControlsTestHost
{
public:
    LStatusBarTest()
    {
        m_factory->RegisterControlClass(LStatusBar::ClassName, &LStatusBar::Create);
        LoadSkin(ControlLookDefinitions(),
                 "<SubControl Class=\"Framework.StatusBar\" Name=\"status\" TabStop=\"1\" XSizeAbs=\"300\" "
                 "YSizeAbs=\"20\"><SubControl Class=\"Framework.Label\" Name=\"label1\" XSizeAbs=\"300\" "
                 "YSizeAbs=\"20\"><Skin Name=\"label1\" LookList=\"Label\"/></SubControl></SubControl>");
        // A failed creation or cast leaves status null, which each test catches with ASSERT_TRUE.
        status = RCPtr<LStatusBar>(dynamic_cast<LStatusBar*>(CreateTopLevel(L"status").Get()));
    }
    ~LStatusBarTest() override
    {
        if (status)
            status->ReleaseInternalReferences();
    }

    std::string Shown() const { return Narrow(status->GetLabel()->GetLabel()); }

    RCPtr<LStatusBar> status;
};

TEST_F(LStatusBarTest, OnlyTheLatestPostedTextReachesTheLabelAtTheNextIdleTick)
{
    ASSERT_TRUE(status);
    // The markup sets TabStop, yet the bar still reports itself as not focusable.
    EXPECT_TRUE(status->IsNotFocusable());
    for (const wchar_t* text : {L"one", L"two", L"three"})
        ASSERT_EQ(status->PostStatusText(text), S_OK);
    EXPECT_EQ(Shown(), "");
    TickAt(1.0);
    EXPECT_EQ(Shown(), "three");
    status->PostStatusText(L"four");
    TickAt(2.0);
    EXPECT_EQ(Shown(), "four");
}

TEST_F(LStatusBarTest, TextSetNowWinsOverOnePostedBeforeAndRepaintsTheWindow)
{
    ASSERT_TRUE(status);
    status->PostStatusText(L"posted");
    window.invalidated.clear();
    // The text replaces the label's text immediately and invalidates the whole client area, and
    // the earlier post never shows.
    status->SetStatusTextNow(L"Loading Skin...");
    EXPECT_EQ(Shown(), "Loading Skin...");
    ASSERT_FALSE(window.invalidated.empty());
    EXPECT_EQ(window.invalidated.back(), window.GetClientArea());
    TickAt(1.0);
    EXPECT_EQ(Shown(), "Loading Skin...") << "the posted text was delivered before";
    EXPECT_EQ(Narrow(status->GetNormalText()), "");
}

} // namespace
} // namespace Orvo
