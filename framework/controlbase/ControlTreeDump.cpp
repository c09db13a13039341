/*
 * Renders a control tree as text by a depth-first walk in creation order, each control appending
 * one line to a shared string. The position comes from the control's own rectangle, or, in window
 * placement, from its origin in the top-level control. The size always comes from the rectangle.
 */
#include "framework/controlbase/ControlTreeDump.h"

#include "framework/controlbase/LControl.h"
#include "framework/controlbase/LStandInControl.h"
#include "framework/utilities/StringConversion.h"

#include <cstdio>

namespace Orvo
{

namespace
{

std::string Number(double value)
{
    char text[32];
    // %g drops trailing zeros and writes 12 rather than 12.000000, which keeps lines short and
    // easy to compare.
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The first slot with a weight above 0, or -1.
std::int32_t ShownSlot(const LookSet& looks)
{
    for (std::int32_t slot = 0; slot < looks.GetLookCount(); ++slot)
    {
        // When several slots have weight, the lowest index is reported.
        if (looks.GetLookWeight(slot) > 0.0f)
            return slot;
    }
    return -1;
}

void DumpControl(const LControl& control, DumpPlace place, int depth, std::string& out)
{
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    RectD rect = control.GetRect();
    // Only x and y are replaced; width and height stay those of the control's own rectangle.
    if (place == DumpPlace::InWindow)
    {
        const PointD origin = control.GetOriginInTopLevel();
        rect.x = origin.x;
        rect.y = origin.y;
    }
    out += Narrow(control.GetName());
    out += ' ';
    // A control without a descriptor prints ? as its class.
    out += control.GetDescriptor() ? Narrow(control.GetDescriptor()->className) : std::string("?");
    out += ' ' + Number(rect.x) + ',' + Number(rect.y) + ' ' + Number(rect.width) + 'x' + Number(rect.height);
    // Both flags are taken through the ancestors, so a child of a hidden parent reads hidden.
    out += control.IsVisible(true) ? " visible" : " hidden";
    out += control.IsEnabled(true) ? " enabled" : " disabled";
    out += " look=" + std::to_string(ShownSlot(control.GetLooks()));
    if (!control.GetLabel().IsEmpty())
        out += " label=\"" + Narrow(control.GetLabel()) + '"';
    if (dynamic_cast<const LStandInControl*>(&control) != nullptr)
        out += " (stand-in)";
    out += '\n';
    // Children come in creation order, not stacking order, so the output does not change when
    // z-order or clipping changes.
    for (const RCPtr<LControl>& child : control.GetChildren().GetCreationOrder())
        DumpControl(*child, place, depth + 1, out);
}

} // namespace

std::string DumpControlTree(const LControl& root, DumpPlace place)
{
    std::string out;
    DumpControl(root, place, 0, out);
    return out;
}

} // namespace Orvo
