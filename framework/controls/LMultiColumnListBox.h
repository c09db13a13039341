#pragma once

#include "framework/controls/LPanel.h"
#include "framework/notification/LNotificationHandler.h"
#include "framework/objectbase/RCPtr.h"

#include <cstdint>
#include <vector>

namespace Orvo
{

class LListBox;

// A table of rows made of list boxes side by side ("listboxNoScroll1", "listboxNoScroll2", ...)
// kept in step: one selection, one hovered row, one scroll position; the header buttons
// ("buttonColumnHeader1", ...) sort the rows by their column, alternately ascending and
// descending. Owned by its parent; the columns and headers are its children.
class LMultiColumnListBox : public LPanel
{
public:
    static constexpr const wchar_t* ClassName = L"Framework.listbox2ColumnSortable";

    LMultiColumnListBox(LControl* parent, const StringW& name);

    static RCPtr<LControl> Create(const RCPtr<LControl>& parent, const RCPtr<LControlDescriptor>& descriptor);

    std::int32_t GetColumnCount() const { return static_cast<std::int32_t>(m_columns.size()); }
    LListBox* GetColumn(std::int32_t index) const;
    // The row the pointer is over in any column, or -1.
    std::int32_t GetHoveredRow() const { return m_hoveredRow; }
    // Orders every column's rows by the texts of one column (0-based), then turns that column's
    // direction round.
    void PerformSort(std::int32_t column);
    bool IsAscending(std::int32_t column) const;

    // The columns scroll with the table.
    HRESULT SetScrollOffset(const PointD& offset) override;
    HRESULT Receive(LNotificationDistributor* sender, LNotification* notification) override;

protected:
    void Initialize() override;

private:
    HRESULT OnColumnSelection(LNotificationDistributor* sender, LNotification* notification);
    HRESULT OnColumnHover(LNotificationDistributor* sender, LNotification* notification);
    HRESULT OnColumnItemEvent(LNotificationDistributor* sender, LNotification* notification);
    HRESULT OnFirstColumnScroll(LNotificationDistributor* sender, LNotification* notification);
    HRESULT OnFirstColumnExtent(LNotificationDistributor* sender, LNotification* notification);
    HRESULT OnHeaderClick(LNotificationDistributor* sender, LNotification* notification);
    // Gives every other column the selection of the source column.
    void CopySelection(const LListBox& source);

    // Children found at initialise.
    std::vector<LListBox*> m_columns;
    std::vector<LControl*> m_headers;
    std::vector<bool> m_ascending;
    std::int32_t m_hoveredRow = -1;
    RCPtr<LNotificationHandler<LMultiColumnListBox>> m_handler;
};

} // namespace Orvo
