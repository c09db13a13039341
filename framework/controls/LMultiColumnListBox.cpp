/*
 * Ties several list boxes into one table by routing each column's notifications through one
 * handler. Initialize finds the columns and header buttons by numbered name. A selection or hover
 * change in one column is copied to the others, with that column's notification to the table held
 * off so the copy does not come back as a new change. Only the first column drives the table's
 * vertical scroll and content size, which SetScrollOffset then pushes to every column. A header
 * click sorts all columns with the same row order, built by swapping rows.
 */
#include "framework/controls/LMultiColumnListBox.h"

#include "framework/controls/LListBox.h"
#include "framework/controls/LListBoxItem.h"
#include "framework/notification/CAutoNotificationDisabler.h"
#include "framework/notification/LNotification.h"
#include "framework/notification/NotificationIds.h"
#include "framework/notification/NotificationParams.h"
#include "framework/utilities/Exception.h"

#include <algorithm>
#include <numeric>

namespace Orvo
{

namespace
{

// The condition bit whose flip marks a row gaining or losing the pointer.
constexpr std::uint32_t HoverBit = LControl::SubtreeHoveredCondition;

ThrowSite InitializeSite()
{
    return {"Orvo::LMultiColumnListBox::Initialize", "Controls\\MultiColumnListBox", 0};
}

} // namespace

LMultiColumnListBox::LMultiColumnListBox(LControl* parent, const StringW& name) : LPanel(parent, name) {}

RCPtr<LControl> LMultiColumnListBox::Create(const RCPtr<LControl>& parent,
                                            const RCPtr<LControlDescriptor>& descriptor)
{
    return LControl::Create<LMultiColumnListBox>(parent, descriptor);
}

void LMultiColumnListBox::Initialize()
{
    LPanel::Initialize();
    m_handler = MakeRC<LNotificationHandler<LMultiColumnListBox>>(this);
    // Columns are numbered from 1 and the search stops at the first missing number, so a gap hides
    // every later column.
    for (std::int32_t number = 1;; ++number)
    {
        auto* column = FindChild<LListBox>(StringW::Format(L"listboxNoScroll%d", number));
        if (column == nullptr)
            break;
        const LLayoutDescriptor& layout = *column->GetLayout();
        // A column gets dockedY set and is laid out again only when its layout does not have it
        // already.
        if (!layout.dockedY)
        {
            column->GetLayout()->dockedY = true;
            column->Layout();
        }
        // Every column reports selection, item hover, activation and double-click; the last two
        // share one forwarder.
        for (const auto& [method, identifier] :
             {std::pair{&LMultiColumnListBox::OnColumnSelection, Nid::SelectionChange},
              std::pair{&LMultiColumnListBox::OnColumnHover, Nid::ItemHoverConditionChange},
              std::pair{&LMultiColumnListBox::OnColumnItemEvent, Nid::ItemActivated},
              std::pair{&LMultiColumnListBox::OnColumnItemEvent, Nid::ItemDoubleClicked}})
            CheckResult(m_handler->Register(method, column, identifier), InitializeSite());
        m_columns.push_back(column);
        // Each column starts out sorting ascending.
        m_ascending.push_back(true);
    }
    // Only the first column's scroll and extent are watched; the other columns follow it through
    // the table.
    if (!m_columns.empty())
    {
        CheckResult(m_handler->Register(&LMultiColumnListBox::OnFirstColumnScroll, m_columns.front(),
                                        Nid::ScrollOffsetChange),
                    InitializeSite());
        CheckResult(m_handler->Register(&LMultiColumnListBox::OnFirstColumnExtent, m_columns.front(),
                                        Nid::ClientExtentChange),
                    InitializeSite());
    }
    // Headers are matched to columns by number, so header n sorts column n - 1; a header without a
    // column does nothing when clicked.
    for (std::int32_t number = 1;; ++number)
    {
        LControl* header = FindChild(StringW::Format(L"buttonColumnHeader%d", number));
        if (header == nullptr)
            break;
        CheckResult(m_handler->Register(&LMultiColumnListBox::OnHeaderClick, header, Nid::LeftClick),
                    InitializeSite());
        m_headers.push_back(header);
    }
}

HRESULT LMultiColumnListBox::Receive(LNotificationDistributor* sender, LNotification* notification)
{
    // The table's handlers answer S_FALSE, ending the notification here; S_OK passes it on to the
    // panel.
    const HRESULT result = m_handler ? m_handler->Dispatch(sender, notification) : S_OK;
    if (result != S_OK)
        return result;
    return LPanel::Receive(sender, notification);
}

LListBox* LMultiColumnListBox::GetColumn(std::int32_t index) const
{
    return index >= 0 && index < GetColumnCount() ? m_columns[static_cast<std::size_t>(index)] : nullptr;
}

bool LMultiColumnListBox::IsAscending(std::int32_t column) const
{
    return column >= 0 && column < GetColumnCount() && m_ascending[static_cast<std::size_t>(column)];
}

HRESULT LMultiColumnListBox::SetScrollOffset(const PointD& offset)
{
    // Keeps the table alive while its columns react to being scrolled.
    const RCPtr<LMultiColumnListBox> protector(this);
    const HRESULT result = LPanel::SetScrollOffset(offset);
    for (LListBox* column : m_columns)
        column->SetScrollOffset({column->GetScrollOffset().x, GetScrollOffset().y});
    return result;
}

void LMultiColumnListBox::CopySelection(const LListBox& source)
{
    const std::vector<std::int32_t> rows = source.GetSelectedRows();
    // The first column's selection mode stands for every column; with no columns, exclusive is
    // true.
    const bool exclusive = m_columns.empty() || !m_columns.front()->IsMultipleSelection();
    for (LListBox* column : m_columns)
    {
        if (column == &source)
            continue;
        // The disabler must be live before the column changes, so the change does not come back
        // into OnColumnSelection and start another copy.
        const CAutoNotificationDisabler<LMultiColumnListBox> quiet(m_handler.Get(), column,
                                                                   Nid::SelectionChange);
        if (column->GetSelectedRows() == rows)
            continue;
        column->DeselectAll();
        for (const std::int32_t row : rows)
            column->SelectRange(row, row, exclusive);
    }
}

HRESULT LMultiColumnListBox::OnColumnSelection(LNotificationDistributor* sender,
                                               LNotification* /*notification*/)
{
    const auto* source = dynamic_cast<LListBox*>(sender);
    if (source == nullptr)
        return S_FALSE;
    // Keeps the table alive while other columns change and clients are told.
    const RCPtr<LMultiColumnListBox> protector(this);
    CopySelection(*source);
    // Clients hear one selection change from the table, after all columns agree.
    SendNotification(Nid::SelectionChange);
    return S_FALSE;
}

// The row under the pointer looks the same in every column.
HRESULT LMultiColumnListBox::OnColumnHover(LNotificationDistributor* sender, LNotification* notification)
{
    const auto* source = dynamic_cast<LListBox*>(sender);
    const auto* item = notification->GetParameterAs<LItemConditionsParam>();
    if (source == nullptr || item == nullptr)
        return S_FALSE;
    // Comparing the hover bit before and after tells entering or leaving a row apart from a mere
    // change of look.
    const bool was = (item->previousConditions & HoverBit) != 0;
    const bool is = (item->currentConditions & HoverBit) != 0;
    for (LListBox* column : m_columns)
    {
        if (column == source)
            continue;
        // Pool items are indexed from each column's top row: row 12 with top row 10 is pool item
        // 2. A column with no pool item for that row is skipped.
        LListBoxItem* control = column->GetPoolItem(item->itemIndex - column->GetTopRow());
        if (control == nullptr)
            continue;
        // The row shown hovered there must not echo back to the source.
        const CAutoNotificationDisabler<LMultiColumnListBox> quiet(m_handler.Get(), column,
                                                                   Nid::ItemHoverConditionChange);
        if (was != is)
            control->SetSubtreeHovered(is);
        else if (item->lookSlot >= 0)
            control->SelectLook(item->lookSlot);
    }
    // The hovered row changes only on entering or leaving; a look change alone keeps it.
    if (was != is)
        m_hoveredRow = is ? item->itemIndex : -1;
    return S_FALSE;
}

HRESULT LMultiColumnListBox::OnColumnItemEvent(LNotificationDistributor* /*sender*/,
                                               LNotification* notification)
{
    // Re-sent from the table under the same identifier, ItemActivated or ItemDoubleClicked,
    // without the column's parameter.
    SendNotification(notification->GetIdentifier());
    return S_FALSE;
}

HRESULT LMultiColumnListBox::OnFirstColumnScroll(LNotificationDistributor* sender,
                                                 LNotification* /*notification*/)
{
    const auto* column = dynamic_cast<LListBox*>(sender);
    // The table keeps its own horizontal offset; the override then gives the new vertical offset
    // to every column.
    if (column != nullptr)
        SetScrollOffset({GetScrollOffset().x, column->GetScrollOffset().y});
    return S_FALSE;
}

HRESULT LMultiColumnListBox::OnFirstColumnExtent(LNotificationDistributor* sender,
                                                 LNotification* /*notification*/)
{
    const auto* column = dynamic_cast<LListBox*>(sender);
    if (column == nullptr)
        return S_FALSE;
    // Scrolls in steps of one row. The width reaches the right edge of the last column, and the
    // height is the first column's content height; columns exist here because this binding is made
    // only when there are columns.
    SetSteppedY(true, column->GetRowHeight());
    SetContentSize(m_columns.back()->GetRect().GetRight(), column->GetContentHeight());
    return S_FALSE;
}

HRESULT LMultiColumnListBox::OnHeaderClick(LNotificationDistributor* sender, LNotification* /*notification*/)
{
    // A header's place in the list is the number of the column it sorts.
    const auto found = std::find(m_headers.begin(), m_headers.end(), sender);
    if (found != m_headers.end())
        PerformSort(static_cast<std::int32_t>(found - m_headers.begin()));
    return S_FALSE;
}

void LMultiColumnListBox::PerformSort(std::int32_t column)
{
    LListBox* key = GetColumn(column);
    if (key == nullptr)
        return;
    const RCPtr<LMultiColumnListBox> protector(this);
    for (LListBox* each : m_columns)
    {
        const CAutoNotificationDisabler<LMultiColumnListBox> quiet(m_handler.Get(), each,
                                                                   Nid::SelectionChange);
        // Selections are cleared before rows move, with each column's selection change held off
        // from the table's handler.
        each->DeselectAll();
    }
    const bool ascending = IsAscending(column);
    // order lists the row numbers in sorted sequence; every column is rearranged by the same
    // order, so the rows stay lined up across columns.
    std::vector<std::int32_t> order(static_cast<std::size_t>(key->GetItemCount()));
    std::iota(order.begin(), order.end(), 0);
    // stable_sort keeps rows whose texts compare equal, ignoring case, in their present order;
    // descending flips the comparison.
    std::stable_sort(order.begin(), order.end(),
                     [key, ascending](std::int32_t a, std::int32_t b)
                     {
                         const int compared = key->GetItemText(a).CompareNoCase(key->GetItemText(b));
                         return ascending ? compared < 0 : compared > 0;
                     });
    // The direction flips each time this column is sorted; other columns keep theirs.
    m_ascending[static_cast<std::size_t>(column)] = !ascending;
    // The rows move by swaps: where[r] is the place row r now has.
    for (LListBox* each : m_columns)
    {
        const CAutoNotificationDisabler<LMultiColumnListBox> quiet(m_handler.Get(), each,
                                                                   Nid::SelectionChange);
        std::vector<std::int32_t> at(order.size());
        std::iota(at.begin(), at.end(), 0);
        std::vector<std::int32_t> where = at;
        // Trace with order {2,0,1}: place 0 takes row 2 from place 2 (swap 0 and 2, giving 2,1,0).
        // Place 1 takes row 0, now at place 2 (swap 1 and 2, giving 2,0,1). Place 2 already holds
        // row 1.
        for (std::size_t place = 0; place < order.size(); ++place)
        {
            const std::int32_t from = where[static_cast<std::size_t>(order[place])];
            const auto to = static_cast<std::int32_t>(place);
            if (from == to)
                continue;
            each->SwapRows(to, from);
            // at[p] is the original row now at place p; both rows that moved get their where
            // entries updated.
            std::swap(at[place], at[static_cast<std::size_t>(from)]);
            where[static_cast<std::size_t>(at[place])] = to;
            where[static_cast<std::size_t>(at[static_cast<std::size_t>(from)])] = from;
        }
    }
}

} // namespace Orvo
