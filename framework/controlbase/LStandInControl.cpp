/*
 * Makes a plain LControl subclass for a descriptor whose class has no code of its own; once
 * created, it writes a level-2 trace line naming the control and its descriptor's class name.
 */
#include "framework/controlbase/LStandInControl.h"

#include "framework/objectbase/DebugTracer.h"
#include "framework/utilities/StringConversion.h"

namespace Orvo
{

RCPtr<LControl> LStandInControl::Create(const RCPtr<LControl>& parent,
                                        const RCPtr<LControlDescriptor>& descriptor)
{
    return LControl::Create<LStandInControl>(parent, descriptor);
}

void LStandInControl::FinishCreation()
{
    DebugTracer::Instance().TraceLine(2, "%s: class %s is not built yet; a plain control stands in",
                                      Narrow(GetName()).c_str(), Narrow(GetDescriptor()->className).c_str());
}

} // namespace Orvo
