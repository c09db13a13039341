/*
 * A control showing one list row: it picks a look slot from its separator and highlight flags, its
 * selection value and its pointer conditions. It reselects and repaints that look whenever any of
 * these change. It never takes focus. In drop-down mode it passes a press capture to its parent,
 * converting the point into the parent's coordinates.
 */
#include "framework/controls/LListBoxItem.h"

namespace Orvo
{

LListBoxItem::LListBoxItem(LControl* parent, const StringW& name) : LControl(parent, name) {}

RCPtr<LControl> LListBoxItem::Create(const RCPtr<LControl>& parent,
                                     const RCPtr<LControlDescriptor>& descriptor)
{
    return LControl::Create<LListBoxItem>(parent, descriptor);
}

void LListBoxItem::FinishCreation()
{
    LControl::FinishCreation();
    SetNotFocusable(true);
    UpdateLook();
}

void LListBoxItem::SetHighlight(bool highlight)
{
    // An unchanged flag returns early, so no repaint happens.
    if (m_highlight == highlight)
        return;
    m_highlight = highlight;
    UpdateLook();
}

void LListBoxItem::SetSeparator(bool separator)
{
    if (m_separator == separator)
        return;
    m_separator = separator;
    UpdateLook();
}

HRESULT LListBoxItem::SetItemDragThreshold(std::int32_t pixels)
{
    // Only negative thresholds are rejected; zero is passed on.
    if (pixels < 0)
        return E_INVALIDARG;
    SetDragThreshold(pixels);
    return S_OK;
}

std::int32_t LListBoxItem::GetLookSlot() const
{
    // A value of 0.5 counts as selected; 0.49 does not.
    const bool selected = GetValue() >= 0.5;
    if (m_separator)
        return SeparatorLook;
    // A row that is disabled and selected reuses the separator look.
    if (!IsEnabled(true))
        return selected ? SeparatorLook : DisabledLook;
    const std::uint32_t conditions = GetConditions();
    const bool hovered = (conditions & SubtreeHoveredCondition) != 0;
    const bool pressed = (conditions & CapturedCondition) != 0 && (conditions & LeftDraggingCondition) != 0 &&
                         (conditions & HoveredCondition) != 0;
    // A captured, dragging item the pointer has left still shows itself hovered.
    const bool draggedAway =
        (conditions & CapturedCondition) != 0 && (conditions & LeftDraggingCondition) != 0;
    // The pressed state is checked first, because a pressed item also meets the dragged-away test.
    std::int32_t slot = NormalLook;
    if (pressed)
        slot = PressedLook;
    else if (hovered || draggedAway)
        slot = HoveredLook;
    // The offsets add up, so a highlighted, selected, hovered row uses HoveredLook +
    // HighlightOffset + SelectedOffset.
    if (m_highlight)
        slot += HighlightOffset;
    if (selected)
        slot += SelectedOffset;
    return slot;
}

void LListBoxItem::UpdateLook()
{
    SelectLook(GetLookSlot());
    Invalidate();
}

void LListBoxItem::ValueChanged()
{
    LControl::ValueChanged();
    UpdateLook();
}

void LListBoxItem::ConditionsChanged(std::uint32_t previous)
{
    LControl::ConditionsChanged(previous);
    UpdateLook();
}

// The list box holds a drop-down press, so that the row under the pointer follows it anywhere.
HRESULT LListBoxItem::StartCapture(std::int32_t button, double x, double y)
{
    LControl* list = GetParent();
    if (!m_dropDown || list == nullptr || button == 0)
        return LControl::StartCapture(button, x, y);
    const RectD client = list->GetClientRect();
    const PointD& scroll = list->GetScrollOffset();
    // An item at x 10, with client x 2 and scroll x 0, maps a press at x 5 to x 17.
    return list->StartCapture(button, x + GetRect().x + client.x - scroll.x,
                              y + GetRect().y + client.y - scroll.y);
}

} // namespace Orvo
