/*
 * Joins a text box and two buttons into a number field. Initialize finds the three children,
 * throws if any is missing, and binds validation and auto-repeat notifications. Stepping, typed
 * text and SetText all go through ValueInput::NormalizedValue into SetValue, and ValueChanged
 * writes the formatted value back into the text box. Validation is offered first to the field's
 * clients, who may reject the text before it is clamped and read.
 */
#include "framework/controls/LNumericUpDown.h"

#include "framework/controls/LButton.h"
#include "framework/controls/LTextBox.h"
#include "framework/controls/ValueInput.h"
#include "framework/notification/KeyCode.h"
#include "framework/notification/NotificationIds.h"
#include "framework/platform/InputCodes.h"
#include "framework/utilities/Exception.h"

#include <algorithm>
#include <cwchar>

namespace Orvo
{

namespace
{

// wcstod reads the longest leading decimal number and gives 0 when there is none.
double ReadNumber(const StringW& text)
{
    return std::wcstod(text.GetData(), nullptr);
}

} // namespace

LNumericUpDown::LNumericUpDown(LControl* parent, const StringW& name) : LPanel(parent, name) {}

RCPtr<LControl> LNumericUpDown::Create(const RCPtr<LControl>& parent,
                                       const RCPtr<LControlDescriptor>& descriptor)
{
    return LControl::Create<LNumericUpDown>(parent, descriptor);
}

void LNumericUpDown::Initialize()
{
    LPanel::Initialize();
    const ThrowSite site{"Orvo::LNumericUpDown::Initialize", "Controls\\NumericUpDown", 0};
    m_textBox = FindChild<LTextBox>(L"textBox");
    m_upButton = FindChild<LButton>(L"buttonUp");
    m_downButton = FindChild<LButton>(L"buttonDown");
    // FinishCreation and HandleParentKey use the buttons directly, so a skin without any of the
    // three children throws here.
    if (m_textBox == nullptr)
        ThrowNullPointer<std::runtime_error>("LNumericUpDown couldn't find textBox", site);
    if (m_upButton == nullptr || m_downButton == nullptr)
        ThrowNullPointer<std::runtime_error>("LNumericUpDown couldn't find buttonUp and buttonDown", site);
    for (LButton* button : {m_upButton, m_downButton})
    {
        // Holding a button repeats its step; StopRepeating leaves it idle until it is pressed.
        button->SetAutoRepeat(true);
        button->StopRepeating();
    }
    UpdateFilter();
    m_handler = MakeRC<LNotificationHandler<LNumericUpDown>>(this);
    CheckResult(m_handler->Register(&LNumericUpDown::OnValidating, m_textBox, Nid::TextboxValidating), site);
    CheckResult(m_handler->Register(&LNumericUpDown::OnValidated, m_textBox, Nid::TextboxValidated), site);
    CheckResult(m_handler->Register(&LNumericUpDown::OnAutoRepeat, m_upButton, Nid::ButtonAutorepeat), site);
    CheckResult(m_handler->Register(&LNumericUpDown::OnAutoRepeat, m_downButton, Nid::ButtonAutorepeat),
                site);
    m_textBox->SetText(FormatValue());
}

void LNumericUpDown::FinishCreation()
{
    LPanel::FinishCreation();
    // The field itself can take the focus; its buttons cannot.
    SetNotFocusable(false);
    m_upButton->SetNotFocusable(true);
    m_downButton->SetNotFocusable(true);
}

HRESULT LNumericUpDown::Receive(LNotificationDistributor* sender, LNotification* notification)
{
    // The handler answers S_OK for what it has no binding for.
    const HRESULT result = m_handler ? m_handler->Dispatch(sender, notification) : S_OK;
    if (result != S_OK)
        return result;
    return LPanel::Receive(sender, notification);
}

StringW LNumericUpDown::FormatValue() const
{
    // No decimals: 2.6 shows as "3".
    return StringW::Format(L"%0.0f", GetScaledValue());
}

void LNumericUpDown::UpdateFilter()
{
    if (m_textBox != nullptr)
        m_textBox->SetCharacterFilter(GetMinimum() < 0.0 ? L"0123456789-" : L"0123456789", true);
}

bool LNumericUpDown::SetText(const StringW& text, bool /*layOut*/)
{
    // Always reports success; text that reads as no number sets 0, passed through NormalizedValue
    // like every other input.
    SetValue(ValueInput::NormalizedValue(*this, ReadNumber(text)));
    return true;
}

HRESULT LNumericUpDown::SetValueRange(double minimum, double maximum, std::int32_t mapping)
{
    const HRESULT result = LPanel::SetValueRange(minimum, maximum, mapping);
    // A failed range change, or a call before Initialize, leaves the text box as it is.
    if (result < 0 || m_textBox == nullptr)
        return result;
    UpdateFilter();
    m_textBox->SetText(FormatValue());
    return S_OK;
}

// The text box shows every new value, and validating it makes the number canonical.
void LNumericUpDown::ValueChanged()
{
    LPanel::ValueChanged();
    if (m_textBox == nullptr)
        return;
    const RCPtr<LTextBox> textBox(m_textBox);
    textBox->SetText(FormatValue());
    textBox->AcceptsInput();
}

HRESULT LNumericUpDown::OnValidating(LNotificationDistributor*, LNotification* notification)
{
    const RCPtr<LControl> protector(this);
    auto* record = notification->GetParameterAs<LTextValidationParams>();
    if (record == nullptr)
        return S_FALSE;
    // Clients see the typed text first and may reject it; a rejection ends validation here.
    SendNotification(Nid::TextboxValidating, record);
    if (!record->accept)
        return S_FALSE;
    // The bounds are ordered so the clamp works even when the minimum exceeds the maximum.
    const double low = std::min(GetMinimum(), GetMaximum());
    const double high = std::max(GetMinimum(), GetMaximum());
    const double typed = std::clamp(ReadNumber(record->text), low, high);
    const double current = GetScaledValue();
    // A value strictly inside the range that equals the current one keeps the typed text. At an
    // edge the text is rewritten: typing 150 with range 0 to 100 and value 100 still ends as
    // "100".
    if (typed == current && current > low && current < high)
        return S_FALSE;
    if (typed != current)
        SetValue(ValueInput::NormalizedValue(*this, typed));
    // The text box gets the formatted value and the entry is accepted.
    record->text = FormatValue();
    record->accept = true;
    return S_FALSE;
}

HRESULT LNumericUpDown::OnValidated(LNotificationDistributor*, LNotification* notification)
{
    SendNotification(Nid::TextboxValidated, notification->GetParameter());
    return S_FALSE;
}

HRESULT LNumericUpDown::OnAutoRepeat(LNotificationDistributor* sender, LNotification*)
{
    const RCPtr<LControl> protector(this);
    // Each repeat of the held button moves one step, passed through NormalizedValue.
    if (sender == m_upButton)
        SetValue(ValueInput::NormalizedValue(*this, GetScaledValue() + m_step));
    else if (sender == m_downButton)
        SetValue(ValueInput::NormalizedValue(*this, GetScaledValue() - m_step));
    return S_FALSE;
}

// Up and Down without modifiers click the buttons; every other key stops here.
HRESULT LNumericUpDown::HandleParentKey(LKeyParam* key, LControl* /*from*/)
{
    // Only an exact match of the first word counts, so a key-up or a key with any modifier bit
    // does not click a button.
    const std::uint32_t word = key->keyCode[0];
    const auto keyDown = [](std::int32_t virtualKey)
    { return (static_cast<std::uint32_t>(virtualKey) << KeyCode::VirtualKeyShift) | KeyCode::DownBit; };
    if (word == keyDown(Platform::VirtualKey::Up))
        m_upButton->SimulateClick();
    else if (word == keyDown(Platform::VirtualKey::Down))
        m_downButton->SimulateClick();
    return S_OK;
}

} // namespace Orvo
