#pragma once

#include "framework/controlbase/LControl.h"
#include "framework/objectbase/RCPtr.h"

#include <cstdint>

namespace Orvo
{

// One row's face in a list box: the list box re-labels a small pool of these as it scrolls, so
// an item shows whatever row it is given (text, selection value, highlight, separator) by
// selecting one of 14 looks. Owned by its list box as a child; never takes the keyboard focus.
// In a drop-down list the item hands a press's capture to its list box, which tracks the pointer
// over all rows.
class LListBoxItem : public LControl
{
public:
    static constexpr const wchar_t* ClassName = L"Framework.ListBoxItem";

    enum LookSlot : std::int32_t
    {
        NormalLook = 0,
        HoveredLook = 1,
        PressedLook = 2,
        HighlightOffset = 3,
        DisabledLook = 6,
        SelectedOffset = 7,
        SeparatorLook = 13,
    };

    LListBoxItem(LControl* parent, const StringW& name);

    static RCPtr<LControl> Create(const RCPtr<LControl>& parent, const RCPtr<LControlDescriptor>& descriptor);

    bool IsHighlighted() const { return m_highlight; }
    void SetHighlight(bool highlight);
    bool IsSeparator() const { return m_separator; }
    void SetSeparator(bool separator);
    bool IsDropDown() const { return m_dropDown; }
    void SetDropDown(bool dropDown) { m_dropDown = dropDown; }
    // E_INVALIDARG for a negative threshold.
    HRESULT SetItemDragThreshold(std::int32_t pixels);
    // The slot the present state shows.
    std::int32_t GetLookSlot() const;
    void UpdateLook();

    HRESULT StartCapture(std::int32_t button, double x, double y) override;

protected:
    void FinishCreation() override;
    void ValueChanged() override;
    void ConditionsChanged(std::uint32_t previous) override;

private:
    bool m_highlight = false;
    bool m_separator = false;
    bool m_dropDown = false;
};

} // namespace Orvo
