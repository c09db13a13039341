/*
 * Builds the skin document for the slider window tests and a host that can build controls from it.
 * SliderWindowTestSkinDocument assembles the XML from strings in a fixed order: solid-colour
 * looks, then look lists that name those looks, then one skin whose test control holds a slider
 * with two button markers and a knob. The host constructor registers the button, slider and knob
 * classes before loading those bytes into its control factory. It then selects the skin at the
 * last index.
 */
#pragma once

#include "framework/controls/LButton.h"
#include "framework/controls/LKnob.h"
#include "framework/controls/LSlider.h"
#include "tests/framework/system/SystemTestSkin.h"

#include <gtest/gtest.h>

#include <span>
#include <string>

namespace Orvo::Test
{

// The value controls of the slider window tests, in solid colours:
//   values 300x200
//     slider (20,30) 163x12: markers of 13x12 at (0,0) and (150,0), so the track is 150 pixels
//     knob   (20,80) 41x41: 8 frames, 101 pixels of linear drag for the whole range
inline std::string SliderWindowTestSkinDocument()
{
    std::string colours;
    std::string looks;
    // Each call adds two things with the same name: a fill colorizer and an 8x8 tiled part go to
    // colours, and a look that draws that part over the whole client area goes to looks.
    const auto solid = [&](const std::string& name, const std::string& argb)
    {
        colours += "<Colorizer Name=\"" + name + "\" ColorType=\"SolidFill\" Color=\"0x" + argb +
                   "\"/><Part Name=\"" + name +
                   "\" Width=\"8\" Height=\"8\" ResizeType=\"Tile\" ColorizerName=\"" + name +
                   "\" ColorizerAlphaMod=\"1\"/>";
        looks += "<Look Name=\"" + name + "\"><ClientPart Name=\"" + name +
                 "\" OffsetLeft=\"0\" OffsetTop=\"0\" OffsetRight=\"0\" OffsetBottom=\"0\"/></Look>";
    };
    // Builds a look list of count slots whose looks alternate between look+"0" and look+"1" by
    // slot parity; for "Track" with 3 slots that gives Track0, Track1, Track0.
    const auto list = [](const std::string& name, int count, const std::string& look)
    {
        std::string text = "<LookList Name=\"" + name + "\" NumLooks=\"" + std::to_string(count) + "\">";
        for (int slot = 0; slot < count; ++slot)
            text += "<Look Name=\"" + look + std::to_string(slot % 2) + "\" Index=\"" + std::to_string(slot) +
                    "\"/>";
        return text + "</LookList>";
    };
    solid("Back0", "FF404040");
    solid("Back1", "FF404040");
    solid("Track0", "FF808080");
    solid("Track1", "FF909090");
    solid("Thumb0", "FF2040C0");
    solid("Thumb1", "FF3050D0");
    solid("Frame0", "FFC06000");
    solid("Frame1", "FFE0A040");
    // A 13x12 button at x inside the slider, drawn from the Thumb list; the end marker at 150 sits
    // flush with the slider's right edge, since 150 + 13 = 163.
    const auto marker = [](const char* name, int x, int tabStop)
    {
        return std::string("<SubControl Class=\"Framework.Button\" Name=\"") + name + "\" TabStop=\"" +
               std::to_string(tabStop) + "\" XPositionAbs=\"" + std::to_string(x) +
               "\" YPositionAbs=\"0\" XSizeAbs=\"13\" YSizeAbs=\"12\"><Skin Name=\"" + name +
               "\" LookList=\"Thumb\"/></SubControl>";
    };
    return "<Orvo_Skin_Definitions><Colorizers>" + colours + "</Colorizers><Looks>" + looks +
           "</Looks><LookLists>" + list("Back", 1, "Back") + list("Track", 3, "Track") +
           list("Thumb", 14, "Thumb") + list("Film", 8, "Frame") +
           "</LookLists><Skins><Skin Name=\"Values\">"
           "<SubControl Class=\"Test.Control\" Name=\"values\" TabStop=\"-1\" XSizeAbs=\"300\" "
           "YSizeAbs=\"200\">"
           "<Skin Name=\"values\" LookList=\"Back\"/>"
           "<SubControl Class=\"Framework.Slider\" Name=\"slider\" LayoutOrder=\"0\" TabStop=\"1\" "
           "XPositionAbs=\"20\" YPositionAbs=\"30\" XSizeAbs=\"163\" YSizeAbs=\"12\">"
           "<Skin Name=\"slider\" LookList=\"Track\"/>" +
           marker("thumbStart", 0, 1) + marker("thumbEnd", 150, -1) +
           "</SubControl>"
           "<SubControl Class=\"Framework.Knob\" Name=\"knob\" LayoutOrder=\"1\" TabStop=\"2\" "
           "XPositionAbs=\"20\" YPositionAbs=\"80\" XSizeAbs=\"41\" YSizeAbs=\"41\">"
           "<Skin Name=\"knob\" LookList=\"Film\"/><CreateParamList>"
           "<CreateParam ID=\"LINEAR_GESTURE_FULL_RANGE\">101</CreateParam></CreateParamList></SubControl>"
           "</SubControl></Skin></Skins></Orvo_Skin_Definitions>";
}

// The system tests' host with the framework's buttons, sliders and knobs registered and the
// value controls' skin made the current one.
class SliderWindowTestHost : public SystemTestHost
{
public:
    SliderWindowTestHost()
    {
        LControlFactory& factory = *GetHostFactory();
        factory.RegisterControlClass(LButton::ClassName, &LButton::Create);
        factory.RegisterControlClass(LSlider::ClassName, &LSlider::Create);
        factory.RegisterControlClass(LKnob::ClassName, &LKnob::Create);
        const std::string document = SliderWindowTestSkinDocument();
        // The factory takes raw bytes, so the string's characters are viewed in place; document is
        // a local here and outlives the call.
        const std::span<const unsigned char> bytes(reinterpret_cast<const unsigned char*>(document.data()),
                                                   document.size());
        // EXPECT rather than ASSERT: a failed load is recorded, but construction goes on.
        EXPECT_EQ(factory.LoadSkinsFromMemory(bytes, L"values.xml"), S_OK);
        factory.SetCurrentSkinIndex(factory.GetSkinCount() - 1);
    }
};

} // namespace Orvo::Test
