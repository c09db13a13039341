/*
 * Tests panels in three ways. Focus given to a panel passes to its first child, and Tab moves
 * through a panel's children and out of it. Keys sent to siblings also reach a scroll bar two
 * panels down. The fixture builds an outer panel holding buttons a and b and an inner panel with a
 * vertical scroll bar, plus a button c beside the outer panel.
 */
#include "framework/controls/LPanel.h"

#include "framework/controls/LButton.h"
#include "framework/controls/LScrollbar.h"
#include "framework/platform/InputCodes.h"
#include "tests/framework/controls/ControlsTestHost.h"
#include "tests/framework/controls/ScrollTestSkin.h"

#include <gtest/gtest.h>

#include <string>

namespace Orvo
{
namespace
{

using Orvo::Test::ControlLookDefinitions;
using Orvo::Test::ControlsTestHost;
using Orvo::Test::ScrollbarXml;

namespace Modifier = Platform::Modifier;
namespace VirtualKey = Platform::VirtualKey;

std::string Button(const std::string& name, int x, int tabStop)
{
    return "<SubControl Class=\"Framework.Button\" Name=\"" + name + "\" XPositionAbs=\"" +
           std::to_string(x) + "\" YPositionAbs=\"0\" XSizeAbs=\"20\" YSizeAbs=\"20\" TabStop=\"" +
           std::to_string(tabStop) + "\"><Skin Name=\"" + name + "\" LookList=\"Button\"/></SubControl>";
}

// "top" holds the panel "outer" (buttons "a" and "b", then the panel "inner" with a scroll bar)
// and after it the button "c".
class LPanelTest : public ControlsTestHost
{
protected:
    void SetUp() override
    {
        // The inner panel has tab stop -1; the Tab rows below show b going straight out to c
        // rather than into it.
        const std::string inner =
            "<SubControl Class=\"Framework.Panel\" Name=\"inner\" XPositionAbs=\"60\" YPositionAbs=\"0\" "
            "XSizeAbs=\"40\" YSizeAbs=\"80\" TabStop=\"-1\">" +
            ScrollbarXml("bar", true, 80, 12, "XPositionAbs=\"0\" YPositionAbs=\"0\"") + "</SubControl>";
        LoadSkin(ControlLookDefinitions(),
                 "<SubControl Class=\"Test.Control\" Name=\"top\" XSizeAbs=\"300\" YSizeAbs=\"100\">"
                 "<SubControl Class=\"Framework.Panel\" Name=\"outer\" XPositionAbs=\"0\" YPositionAbs=\"0\" "
                 "XSizeAbs=\"120\" YSizeAbs=\"90\" TabStop=\"1\">" +
                     Button("a", 0, 1) + Button("b", 30, 2) + inner + "</SubControl>" + Button("c", 150, 2) +
                     "</SubControl>");
        m_top = CreateTopLevel(L"top");
        ASSERT_TRUE(m_top);
        m_outer = m_top->FindChild<LPanel>(L"outer");
        ASSERT_NE(m_outer, nullptr);
        m_bar = m_outer->FindChild(L"inner")->FindChild<LScrollbar>(L"bar");
        ASSERT_NE(m_bar, nullptr);
    }

    LControl& Get(const wchar_t* name) const
    {
        // Looks in the outer panel first and falls back to the top level, where c lives. The name
        // must exist in one of the two.
        LControl* control = m_outer->FindChild(name);
        return control != nullptr ? *control : *m_top->FindChild(name);
    }

    RCPtr<LControl> m_top;
    LPanel* m_outer = nullptr;
    LScrollbar* m_bar = nullptr;
};

TEST_F(LPanelTest, FocusGivenToAPanelGoesToItsFirstChild)
{
    EXPECT_TRUE(m_outer->PassesFocusToChildren());
    m_outer->SetFocus();
    EXPECT_TRUE(Get(L"a").HasFocus());
    EXPECT_TRUE(m_outer->ContainsFocus());
}

// Tab walks the panel's children without wrapping: past the last it leaves the panel.
TEST_F(LPanelTest, TabLeavesThePanelAtEitherEnd)
{
    const struct
    {
        const wchar_t* from;
        bool shift;
        const wchar_t* to;
    } rows[] = {{L"a", false, L"b"}, {L"b", false, L"c"}, {L"b", true, L"a"},
                {L"a", true, L"c"},  {L"c", false, L"a"}, {L"c", true, L"b"}};
    // Reading the rows: a and b step to each other inside the panel, while b forward and a
    // backward leave it for c. From c, Tab enters the panel at a and Shift+Tab enters at b.
    for (const auto& row : rows)
    {
        ASSERT_EQ(Get(row.from).SetFocus(), S_OK);
        Key(Get(row.from), VirtualKey::Tab, true, row.shift ? Modifier::Shift : 0u);
        EXPECT_TRUE(Get(row.to).HasFocus()) << Narrow(StringW(row.from)) << (row.shift ? " back" : "");
    }
    // Every Tab was handled, so none is left over as unused.
    EXPECT_TRUE(window.unusedKeys.empty());
}

// The bar listens to its own parent, the inner panel; the panels pass sibling keys down to it.
TEST_F(LPanelTest, SiblingKeysReachControlsDownAChainOfPanels)
{
    m_bar->SetValue(0.5);
    Get(L"a").SetFocus();
    // Down from a is offered to its siblings and moves the bar one step, from 0.5 to 0.52.
    EXPECT_EQ(Key(Get(L"a"), VirtualKey::Down, true), S_OK);
    EXPECT_DOUBLE_EQ(m_bar->GetValue(), 0.52);
    // End sent to the top level reaches the bar through both panels and moves it to its end, 1.0.
    EXPECT_EQ(Key(*m_top, VirtualKey::End, true), S_OK);
    EXPECT_EQ(m_bar->GetValue(), 1.0);
    EXPECT_TRUE(window.unusedKeys.empty());

    // A letter key has no use here: it is reported unused once and the bar's value stays put.
    Key(Get(L"a"), 'A', true);
    EXPECT_EQ(window.unusedKeys.size(), 1u);
    EXPECT_EQ(m_bar->GetValue(), 1.0);
}

} // namespace
} // namespace Orvo
