#pragma once

#include <string>

namespace Orvo::Test
{

// Skin text for scroll bar tests, on the looks of ControlLookDefinitions: a bar of the given
// length and thickness with "dec" and "inc" squares at its ends and a "channel" between them
// holding a square "thumb". Placement attributes (position, anchors, docking) come from the caller.
inline std::string ScrollbarXml(const std::string& name, bool vertical, int length, int thickness,
                                const std::string& placement, const std::string& channelLook = "Label.NoText")
{
    const std::string along = vertical ? "Y" : "X";
    const std::string across = vertical ? "X" : "Y";
    const std::string side = std::to_string(thickness);
    const auto button = [&](const std::string& buttonName, const std::string& where)
    {
        return "<SubControl Class=\"Framework.Button\" Name=\"" + buttonName + "\" " + where + " " + across +
               "SizeToControl=\"Client\" " + across + "SizeRel=\"1\" " + across + "SizeAbs=\"0\" " + along +
               "SizeAbs=\"" + side + "\"><Skin Name=\"" + buttonName +
               "\" LookList=\"Button\"/></SubControl>";
    };
    return "<SubControl Class=\"Framework.ScrollBar\" Name=\"" + name + "\" " + placement + " " + along +
           "SizeAbs=\"" + std::to_string(length) + "\" " + across + "SizeAbs=\"" + side + "\"><Skin Name=\"" +
           name + "\" LookList=\"Label.NoText\"/>" + button("dec", along + "PositionAbs=\"0\"") +
           button("inc", along + "PlacementAnchor=\"1\" " + along + "PositionRel=\"1\" " + along +
                             "PositionAbs=\"0\"") +
           "<SubControl Class=\"Framework.ScrollChannel\" Name=\"channel\" " + along + "PositionAbs=\"" +
           side + "\" " + across + "PositionAbs=\"0\" " + across + "SizeToControl=\"Client\" " + across +
           "SizeRel=\"1\" " + across + "SizeAbs=\"0\" " + along + "SizeToControl=\"Client\" " + along +
           "SizeRel=\"1\" " + along + "SizeAbs=\"" + std::to_string(-thickness) +
           "\"><Skin Name=\"channel\" LookList=\"" + channelLook + "\"/>" +
           button("thumb", along + "PositionAbs=\"0\"") + "</SubControl></SubControl>";
}

} // namespace Orvo::Test
