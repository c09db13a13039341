/*
 * Tests a number box made of a text box and up and down buttons. It covers how typed text is
 * clamped and shown again, how the range decides whether a minus sign may be typed, and how
 * buttons, auto-repeat and arrow keys step the number. The fixture registers the text box and
 * number box classes, builds the control, sets the range 0 to 10 with a third argument of 0, and
 * shows 4. GetValue reads the number as a fraction of that range, so 4 gives 0.4.
 */
#include "framework/controls/LNumericUpDown.h"

#include "framework/controls/LButton.h"
#include "framework/controls/LTextBox.h"
#include "framework/platform/InputCodes.h"
#include "tests/framework/controls/ControlsTestHost.h"

#include <gtest/gtest.h>

#include <string>

namespace Orvo
{
namespace
{

using Orvo::Narrow;
using Orvo::Test::ControlLookDefinitions;
using Orvo::Test::ControlsTestHost;
namespace Key = Platform::VirtualKey;

std::string NumericXml()
{
    // Each button is 20 square; the up button follows the 100-wide text box at x = 100, and the
    // down button sits at 120.
    const auto button = [](const std::string& name, int x)
    {
        return "<SubControl Class=\"Framework.Button\" Name=\"" + name + "\" XPositionAbs=\"" +
               std::to_string(x) + "\" XSizeAbs=\"20\" YSizeAbs=\"20\"><Skin Name=\"" + name +
               "\" LookList=\"Button\"/></SubControl>";
    };
    return "<SubControl Class=\"Test.Control\" Name=\"top\" XSizeAbs=\"300\" YSizeAbs=\"100\">"
           "<SubControl Class=\"Framework.NumericUpDown\" Name=\"number\" XSizeAbs=\"140\" YSizeAbs=\"20\" "
           "TabStop=\"1\"><Skin Name=\"number\" LookList=\"Label.NoText\"/>"
           "<SubControl Class=\"Framework.TextBox\" Name=\"textBox\" XSizeAbs=\"100\" YSizeAbs=\"20\" "
           "TabStop=\"1\"><Skin Name=\"textBox\" LookList=\"Label\"/></SubControl>" +
           button("buttonUp", 100) + button("buttonDown", 120) + "</SubControl></SubControl>";
}

class LNumericUpDownTest : public ControlsTestHost
{
protected:
    void SetUp() override
    {
        m_factory->RegisterControlClass(LTextBox::ClassName, &LTextBox::Create);
        m_factory->RegisterControlClass(LNumericUpDown::ClassName, &LNumericUpDown::Create);
        LoadSkin(ControlLookDefinitions(), NumericXml());
        m_top = CreateTopLevel(L"top");
        ASSERT_TRUE(m_top);
        m_number = m_top->FindChild<LNumericUpDown>(L"number");
        ASSERT_NE(m_number, nullptr);
        ASSERT_EQ(m_number->SetValueRange(0.0, 10.0, 0), S_OK);
        m_number->SetText(L"4");
    }

    std::string Shown() const { return Narrow(m_number->GetTextBox()->GetLabel()); }

    // Replaces the text box's text and presses Return in it.
    void Enter(const wchar_t* text)
    {
        m_number->GetTextBox()->SetText(text);
        Key(*m_number->GetTextBox(), Key::Return, true);
    }

    RCPtr<LControl> m_top;
    LNumericUpDown* m_number = nullptr;
};

TEST_F(LNumericUpDownTest, ShowsTheNumberAndKeepsItsPartsOutOfTheTabOrder)
{
    EXPECT_EQ(Shown(), "4");
    EXPECT_DOUBLE_EQ(m_number->GetValue(), 0.4);
    EXPECT_FALSE(m_number->IsNotFocusable());
    EXPECT_TRUE(m_number->GetUpButton()->IsNotFocusable());
    EXPECT_TRUE(m_number->GetDownButton()->IsNotFocusable());
    EXPECT_TRUE(m_number->GetUpButton()->IsAutoRepeat());
}

TEST_F(LNumericUpDownTest, TypedNumbersAreClampedAndShownInTheirCanonicalForm)
{
    struct Case
    {
        const char* start;
        const wchar_t* typed;
        const char* shown;
        double value;
    };
    // Worked rows: 15 is clamped to 10, while -3 and the non-numeric "x" fall to 0. 6.4 is shown
    // as 6 and so reads as 0.6. "010" becomes "10", but "07" is kept as typed and reads as 0.7.
    const Case cases[] = {
        {"4", L"15", "10", 1.0}, {"10", L"010", "10", 1.0}, {"7", L"07", "07", 0.7},
        {"4", L"6.4", "6", 0.6}, {"4", L"x", "0", 0.0},     {"4", L"-3", "0", 0.0},
    };
    // A fraction is shown rounded, and the shown number is validated in turn: the value follows it.
    for (const Case& row : cases)
    {
        // Each row sets its start text first, so no row depends on the one before.
        m_number->SetText(StringW(row.start));
        Enter(row.typed);
        EXPECT_EQ(Shown(), row.shown) << Narrow(StringW(row.typed));
        EXPECT_DOUBLE_EQ(m_number->GetValue(), row.value) << Narrow(StringW(row.typed));
    }
}

TEST_F(LNumericUpDownTest, TheMinusSignMayBeTypedOnlyWhenTheRangeGoesBelowZero)
{
    struct Case
    {
        double minimum;
        const char* filter;
    };
    // The minus sign joins the filter only when the minimum is below zero; with either filter,
    // filtering is checked to be on.
    const Case cases[] = {{-5.0, "0123456789-"}, {0.0, "0123456789"}};
    for (const Case& row : cases)
    {
        ASSERT_EQ(m_number->SetValueRange(row.minimum, 5.0, 0), S_OK);
        EXPECT_EQ(Narrow(m_number->GetTextBox()->GetCharacterFilter()), row.filter);
        EXPECT_TRUE(m_number->GetTextBox()->FilterAllows());
    }
}

TEST_F(LNumericUpDownTest, RefusesABadRangeAndKeepsTheOldOne)
{
    // For 0 to 10, a third argument of 2 or 1 is refused, and the refused calls leave the maximum
    // at 10.
    EXPECT_EQ(m_number->SetValueRange(0.0, 10.0, 2), E_INVALIDARG);
    EXPECT_EQ(m_number->SetValueRange(0.0, 10.0, 1), E_INVALIDARG);
    EXPECT_EQ(m_number->GetMaximum(), 10.0);
    EXPECT_EQ(m_number->SetValueRange(1.0, 100.0, 1), S_OK);
    // Once the range 1 to 100 is accepted, the text shows the scaled value printed with no
    // decimals.
    EXPECT_EQ(Shown(), StringW::Format(L"%0.0f", m_number->GetScaledValue()).Convert().GetData());
}

TEST_F(LNumericUpDownTest, ButtonsStepByOneAndStopAtTheEnds)
{
    LButton& up = *m_number->GetUpButton();
    ControlsTestHost::Enter(up);
    // The press steps at once: 4 becomes 5 before the release.
    Press(up);
    EXPECT_EQ(Shown(), "5");
    Release(up);
    ControlsTestHost::Leave(up);
    m_number->SetText(L"0");
    LButton& down = *m_number->GetDownButton();
    ControlsTestHost::Enter(down);
    Press(down);
    // Holding the down button from 0 through ticks from 0.3 to about 0.9 gives any repeat time to
    // fire, yet the number stays at the minimum, 0.
    for (double t = 0.3; t < 1.0; t += 0.1)
        TickAt(t);
    EXPECT_EQ(Shown(), "0");
    EXPECT_EQ(m_number->GetValue(), 0.0);
    Release(down);
}

TEST_F(LNumericUpDownTest, ArrowKeysInTheTextBoxClickTheButtons)
{
    LTextBox& textBox = *m_number->GetTextBox();
    textBox.SetFocus();
    Key(textBox, Key::Up, true);
    // The Up key only starts a simulated click on the up button; the step shows after the tick at
    // 0.2.
    EXPECT_TRUE(m_number->GetUpButton()->IsSimulatedClickActive());
    TickAt(0.2);
    EXPECT_EQ(Shown(), "5");
    Key(textBox, Key::Down, true);
    TickAt(0.4);
    EXPECT_EQ(Shown(), "4");
    // Cleared so the check below sees only what becomes of PageUp, which the number box uses
    // rather than leaving unused.
    window.unusedKeys.clear();
    Key(textBox, Key::PageUp, true);
    EXPECT_TRUE(window.unusedKeys.empty());
}

} // namespace
} // namespace Orvo
