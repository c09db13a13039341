/*
 * Renders a fixed arrangement of four skinned scrollbars with the GDI renderer and compares the
 * frame with the stored reference image named scrollbar-ends. The bars are built from skin XML
 * inside an 80 x 80 top control. Each bar's thumb size and value are set before the whole tree is
 * drawn into a single frame.
 */
#include "framework/controls/LScrollbar.h"

#include "framework/renderer/LGDIRenderer.h"
#include "tests/framework/controls/ControlsTestHost.h"
#include "tests/framework/controls/ScrollTestSkin.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/RenderedFrame.h"

#include <gtest/gtest.h>

#include <string>

namespace Orvo
{
namespace
{

using Orvo::Test::ControlLookDefinitions;
using Orvo::Test::ControlsTestHost;
using Orvo::Test::ScrollbarXml;

// The side of both the top control and the rendered frame, so the drawing covers the whole
// control.
constexpr int Size = 80;

class LScrollbarRenderTest : public ControlsTestHost
{
};

// Two vertical bars at the left and two horizontal bars at the top right, each pair at value 0
// and value 1 with a thumb a quarter of the track: the thumbs sit against the arrows at either end.
TEST_F(LScrollbarRenderTest, BarsAtBothEndsDrawnByThe2DRenderer)
{
    // A one-look list, added to the shared look definitions, that each bar is given for drawing
    // its channel.
    const std::string channelLook =
        "<LookLists><LookList Name=\"Channel\" NumLooks=\"1\"><Look Name=\"Slot6\" Index=\"0\"/></LookList>"
        "</LookLists>";
    const auto at = [](int x, int y)
    { return "XPositionAbs=\"" + std::to_string(x) + "\" YPositionAbs=\"" + std::to_string(y) + "\""; };
    // The vertical bars are 76 long at x 2 and x 16. The horizontal bars are 48 long at y 2 and y
    // 16, starting at x 30, so no two bars overlap inside the 80-pixel square.
    LoadSkin(ControlLookDefinitions() + channelLook,
             "<SubControl Class=\"Test.Control\" Name=\"top\" XSizeAbs=\"" + std::to_string(Size) +
                 "\" YSizeAbs=\"" + std::to_string(Size) + "\">" +
                 ScrollbarXml("start", true, 76, 12, at(2, 2), "Channel") +
                 ScrollbarXml("end", true, 76, 12, at(16, 2), "Channel") +
                 ScrollbarXml("left", false, 48, 12, at(30, 2), "Channel") +
                 ScrollbarXml("right", false, 48, 12, at(30, 16), "Channel") + "</SubControl>");
    const RCPtr<LControl> top = CreateTopLevel(L"top");
    ASSERT_TRUE(top);
    for (const wchar_t* name : {L"start", L"end", L"left", L"right"})
    {
        LScrollbar& bar = *top->FindChild<LScrollbar>(name);
        bar.SetThumbSize(0.25);
        // The end and right bars go to value 1 and the others stay at 0, so the picture shows the
        // thumb at both ends for each orientation.
        bar.SetValue(StringW(name) == L"end" || StringW(name) == L"right" ? 1.0 : 0.0);
    }

    const RCPtr<LGDIRenderer> renderer = MakeRC<LGDIRenderer>();
    // The callback is given the renderer and the update rectangles, and draws the whole control
    // tree into them.
    const RCPtr<LBitmap> picture = Testing::RenderFrame(
        *renderer, Size, Size,
        [&top](LRenderer& target, std::span<const RectL> update) { top->Draw(target, update); });

    EXPECT_TRUE(Testing::MatchesReference("framework/controls/reference", "scrollbar-ends", picture));
}

} // namespace
} // namespace Orvo
