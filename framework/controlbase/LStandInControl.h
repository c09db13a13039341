#pragma once

#include "framework/controlbase/LControl.h"

namespace Orvo
{

// A plain control standing in for a registered class whose own code is not there yet: it draws
// its looks and lays out its children like any control, so a skin that names the class still
// shows, and it says in the trace that it is a stand-in.
class LStandInControl : public LControl
{
public:
    using LControl::LControl;

    static RCPtr<LControl> Create(const RCPtr<LControl>& parent, const RCPtr<LControlDescriptor>& descriptor);

protected:
    void FinishCreation() override;
};

} // namespace Orvo
