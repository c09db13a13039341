/*
 * Holds a size range (minimum, maximum, granularity) and a current step. StepToSize and SizeToStep
 * translate between them, either linearly (minimum + step × granularity) or as powers of two
 * (minimum << step), with the last step held at the maximum. SetBufferSizeRange checks a range and
 * adopts it, rebuilding the combo rows or the slider scale. SetBufferSize shows the size the
 * engine reports. User input from the combo box, slider or repeat buttons goes through PickStep,
 * which stores the step and sends BufferSizeChange with its size. m_applying keeps the panel's own
 * control updates from being read back as picks.
 */
#include "app/ui/LBufferSizePanel.h"

#include "app/ui/PanelServices.h"
#include "framework/controls/LButton.h"
#include "framework/controls/LComboBox.h"
#include "framework/controls/LLabel.h"
#include "framework/controls/LListBox.h"
#include "framework/controls/LSlider.h"
#include "framework/notification/NotificationIds.h"
#include "framework/objectbase/LHolder.h"
#include "framework/utilities/ListLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

using namespace Orvo;

namespace Tavik
{

namespace
{

constexpr const char* InitializeName = "Orvo::LBufferSizePanel::Initialize";
constexpr const char* SourceName = "UI\\Common\\BufferSizePanel";
constexpr const char* Owner = "LBufferSizePanel";

StringW SizeText(std::uint64_t size)
{
    // Formatted with no decimal places.
    return PanelServices::FormatNumber(static_cast<double>(size), 0);
}

} // namespace

LBufferSizePanel::LBufferSizePanel(LControl* parent, const StringW& name) : LPanel(parent, name) {}

RCPtr<LControl> LBufferSizePanel::Create(const RCPtr<LControl>& parent,
                                         const RCPtr<LControlDescriptor>& descriptor)
{
    return LControl::Create<LBufferSizePanel>(parent, descriptor);
}

void LBufferSizePanel::Initialize()
{
    LPanel::Initialize();
    m_handler = MakeRC<LNotificationHandler<LBufferSizePanel>>(this);
    // A runtime_error while finding a child or registering a handler is swallowed. The remaining
    // registrations are then skipped and some controls may stay null, which is why later methods
    // test each control before use.
    try
    {
        FindChildren();
        CheckResult(
            m_handler->Register(&LBufferSizePanel::OnComboSelection, m_comboBox.Get(), Nid::SelectionChange),
            {InitializeName, SourceName, 67});
        CheckResult(
            m_handler->Register(&LBufferSizePanel::OnRepeat, m_increment.Get(), Nid::ButtonAutorepeat),
            {InitializeName, SourceName, 68});
        CheckResult(
            m_handler->Register(&LBufferSizePanel::OnRepeat, m_decrement.Get(), Nid::ButtonAutorepeat),
            {InitializeName, SourceName, 69});
        CheckResult(m_handler->Register(&LBufferSizePanel::OnSliderValue, m_slider.Get(), Nid::ValueChange),
                    {InitializeName, SourceName, 70});
    }
    catch (const std::runtime_error&)
    {
    }
    // The starting range is 0 to 0 with one step. StepToSize(0) therefore yields 0, a request for
    // size 0 is sent, and the display is then blanked until the device reports.
    m_linear = false;
    m_granularity = 0;
    m_minimum = 0;
    m_maximum = 0;
    SetStepCount(1);
    const std::uint32_t size = StepToSize(0);
    m_currentStep = SizeToStep(size);
    ShowStep(0);
    SendSizeRequest(size);
    ShowNoSize();
}

void LBufferSizePanel::FindChildren()
{
    using PanelServices::FindRequiredChild;
    m_comboBox =
        FindRequiredChild<LComboBox>(*this, Owner, L"comboBoxBuffer", {InitializeName, SourceName, 41});
    m_valueLabel = FindRequiredChild<LLabel>(*this, Owner, L"labelValue", {InitializeName, SourceName, 44});
    m_powerOfTwoCaption =
        FindRequiredChild<LLabel>(*this, Owner, L"labelBufferSize", {InitializeName, SourceName, 47});
    m_linearCaption =
        FindRequiredChild<LLabel>(*this, Owner, L"labelBufferSizePow2", {InitializeName, SourceName, 50});
    // The step buttons repeat while held, a little slower than a button's own default.
    const auto findStepButton = [this](const wchar_t* name, int line)
    {
        RCPtr<LButton> button =
            FindRequiredChild<LButton>(*this, Owner, name, {InitializeName, SourceName, line});
        button->SetAutoRepeat(true);
        button->SetRepeatInterval(RepeatInterval);
        button->SetRepeatDelay(RepeatDelay);
        return button;
    };
    m_increment = findStepButton(L"buttonInc", 53);
    m_decrement = findStepButton(L"buttonDec", 58);
    m_slider = FindRequiredChild<LSlider>(*this, Owner, L"slider", {InitializeName, SourceName, 63});
    // The release of a drag always requests the size, and the small sizes get more of the track.
    m_slider->SetNotifyUnchanged(true);
    m_slider->SetSquared(true);
    // The pointer rests on the thumb more often than on the track: it says what the slider says.
    for (const RCPtr<LControl>& part : m_slider->GetChildren().GetCreationOrder())
        part->SetUsesParentTooltip(true);
}

void LBufferSizePanel::FinishCreation()
{
    LPanel::FinishCreation();
    PresentForm();
}

HRESULT LBufferSizePanel::Receive(LNotificationDistributor* sender, LNotification* notification)
{
    // Any result other than S_OK from the handler is returned at once, without passing the
    // notification on to LPanel.
    const HRESULT result = m_handler ? m_handler->Dispatch(sender, notification) : S_OK;
    if (result != S_OK)
        return result;
    return LPanel::Receive(sender, notification);
}

// Linear steps are counted, powers of two walked: there are at most 32 of them.
std::uint32_t LBufferSizePanel::StepsToReach(std::uint64_t size) const
{
    // Linear steps are rounded up. With minimum 64, granularity 32 and size 100, (100 − 64 + 31) /
    // 32 = 2 steps, reaching 128. The doubling loop needs m_minimum > 0, which SetBufferSizeRange
    // enforces for a power-of-two range with more than one size.
    if (m_linear)
        return static_cast<std::uint32_t>((size - m_minimum + m_granularity - 1) / m_granularity);
    std::uint32_t steps = 0;
    for (std::uint64_t stepSize = m_minimum; stepSize < size; stepSize *= 2)
        ++steps;
    return steps;
}

std::uint32_t LBufferSizePanel::StepToSize(std::int32_t step) const
{
    // A range of a single size maps every step to its minimum.
    if (m_minimum >= m_maximum)
        return m_minimum;
    // A negative step counts as a large one, as every size comparison here is unsigned.
    const auto steps = static_cast<std::uint32_t>(step);
    // With minimum 32 and maximum 200 as powers of two, StepsToReach(200) is 3 (32, 64, 128 stay
    // below 200). Step 3 and above yield 200, not 256, while step 2 yields 128.
    if (steps >= StepsToReach(m_maximum))
        return m_maximum;
    // Computed in 64 bits, so the product or shift is formed before narrowing.
    return static_cast<std::uint32_t>(m_linear ? m_minimum + std::uint64_t{steps} * m_granularity
                                               : std::uint64_t{m_minimum} << steps);
}

std::int32_t LBufferSizePanel::SizeToStep(std::uint32_t size) const
{
    // Sizes at or below the minimum give step 0, and sizes above the maximum are clamped to it.
    // Other sizes round up to the next step: in the 32 to 200 range, size 100 gives step 2, whose
    // size is 128.
    if (m_minimum >= m_maximum || size <= m_minimum)
        return 0;
    return static_cast<std::int32_t>(StepsToReach(std::min(size, m_maximum)));
}

HRESULT LBufferSizePanel::SetBufferSizeRange(const Variant& range)
{
    if (range.GetKind() != VariantKind::List || ListLayout::GetCount(range) != 3)
        return E_INVALIDARG;
    // The list elements are read as int32 and reinterpreted as unsigned sizes.
    const auto minimum = static_cast<std::uint32_t>(ListLayout::GetElement(range, 0).ToInt32());
    const auto maximum = static_cast<std::uint32_t>(ListLayout::GetElement(range, 1).ToInt32());
    const std::int32_t granularity = ListLayout::GetElement(range, 2).ToInt32();
    // Any granularity below PowersOfTwo is refused, as is a minimum above the maximum.
    if (granularity < PowersOfTwo || minimum > maximum)
        return E_INVALIDARG;
    // A range whose steps never reach its maximum has no sizes to offer, and one with more steps
    // than a step index counts cannot be shown.
    if (minimum < maximum && (granularity == 0 || (granularity == PowersOfTwo && minimum == 0)))
        return E_INVALIDARG;
    // The linear step count is computed in 64 bits and must stay below INT32_MAX, since steps are
    // int32 and the count adds one more.
    if (granularity > 0 && (std::uint64_t{maximum} - minimum + static_cast<std::uint32_t>(granularity) - 1) /
                                   static_cast<std::uint32_t>(granularity) >=
                               static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
        return E_INVALIDARG;
    // An identical range returns S_FALSE and leaves the controls untouched.
    if (minimum == m_minimum && maximum == m_maximum &&
        ((granularity == PowersOfTwo && !m_linear) ||
         static_cast<std::uint32_t>(granularity) == m_granularity))
        return S_FALSE;
    // The size shown under the old range is captured before the fields change, then mapped onto
    // the new steps.
    const std::uint32_t shownSize = StepToSize(m_currentStep);
    m_minimum = minimum;
    m_maximum = maximum;
    // A range of one size is shown in the combo form even when its granularity is linear.
    m_linear = granularity != PowersOfTwo && minimum < maximum;
    m_granularity = m_linear ? static_cast<std::uint32_t>(granularity) : 0;
    // Step 0 is counted, hence the +1. The 32 to 200 power range gets 4 steps.
    SetStepCount(m_minimum < m_maximum ? static_cast<std::int32_t>(StepsToReach(m_maximum)) + 1 : 1);
    const std::int32_t step = SizeToStep(shownSize);
    m_currentStep = SizeToStep(StepToSize(step));
    // Redrawn only while a size is on display, so a blank set by ShowNoSize stays blank.
    if (m_sizeShown)
        ShowStep(step);
    return S_OK;
}

HRESULT LBufferSizePanel::SetBufferSize(std::int32_t size)
{
    // A negative size casts to a huge unsigned value and so maps to the last step.
    const std::int32_t step = SizeToStep(static_cast<std::uint32_t>(size));
    // A different step is shown and requested. The same step is only redrawn if nothing was shown,
    // otherwise S_FALSE is returned.
    if (step != m_currentStep)
        PickStep(step, true);
    else if (!m_sizeShown)
        ShowStep(step);
    else
        return S_FALSE;
    return S_OK;
}

void LBufferSizePanel::ShowNoSize()
{
    // The previous flag is saved and restored rather than cleared, so a nested update keeps an
    // outer one's guard.
    const bool applying = std::exchange(m_applying, true);
    if (m_comboBox != nullptr)
    {
        m_comboBox->SetSelection(-1);
        m_comboBox->SetText(StringW());
    }
    if (m_valueLabel != nullptr)
        m_valueLabel->SetText(StringW());
    m_applying = applying;
    m_sizeShown = false;
}

void LBufferSizePanel::SetHold(const wchar_t* reason)
{
    // The panel itself is enabled or disabled; the tooltips below carry the reason, or are cleared
    // when there is none.
    SetEnabled(reason == nullptr);
    for (LControl* control :
         {static_cast<LControl*>(m_comboBox.Get()), static_cast<LControl*>(m_slider.Get()),
          static_cast<LControl*>(m_increment.Get()), static_cast<LControl*>(m_decrement.Get())})
    {
        if (control != nullptr)
            control->SetTooltipText(reason != nullptr ? PanelServices::GetText(reason) : StringW());
    }
}

void LBufferSizePanel::PresentForm()
{
    const auto show = [](LControl* control, bool visible)
    {
        if (control != nullptr)
            control->SetVisible(visible);
    };
    show(m_comboBox.Get(), !m_linear);
    show(m_slider.Get(), m_linear);
    show(m_increment.Get(), m_linear);
    show(m_decrement.Get(), m_linear);
    show(m_valueLabel.Get(), m_linear);
    show(m_powerOfTwoCaption.Get(), !m_linear);
    show(m_linearCaption.Get(), m_linear);
}

void LBufferSizePanel::SetStepCount(std::int32_t count)
{
    m_stepCount = count;
    PresentForm();
    if (m_linear)
    {
        if (m_slider != nullptr)
        {
            m_slider->SetValueRange(0.0, count - 1.0, static_cast<std::int32_t>(ValueMapping::Linear));
            m_slider->SetStep(1.0 / count);
        }
        return;
    }
    if (m_comboBox == nullptr)
        return;
    const bool applying = std::exchange(m_applying, true);
    m_comboBox->SetItemCount(count);
    // The rows read as powers of two even where the last step is held at the maximum.
    if (LListBox* rows = m_comboBox->GetListBox())
    {
        for (std::int32_t i = 0; i < count; ++i)
            rows->SetItemText(i, SizeText(static_cast<std::uint64_t>(m_minimum) << std::min(i, 32)));
    }
    m_applying = applying;
}

void LBufferSizePanel::ShowStep(std::int32_t step)
{
    const bool applying = std::exchange(m_applying, true);
    if (m_slider != nullptr)
    {
        const double low = m_slider->GetMinimum();
        const double high = m_slider->GetMaximum();
        const double clamped =
            std::clamp(static_cast<double>(step), std::min(low, high), std::max(low, high));
        // The slider takes a fraction of its range: with a range of 0 to 4, step 3 becomes 0.75.
        m_slider->SetValue(high != low ? (clamped - low) / (high - low) : 0.0);
    }
    if (m_valueLabel != nullptr)
        m_valueLabel->SetText(SizeText(StepToSize(step)));
    // The combo selection is left alone while the slider is being dragged.
    if (m_comboBox != nullptr && (m_slider == nullptr || !m_slider->IsDragging()))
        m_comboBox->SetSelection(step);
    m_applying = applying;
    m_sizeShown = true;
}

void LBufferSizePanel::PickStep(std::int32_t step, bool request)
{
    const std::uint32_t size = StepToSize(step);
    // The step is re-derived from its size, so a step past the end collapses to the last one:
    // PickStep(4) with 4 steps keeps step 3.
    m_currentStep = SizeToStep(size);
    ShowStep(step);
    if (request)
        SendSizeRequest(size);
}

void LBufferSizePanel::SendSizeRequest(std::uint32_t size)
{
    // The size travels as a long inside an LHolder.
    SendNotification(Nid::BufferSizeChange, MakeRC<LHolder<long>>(static_cast<long>(size)).Get());
}

HRESULT LBufferSizePanel::OnComboSelection(LNotificationDistributor* sender, LNotification*)
{
    if (sender != m_comboBox.Get() || m_applying)
        return S_FALSE;
    const std::int32_t step = m_comboBox->GetSelection();
    if (step >= 0)
        PickStep(step, true);
    return S_FALSE;
}

HRESULT LBufferSizePanel::OnRepeat(LNotificationDistributor* sender, LNotification*)
{
    // The repeat buttons act only in the linear form.
    if (!m_linear)
        return S_FALSE;
    if (sender == m_increment.Get())
        PickStep(m_currentStep + 1, true);
    else if (sender == m_decrement.Get() && m_currentStep > 0)
        PickStep(m_currentStep - 1, true);
    return S_FALSE;
}

HRESULT LBufferSizePanel::OnSliderValue(LNotificationDistributor* sender, LNotification*)
{
    if (sender != m_slider.Get() || m_applying)
        return S_FALSE;
    // The scaled value is rounded to the nearest step. While the thumb is dragged the step is only
    // shown, and the request is sent when the drag is released.
    const auto step = static_cast<std::int32_t>(std::round(m_slider->GetScaledValue()));
    PickStep(step, !m_slider->IsDragging());
    return S_FALSE;
}

} // namespace Tavik
