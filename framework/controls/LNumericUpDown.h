#pragma once

#include "framework/controls/LPanel.h"
#include "framework/notification/LNotificationHandler.h"
#include "framework/objectbase/RCPtr.h"

namespace Orvo
{

class LButton;
class LTextBox;

// A number field: a panel whose skin gives it a text box "textBox" and two buttons "buttonUp"
// and "buttonDown". The number is the control's scaled value under its value range; the text box
// shows it, the buttons (with auto-repeat) and the Up and Down keys step it, and a typed number is
// read back, clamped to the range, when the text box validates. Owned by its parent; the three
// children belong to it.
class LNumericUpDown : public LPanel
{
public:
    static constexpr const wchar_t* ClassName = L"Framework.NumericUpDown";

    LNumericUpDown(LControl* parent, const StringW& name);

    static RCPtr<LControl> Create(const RCPtr<LControl>& parent, const RCPtr<LControlDescriptor>& descriptor);

    // Reads the text as a decimal number (its longest leading number, else 0) and sets it.
    bool SetText(const StringW& text, bool layOut = true) override;
    // The value is kept; the text box shows it under the new range.
    HRESULT SetValueRange(double minimum, double maximum, std::int32_t mapping) override;
    HRESULT HandleParentKey(LKeyParam* key, LControl* from) override;
    HRESULT Receive(LNotificationDistributor* sender, LNotification* notification) override;

    double GetStep() const { return m_step; }
    void SetStep(double step) { m_step = step; }
    LTextBox* GetTextBox() const { return m_textBox; }
    LButton* GetUpButton() const { return m_upButton; }
    LButton* GetDownButton() const { return m_downButton; }
    // The scaled value as the text box shows it.
    StringW FormatValue() const;

protected:
    void Initialize() override;
    void FinishCreation() override;
    void ValueChanged() override;

private:
    HRESULT OnValidating(LNotificationDistributor* sender, LNotification* notification);
    HRESULT OnValidated(LNotificationDistributor* sender, LNotification* notification);
    HRESULT OnAutoRepeat(LNotificationDistributor* sender, LNotification* notification);
    void UpdateFilter();

    RCPtr<LNotificationHandler<LNumericUpDown>> m_handler;
    // Children found at initialise; the panel owns them.
    LTextBox* m_textBox = nullptr;
    LButton* m_upButton = nullptr;
    LButton* m_downButton = nullptr;
    double m_step = 1.0;
};

} // namespace Orvo
