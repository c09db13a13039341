/*
 * Implements a combo slider: a face that shows its value as a whole number and opens a child panel
 * holding a slider. A slider value change sets the face's value, and ValueChanged pushes the
 * face's value back into the slider and rewrites the text, so the two stay in step. Initialize
 * requires both children and registers the handler that Receive consults first. OpenOrClose moves
 * the panel horizontally before showing it.
 */
#include "framework/controls/LComboSlider.h"

#include "framework/controls/LSlider.h"
#include "framework/notification/NotificationIds.h"
#include "framework/utilities/Exception.h"

#include <algorithm>

namespace Orvo
{

LComboSlider::LComboSlider(LControl* parent, const StringW& name) : LDropDownControl(parent, name) {}

RCPtr<LControl> LComboSlider::Create(const RCPtr<LControl>& parent,
                                     const RCPtr<LControlDescriptor>& descriptor)
{
    return LControl::Create<LComboSlider>(parent, descriptor);
}

void LComboSlider::Initialize()
{
    LDropDownControl::Initialize();
    // One throw site serves every failure in this method.
    const ThrowSite site{"Orvo::LComboSlider::Initialize", "Controls\\ComboSlider", 0};
    m_panel = FindChild(L"dropDownPanel");
    if (m_panel == nullptr)
        ThrowNullPointer<std::runtime_error>("LComboSlider couldn't find dropDownPanel", site);
    m_slider = m_panel->FindChild<LSlider>(L"slider");
    if (m_slider == nullptr)
        ThrowNullPointer<std::runtime_error>("LComboSlider couldn't find slider", site);
    m_handler = MakeRC<LNotificationHandler<LComboSlider>>(this);
    CheckResult(m_handler->Register(&LComboSlider::OnSliderValueChange, m_slider, Nid::ValueChange), site);
    CheckResult(
        m_handler->Register(&LComboSlider::OnPanelVisibility, m_panel, Nid::VisibilityConditionChange), site);
    m_panel->SetVisible(false);
    // The slider takes the face's value before ValueChanged formats the text, so both start equal.
    m_slider->SetValue(GetValue());
    ValueChanged();
}

HRESULT LComboSlider::Receive(LNotificationDistributor* sender, LNotification* notification)
{
    const HRESULT result = m_handler ? m_handler->Dispatch(sender, notification) : S_OK;
    if (result != S_OK)
        return result;
    return LDropDownControl::Receive(sender, notification);
}

bool LComboSlider::IsOpen() const
{
    return m_panel != nullptr && m_panel->IsVisible();
}

// The panel keeps its place from the skin, moved left as far as it would stick out past the
// top-level control's right edge, but not past its left edge.
HRESULT LComboSlider::OpenOrClose(bool open)
{
    if (m_panel == nullptr)
        return E_FAIL;
    const RCPtr<LComboSlider> protector(this);
    if (open)
    {
        const LControl* top = this;
        while (top->GetParent() != nullptr)
            top = top->GetParent();
        const RCPtr<LControlDescriptor>& descriptor = m_panel->GetDescriptor();
        const LLayoutDescriptor& layout = *m_panel->GetLayout();
        // Each open starts from the skin's horizontal position, so a shift from an earlier open
        // does not add up.
        AxisPosition positionX =
            descriptor && descriptor->layout ? descriptor->layout->positionX : layout.positionX;
        // This is applied once first, so that the panel's rect reflects the unshifted place when
        // it is measured.
        m_panel->SetLayout(positionX, layout.sizeX, layout.positionY, layout.sizeY);
        // left is the panel's x within the top-level control, and overflow is how far its right
        // edge passes that control's width. The shift is overflow clamped to between 0 and left:
        // left 300, width 150 and a top width of 400 give a shift of 50, while left 30 with
        // overflow 50 gives only 30.
        const double left = GetOriginInTopLevel().x + GetClientRect().x + m_panel->GetRect().x;
        const double overflow = left + m_panel->GetRect().width - top->GetRect().width;
        const double shift = std::min(std::max(0.0, overflow), std::max(0.0, left));
        positionX.absolute -= shift;
        m_panel->SetLayout(positionX, layout.sizeX, layout.positionY, layout.sizeY);
    }
    m_panel->SetVisible(open);
    return S_OK;
}

void LComboSlider::ValueChanged()
{
    LDropDownControl::ValueChanged();
    if (m_slider != nullptr)
        m_slider->SetValue(GetValue());
    // %0.0f prints the scaled value with no decimals, so 47.6 shows as 48.
    SetText(StringW::Format(L"%0.0f", GetScaledValue()));
}

HRESULT LComboSlider::OnSliderValueChange(LNotificationDistributor* /*sender*/,
                                          LNotification* /*notification*/)
{
    SetValue(m_slider->GetValue());
    return S_FALSE;
}

HRESULT LComboSlider::OnPanelVisibility(LNotificationDistributor* /*sender*/, LNotification* /*notification*/)
{
    UpdateLook();
    return S_FALSE;
}

} // namespace Orvo
