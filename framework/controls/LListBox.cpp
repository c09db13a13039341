/*
 * Implements a scrolling list whose rows live in m_items (text, selection value, highlight,
 * separator) apart from the controls that show them. The controls form a pool: either the skin's
 * static "itemN" children, or clones of a hidden template child. Clones stay in place while
 * m_topRow, taken from the scroll offset, decides which rows they show. UpdateContent is the
 * common path after row changes. It fits the drop-down height and the widths, sets the content
 * size, grows the pool and refreshes every pool control. A row counts as selected at a value of
 * 0.5 or more, and anchor and caret rows drive range selection. In drop-down mode the list
 * registers as the root window's popup, follows the pointer, and activates a row on release.
 */
#include "framework/controls/LListBox.h"

#include "framework/controlbase/IControlHost.h"
#include "framework/controlbase/IRootWindow.h"
#include "framework/controlbase/LControlFactory.h"
#include "framework/controls/ControlAxis.h"
#include "framework/controls/LListBoxItem.h"
#include "framework/controls/LScrollbar.h"
#include "framework/notification/KeyCode.h"
#include "framework/notification/LNotification.h"
#include "framework/notification/NotificationIds.h"
#include "framework/notification/NotificationParams.h"
#include "framework/platform/InputCodes.h"
#include "framework/renderer/LFont.h"
#include "framework/renderer/LMeasurementRenderer.h"
#include "framework/utilities/Exception.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace Orvo
{

namespace
{

constexpr const wchar_t* TemplateName = L"templateItem";
constexpr const wchar_t* ItemPrefix = L"ITEM.";
// Glyphs that reach above and below the line, so the measured height covers any text.
constexpr const wchar_t* MeasureText = L"{WXyg|}";
// Rows with a value at or above this count as selected.
constexpr double Selected = 0.5;
constexpr std::uint32_t SubtreeHoveredBit = LControl::SubtreeHoveredCondition;

bool IsSelectedValue(double value)
{
    return value >= Selected;
}

bool SameText(const StringW& a, const StringW& b, bool caseSensitive)
{
    // Case-insensitive comparison goes through CompareNoCase.
    return caseSensitive ? a == b : a.CompareNoCase(b) == 0;
}

bool IsInside(const PointD& point, const RectD& rect)
{
    // The right and bottom edges are outside, so a point on a row boundary belongs to the lower
    // row.
    return point.x >= rect.x && point.y >= rect.y && point.x < rect.x + rect.width &&
           point.y < rect.y + rect.height;
}

LControlFactory* HostFactory()
{
    const IControlHost* host = IControlHost::GetCurrent();
    // Null when there is no current host; pool growth and reskinning then do nothing.
    return host != nullptr ? host->GetHostFactory() : nullptr;
}

ThrowSite RegisterSite()
{
    return {"Orvo::LListBox::AdoptItemControl", "Controls\\ListBox", 0};
}

} // namespace

LListBox::LListBox(LControl* parent, const StringW& name) : LScrollView(parent, name) {}

RCPtr<LControl> LListBox::Create(const RCPtr<LControl>& parent, const RCPtr<LControlDescriptor>& descriptor)
{
    return LControl::Create<LListBox>(parent, descriptor);
}

void LListBox::Initialize()
{
    LScrollView::Initialize();
    m_handler = MakeRC<LNotificationHandler<LListBox>>(this);
    // With a template the rows are data. The template is measured and hidden, vertical scrolling
    // steps by whole rows, and the string table supplies the initial rows.
    if (LControl* templateControl = FindChild(TemplateName))
    {
        m_template = templateControl->GetDescriptor();
        Measure(*templateControl);
        templateControl->SetVisible(false);
        SetSteppedY(true, m_rowHeight);
        if (const RCPtr<LStringTable>& table = GetStringTable())
            LoadItems(*table);
    }
    else
        AdoptStaticItems();
    UpdateContent();
}

// Without a template the skin's own children "item1", "item2", ... are the rows, each its own
// item control.
void LListBox::AdoptStaticItems()
{
    // The search stops at the first missing number, so "item1" and "item3" without "item2" give
    // one row.
    for (std::int32_t number = 1;; ++number)
    {
        auto* item = FindChild<LListBoxItem>(StringW::Format(L"item%d", number));
        if (item == nullptr)
            return;
        // Only the first static item is measured, while the pool is still empty.
        if (m_pool.empty())
            Measure(*item);
        m_items.push_back(Item{item->GetLabel()});
        AdoptItemControl(*item);
    }
}

void LListBox::AdoptItemControl(LListBoxItem& item)
{
    // Each pool control reports its presses, left drags and hover changes to this list; a failed
    // registration throws.
    for (const auto& [method, identifier] :
         {std::pair{&LListBox::OnItemMouseDown, Nid::MouseDown},
          std::pair{&LListBox::OnItemLeftDrag, Nid::LeftDragConditionChange},
          std::pair{&LListBox::OnItemHover, Nid::HoverConditionChange}})
        CheckResult(m_handler->Register(method, &item, identifier), RegisterSite());
    item.SetDropDown(m_dropDown);
    item.SetItemDragThreshold(m_itemDragThreshold);
    m_pool.push_back(&item);
    ItemControlCreated(item);
}

HRESULT LListBox::Receive(LNotificationDistributor* sender, LNotification* notification)
{
    // A handler result other than S_OK ends the notification here, before the scroll view sees it.
    const HRESULT result = m_handler ? m_handler->Dispatch(sender, notification) : S_OK;
    if (result != S_OK)
        return result;
    return LScrollView::Receive(sender, notification);
}

// Empty text gives the base width, a text with ascenders and descenders the row height.
void LListBox::Measure(LControl& control)
{
    // The label is saved and restored around the measuring texts. The empty-text width becomes
    // m_baseWidth, and GetRowWidth adds each row's text width to it.
    const StringW label = control.GetLabel();
    control.SetText(StringW());
    m_baseWidth = static_cast<std::int32_t>(RoundHalfAway(control.GetRect().width));
    control.SetText(MeasureText);
    m_rowHeight = static_cast<std::int32_t>(RoundHalfAway(control.GetRect().height));
    // The fallback also keeps the later divisions by m_rowHeight away from zero.
    if (m_rowHeight < 1)
        m_rowHeight = DefaultRowHeight;
    control.SetText(label);
    m_measured = true;
    FitDropDownHeight();
}

// Keys must read "ITEM." followed by a number, which becomes the row index. Gaps leave empty rows:
// ITEM.0 and ITEM.2 give three rows, the middle one blank. When two keys parse to the same index,
// the later entry in table order wins.
void LListBox::LoadItems(const LStringTable& table)
{
    // Removing through RemoveItem first deselects each row, so the selected count and the anchor
    // and caret stay consistent.
    RemoveAllItems();
    const StringW prefix(ItemPrefix);
    std::vector<Item> items;
    for (const auto& [id, text] : table.GetEntries())
    {
        if (id.GetLength() <= prefix.GetLength() || id.Left(prefix.GetLength()) != prefix)
            continue;
        const StringW number = id.Mid(prefix.GetLength());
        wchar_t* end = nullptr;
        const long index = std::wcstol(number.GetData(), &end, 10);
        // The whole suffix must parse as base 10. wcstol also accepts leading spaces and a sign,
        // so "+1" is row 1, while negative indices are skipped.
        if (end == number.GetData() || *end != L'\0' || index < 0)
            continue;
        if (static_cast<std::size_t>(index) >= items.size())
            items.resize(static_cast<std::size_t>(index) + 1);
        items[static_cast<std::size_t>(index)].text = text;
    }
    m_items = std::move(items);
    UpdateContent();
}

// ---------------------------------------------------------------------------------------------
// Pool

LListBoxItem* LListBox::GetPoolItem(std::int32_t index) const
{
    // Out-of-range indices give null, which is how RefreshRow skips rows scrolled out of view.
    return index >= 0 && index < GetPoolSize() ? m_pool[static_cast<std::size_t>(index)] : nullptr;
}

std::int32_t LListBox::GetPoolIndexOf(const LControl* control) const
{
    const auto found = std::find(m_pool.begin(), m_pool.end(), control);
    return found != m_pool.end() ? static_cast<std::int32_t>(found - m_pool.begin()) : -1;
}

// The template stamped out as pool entry number (1-based): docked in Y, so that it stays in place
// while the rows scroll under it, directly below the entry before it.
RCPtr<LControlDescriptor> LListBox::MakeItemDescriptor(const LControlFactory& factory,
                                                       std::int32_t number) const
{
    // The layout is copied so the template's own descriptor is left unchanged. Entry 3 with
    // 20-pixel rows sits at y 40.
    const RCPtr<LLayoutDescriptor> layout = MakeRC<LLayoutDescriptor>(*m_template->layout);
    layout->dockedY = true;
    layout->positionY = {
        0.0f, PositionReference::ClientArea, {}, 0.0f, static_cast<double>((number - 1) * m_rowHeight)};
    layout->textOverflowX = LLayoutDescriptor::TextOverflow::Clip;
    layout->visible = true;
    return factory.CloneControlDescriptor(*m_template, layout, StringW::Format(L"ItemControl%d", number));
}

// A new skin brings a new template: it is measured again and every pool entry takes it on.
void LListBox::ApplyDescriptor(const RCPtr<LControlDescriptor>& descriptor)
{
    LScrollView::ApplyDescriptor(descriptor);
    // Before creation, Initialize handles the template, so only a later skin change reaches the
    // code below.
    if (!IsCreated())
        return;
    LControl* templateControl = FindChild(TemplateName);
    LControlFactory* factory = HostFactory();
    if (templateControl == nullptr || factory == nullptr)
        return;
    m_template = templateControl->GetDescriptor();
    Measure(*templateControl);
    templateControl->SetVisible(false);
    SetSteppedY(true, m_rowHeight);
    for (std::int32_t i = 0; i < GetPoolSize(); ++i)
        m_pool[static_cast<std::size_t>(i)]->ApplyDescriptor(MakeItemDescriptor(*factory, i + 1));
    UpdateContent();
}

// One item control per row that the visible area can show, even in part.
void LListBox::GrowPool()
{
    // Nothing grows before measuring, without a template (static items), or while a descriptor is
    // being reapplied.
    if (!m_measured || !m_template || IsReapplying())
        return;
    LControlFactory* factory = HostFactory();
    if (factory == nullptr)
        return;
    const double visible = GetViewClientRect().height;
    // Partly visible rows count: a view 95 pixels tall with 20-pixel rows needs ceil(4.75) = 5
    // controls.
    const auto needed = static_cast<std::int32_t>(std::ceil(visible / m_rowHeight));
    while (GetPoolSize() < needed)
    {
        const std::int32_t number = GetPoolSize() + 1;
        const RCPtr<LControl> created =
            factory->CreateControl(RCPtr<LControl>(this), MakeItemDescriptor(*factory, number));
        // A created control that is not a list item is removed again, and growth stops for this
        // call.
        auto* item = dynamic_cast<LListBoxItem*>(created.Get());
        if (item == nullptr)
        {
            if (created)
                RemoveChild(created.Get());
            return;
        }
        AdoptItemControl(*item);
        item->SetUsesParentTooltip(true);
        if (SizesToRows())
            CentreItems();
        // The new control shows its row at once, counting from the current top row.
        RefreshRow(m_topRow + number - 1);
    }
}

void LListBox::RefreshItemControl(LListBoxItem& control, std::int32_t index)
{
    if (IsRow(index))
    {
        const Item& item = m_items[static_cast<std::size_t>(index)];
        // Separator rows show no text.
        control.SetText(item.separator ? StringW() : item.text, false);
        control.SetValue(item.value);
        control.SetHighlight(item.highlight);
        control.SetSeparator(item.separator);
        control.SetEnabled(true);
    }
    else
    {
        // Controls below the last row are blanked and disabled.
        control.SetText(StringW(), false);
        control.SetValue(0.0);
        control.SetHighlight(false);
        control.SetSeparator(false);
        control.SetEnabled(false);
    }
    control.UpdateLook();
}

void LListBox::RefreshRow(std::int32_t index)
{
    if (LListBoxItem* control = GetPoolItem(index - m_topRow))
        RefreshItemControl(*control, index);
}

void LListBox::RefreshAll()
{
    for (std::int32_t i = 0; i < GetPoolSize(); ++i)
        RefreshItemControl(*m_pool[static_cast<std::size_t>(i)], m_topRow + i);
}

bool LListBox::SizesToRows() const
{
    // Static items always size to rows; a template does so only when its width refers to itself.
    return !m_template || (m_template->layout && m_template->layout->sizeX.reference == SizeReference::Self);
}

std::int32_t LListBox::GetRowWidth(std::int32_t index) const
{
    LMeasurementRenderer* measurer = LFont::GetMeasurementRenderer();
    // The text is measured in the font of the first pool control, or of the template before any
    // pool exists.
    const LControl* sample =
        !m_pool.empty() ? static_cast<const LControl*>(m_pool.front()) : FindChild(TemplateName);
    if (!IsRow(index) || measurer == nullptr || sample == nullptr)
        return m_baseWidth;
    RectF extent;
    measurer->MeasureText(extent, GetItemText(index), sample->GetFont());
    // For example, a base width of 12 and a text 80 pixels wide give 92.
    return m_baseWidth + static_cast<std::int32_t>(RoundHalfAway(extent.width));
}

// Rows that size the list: the content is as wide as the widest row, and an expanding template
// makes the list itself that wide.
void LListBox::FitWidthToRows()
{
    std::int32_t widest = 0;
    for (std::int32_t row = 0; row < GetItemCount(); ++row)
        widest = std::max(widest, GetRowWidth(row));
    const bool changed = widest != m_widestRow;
    m_widestRow = widest;
    // Only an expanding template resizes the list: the widest row plus the non-client width plus
    // the vertical bar when it is shown.
    if (changed && m_template && m_template->layout->textOverflowX == LLayoutDescriptor::TextOverflow::Expand)
    {
        const double nonClient = GetRect().width - LControl::GetClientRect().width;
        const double bar = IsVerticalBarShown() ? GetBarThicknessX() : 0.0;
        ControlAxis::SetExtent(*this, true, widest + nonClient + bar);
    }
}

// The item controls are as wide as the widest row, centred in the client area.
void LListBox::CentreItems()
{
    for (LListBoxItem* item : m_pool)
    {
        const LLayoutDescriptor& layout = *item->GetLayout();
        // The controls are centred horizontally in the client area, and their vertical placement
        // is kept.
        item->SetLayout({0.5f, PositionReference::ClientArea, {}, 0.5f, 0.0},
                        {SizeReference::Self, {}, 0.0f, static_cast<double>(m_widestRow)}, layout.positionY,
                        layout.sizeY);
    }
}

void LListBox::UpdateContent()
{
    // Calls made before Initialize creates the handler are ignored.
    if (!m_handler)
        return;
    FitDropDownHeight();
    const bool sized = SizesToRows();
    if (sized)
        FitWidthToRows();
    // A content width of 0 is passed when the rows do not size the content.
    SetContentSize(sized ? m_widestRow : 0.0, GetTotalRowsHeight());
    GrowPool();
    if (sized && m_template)
        CentreItems();
    RefreshAll();
}

void LListBox::FitDropDownHeight()
{
    if (!m_dropDown || !m_measured)
        return;
    const double nonClient = GetRect().height - LControl::GetClientRect().height;
    // The height is at least one row. With no items, 20-pixel rows and 2 non-client pixels, the
    // list is 22 pixels tall.
    ControlAxis::SetExtent(*this, false,
                           static_cast<double>(m_rowHeight) * std::max(GetItemCount(), 1) + nonClient);
}

HRESULT LListBox::SetScrollOffset(const PointD& offset)
{
    // Keeps the list alive while the scroll view's change runs.
    const RCPtr<LListBox> protector(this);
    const HRESULT result = LScrollView::SetScrollOffset(offset);
    ShowTopRow();
    return result;
}

// The pool stays in place; which rows it shows follows the offset.
void LListBox::ShowTopRow()
{
    // Static rows scroll as the children they are.
    if (!m_template)
        return;
    const std::int32_t step = m_rowHeight > 0 ? m_rowHeight : 1;
    // A partly scrolled row stays on top: an offset of 45 with 20-pixel rows gives top row 2.
    const auto top = static_cast<std::int32_t>(std::trunc(GetScrollOffset().y / step));
    if (top == m_topRow)
        return;
    m_topRow = top;
    RefreshAll();
}

void LListBox::ClientRectChanged()
{
    LScrollView::ClientRectChanged();
    GrowPool();
}

// A taller list needs more item controls.
void LListBox::EndChange()
{
    LScrollView::EndChange();
    GrowPool();
}

// ---------------------------------------------------------------------------------------------
// Rows

std::int32_t LListBox::SetItemCount(std::int32_t count)
{
    // Failure returns the negative of the current count. Success returns count, and a shortfall
    // returns the negative of the count reached.
    if (count < 0)
        return -GetItemCount();
    while (GetItemCount() > count)
    {
        if (RemoveItem(GetItemCount() - 1) < 0)
            break;
    }
    if (GetItemCount() < count)
        m_items.resize(static_cast<std::size_t>(count));
    UpdateContent();
    return GetItemCount() == count ? count : -GetItemCount();
}

std::int32_t LListBox::InsertItem(std::int32_t index, const StringW& text)
{
    // Out-of-range indices are clamped: -5 inserts at 0, and anything past the end appends.
    const std::int32_t at = std::clamp(index, 0, GetItemCount());
    m_items.insert(m_items.begin() + at, Item{text});
    for (std::int32_t* row : {&m_anchorRow, &m_caretRow})
    {
        // An anchor or caret of -1 never moves, because the insertion point is 0 or more.
        if (*row >= at)
            ++*row;
    }
    UpdateContent();
    return at;
}

HRESULT LListBox::RemoveItem(std::int32_t index)
{
    // Success returns the remaining item count, not S_OK, so callers test for a negative result.
    if (!IsRow(index))
        return E_INVALIDARG;
    // Deselecting first moves the caret and anchor off the row and updates the selected count
    // before the row disappears.
    DeselectItem(index);
    m_items.erase(m_items.begin() + index);
    for (std::int32_t* row : {&m_anchorRow, &m_caretRow})
    {
        if (*row > index)
            --*row;
    }
    // If either row fell off, both are cleared, so range selection never starts from a stale row.
    if (!IsRow(m_anchorRow) || !IsRow(m_caretRow))
    {
        m_anchorRow = -1;
        m_caretRow = -1;
    }
    UpdateContent();
    return GetItemCount();
}

HRESULT LListBox::RemoveAllItems()
{
    while (GetItemCount() > 0)
    {
        if (RemoveItem(GetItemCount() - 1) < 0)
            return E_FAIL;
    }
    return S_OK;
}

HRESULT LListBox::SetItemText(std::int32_t index, const StringW& text)
{
    if (!IsRow(index))
        return S_FALSE;
    m_items[static_cast<std::size_t>(index)].text = text;
    // A new text can change the widest row, so sized lists redo their content.
    if (SizesToRows())
        UpdateContent();
    else
        RefreshRow(index);
    return S_OK;
}

StringW LListBox::GetItemText(std::int32_t index) const
{
    return IsRow(index) ? m_items[static_cast<std::size_t>(index)].text : StringW();
}

HRESULT LListBox::SetHighlight(std::int32_t index, bool highlight)
{
    // Out-of-range rows are ignored but still return S_OK.
    if (!IsRow(index))
        return S_OK;
    m_items[static_cast<std::size_t>(index)].highlight = highlight;
    RefreshRow(index);
    return S_OK;
}

HRESULT LListBox::SetSeparator(std::int32_t index, bool separator)
{
    if (!IsRow(index))
        return S_OK;
    m_items[static_cast<std::size_t>(index)].separator = separator;
    RefreshRow(index);
    return S_OK;
}

void LListBox::SwapRows(std::int32_t first, std::int32_t second)
{
    if (!IsRow(first) || !IsRow(second))
        return;
    std::swap(m_items[static_cast<std::size_t>(first)], m_items[static_cast<std::size_t>(second)]);
    RefreshRow(first);
    RefreshRow(second);
}

// ---------------------------------------------------------------------------------------------
// Selection

double LListBox::GetItemValue(std::int32_t index) const
{
    return IsRow(index) ? m_items[static_cast<std::size_t>(index)].value : 0.0;
}

std::vector<std::int32_t> LListBox::GetSelectedRows() const
{
    std::vector<std::int32_t> rows;
    for (std::int32_t i = 0; i < GetItemCount(); ++i)
    {
        if (IsSelectedValue(m_items[static_cast<std::size_t>(i)].value))
            rows.push_back(i);
    }
    return rows;
}

void LListBox::SetMultipleSelection(bool multiple, std::int32_t kind)
{
    m_multipleSelection = multiple;
    m_selectionKind = kind;
}

bool LListBox::SetItemValue(std::int32_t index, double value)
{
    // No bounds check is made here; callers must pass a valid row.
    Item& item = m_items[static_cast<std::size_t>(index)];
    const bool was = IsSelectedValue(item.value);
    const bool changed = item.value != value;
    item.value = value;
    const bool now = IsSelectedValue(value);
    // The count changes only when the value crosses 0.5. Going from 0.5 to 1.0 refreshes the row
    // but leaves the count alone.
    if (was != now)
        m_selectedCount += now ? 1 : -1;
    if (changed)
        RefreshRow(index);
    return changed;
}

void LListBox::ReportSelection(bool changed)
{
    if (!changed)
        return;
    const RCPtr<LListBox> protector(this);
    SelectionChanged();
    // Drop-down lists call SelectionChanged but send no selection notification.
    if (!m_dropDown)
        SendNotification(Nid::SelectionChange);
}

HRESULT LListBox::SelectRange(std::int32_t first, std::int32_t last, bool exclusive)
{
    if (!IsRow(first))
        return E_INVALIDARG;
    // A negative last means a single row, and a last past the end is cut to the final row.
    if (last < 0)
        last = first;
    last = std::min(last, GetItemCount() - 1);
    // When the one row is already selected and nothing else needs clearing, the list only scrolls
    // to it, with no notification and no change to the anchor.
    if (first == last && IsSelectedValue(GetItemValue(first)) && (!exclusive || m_selectedCount == 1))
        return EnsureVisible(first);
    m_anchorRow = first;
    m_caretRow = last;
    const std::int32_t low = std::min(first, last);
    const std::int32_t high = std::max(first, last);
    bool changed = false;
    if (exclusive)
    {
        // An exclusive selection visits every row, setting rows inside the range to 1.0 and all
        // others to 0.0.
        for (std::int32_t row = GetItemCount() - 1; row >= 0; --row)
        {
            const bool inside = row >= low && row <= high;
            if (inside != IsSelectedValue(GetItemValue(row)))
                changed |= SetItemValue(row, inside ? 1.0 : 0.0);
        }
    }
    else
    {
        // A non-exclusive selection walks from first toward last in either direction and only adds
        // rows.
        const std::int32_t step = last >= first ? 1 : -1;
        for (std::int32_t row = first;; row += step)
        {
            if (!IsSelectedValue(GetItemValue(row)))
                changed |= SetItemValue(row, 1.0);
            if (row == last)
                break;
        }
    }
    EnsureVisible(m_caretRow);
    ReportSelection(changed);
    return S_OK;
}

HRESULT LListBox::DeselectItem(std::int32_t index)
{
    if (!IsRow(index) || !IsSelectedValue(GetItemValue(index)))
        return S_FALSE;
    SetItemValue(index, 0.0);
    const auto selected = [this](std::int32_t row)
    { return IsRow(row) && IsSelectedValue(GetItemValue(row)); };
    if (m_selectedCount > 0)
    {
        // The next row is preferred as the neighbour, then the previous one.
        const std::int32_t neighbour = selected(index + 1) ? index + 1 : selected(index - 1) ? index - 1 : -1;
        if (m_caretRow == index)
        {
            // An anchor that sat on the caret moves with it.
            const bool anchorFollows = m_anchorRow == m_caretRow;
            m_caretRow = neighbour >= 0 ? neighbour : m_anchorRow;
            if (anchorFollows)
                m_anchorRow = m_caretRow;
        }
        else if (m_anchorRow == index)
            m_anchorRow = neighbour;
    }
    else
    {
        m_anchorRow = -1;
        m_caretRow = -1;
    }
    // Always reported, because this row did change.
    ReportSelection(true);
    return S_OK;
}

void LListBox::DeselectAll()
{
    bool changed = false;
    for (std::int32_t row = 0; row < GetItemCount(); ++row)
    {
        if (IsSelectedValue(GetItemValue(row)))
            changed |= SetItemValue(row, 0.0);
    }
    if (changed)
    {
        // The anchor and caret are cleared only when some row was actually deselected.
        m_anchorRow = -1;
        m_caretRow = -1;
    }
    ReportSelection(changed);
}

std::int32_t LListBox::FindItemByText(const StringW& text, std::int32_t start, bool caseSensitive)
{
    const std::int32_t count = GetItemCount();
    for (std::int32_t step = 1; step <= count; ++step)
    {
        // The search starts after start and wraps. With 5 rows and start 3 it visits 4, 0, 1, 2,
        // 3, and a start of -1 begins at 0. A match is selected exclusively.
        const std::int32_t row = ((start + step) % count + count) % count;
        if (SameText(GetItemText(row), text, caseSensitive))
        {
            SelectRange(row, row, true);
            return row;
        }
    }
    return -1;
}

void LListBox::ToggleRow(std::int32_t index)
{
    if (IsSelectedValue(GetItemValue(index)))
        DeselectItem(index);
    else
        SelectRange(index, index, false);
}

void LListBox::ClickRow(std::int32_t index, std::uint32_t modifiers)
{
    const bool control = (modifiers & Platform::Modifier::Control) != 0;
    const bool shift = (modifiers & Platform::Modifier::Shift) != 0;
    // Single selection always selects exclusively. Other multiple kinds toggle the row. Extended
    // selection adds the row with Control and Shift, selects from the anchor with Shift, toggles
    // with Control, and selects exclusively otherwise.
    if (!m_multipleSelection)
        SelectRange(index, index, true);
    else if (m_selectionKind != ExtendedSelection)
        ToggleRow(index);
    else if (control && shift)
    {
        m_anchorRow = index;
        m_caretRow = index;
        SelectRange(index, index, false);
    }
    else if (shift)
        SelectRange(IsRow(m_anchorRow) ? m_anchorRow : index, index, true);
    else if (control)
        ToggleRow(index);
    else
        SelectRange(index, index, true);
}

// ---------------------------------------------------------------------------------------------
// View

HRESULT LListBox::EnsureVisible(std::int32_t index)
{
    if (!IsRow(index))
        return E_INVALIDARG;
    const double visible = GetViewClientRect().height;
    // Only whole rows count, and at least one: 95 pixels with 20-pixel rows show 4.
    const std::int32_t shown = std::max(1, static_cast<std::int32_t>(std::floor(visible / m_rowHeight)));
    const std::int32_t last = m_topRow + shown - 1;
    if (index >= m_topRow && index <= last)
        return S_OK;
    // Rows above the view go to the top, and rows below go to the bottom. With 10 rows and 4
    // shown, row 9 gives top row 6; a short list clamps to 0.
    std::int32_t top = index < m_topRow ? index : index - shown + 1;
    top = std::max(0, std::min(top, GetItemCount() - shown));
    SetScrollOffset({GetScrollOffset().x, static_cast<double>(top) * m_rowHeight});
    return S_OK;
}

std::int32_t LListBox::GetRowAtPoint(const PointD& point) const
{
    const RectD client = GetViewClientRect();
    if (!IsInside(point, client))
        return -1;
    // For example, with the client at y 0, a point at y 45, 20-pixel rows and top row 3, the row
    // is 2 + 3 = 5.
    const auto row = static_cast<std::int32_t>(std::floor((point.y - client.y) / m_rowHeight)) + m_topRow;
    return IsRow(row) ? row : -1;
}

RectD LListBox::GetRowRect(std::int32_t index) const
{
    const LListBoxItem* control = GetPoolItem(index - m_topRow);
    if (!IsRow(index) || control == nullptr)
        return {};
    const RectD client = GetViewClientRect();
    const RectD& rect = control->GetRect();
    // Rows not covered by the pool give an empty rect.
    return {rect.x, static_cast<double>(index - m_topRow) * m_rowHeight + client.y, rect.width, rect.height};
}

HRESULT LListBox::ActivateItem(std::int32_t index)
{
    if (!IsRow(index) || !IsItemSelectable(index))
        return E_INVALIDARG;
    const RCPtr<LListBox> protector(this);
    ItemActivated(index);
    // A drop-down closes before the activation notification goes out.
    if (m_dropDown)
        SetVisible(false);
    if (GetParent() != nullptr)
        SendNotification(Nid::ItemActivated);
    return S_OK;
}

void LListBox::SetDropDownMode(bool dropDown)
{
    m_dropDown = dropDown;
    for (LListBoxItem* item : m_pool)
        item->SetDropDown(dropDown);
    // A drop-down list takes the keys while it is open.
    if (dropDown)
        SetNotFocusable(false);
    FitDropDownHeight();
}

HRESULT LListBox::SetItemDragThreshold(std::int32_t pixels)
{
    if (pixels < 0)
        return E_INVALIDARG;
    m_itemDragThreshold = pixels;
    for (LListBoxItem* item : m_pool)
        item->SetItemDragThreshold(pixels);
    return S_OK;
}

// ---------------------------------------------------------------------------------------------
// Popup

bool LListBox::SetVisible(bool visible)
{
    const bool shown = LScrollView::SetVisible(visible);
    if (!m_dropDown)
        return shown;
    if (IRootWindow* root = GetRootWindow())
    {
        // While shown, a drop-down is the root's popup; hiding it clears the popup only if it is
        // still this list.
        if (visible)
            root->SetPopupControl(this);
        else if (root->GetPopupControl() == this)
            root->SetPopupControl(nullptr);
    }
    return shown;
}

// Presses on the list and on the control that opened it (which toggles it) keep it open.
bool LListBox::ClosesOnPress(const PointD& point)
{
    const LControl* top = this;
    // Points are taken relative to the topmost ancestor and compared with each control's origin
    // there.
    while (top->GetParent() != nullptr)
        top = top->GetParent();
    const PointD inTop{point.x - top->GetRect().x, point.y - top->GetRect().y};
    const auto contains = [&inTop](const LControl& control)
    {
        const PointD origin = control.GetOriginInTopLevel();
        return IsInside(inTop, {origin.x, origin.y, control.GetRect().width, control.GetRect().height});
    };
    // Only a press outside both the list and its parent closes it.
    return !contains(*this) && (GetParent() == nullptr || !contains(*GetParent()));
}

void LListBox::ClosePopup()
{
    SetVisible(false);
}

// ---------------------------------------------------------------------------------------------
// Input

HRESULT LListBox::OnItemMouseDown(LNotificationDistributor* sender, LNotification* notification)
{
    const auto* press = notification->GetParameterAs<LMouseButtonParam>();
    const std::int32_t row = m_topRow + GetPoolIndexOf(dynamic_cast<LControl*>(sender));
    // Only plain left presses on real rows select. Drop-down lists select by hover and pointer
    // moves instead.
    if (press == nullptr || press->button != Platform::MouseButton::Left || m_dropDown || !IsRow(row))
        return S_FALSE;
    const RCPtr<LListBox> protector(this);
    ClickRow(row, press->modifiers);
    // The double-click notification follows the click's own selection change.
    if (press->doubleClick)
        SendNotification(Nid::ItemDoubleClicked);
    return S_FALSE;
}

void LListBox::SendItemConditions(LNotificationDistributor* sender, LNotification* notification,
                                  const wchar_t* identifier)
{
    auto* item = dynamic_cast<LListBoxItem*>(sender);
    const auto* conditions = notification->GetParameterAs<LConditionsParam>();
    if (item == nullptr || conditions == nullptr)
        return;
    // The parameter adds the row the control shows, its look slot and its hover state to the
    // control's conditions.
    const RCPtr<LItemConditionsParam> parameter = MakeRC<LItemConditionsParam>(
        conditions->previousConditions, conditions->currentConditions, conditions->pressX, conditions->pressY,
        m_topRow + GetPoolIndexOf(item), item->GetLookSlot(), item->IsHovered());
    SendNotification(identifier, parameter.Get());
}

HRESULT LListBox::OnItemHover(LNotificationDistributor* sender, LNotification* notification)
{
    auto* item = dynamic_cast<LListBoxItem*>(sender);
    const auto* conditions = notification->GetParameterAs<LConditionsParam>();
    if (item == nullptr || conditions == nullptr || !item->IsEnabled(true))
        return S_FALSE;
    const RCPtr<LListBox> protector(this);
    const std::int32_t row = m_topRow + GetPoolIndexOf(item);
    // Only the change into hovered counts, read from the subtree-hovered bit.
    const bool becameHovered = (conditions->previousConditions & SubtreeHoveredBit) == 0 &&
                               (conditions->currentConditions & SubtreeHoveredBit) != 0;
    if (m_dropDown && becameHovered && IsRow(row) && IsItemSelectable(row))
        SelectRange(row, row, true);
    SendItemConditions(sender, notification, Nid::ItemHoverConditionChange);
    return S_FALSE;
}

HRESULT LListBox::OnItemLeftDrag(LNotificationDistributor* sender, LNotification* notification)
{
    const auto* item = dynamic_cast<LControl*>(sender);
    if (item != nullptr && item->IsEnabled(true))
        SendItemConditions(sender, notification, Nid::ItemLeftDragConditionChange);
    return S_FALSE;
}

// A drop-down list holding the press follows the pointer over its rows.
void LListBox::OnMouseMove(LPointWithModifiersParam* point)
{
    LScrollView::OnMouseMove(point);
    // Only a drop-down holding the capture during a left drag tracks the pointer. Over a row that
    // cannot be selected the selection stays; outside every row it is cleared.
    if (!m_dropDown || !HasCapture() || (GetConditions() & LeftDraggingCondition) == 0)
        return;
    const std::int32_t row = GetRowAtPoint({static_cast<double>(point->x), static_cast<double>(point->y)});
    if (row >= 0 && IsItemSelectable(row))
        SelectRange(row, row, true);
    else if (row < 0)
        DeselectAll();
}

void LListBox::OnLeftButtonUp(LMouseButtonParam* release)
{
    LScrollView::OnLeftButtonUp(release);
    if (!m_dropDown || !HasCapture())
        return;
    const PointD point{static_cast<double>(release->x), static_cast<double>(release->y)};
    const std::int32_t row = GetRowAtPoint(point);
    if (row >= 0)
    {
        // A release over a row activates it, which also closes the drop-down.
        ActivateItem(row);
        return;
    }
    const LControl* parent = GetParent();
    // Otherwise the release point is moved into the parent's coordinates, and the list closes
    // unless the release fell on the parent.
    const PointD inParent{point.x + GetRect().x, point.y + GetRect().y};
    if (parent == nullptr ||
        !IsInside(inParent, {0.0, 0.0, parent->GetRect().width, parent->GetRect().height}))
        SetVisible(false);
}

std::int32_t LListBox::FindSelectableRow(std::int32_t from, std::int32_t step) const
{
    // The search starts one step past from. A caret of -1 with Down starts at row 0; with Up it
    // finds nothing.
    for (std::int32_t row = from + step; IsRow(row); row += step)
    {
        if (IsItemSelectable(row))
            return row;
    }
    return -1;
}

// The list's own keys come before its bars', which listen for the keys of their parent.
HRESULT LListBox::OnKey(LKeyParam* key)
{
    // Keys the hook handles end here and return S_OK; the others go on to the scroll view and its
    // bars.
    if (key != nullptr && IsVisible(true) && IsEnabled(true) && OnKeyHook(key) != S_FALSE)
        return S_OK;
    return LScrollView::OnKey(key);
}

HRESULT LListBox::OnKeyHook(LKeyParam* key)
{
    const KeyCode code(key->keyCode);
    // Keys with Control, Alt or the Windows key are left to others.
    if (code.HasControl() || code.HasAlt() || code.HasWindowsKey())
        return S_FALSE;
    const bool shift = code.HasShift();
    const std::int32_t virtualKey = code.GetVirtualKey();
    switch (virtualKey)
    {
    case Platform::VirtualKey::Up:
    case Platform::VirtualKey::Down:
    {
        // Arrow releases are swallowed so they do not reach the bars.
        if (!code.IsDown())
            return S_OK;
        const std::int32_t row =
            FindSelectableRow(m_caretRow, virtualKey == Platform::VirtualKey::Up ? -1 : 1);
        if (row < 0)
            return S_OK;
        // Shift extends from the anchor without clearing other rows; without multiple selection it
        // moves the single selection.
        if (shift && m_multipleSelection && IsRow(m_anchorRow))
        {
            const std::int32_t anchor = m_anchorRow;
            SelectRange(anchor, row, false);
        }
        else
            SelectRange(row, row, true);
        return S_OK;
    }
    case Platform::VirtualKey::Left:
    case Platform::VirtualKey::Right:
        // Left and Right scroll through the horizontal bar, while Shift passes the key on.
        return shift ? S_FALSE : HandKeyToChild(GetHorizontalBar(), key);
    case Platform::VirtualKey::PageUp:
    case Platform::VirtualKey::PageDown:
        return shift ? S_FALSE : HandKeyToChild(GetVerticalBar(), key);
    case Platform::VirtualKey::Home:
    case Platform::VirtualKey::End:
        if (shift)
            return S_FALSE;
        // Home and End go to both bars, and the vertical bar's result is returned.
        HandKeyToChild(GetHorizontalBar(), key);
        return HandKeyToChild(GetVerticalBar(), key);
    case Platform::VirtualKey::Return:
        if (shift)
            return S_FALSE;
        // Return activates the caret row on key-down; the release is swallowed.
        if (code.IsDown() && IsRow(m_caretRow))
            ActivateItem(m_caretRow);
        return S_OK;
    default:
        return S_FALSE;
    }
}

void LListBox::ConditionsChanged(std::uint32_t previous)
{
    LScrollView::ConditionsChanged(previous);
    if (((previous ^ GetConditions()) & (EnabledCondition | HasFocusCondition)) == 0)
        return;
    // Disabled takes precedence over focused. A slot the look list lacks falls back to 0.
    std::int32_t slot = !IsEnabled(true) ? 1 : HasFocus() ? 2 : 0;
    if (GetLooks().GetLookCount() <= slot)
        slot = 0;
    SelectLook(slot);
}

} // namespace Orvo
