#pragma once

#include "framework/controls/LKnob.h"
#include "framework/controls/LSlider.h"
#include "framework/objectbase/LHolder.h"
#include "tests/framework/controls/ControlsTestHost.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>

namespace Orvo::Test
{

// The look list of slider tracks on the looks of ControlLookDefinitions: enabled, focused and
// disabled in colours of their own, none of them a colour of the thumb's looks.
inline std::string TrackLookList()
{
    return "<LookLists><LookList Name=\"Track\" NumLooks=\"3\"><Look Name=\"Slot13\" Index=\"0\"/>"
           "<Look Name=\"Slot12\" Index=\"1\"/><Look Name=\"Slot10\" Index=\"2\"/></LookList></LookLists>";
}

// A marker of 13 × 12 pixels at a place of its own.
inline std::string MarkerXml(const std::string& name, const std::string& placement, int tabStop)
{
    return "<SubControl Class=\"Framework.Button\" Name=\"" + name + "\" TabStop=\"" +
           std::to_string(tabStop) + "\" " + placement + " XSizeAbs=\"13\" YSizeAbs=\"12\"><Skin Name=\"" +
           name + "\" LookList=\"Button\"/></SubControl>";
}

inline std::string At(int x, int y)
{
    return "XPositionAbs=\"" + std::to_string(x) + "\" YPositionAbs=\"" + std::to_string(y) + "\"";
}

// A slider whose markers sit at the given corners; the slider is just large enough to hold them.
inline std::string SliderXml(const std::string& name, const std::string& placement, int startX, int startY,
                             int endX, int endY)
{
    const int width = std::max(startX, endX) + 13;
    const int height = std::max(startY, endY) + 12;
    return "<SubControl Class=\"Framework.Slider\" Name=\"" + name + "\" TabStop=\"1\" " + placement +
           " XSizeAbs=\"" + std::to_string(width) + "\" YSizeAbs=\"" + std::to_string(height) +
           "\"><Skin Name=\"" + name + "\" LookList=\"Track\"/>" +
           MarkerXml("thumbStart", At(startX, startY), 1) + MarkerXml("thumbEnd", At(endX, endY), -1) +
           "</SubControl>";
}

// The buffer-size slider of the application's panel: 100 × 12, the end marker placed against the
// right edge.
inline std::string ApplicationSliderXml(const std::string& name, const std::string& placement)
{
    return "<SubControl Class=\"Framework.Slider\" Name=\"" + name + "\" TabStop=\"1\" " + placement +
           " XSizeAbs=\"100\" YSizeAbs=\"12\"><Skin Name=\"" + name + "\" LookList=\"Track\"/>" +
           MarkerXml("thumbStart", At(0, 0), 1) +
           MarkerXml("thumbEnd",
                     "XPlacementAnchor=\"1\" XPositionRel=\"1\" XPositionAbs=\"0\" YPositionAbs=\"0\"", -1) +
           "</SubControl>";
}

// Knob look lists on the looks of ControlLookDefinitions: "Film64" holds 64 frames (the colours
// of the button slots over and over), "Film32" 32 frames, an empty slot, then a focus and a
// disabled look whose client parts are two different cuts of the embedded picture (register
// the program's resources first).
inline std::string KnobLookDefinitions()
{
    const auto frames = [](const std::string& name, int count, int slots)
    {
        std::string list = "<LookList Name=\"" + name + "\" NumLooks=\"" + std::to_string(slots) + "\">";
        for (int frame = 0; frame < count; ++frame)
            list += "<Look Name=\"Slot" + std::to_string(frame % 14) + "\" Index=\"" + std::to_string(frame) +
                    "\"/>";
        return list;
    };
    const auto imageLook = [](const std::string& name)
    {
        return "<Look Name=\"" + name + "\"><ClientPart Name=\"" + name +
               "\" OffsetLeft=\"0\" OffsetTop=\"0\" OffsetRight=\"0\" OffsetBottom=\"0\"/></Look>";
    };
    const auto imagePart = [](const std::string& name, int x)
    {
        return "<Part Name=\"" + name +
               "\" Width=\"12\" Height=\"12\" ResizeType=\"Stretch\" ImageFile=\"::Tavik.png\" ImageLocX=\"" +
               std::to_string(x) + "\" ImageLocY=\"1\"/>";
    };
    return "<Parts>" + imagePart("Overlay.Focus", 101) + imagePart("Overlay.Disabled", 1) +
           "</Parts><Looks>" + imageLook("Overlay.Focus") + imageLook("Overlay.Disabled") +
           "</Looks><LookLists>" + frames("Film64", 64, 64) + "</LookList>" + frames("Film32", 32, 35) +
           "<Look Name=\"Overlay.Focus\" Index=\"33\"/><Look Name=\"Overlay.Disabled\" "
           "Index=\"34\"/></LookList>"
           "</LookLists>";
}

// A knob of 41 × 41 pixels (centre 20, 20) with the given create parameters.
inline std::string KnobXml(const std::string& name, const std::string& placement, const std::string& lookList,
                           std::initializer_list<std::pair<std::string, std::string>> parameters = {})
{
    std::string xml = "<SubControl Class=\"Framework.Knob\" Name=\"" + name + "\" TabStop=\"0\" " +
                      placement + " XSizeAbs=\"41\" YSizeAbs=\"41\"><Skin Name=\"" + name + "\" LookList=\"" +
                      lookList + "\"/><CreateParamList>";
    for (const auto& [id, value] : parameters)
        xml += "<CreateParam ID=\"" + id + "\">" + value + "</CreateParam>";
    return xml + "</CreateParamList></SubControl>";
}

// The notification log with the capture flag written out ("s:NID_VALUE_CHANGE_CAPTURE=true").
class ValueControlLog : public NotificationLog
{
public:
    HRESULT Receive(LNotificationDistributor* sender, LNotification* notification) override
    {
        NotificationLog::Receive(sender, notification);
        if (const auto* captured = notification->GetParameterAs<LHolder<bool>>())
            entries.back() += captured->GetValue() ? "=true" : "=false";
        else if (notification->GetParameterAs<LKeyParam>() != nullptr)
            entries.back() += "(key)";
        return S_OK;
    }
};

// The controls host with sliders and knobs registered as the framework application registers them.
class ValueControlsTestHost : public ControlsTestHost
{
public:
    ValueControlsTestHost()
    {
        m_factory->RegisterControlClass(LSlider::ClassName, &LSlider::Create);
        m_factory->RegisterControlClass(LKnob::ClassName, &LKnob::Create);
    }
};

} // namespace Orvo::Test
