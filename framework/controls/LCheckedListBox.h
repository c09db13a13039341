#pragma once

#include "framework/controls/LListBox.h"

#include <cstdint>
#include <vector>

namespace Orvo
{

// A list box whose rows carry a checked flag, shown and changed by the check box of each item
// control (LCheckedListBoxItem). Checking a row selects it and sends "NID_ITEM_CHECK_CHANGE" with
// the row and the new value. Owned by its parent; its item controls are its children.
class LCheckedListBox : public LListBox
{
public:
    static constexpr const wchar_t* ClassName = L"Framework.CheckedListBox";
    static constexpr const wchar_t* IconsClassName = L"Framework.ListBoxWithIcons";

    LCheckedListBox(LControl* parent, const StringW& name);

    static RCPtr<LControl> Create(const RCPtr<LControl>& parent, const RCPtr<LControlDescriptor>& descriptor);

    bool IsItemChecked(std::int32_t index) const;
    // S_FALSE for an index past the end or an unchanged flag.
    HRESULT SetItemChecked(std::int32_t index, bool checked);
    std::int32_t GetCheckedCount() const { return m_checkedCount; }

    std::int32_t SetItemCount(std::int32_t count) override;
    std::int32_t InsertItem(std::int32_t index, const StringW& text) override;
    HRESULT RemoveItem(std::int32_t index) override;
    void SwapRows(std::int32_t first, std::int32_t second) override;

protected:
    void ItemControlCreated(LListBoxItem& item) override;
    void RefreshItemControl(LListBoxItem& control, std::int32_t index) override;

private:
    HRESULT OnCheckBoxValueChange(LNotificationDistributor* sender, LNotification* notification);
    void FitFlags();

    // One flag per row, kept in step with the rows.
    std::vector<bool> m_checked;
    std::int32_t m_checkedCount = 0;
};

} // namespace Orvo
