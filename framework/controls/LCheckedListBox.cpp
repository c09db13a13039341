/*
 * Keeps a checked flag for each row of a list box in m_checked, beside the rows the base list box
 * holds. Each override that adds, removes, counts or swaps rows first fits the flags to the row
 * count and then changes them in step with the base class. The check box of each item control is
 * bound when the control is created, set quietly when the control shows a row, and each change of
 * its value becomes a flag change, a selection and an item-check notification.
 */
#include "framework/controls/LCheckedListBox.h"

#include "framework/controls/LButton.h"
#include "framework/controls/LCheckedListBoxItem.h"
#include "framework/notification/CAutoNotificationDisabler.h"
#include "framework/notification/NotificationIds.h"
#include "framework/notification/NotificationParams.h"
#include "framework/utilities/Exception.h"

#include <algorithm>

namespace Orvo
{

LCheckedListBox::LCheckedListBox(LControl* parent, const StringW& name) : LListBox(parent, name) {}

RCPtr<LControl> LCheckedListBox::Create(const RCPtr<LControl>& parent,
                                        const RCPtr<LControlDescriptor>& descriptor)
{
    return LControl::Create<LCheckedListBox>(parent, descriptor);
}

// Rows loaded from a string table arrive without flags.
void LCheckedListBox::FitFlags()
{
    // New rows get false and flags past the last row are dropped.
    m_checked.resize(static_cast<std::size_t>(GetItemCount()), false);
}

bool LCheckedListBox::IsItemChecked(std::int32_t index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < m_checked.size() &&
           m_checked[static_cast<std::size_t>(index)];
}

HRESULT LCheckedListBox::SetItemChecked(std::int32_t index, bool checked)
{
    // The comparison goes through IsItemChecked, which treats a row with no flag yet as unchecked,
    // so unchecking such a row answers S_FALSE.
    if (index < 0 || index >= GetItemCount() || IsItemChecked(index) == checked)
        return S_FALSE;
    FitFlags();
    m_checked[static_cast<std::size_t>(index)] = checked;
    // m_checkedCount follows the number of true flags through every change made here.
    m_checkedCount += checked ? 1 : -1;
    RefreshRow(index);
    return S_OK;
}

std::int32_t LCheckedListBox::SetItemCount(std::int32_t count)
{
    // Fitting before the base call matches the flags to the old count, and fitting after matches
    // them to the new one.
    FitFlags();
    const std::int32_t result = LListBox::SetItemCount(count);
    FitFlags();
    return result;
}

std::int32_t LCheckedListBox::InsertItem(std::int32_t index, const StringW& text)
{
    FitFlags();
    // Out-of-range indexes are pulled in: with 4 rows, 10 becomes 4 (an append) and -2 becomes 0;
    // the base class gets the clamped index.
    const std::int32_t at = std::clamp(index, 0, GetItemCount());
    m_checked.insert(m_checked.begin() + at, false);
    return LListBox::InsertItem(at, text);
}

HRESULT LCheckedListBox::RemoveItem(std::int32_t index)
{
    if (index < 0 || index >= GetItemCount())
        return E_INVALIDARG;
    FitFlags();
    // A checked row takes its share of the count with it.
    if (m_checked[static_cast<std::size_t>(index)])
        --m_checkedCount;
    m_checked.erase(m_checked.begin() + index);
    return LListBox::RemoveItem(index);
}

void LCheckedListBox::SwapRows(std::int32_t first, std::int32_t second)
{
    FitFlags();
    // The flags are swapped only when both rows exist, but the base class still gets the call.
    if (first >= 0 && second >= 0 && first < GetItemCount() && second < GetItemCount())
    {
        const bool flag = m_checked[static_cast<std::size_t>(first)];
        m_checked[static_cast<std::size_t>(first)] = m_checked[static_cast<std::size_t>(second)];
        m_checked[static_cast<std::size_t>(second)] = flag;
    }
    LListBox::SwapRows(first, second);
}

void LCheckedListBox::ItemControlCreated(LListBoxItem& item)
{
    LListBox::ItemControlCreated(item);
    auto* checked = dynamic_cast<LCheckedListBoxItem*>(&item);
    if (checked == nullptr || checked->GetCheckBox() == nullptr)
        return;
    // The list's handler dispatches to this class's method through the list box's member type.
    const auto method =
        static_cast<LNotificationHandler<LListBox>::Method>(&LCheckedListBox::OnCheckBoxValueChange);
    CheckResult(GetHandler()->Register(method, checked->GetCheckBox(), Nid::ValueChange),
                ThrowSite{"Orvo::LCheckedListBox::ItemControlCreated", "Controls\\CheckedListBox", 0});
}

void LCheckedListBox::RefreshItemControl(LListBoxItem& control, std::int32_t index)
{
    LListBox::RefreshItemControl(control, index);
    const auto* checked = dynamic_cast<LCheckedListBoxItem*>(&control);
    LButton* box = checked != nullptr ? checked->GetCheckBox() : nullptr;
    if (box == nullptr)
        return;
    // The row shown changes, not its flag: nobody is told.
    const CAutoNotificationDisabler<LListBox> quiet(GetHandler().Get(), box, Nid::ValueChange);
    // The box is set to 1 or 0 from the row's flag; rows shown again keep their flags.
    box->SetValue(IsItemChecked(index) ? 1.0 : 0.0);
}

HRESULT LCheckedListBox::OnCheckBoxValueChange(LNotificationDistributor* sender,
                                               LNotification* /*notification*/)
{
    const auto* box = dynamic_cast<LControl*>(sender);
    // The row is the top row plus the item control's place in the pool: top row 20 and pool index
    // 2 give row 22, and a pool index of -1 gives 19, which the check below rejects.
    const std::int32_t row = box != nullptr ? GetTopRow() + GetPoolIndexOf(box->GetParent()) : -1;
    if (box == nullptr || row < GetTopRow() || row >= GetItemCount())
        return S_FALSE;
    const RCPtr<LCheckedListBox> protector(this);
    const bool checked = box->GetValue() >= 0.5;
    // An unchanged flag leaves the count as it is, but the row is still selected and the
    // notification still goes out.
    SetItemChecked(row, checked);
    SelectRange(row, row, !IsMultipleSelection());
    const RCPtr<LIndexedDataWithValueParam> parameter =
        MakeRC<LIndexedDataWithValueParam>(nullptr, row, checked ? 1 : 0);
    SendNotification(Nid::ItemCheckChange, parameter.Get());
    // S_FALSE ends the notification's dispatch in the list box's handler.
    return S_FALSE;
}

} // namespace Orvo
