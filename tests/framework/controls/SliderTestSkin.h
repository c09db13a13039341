#pragma once

#include "framework/controls/LKnob.h"
#include "framework/controls/LSlider.h"
#include "framework/objectbase/LHolder.h"
#include "tests/framework/controls/ControlsTestHost.h"

#include <algorithm>
#include <string>

namespace Orvo::Test
{

// The look list of slider tracks on the looks of ControlLookDefinitions: enabled, focused and
// disabled in plainly different colours.
inline std::string TrackLookList()
{
    return "<LookLists><LookList Name=\"Track\" NumLooks=\"3\"><Look Name=\"Slot0\" Index=\"0\"/>"
           "<Look Name=\"Slot3\" Index=\"1\"/><Look Name=\"Slot6\" Index=\"2\"/></LookList></LookLists>";
}

// A marker of 13 × 12 pixels at a place of its own.
inline std::string MarkerXml(const std::string& name, const std::string& placement, int tabStop)
{
    return "<SubControl Class=\"Framework.Button\" Name=\"" + name + "\" TabStop=\"" + std::to_string(tabStop) +
           "\" " + placement + " XSizeAbs=\"13\" YSizeAbs=\"12\"><Skin Name=\"" + name +
           "\" LookList=\"Button\"/></SubControl>";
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
           MarkerXml("thumbEnd", "XPlacementAnchor=\"1\" XPositionRel=\"1\" XPositionAbs=\"0\" YPositionAbs=\"0\"",
                     -1) +
           "</SubControl>";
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
