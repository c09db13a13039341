#pragma once

#include "framework/controls/LPanel.h"
#include "framework/notification/LNotificationHandler.h"
#include "framework/objectbase/Variant.h"

#include <cstdint>

namespace Orvo
{
class LButton;
class LComboBox;
class LLabel;
class LSlider;
} // namespace Orvo

namespace Tavik
{

// The panel "panelBufferSize": offers the buffer sizes of the device's range, as a combo box for
// powers of two or as a slider with step buttons and a value label for linear steps, and sends
// "NID_BUFFER_SIZE_CHANGE" with the size the user picks. The size shown settles on what the
// engine announces afterwards. Owned by the driver standard properties panel, which fills it.
class LBufferSizePanel : public Orvo::LPanel
{
public:
    static constexpr const wchar_t* ClassName = L"ControlPanel.Panel.BufferSize";
    // The granularity of a range given as powers of two.
    static constexpr std::int32_t PowersOfTwo = -1;
    static constexpr double RepeatInterval = 0.25;
    static constexpr double RepeatDelay = 0.3;

    LBufferSizePanel(Orvo::LControl* parent, const Orvo::StringW& name);

    static Orvo::RCPtr<Orvo::LControl> Create(const Orvo::RCPtr<Orvo::LControl>& parent,
                                              const Orvo::RCPtr<Orvo::LControlDescriptor>& descriptor);

    Orvo::HRESULT Receive(Orvo::LNotificationDistributor* sender, Orvo::LNotification* notification) override;

    // A list of minimum, maximum and granularity (−1 for powers of two). 0 when taken, 1 when
    // unchanged, E_INVALIDARG for a refused range.
    Orvo::HRESULT SetBufferSizeRange(const Orvo::Variant& range);
    // Shows the size the device uses and requests its nearest step; 1 when that step is shown.
    Orvo::HRESULT SetBufferSize(std::int32_t size);
    // Shows no size until the device announces one: the panel's own starting step, or a size the
    // device held before it went, would read as the device's.
    void ShowNoSize();
    // A disabled reason, or null: the panel takes no input and each of its controls says why.
    void SetHold(const wchar_t* reason);
    bool IsShowingSize() const { return m_sizeShown; }

    std::uint32_t StepToSize(std::int32_t step) const;
    std::int32_t SizeToStep(std::uint32_t size) const;
    std::int32_t GetCurrentStep() const { return m_currentStep; }
    std::int32_t GetStepCount() const { return m_stepCount; }
    bool IsLinear() const { return m_linear; }

protected:
    void Initialize() override;
    void FinishCreation() override;

private:
    void FindChildren();
    // How many steps lead from the minimum to `size` or beyond; the range must hold more than
    // one size.
    std::uint32_t StepsToReach(std::uint64_t size) const;
    void PresentForm();
    void SetStepCount(std::int32_t count);
    void ShowStep(std::int32_t step);
    // Shows `step`, keeps it as current and requests its size.
    void PickStep(std::int32_t step, bool request);
    void SendSizeRequest(std::uint32_t size);
    Orvo::HRESULT OnComboSelection(Orvo::LNotificationDistributor* sender, Orvo::LNotification* notification);
    Orvo::HRESULT OnRepeat(Orvo::LNotificationDistributor* sender, Orvo::LNotification* notification);
    Orvo::HRESULT OnSliderValue(Orvo::LNotificationDistributor* sender, Orvo::LNotification* notification);

    Orvo::RCPtr<Orvo::LNotificationHandler<LBufferSizePanel>> m_handler;
    std::int32_t m_currentStep = 0;
    bool m_linear = false;
    std::uint32_t m_granularity = 0;
    std::uint32_t m_minimum = 0;
    std::uint32_t m_maximum = 0;
    std::int32_t m_stepCount = 1;
    // Set while the panel moves its own controls, whose change notifications are then no pick.
    bool m_applying = false;
    // False until a size is shown, and again after ShowNoSize.
    bool m_sizeShown = false;
    Orvo::RCPtr<Orvo::LComboBox> m_comboBox;
    Orvo::RCPtr<Orvo::LSlider> m_slider;
    Orvo::RCPtr<Orvo::LButton> m_increment;
    Orvo::RCPtr<Orvo::LButton> m_decrement;
    Orvo::RCPtr<Orvo::LLabel> m_valueLabel;
    Orvo::RCPtr<Orvo::LLabel> m_linearCaption;
    Orvo::RCPtr<Orvo::LLabel> m_powerOfTwoCaption;
};

} // namespace Tavik
