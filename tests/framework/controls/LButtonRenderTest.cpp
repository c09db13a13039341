/*
 * Draws a row of fourteen buttons with the GDI renderer and compares the back buffer with a stored
 * reference image. Each button is put into a different look slot and drawn in its own 22-pixel
 * cell. Buttons 7 to 13 start with value 1, so the same seven state setups reach the on half of
 * the look list.
 */
#include "framework/controls/LButton.h"

#include "framework/renderer/LGDIRenderContextInfo.h"
#include "framework/renderer/LGDIRenderer.h"
#include "tests/framework/controls/ControlsTestHost.h"
#include "tests/support/ReferenceImage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Orvo
{
namespace
{

using Orvo::Test::ControlLookDefinitions;
using Orvo::Test::ControlsTestHost;

constexpr int Cell = 22;
constexpr int Slots = 14;

class LButtonRenderTest : public ControlsTestHost
{
};

// Fourteen buttons, each brought into one state by the pointer, the keyboard focus or its owner
// and drawn by the 2D back-end as soon as it is there: slot 0 at the left to slot 13 at the right.
TEST_F(LButtonRenderTest, EachStateDrawnByThe2DRenderer)
{
    std::string buttons;
    for (int slot = 0; slot < Slots; ++slot)
    {
        // inHalf picks the state setup. The third button of each half gets TabStop -1, so its
        // press shows the unfocused pressed slot rather than a focused one.
        const int inHalf = slot % 7;
        buttons +=
            "<SubControl Class=\"Framework.Button\" Name=\"b" + std::to_string(slot) + "\" XPositionAbs=\"" +
            std::to_string(2 + Cell * slot) +
            "\" YPositionAbs=\"2\" XSizeAbs=\"20\" YSizeAbs=\"20\" TabStop=\"" + (inHalf == 2 ? "-1" : "1") +
            "\"><Skin Name=\"b" + std::to_string(slot) + "\" LookList=\"Button\"/>" +
            (slot >= 7
                 ? "<CreateParamList><CreateParam ID=\"INITIAL_VALUE\">1</CreateParam></CreateParamList>"
                 : "") +
            "</SubControl>";
    }
    LoadSkin(ControlLookDefinitions(), "<SubControl Class=\"Test.Control\" Name=\"top\" XSizeAbs=\"" +
                                           std::to_string(2 + Cell * Slots) + "\" YSizeAbs=\"24\">" +
                                           buttons + "</SubControl>");
    const RCPtr<LControl> top = CreateTopLevel(L"top");
    ASSERT_TRUE(top);
    // 2 + 22 * 14 = 310 pixels, the same width as the "top" control.
    const int width = 2 + Cell * Slots;

    // What brings a button into each slot of its half.
    const std::vector<std::function<void(LButton&)>> states{
        [](LButton&) {},
        [](LButton& button) { Enter(button); },
        [this](LButton& button)
        {
            // A press alone does not show a pressed slot; the one-pixel move does. Because this
            // button is not focusable, the result is slot 2 (or 9 in the on half).
            Enter(button);
            Press(button);
            Move(button, 6, 5);
        },
        [](LButton& button) { button.SetFocus(); },
        [](LButton& button)
        {
            button.SetFocus();
            Enter(button);
        },
        [this](LButton& button)
        {
            // These are the same steps as slot 2. This button has TabStop 1, so the press also
            // takes the focus and the result is slot 5 (or 12).
            Enter(button);
            Press(button);
            Move(button, 6, 5);
        },
        [](LButton& button) { button.SetEnabled(false); },
    };

    const RCPtr<LGDIRenderer> renderer = MakeRC<LGDIRenderer>();
    RCPtr<LRenderContextInfo> info;
    // The context and its update region cover the whole 310 x 24 row, so every cell drawn reaches
    // the back buffer.
    renderer->InitRenderContextInfo({0, 0, width, 24}, nullptr, info);
    info->SetUpdateRegion({{0, 0, width, 24}});
    ASSERT_EQ(renderer->BeginDraw(info), 0);
    renderer->PushState({0, 0, 1.0 * width, 24}, {0, 0, 1.0 * width, 24}, nullptr, false);
    for (int slot = 0; slot < Slots; ++slot)
    {
        auto& button =
            *top->FindChild<LButton>(StringW(std::string("b").append(std::to_string(slot)).c_str()));
        // slot % 7 picks the setup. For example, slot 9 runs the third setup on a button that is
        // on, and must show slot 9.
        states[static_cast<std::size_t>(slot % 7)](button);
        ASSERT_EQ(ShownSlot(button), slot);
        // Only this button's cell is repainted: the others have left their states by now.
        const RectL cell{Cell * slot, 0, Cell, 24};
        top->Draw(*renderer, std::span<const RectL>(&cell, 1));
        // Releasing and leaving right after the draw clears the held button bit and the hover. The
        // next button therefore starts from rest.
        Release(button);
        Leave(button);
    }
    renderer->PopState();
    ASSERT_EQ(renderer->EndDraw(), 0);

    EXPECT_TRUE(Testing::MatchesReference("framework/controls/reference", "button-slots",
                                          dynamic_cast<LGDIRenderContextInfo&>(*info).CopyBackBuffer()));
}

} // namespace
} // namespace Orvo
