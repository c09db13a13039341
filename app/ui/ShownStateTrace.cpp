/*
 * For each name in Controls, finds the first control of that name under the root and describes its
 * label and state. It traces a line only when the description differs from the last one traced for
 * that name, so repeated idle passes write nothing while the window is unchanged.
 */
#include "app/ui/ShownStateTrace.h"

#include "framework/objectbase/DebugTracer.h"
#include "framework/utilities/StringConversion.h"

using namespace Orvo;

namespace Tavik
{

namespace
{

// The first control of that name in the subtree, depth first.
const LControl* FindNamed(const LControl& control, const wchar_t* name)
{
    // The root itself counts; children are searched in creation order.
    if (control.GetName() == name)
        return &control;
    for (const RCPtr<LControl>& child : control.GetChildren().GetCreationOrder())
    {
        if (const LControl* found = FindNamed(*child, name))
            return found;
    }
    return nullptr;
}

} // namespace

void ShownStateTrace::Update(const LControl& root)
{
    for (const wchar_t* name : Controls)
    {
        const LControl* control = FindNamed(root, name);
        // A control that is absent in this skin is skipped, and its last traced line stays
        // recorded.
        if (control == nullptr)
            continue;
        std::string shown = Describe(*control);
        // The first look creates an empty entry; a description always starts with a quote, so a
        // control seen for the first time is always traced.
        std::string& traced = m_traced[name];
        if (shown == traced)
            continue;
        DebugTracer::Instance().TraceLine(1, "Shown %s: %s", Narrow(StringW(name)).c_str(), shown.c_str());
        traced = std::move(shown);
    }
}

std::string ShownStateTrace::Describe(const LControl& control)
{
    std::string shown = '"' + Narrow(control.GetLabel()) + "\" ";
    // A hidden control is reported as hidden whatever its enabled state.
    if (!control.IsVisible(true))
        return shown + "hidden";
    if (control.IsEnabled(true))
        return shown + "enabled";
    shown += "disabled";
    const StringW why = control.GetTooltipText();
    // The tooltip is added only for a disabled control, and only when it is not empty.
    return why.IsEmpty() ? shown : shown + " (" + Narrow(why) + ')';
}

} // namespace Tavik
