/*
 * Checks that a label never takes focus, and that it offers its whole text as the tooltip only
 * when the text is wider than its text box, keeping its own tooltip otherwise.
 */
#include "framework/controls/LLabel.h"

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

// Builds a 20-pixel-high label of the given width and look list; the extra attributes go straight
// into the SubControl tag.
std::string Label(const std::string& lookList, int width, const std::string& attributes = "")
{
    return "<SubControl Class=\"Framework.Label\" Name=\"label\" XSizeAbs=\"" + std::to_string(width) +
           "\" YSizeAbs=\"20\" " + attributes + "><Skin Name=\"label\" LookList=\"" + lookList +
           "\"/></SubControl>";
}

class LLabelTest : public ControlsTestHost
{
};

TEST_F(LLabelTest, NeverTakesTheFocusWhateverItsTabStop)
{
    // Even with TabStop 3, the label reports itself as not focusable.
    LoadSkin(ControlLookDefinitions(), Label("Label", 100, "TabStop=\"3\""));
    const RCPtr<LControl> label = CreateTopLevel(L"label");
    EXPECT_TRUE(label->IsNotFocusable());
    EXPECT_FALSE(label->CanTakeFocus());
    EXPECT_EQ(ShownSlot(*label), 0);
}

// Characters are 6 pixels wide in the test's text measure (Arial 9, half an em each).
TEST_F(LLabelTest, OffersItsWholeTextWhenTheFirstLineIsWiderThanTheTextBox)
{
    struct Case
    {
        const char* lookList;
        int width;
        int characters;
        bool whole;
    };
    // At 6 pixels a character, 120 pixels overflow a 100-pixel box, while 96 in 96 still fits. The
    // Inset look narrows the box to 80, so 84 overflows but 78 fits. NoText has no text box, so
    // the label's own tooltip stays.
    const Case cases[] = {
        {"Label", 100, 20, true},       // 120 in 100
        {"Label", 100, 13, false},      // 78 in 100
        {"Label", 96, 16, false},       // 96 in 96: it fits
        {"Label.Inset", 100, 14, true}, // 84 in 80
        {"Label.Inset", 100, 13, false}, {"Label.NoText", 100, 20, false},
    };
    for (const Case& row : cases)
    {
        LoadSkin(ControlLookDefinitions(), Label(row.lookList, row.width));
        const RCPtr<LControl> label = CreateTopLevel(L"label");
        label->SetTooltipText(L"own tooltip");
        const StringW text(std::wstring(static_cast<std::size_t>(row.characters), L'x').c_str());
        label->SetText(text);
        const std::string context = std::string(row.lookList) + " " + std::to_string(row.width) + " wide, " +
                                    std::to_string(row.characters) + " characters";
        ASSERT_EQ(label->GetRect().width, row.width) << context;
        EXPECT_EQ(Narrow(label->GetTooltipText()), row.whole ? Narrow(text) : "own tooltip") << context;
    }
}

} // namespace
} // namespace Orvo
