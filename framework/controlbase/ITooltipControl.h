#pragma once

namespace Orvo
{

// What the control core asks of the tooltip it made for one of its controls: begin showing it
// (after its text was set), and end it, which also takes it out of its owner's children.
// Declared with the control core so that the tooltip class can live with the controls.
class ITooltipControl
{
public:
    virtual ~ITooltipControl() = default;

    virtual void StartTooltip() = 0;
    virtual void HideTooltip() = 0;
};

} // namespace Orvo
