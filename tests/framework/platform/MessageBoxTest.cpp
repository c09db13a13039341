/*
 * Checks how MessageBox turns a flag word into a button layout and an icon. It also checks that a
 * ScopedPresenter replaces the real box for Show while it lives. Describe flattens a layout into
 * text, so a whole row of buttons compares in one expectation.
 */
#include "framework/platform/MessageBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orvo::Platform
{
namespace
{

// Each button is written as label=result, then * for the default and ! for the button Escape
// picks, then a space. So an OK-only box reads "OK=1*! ".
std::string Describe(const MessageBox::Layout& layout)
{
    std::string text;
    for (const auto& button : layout.buttons)
    {
        text += button.label + "=" + std::to_string(button.result);
        text += button.isDefault ? "*" : "";
        text += button.isEscape ? "!" : "";
        text += " ";
    }
    return text;
}

TEST(MessageBoxTest, FlagsChooseButtonsDefaultAndEscape)
{
    // The low four bits pick the button set, and 0x100 or 0x200 move the default to the second or
    // third button. A default past the last button stays on the first. Escape goes to Cancel when
    // there is one, and to the only button of an OK box. An unknown set such as 0x0F falls back to
    // OK.
    const struct
    {
        unsigned flags;
        const char* buttons;
    } cases[] = {
        {0x00, "OK=1*! "},
        {0x01, "OK=1* Cancel=2! "},
        {0x02, "Abort=3* Retry=4 Ignore=5 "},
        {0x03, "Yes=6* No=7 Cancel=2! "},
        {0x04, "Yes=6* No=7 "},
        {0x05, "Retry=4* Cancel=2! "},
        {0x06, "Cancel=2*! Try Again=10 Continue=11 "},
        {0x0F, "OK=1*! "},
        {0x104, "Yes=6 No=7* "},
        {0x203, "Yes=6 No=7 Cancel=2*! "},
        {0x201, "OK=1* Cancel=2! "}, // a third default button that does not exist
    };
    for (const auto& c : cases)
        EXPECT_EQ(Describe(MessageBox::LayoutFor(c.flags)), c.buttons) << std::hex << c.flags;
}

TEST(MessageBoxTest, FlagsChooseTheIcon)
{
    // The icon bits sit above the button bits, so 0x24 still gives Information with a Yes/No set
    // in the low bits.
    EXPECT_EQ(MessageBox::LayoutFor(0x00).icon, MessageBox::NoIcon);
    EXPECT_EQ(MessageBox::LayoutFor(0x10).icon, MessageBox::Error);
    EXPECT_EQ(MessageBox::LayoutFor(0x24).icon, MessageBox::Information);
    EXPECT_EQ(MessageBox::LayoutFor(0x30).icon, MessageBox::Warning);
    EXPECT_EQ(MessageBox::LayoutFor(0x40).icon, MessageBox::Information);
}

TEST(MessageBoxTest, ThePresenterStandsInForTheRealBoxUntilItsGuardEnds)
{
    std::vector<MessageBox::Request> shown;
    {
        // Presenters nest. While inner lives, Show calls it, and once inner ends Show goes back to
        // outer. So only the second request reaches shown.
        MessageBox::ScopedPresenter outer(
            [&](const MessageBox::Request& request)
            {
                shown.push_back(request);
                return static_cast<int>(MessageBox::Yes);
            });
        {
            MessageBox::ScopedPresenter inner([](const MessageBox::Request&) { return 0; });
            EXPECT_EQ(MessageBox::Show({"inner", "c", 0, nullptr}), 0);
        }
        EXPECT_EQ(MessageBox::Show({"The application encountered problems during startup and will now close.",
                                    "Error", 0x10, nullptr}),
                  MessageBox::Yes);
    }
    // Outer recorded only the request made after inner ended; the inner call returned 0 without
    // reaching outer.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Error");
    EXPECT_EQ(shown[0].flags, 0x10u);
}

} // namespace
} // namespace Orvo::Platform
