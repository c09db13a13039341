/*
 * Tests the tab control built from skin XML. Helpers assemble a tab control holding a button
 * holder with three tab buttons and, optionally, a page holder with three pages that share the
 * buttons' names. The fixture registers the tab control class, loads the skin and creates the
 * control. It then registers a TabLog on the control's TabSelected notification. Each test
 * compares the State string and the logged page names after clicks, selections or a reapplied
 * skin. Make must run before State, ClickTab or any use of tabs, because those use the tabs
 * pointer directly.
 */
#include "framework/controls/LTabControl.h"

#include "tests/framework/controls/ControlsTestHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orvo
{
namespace
{

using Orvo::Test::Control;
using Orvo::Test::ControlLookDefinitions;
using Orvo::Test::ControlsTestHost;

// Builds a 40 x 20 button whose skin name matches its control name; the tab stop sets its place in
// the tab order that the control selects by.
std::string TabButton(const std::string& name, int tabStop)
{
    std::string xml = "<SubControl Class=\"Framework.Button\" Name=\"";
    xml.append(name)
        .append("\" TabStop=\"")
        .append(std::to_string(tabStop))
        .append("\" XSizeAbs=\"40\" YSizeAbs=\"20\"><Skin Name=\"")
        .append(name)
        .append("\" LookList=\"Button\"/></SubControl>");
    return xml;
}

// Wraps the children in a 300 x 100 panel named by the caller, so the tab control can find its
// button holder and page holder among its children by name.
std::string Holder(const std::string& name, const std::string& children)
{
    std::string xml = "<SubControl Class=\"Framework.Panel\" Name=\"";
    xml.append(name).append("\" XSizeAbs=\"300\" YSizeAbs=\"100\">").append(children).append("</SubControl>");
    return xml;
}

// Tab buttons a, b and c with the given tab stops, and pages a, b and c.
std::string Tabs(int a, int b, int c, bool withPages = true)
{
    std::string xml =
        "<SubControl Class=\"Framework.TabControl\" Name=\"tabs\" XSizeAbs=\"300\" YSizeAbs=\"200\">";
    xml.append(Holder("buttonHolder", TabButton("a", a) + TabButton("b", b) + TabButton("c", c)));
    // Leaving out the page holder gives the tab control that the last test expects creation to
    // refuse.
    if (withPages)
        xml.append(Holder("pageHolder", Control("a") + Control("b") + Control("c")));
    xml.append("</SubControl>");
    return xml;
}

// The tab clients hear: the page's name, or "-" for none.
class TabLog : public LNotificationClient
{
public:
    // Records one entry per notification; a parameter that is not a control, or is null, is logged
    // as "-", which is how a tab without a page shows up.
    HRESULT Receive(LNotificationDistributor*, LNotification* notification) override
    {
        const auto* page = dynamic_cast<LControl*>(notification->GetParameter());
        pages.push_back(page != nullptr ? Narrow(page->GetName()) : "-");
        return S_OK;
    }
    std::vector<std::string> pages;
};

class LTabControlTest : public ControlsTestHost
{
public:
    LTabControlTest() { m_factory->RegisterControlClass(LTabControl::ClassName, &LTabControl::Create); }

    void Make(const std::string& skin)
    {
        LoadSkin(ControlLookDefinitions(), skin);
        // CreateTopLevel returns a plain control; the cast gives null if the created class is not
        // the tab control, and the assertion then stops Make.
        tabs = RCPtr<LTabControl>(dynamic_cast<LTabControl*>(CreateTopLevel(L"tabs").Get()));
        ASSERT_TRUE(tabs);
        // Registration happens after creation, so the log only sees selections made from this
        // point on.
        log->Register(tabs.Get(), Nid::TabSelected);
    }
    // The buttons that are on and the pages shown, as "b:on c:shown".
    std::string State() const
    {
        std::string state;
        for (const wchar_t* name : {L"a", L"b", L"c"})
        {
            // A button counts as on when its value is at least 0.5; each name is looked up in both
            // holders, so State needs all three buttons and all three pages present.
            if (tabs->FindChild(LTabControl::ButtonHolderName)->FindChild(name)->GetValue() >= 0.5)
                state.append(Narrow(StringW(name))).append(":on ");
            if (tabs->FindChild(LTabControl::PageHolderName)->FindChild(name)->IsVisible())
                state.append(Narrow(StringW(name))).append(":shown ");
        }
        return state;
    }
    void ClickTab(const wchar_t* name)
    {
        // Drives a full enter, press, release and leave on the button, so the click takes the same
        // pointer path a user's would.
        LControl& button = *tabs->FindChild(LTabControl::ButtonHolderName)->FindChild(name);
        Enter(button);
        Press(button);
        Release(button);
        Leave(button);
    }

    RCPtr<LTabControl> tabs;
    RCPtr<TabLog> log = MakeRC<TabLog>();
};

TEST_F(LTabControlTest, FirstTabInTabOrderIsSelectedSilently)
{
    struct Case
    {
        int a, b, c;
        const char* state;
    };
    // For example, stops 2, 3, 1 put c first in tab order, and equal stops fall back to the order
    // in which the buttons were created.
    const Case cases[] = {
        {1, 2, 3, "a:on a:shown "},
        {2, 3, 1, "c:on c:shown "},
        {0, 0, 0, "a:on a:shown "}, // equal stops: creation order
    };
    for (const Case& row : cases)
    {
        Make(Tabs(row.a, row.b, row.c));
        EXPECT_EQ(State(), row.state);
        // The selection made at creation notifies nobody, so the log stays empty.
        EXPECT_TRUE(log->pages.empty());
    }
}

TEST_F(LTabControlTest, ClickedTabShowsItsPageAndTellsTheClients)
{
    Make(Tabs(1, 2, 3));
    const struct
    {
        const wchar_t* click;
        const char* state;
    } steps[] = {{L"c", "c:on c:shown "}, {L"b", "b:on b:shown "}, {L"b", "b:on b:shown "}};
    std::vector<std::string> expected;
    for (const auto& step : steps)
    {
        ClickTab(step.click);
        EXPECT_EQ(State(), step.state);
        expected.push_back(Narrow(StringW(step.click)));
    }
    EXPECT_EQ(log->pages, expected);
}

TEST_F(LTabControlTest, TabWithoutAPageHidesEveryPageAndSendsNoPage)
{
    Make(Tabs(1, 2, 3));
    LControl& pages = *tabs->FindChild(LTabControl::PageHolderName);
    // Removing page b leaves its button with no page to show.
    pages.RemoveChild(pages.FindChild(L"b"));
    ClickTab(L"b");
    EXPECT_EQ(log->pages, std::vector<std::string>{"-"});
    for (const wchar_t* name : {L"a", L"c"})
        EXPECT_FALSE(pages.FindChild(name)->IsVisible());
    // The button still turns on even though no page is shown.
    EXPECT_GE(tabs->FindChild(LTabControl::ButtonHolderName)->FindChild(L"b")->GetValue(), 0.5);
}

TEST_F(LTabControlTest, SelectionSurvivesASkinChange)
{
    Make(Tabs(1, 2, 3));
    ASSERT_EQ(tabs->SelectTab(StringW(L"b")), S_OK);
    // The new skin orders the tabs otherwise; the selection is kept by name.
    LoadControls(Tabs(3, 2, 1));
    // Applies the newly loaded descriptor to the existing control; the checks below use the same
    // tabs object.
    ASSERT_EQ(m_factory->ReapplyDescriptor(tabs.Get()), S_OK);
    EXPECT_EQ(State(), "b:on b:shown ");
    EXPECT_EQ(Narrow(tabs->GetSelectedName()), "b");
    // A click after the reapply checks that the buttons still respond.
    ClickTab(L"a");
    EXPECT_EQ(State(), "a:on a:shown ");
}

TEST_F(LTabControlTest, SelectByIndexCountsButtonsInTabOrder)
{
    // Stops 3, 1, 2 give the tab order b, c, a, so index 1 is c.
    Make(Tabs(3, 1, 2));
    EXPECT_EQ(tabs->SelectTab(1), S_OK);
    EXPECT_EQ(State(), "c:on c:shown ");
    // Index 3 is one past the last of three tabs and -1 is below zero; both fail and leave the
    // selection on c.
    EXPECT_EQ(tabs->SelectTab(3), E_FAIL);
    EXPECT_EQ(tabs->SelectTab(-1), E_FAIL);
    EXPECT_EQ(State(), "c:on c:shown ");
}

TEST_F(LTabControlTest, TabControlWithoutPagesOrButtonsIsNotCreated)
{
    // Without a page holder, creation throws.
    LoadSkin(ControlLookDefinitions(), Tabs(1, 2, 3, false));
    EXPECT_ANY_THROW(CreateTopLevel(L"tabs"));
    // A button holder with no buttons also makes creation throw, even when a page is present.
    LoadControls("<SubControl Class=\"Framework.TabControl\" Name=\"tabs\">" + Holder("buttonHolder", "") +
                 Holder("pageHolder", Control("a")) + "</SubControl>");
    EXPECT_ANY_THROW(CreateTopLevel(L"tabs"));
}

} // namespace
} // namespace Orvo
