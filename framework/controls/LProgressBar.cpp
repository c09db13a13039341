/*
 * Sizes the skin's overlay child to the value's share of the bar's width and writes the value, in
 * whole percent, into the percent label, keeping the time-remaining label hidden. Initialize finds
 * the children and sets the value to 0. FinishCreation makes the bar unfocusable and applies the
 * present value.
 */
#include "framework/controls/LProgressBar.h"

#include "framework/renderer/Geometry.h"
#include "framework/utilities/StringFormat.h"

namespace Orvo
{

LProgressBar::LProgressBar(LControl* parent, const StringW& name) : LControl(parent, name) {}

RCPtr<LControl> LProgressBar::Create(const RCPtr<LControl>& parent,
                                     const RCPtr<LControlDescriptor>& descriptor)
{
    return LControl::Create<LProgressBar>(parent, descriptor);
}

void LProgressBar::Initialize()
{
    LControl::Initialize();
    m_activeOverlay = FindChild(OverlayName);
    m_timeRemainingLabel = FindChild(TimeRemainingName);
    m_percentLabel = FindChild(PercentName);
    if (m_timeRemainingLabel)
        m_timeRemainingLabel->SetVisible(false);
    SetValue(0.0);
}

void LProgressBar::FinishCreation()
{
    LControl::FinishCreation();
    SetNotFocusable(true);
    ValueChanged();
}

void LProgressBar::ValueChanged()
{
    const double value = GetValue();
    if (m_activeOverlay)
    {
        // A width of 200 at value 0.37 gives an overlay 74 wide. A length that rounds to 0 hides
        // the overlay instead of resizing it.
        const std::int32_t length = RoundToInt(GetRect().width * value);
        m_activeOverlay->SetVisible(length > 0);
        if (length > 0)
        {
            const LLayoutDescriptor& layout = *m_activeOverlay->GetLayout();
            // Only the horizontal size changes; the overlay keeps its position and vertical size.
            m_activeOverlay->SetLayout(layout.positionX,
                                       AxisSize{SizeReference::Self, {}, 0.0f, static_cast<double>(length)},
                                       layout.positionY, layout.sizeY);
        }
    }
    if (m_percentLabel)
        m_percentLabel->SetText(DoubleToString(value * 100.0, 0));
}

} // namespace Orvo
