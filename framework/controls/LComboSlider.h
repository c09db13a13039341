#pragma once

#include "framework/controls/LDropDownControl.h"
#include "framework/notification/LNotificationHandler.h"
#include "framework/objectbase/RCPtr.h"

namespace Orvo
{

class LSlider;

// A face showing a value as a whole number, with a drop-down panel ("dropDownPanel") holding a
// slider ("slider") that sets it. The face's value and the slider's move together. Owned by its
// parent; the panel and the slider are its children.
class LComboSlider : public LDropDownControl
{
public:
    static constexpr const wchar_t* ClassName = L"Framework.ComboSlider";

    LComboSlider(LControl* parent, const StringW& name);

    static RCPtr<LControl> Create(const RCPtr<LControl>& parent, const RCPtr<LControlDescriptor>& descriptor);

    LControl* GetDropDownPanel() const { return m_panel; }
    LSlider* GetSlider() const { return m_slider; }

    bool IsOpen() const override;
    HRESULT OpenOrClose(bool open) override;
    HRESULT Receive(LNotificationDistributor* sender, LNotification* notification) override;

protected:
    void Initialize() override;
    void ValueChanged() override;

private:
    HRESULT OnSliderValueChange(LNotificationDistributor* sender, LNotification* notification);
    HRESULT OnPanelVisibility(LNotificationDistributor* sender, LNotification* notification);

    // Found at initialise; children of the combo slider.
    LControl* m_panel = nullptr;
    LSlider* m_slider = nullptr;
    RCPtr<LNotificationHandler<LComboSlider>> m_handler;
};

} // namespace Orvo
