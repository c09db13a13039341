/*
 * Implements a combo box: a face whose text mirrors the selected row of a hidden child list box,
 * which it shows as a drop-down below or above the face and sized to whole rows. Initialize finds
 * the list and an optional text box and routes their notifications through one handler, which
 * Receive consults before the base class. FinishCreation then fixes the list's size limits.
 * Opening goes through OpenOrClose, which lays the list out in Open and may hand a held press to
 * it. SetSelection keeps the face text, the text box and m_selection in step and sends the
 * selection change notification.
 */
#include "framework/controls/LComboBox.h"

#include "framework/controlbase/IRootWindow.h"
#include "framework/controls/LListBox.h"
#include "framework/notification/KeyCode.h"
#include "framework/notification/LNotification.h"
#include "framework/notification/NotificationIds.h"
#include "framework/notification/NotificationParams.h"
#include "framework/platform/InputCodes.h"
#include "framework/utilities/Exception.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace Orvo
{

namespace
{

// Create parameter holding a decimal row index, which is selected once the items are loaded.
constexpr const wchar_t* InitialSelectionParameter = L"INITIAL_SELECTED_INDEX";
// Room kept free between an open list and the window's edge.
constexpr double EdgeMargin = 5.0;

// Builds the throw site reported by Initialize's failures; the number tells which of its checks
// failed.
ThrowSite InitializeSite(int line)
{
    return {"Orvo::LComboBox::Initialize", "Controls\\ComboBox", line};
}

} // namespace

LComboBox::LComboBox(LControl* parent, const StringW& name) : LDropDownControl(parent, name) {}

RCPtr<LControl> LComboBox::Create(const RCPtr<LControl>& parent, const RCPtr<LControlDescriptor>& descriptor)
{
    return LControl::Create<LComboBox>(parent, descriptor);
}

void LComboBox::Initialize()
{
    LDropDownControl::Initialize();
    const StringW initial = GetCreateParameter(InitialSelectionParameter);
    // An absent parameter keeps the default 0. wcstol reads a leading decimal number and gives 0
    // for text without one, so a malformed parameter also selects the first row.
    if (!initial.IsEmpty())
        m_initialSelection = static_cast<std::int32_t>(std::wcstol(initial.GetData(), nullptr, 10));
    // The list is required, because Open, RoundToRows and FindRow use it without a null check; a
    // skin without "listBox" throws here.
    m_listBox = FindChild<LListBox>(L"listBox");
    if (m_listBox == nullptr)
        ThrowNullPointer<std::runtime_error>("LComboBox couldn't find listBox", InitializeSite(1));
    // One handler serves every registration below, and Receive passes each notification to it
    // first.
    m_handler = MakeRC<LNotificationHandler<LComboBox>>(this);
    CheckResult(m_handler->Register(&LComboBox::OnListVisibility, m_listBox, Nid::VisibilityConditionChange),
                InitializeSite(2));
    CheckResult(m_handler->Register(&LComboBox::OnItemActivated, m_listBox, Nid::ItemActivated),
                InitializeSite(3));
    m_textBox = FindChild(L"textBox");
    if (m_textBox != nullptr)
    {
        // Validating and text change notifications share one forwarding method, so clients of the
        // combo box receive the text box's events. Validated text also updates the selection, and
        // focus changes may close the list.
        for (const auto& [method, identifier] :
             {std::pair{&LComboBox::OnTextForwarded, Nid::TextboxValidating},
              std::pair{&LComboBox::OnTextValidated, Nid::TextboxValidated},
              std::pair{&LComboBox::OnTextForwarded, Nid::TextboxTextChange},
              std::pair{&LComboBox::OnTextFocus, Nid::HasFocusConditionChange}})
            CheckResult(m_handler->Register(method, m_textBox, identifier), InitializeSite(4));
    }
    // Drop-down mode is what OpenOrClose checks before handing over a held press and giving the
    // list the focus.
    m_listBox->SetDropDownMode(true);
    m_listBox->SetVisible(false);
    // Items come from the control's string table. Without a table the list stays empty and the
    // initial selection is not applied.
    if (const RCPtr<LStringTable>& table = GetStringTable())
    {
        m_listBox->LoadItems(*table);
        // The range check skips an index beyond the loaded rows: INITIAL_SELECTED_INDEX 7 with 5
        // rows keeps m_selection at -1.
        if (m_initialSelection >= 0 && m_initialSelection < m_listBox->GetItemCount())
        {
            m_listBox->SelectRange(m_initialSelection, m_initialSelection, true);
            // This calls LControl::SetText directly. This class's override would search the rows
            // again and send a selection change during initialisation.
            LControl::SetText(m_listBox->GetItemText(m_initialSelection));
            m_selection = m_initialSelection;
        }
    }
}

void LComboBox::FinishCreation()
{
    LDropDownControl::FinishCreation();
    m_listBox->SetVisible(false);
    LLayoutDescriptor& layout = *m_listBox->GetLayout();
    const RCPtr<LControlDescriptor>& descriptor = m_listBox->GetDescriptor();
    // The descriptor's layout, when there is one, tells which limits the skin set; the live layout
    // stands in for it otherwise.
    const LLayoutDescriptor& skin = descriptor && descriptor->layout ? *descriptor->layout : layout;
    // If the skin leaves a width limit unset and none is set yet, the list's minimum width becomes
    // the face's width, so a 120-wide face gives minX 120.
    if ((skin.minX.absolute == 0.0 || skin.maxX.absolute == 0.0) && layout.minX.absolute == 0.0)
        layout.minX.absolute = GetRect().width;
    // In the same way, the minimum height becomes one row, for example 18 for an 18-high row.
    if ((skin.minY.absolute == 0.0 || skin.maxY.absolute == 0.0) && layout.minY.absolute == 0.0)
        layout.minY = {false, {}, 0.0f, static_cast<double>(m_listBox->GetRowHeight())};
    // A maximum height is rounded down to whole rows now.
    if (layout.maxY.absolute > 0.0)
        RoundToRows();
    m_listBox->Layout();
    UpdateLook();
}

HRESULT LComboBox::Receive(LNotificationDistributor* sender, LNotification* notification)
{
    // Every handler method returns S_FALSE, which ends the dispatch here. So the base class only
    // sees notifications for which the dispatch returns S_OK, and before the handler exists it
    // sees all of them.
    const HRESULT result = m_handler ? m_handler->Dispatch(sender, notification) : S_OK;
    if (result != S_OK)
        return result;
    return LDropDownControl::Receive(sender, notification);
}

bool LComboBox::IsOpen() const
{
    // Visibility alone is not enough: a list laid out with zero width or height counts as closed.
    return m_listBox != nullptr && m_listBox->IsVisible() && m_listBox->GetRect().width > 0.0 &&
           m_listBox->GetRect().height > 0.0;
}

HRESULT LComboBox::OpenOrClose(bool open)
{
    if (m_listBox == nullptr)
        return E_FAIL;
    // Holds a reference so that this control outlives the call even if a callee drops its other
    // references.
    const RCPtr<LComboBox> protector(this);
    // A combo box without a parent skips Open's placement and only has its list's visibility
    // toggled.
    if (open && GetParent() != nullptr)
        Open();
    m_listBox->SetVisible(open);
    // Closing, or a list not in drop-down mode, needs neither the press hand-over nor the focus
    // change.
    if (!open || !m_listBox->IsDropDownMode())
        return S_OK;
    // A press still held hands over to the list, so that a drag onto a row and a release there
    // picks it.
    if ((GetConditions() & LeftPressedCondition) != 0)
    {
        const RectD client = GetClientRect();
        // Subtracts the face's rect origin, its client offset and the list's rect origin from the
        // press point. For example, press (130, 45), face at (100, 30), client (2, 2) and list at
        // (0, 20) give (28, -7), which is then rounded half away from zero.
        const PointD press{GetPressPoint().x - GetRect().x - client.x - m_listBox->GetRect().x,
                           GetPressPoint().y - GetRect().y - client.y - m_listBox->GetRect().y};
        // The face lets go of the mouse first, so that the list can capture the same held button.
        ReleaseCapture();
        m_listBox->StartCapture(Platform::MouseButton::Left, RoundHalfAway(press.x), RoundHalfAway(press.y));
    }
    m_listBox->SetFocus(true);
    return S_OK;
}

void LComboBox::Open()
{
    // This is sent before the rows are measured below.
    SendNotification(Nid::DropdownOpening);
    IRootWindow* root = GetRootWindow();
    LListBox& list = *m_listBox;
    const LControl* top = this;
    while (top->GetParent() != nullptr)
        top = top->GetParent();
    // y0 is the top-level control's y plus the face's origin within that control.
    const double y0 = top->GetRect().y + GetOriginInTopLevel().y;
    const double h = GetRect().height;
    // Without a root window the height is 0, so below is negative and, for a face placed at a
    // positive y0, the list opens upward.
    const double windowHeight = root != nullptr ? root->GetClientArea().height : 0.0;
    const double content = list.GetTotalRowsHeight();
    // This is the space left below and above the face, each minus EdgeMargin. For example, a
    // window of 600, a face top of 400 and a height of 20 give below 175 and above 395.
    const double below = windowHeight - (y0 + h) - EdgeMargin;
    const double above = y0 - EdgeMargin;

    LLayoutDescriptor& layout = *list.GetLayout();
    const RCPtr<LControlDescriptor>& descriptor = list.GetDescriptor();
    // maxD is the skin's maximum height; maxC is the one in the live layout, which each open
    // overwrites below.
    const double maxD = descriptor && descriptor->layout ? descriptor->layout->maxY.absolute : 0.0;
    const double maxC = layout.maxY.absolute;
    // If maxC is set and the skin maximum fits on one side or both, the list opens down exactly
    // when that maximum fits below. Otherwise it opens down when all rows fit below or when below
    // is at least as large as above. For example, with no skin maximum, 300 of rows, below 175 and
    // above 395, it opens upward.
    const bool downwards = maxC != 0.0 && maxD > 0.0 && (maxD <= below || maxD <= above)
                               ? maxD <= below
                               : content <= below || above <= below;
    const double space = downwards ? below : above;
    // The cap is the skin maximum clipped to the chosen side's space. Without a skin maximum it is
    // 0 when all rows fit and the side's space otherwise, so in the example a space of 395 and 300
    // of rows give 0.
    layout.maxY.absolute = maxD > 0.0 ? std::min(maxD, space) : (content <= space ? 0.0 : space);

    AxisPosition positionY{
        downwards ? 0.0f : 1.0f, PositionReference::ParentFrame, {}, downwards ? 1.0f : 0.0f, 0.0};
    // The two position fractions swap with the direction. The height is the rows' total cut to the
    // space on the chosen side, so 300 of rows with 395 free stays 300.
    AxisSize sizeY{SizeReference::Self, {}, 0.0f, content > space ? space : content};
    layout.dockedY = false;
    list.SetLayout(layout.positionX, layout.sizeX, positionY, sizeY);
    // Rounds the new height and the limits to whole rows before the list is laid out.
    RoundToRows();
    list.Layout();

    // The first row matching the face's label in any case, or row 0 if none matches, is selected
    // and scrolled into view. This selects only in the list; m_selection changes when a row is
    // activated.
    const std::int32_t match = FindRow(GetLabel(), false);
    const std::int32_t shown = match >= 0 ? match : 0;
    // Guards an empty list, where row 0 does not exist.
    if (shown < list.GetItemCount())
    {
        list.SelectRange(shown, shown, true);
        list.EnsureVisible(shown);
    }
}

// c + r x whole rows, at least one row, for the limits and a positive height.
void LComboBox::RoundToRows()
{
    LListBox& list = *m_listBox;
    LLayoutDescriptor& layout = *list.GetLayout();
    const double row = list.GetRowHeight();
    // nonClient is the part of the list's height outside its client area, added once to every
    // rounded value.
    const double nonClient = list.GetRect().height - list.LControl::GetClientRect().height;
    // whole keeps nonClient plus a truncated count of rows, at least one. With a row of 18 and
    // nonClient 4, 100 becomes 4 + 18 × 5 = 94. Unlike the limits below, whole divides the full
    // height, nonClient included.
    const auto whole = [row, nonClient](double height)
    { return std::max(nonClient + row, nonClient + row * std::trunc(height / row)); };
    for (AxisLimit* limit : {&layout.minY, &layout.maxY})
    {
        // Limits at or below nonClient, 0 among them, are left unchanged, so an unset limit does
        // not become one row.
        if (limit->absolute > nonClient)
            limit->absolute =
                std::max(nonClient + row, nonClient + row * std::trunc((limit->absolute - nonClient) / row));
    }
    // Only a positive height is rounded, and it is applied through SetLayout rather than written
    // into the layout in place.
    if (layout.sizeY.absolute > 0.0)
    {
        AxisSize sizeY = layout.sizeY;
        sizeY.absolute = whole(sizeY.absolute);
        list.SetLayout(layout.positionX, layout.sizeX, layout.positionY, sizeY);
    }
}

std::int32_t LComboBox::FindRow(const StringW& text, bool last) const
{
    const std::int32_t count = m_listBox->GetItemCount();
    // Walks from the front, or from the back when last is set, so duplicates resolve to the first
    // or last matching row. An empty list gives -1.
    for (std::int32_t step = 0; step < count; ++step)
    {
        const std::int32_t row = last ? count - 1 - step : step;
        if (m_listBox->GetItemText(row).CompareNoCase(text) == 0)
            return row;
    }
    return -1;
}

std::int32_t LComboBox::SetSelection(std::int32_t index)
{
    if (m_listBox == nullptr)
    {
        m_selection = -1;
        return -1;
    }
    const RCPtr<LComboBox> protector(this);
    // A negative index clears both the list's selection and m_selection, and sends no notification
    // even if a row was selected.
    if (index < 0)
    {
        m_selection = -1;
        m_listBox->DeselectAll();
        return -1;
    }
    // A negative result from the list also clears m_selection without a notification.
    if (m_listBox->SelectRange(index, index, true) < 0)
    {
        m_selection = -1;
        return -1;
    }
    // The face and any text box show the row's text. LControl::SetText avoids this class's
    // override, which would search the rows and call back into this method.
    LControl::SetText(m_listBox->GetItemText(index));
    if (m_textBox != nullptr)
        m_textBox->SetText(m_listBox->GetItemText(index));
    // The notification is sent only on a real change, after the texts are updated; reselecting row
    // 3 while at 3 sends none.
    const std::int32_t previous = std::exchange(m_selection, index);
    if (index != previous)
        SendNotification(Nid::SelectionChange);
    return m_selection;
}

void LComboBox::SetItemCount(std::int32_t count)
{
    if (m_listBox == nullptr)
        return;
    m_listBox->SetItemCount(count);
    // A selection at or past the new count is cleared, for example row 4 with count 4; a selection
    // below the count keeps its index.
    if (m_selection >= count)
        SetSelection(-1);
    // An open list is opened again, so that its placement and height follow the new row count.
    if (IsOpen())
        OpenOrClose(true);
}

HRESULT LComboBox::InsertItem(std::int32_t index, const StringW& text)
{
    if (text.IsEmpty())
        return E_INVALIDARG;
    if (m_listBox == nullptr)
        return E_FAIL;
    const std::int32_t at = m_listBox->InsertItem(index, text);
    // A selection at or after the row the list reports shifts by one, so selection 2 with a row
    // inserted at 1 becomes 3. With no selection, an inserted row reading the face's label in any
    // case becomes the selection, without a notification.
    if (m_selection >= at)
        ++m_selection;
    else if (m_selection < 0 && text.CompareNoCase(GetLabel()) == 0)
        m_selection = at;
    return S_OK;
}

bool LComboBox::SetText(const StringW& text, bool layOut)
{
    // When the base refuses the text, the selection is left untouched.
    if (!LDropDownControl::SetText(text, layOut))
        return false;
    if (m_listBox == nullptr)
        return true;
    // The last row reading the text in any case becomes the selection; if no row does, -1 clears
    // it.
    SetSelection(FindRow(text, true));
    return true;
}

HRESULT LComboBox::OnListVisibility(LNotificationDistributor* /*sender*/, LNotification* /*notification*/)
{
    UpdateLook();
    return S_FALSE;
}

HRESULT LComboBox::OnItemActivated(LNotificationDistributor* /*sender*/, LNotification* /*notification*/)
{
    // The activated row is taken from the list's caret row.
    SetSelection(m_listBox->GetCaretRow());
    return S_FALSE;
}

// A validated text selects the first row that reads the same, in any case.
HRESULT LComboBox::OnTextValidated(LNotificationDistributor* /*sender*/, LNotification* notification)
{
    const RCPtr<LComboBox> protector(this);
    const auto* validation = notification->GetParameterAs<LTextValidationParams>();
    // Validation without parameters clears the selection. The notification then goes on to clients
    // with its original parameter.
    SetSelection(validation != nullptr ? FindRow(validation->text, false) : -1);
    SendNotification(Nid::TextboxValidated, notification->GetParameter());
    return S_FALSE;
}

HRESULT LComboBox::OnTextForwarded(LNotificationDistributor* /*sender*/, LNotification* notification)
{
    SendNotification(notification->GetIdentifier(), notification->GetParameter());
    return S_FALSE;
}

HRESULT LComboBox::OnTextFocus(LNotificationDistributor* /*sender*/, LNotification* /*notification*/)
{
    // The list closes when the text box holds the focus while the list is open. The text box is
    // non-null here, since this handler is registered only when it exists.
    if (m_textBox->HasFocus() && IsOpen())
        OpenOrClose(false);
    return S_FALSE;
}

HRESULT LComboBox::OnKeyHook(LKeyParam* key)
{
    const KeyCode code(key->keyCode);
    // Only key presses count; releases return S_FALSE.
    if (!code.IsDown())
        return S_FALSE;
    // Down or Return opens a closed list and Escape closes an open one. Other keys return S_FALSE.
    if (!IsOpen() && (code.IsKey(Platform::VirtualKey::Down) || code.IsKey(Platform::VirtualKey::Return)))
        return OpenOrClose(true);
    if (IsOpen() && code.IsKey(Platform::VirtualKey::Escape))
        return OpenOrClose(false);
    return S_FALSE;
}

HRESULT LComboBox::HandleParentKey(LKeyParam* key, LControl* from)
{
    const KeyCode code(key->keyCode);
    // Escape is checked first, so it closes the list whichever child sent it.
    if (code.IsDown() && code.IsKey(Platform::VirtualKey::Escape) && IsOpen())
        return OpenOrClose(false);
    // Return in the text box confirms what was typed; it must not open the list as well.
    if (from != nullptr && from == m_textBox && code.IsKey(Platform::VirtualKey::Return))
        return S_OK;
    return LDropDownControl::HandleParentKey(key, from);
}

} // namespace Orvo
