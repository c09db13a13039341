/*
 * Implements the open and close behaviour shared by drop-down faces: focus changes and presses
 * decide when the derived class's OpenOrClose runs. UpdateLook picks the look slot from the hover,
 * focus, enabled and open states. Two flags carry state from a focus change, through the
 * button-down handler, to the condition change that follows a press.
 */
#include "framework/controls/LDropDownControl.h"

namespace Orvo
{

LDropDownControl::LDropDownControl(LControl* parent, const StringW& name) : LControl(parent, name) {}

HRESULT LDropDownControl::SetFocus(bool forward)
{
    const RCPtr<LDropDownControl> protector(this);
    const bool open = IsOpen();
    const HRESULT result = LControl::SetFocus(forward);
    // Closing hands the list's focus back here, which comes through this call again.
    if (open)
        OpenOrClose(false);
    // Records whether the part was open when the focus came, so that the press that follows counts
    // as a closing press.
    m_wasOpenAtPress = open;
    return result;
}

HRESULT LDropDownControl::ReleaseFocus()
{
    const RCPtr<LDropDownControl> protector(this);
    if (IsOpen())
        OpenOrClose(false);
    return LControl::ReleaseFocus();
}

// A face that cannot take the focus itself still closes an open part on a press.
void LDropDownControl::OnLeftButtonDown(LMouseButtonParam* press)
{
    LControl::OnLeftButtonDown(press);
    // A press that found the part open, now or when the face took the focus, is marked so that
    // ConditionsChanged does not reopen it.
    m_closingPress = m_wasOpenAtPress || IsOpen();
    m_wasOpenAtPress = false;
    if (IsOpen())
        OpenOrClose(false);
}

void LDropDownControl::ConditionsChanged(std::uint32_t previous)
{
    LControl::ConditionsChanged(previous);
    const std::uint32_t current = GetConditions();
    constexpr std::uint32_t focus = HasFocusCondition | ContainsFocusCondition;
    // The part closes only when the face loses the focus entirely, so focus moving into one of its
    // children keeps it open.
    if ((previous & focus) != 0 && (current & focus) == 0 && IsOpen())
        OpenOrClose(false);
    if ((previous & LeftPressedCondition) == 0 && (current & LeftPressedCondition) != 0)
    {
        if (!m_closingPress)
            OpenOrClose(true);
        m_closingPress = false;
    }
    UpdateLook();
}

void LDropDownControl::UpdateLook()
{
    const bool hovered = (GetConditions() & SubtreeHoveredCondition) != 0;
    const bool focus = HasFocus() || ContainsFocus();
    // Disabled wins over everything, then open, then hover and focus, so an enabled, open, hovered
    // face shows OpenHoveredLook.
    std::int32_t slot = hovered ? (focus ? HoveredFocusLook : HoveredLook) : (focus ? FocusLook : ClosedLook);
    if (!IsEnabled(true))
        slot = DisabledLook;
    else if (IsOpen())
        slot = hovered ? OpenHoveredLook : OpenLook;
    SelectLook(slot);
}

} // namespace Orvo
