#pragma once

#include "framework/controls/LDropDownControl.h"
#include "framework/notification/LNotificationHandler.h"
#include "framework/objectbase/RCPtr.h"

#include <cstdint>

namespace Orvo
{

class LListBox;

// The control with which the user picks one of a few values (sample rate, buffer size, clock
// source): a face showing the selected row's text and a hidden child list box ("listBox") that it
// opens below or above itself, whichever the window has room for, in whole rows. It keeps the
// current selection and reports a change of it with "NID_SELECTION_CHANGE". Owned by its parent;
// the list box is its child and, while open, the window's popup.
class LComboBox : public LDropDownControl
{
public:
    static constexpr const wchar_t* ClassName = L"Framework.ComboBox";
    static constexpr const wchar_t* TextClassName = L"Framework.ComboTextBox";

    LComboBox(LControl* parent, const StringW& name);

    static RCPtr<LControl> Create(const RCPtr<LControl>& parent, const RCPtr<LControlDescriptor>& descriptor);

    LListBox* GetListBox() const { return m_listBox; }
    // The editable text of "Framework.ComboTextBox" skins, or null.
    LControl* GetTextBox() const { return m_textBox; }
    std::int32_t GetSelection() const { return m_selection; }
    // The current selection afterwards; -1 clears the list's selection without a notification.
    virtual std::int32_t SetSelection(std::int32_t index);
    virtual void SetItemCount(std::int32_t count);
    // E_INVALIDARG for an empty text, E_FAIL without a list box.
    virtual HRESULT InsertItem(std::int32_t index, const StringW& text);
    bool SetText(const StringW& text, bool layOut = true) override;

    bool IsOpen() const override;
    HRESULT OpenOrClose(bool open) override;
    HRESULT HandleParentKey(LKeyParam* key, LControl* from) override;
    HRESULT Receive(LNotificationDistributor* sender, LNotification* notification) override;

protected:
    void Initialize() override;
    void FinishCreation() override;
    HRESULT OnKeyHook(LKeyParam* key) override;

private:
    HRESULT OnListVisibility(LNotificationDistributor* sender, LNotification* notification);
    HRESULT OnItemActivated(LNotificationDistributor* sender, LNotification* notification);
    HRESULT OnTextValidated(LNotificationDistributor* sender, LNotification* notification);
    HRESULT OnTextForwarded(LNotificationDistributor* sender, LNotification* notification);
    HRESULT OnTextFocus(LNotificationDistributor* sender, LNotification* notification);
    void Open();
    // Rounds the list's height limits and a positive height to whole rows.
    void RoundToRows();
    // The first (or last) row reading the text in any case, or -1.
    std::int32_t FindRow(const StringW& text, bool last) const;

    // Found at initialise; the combo box owns it as a child.
    LListBox* m_listBox = nullptr;
    LControl* m_textBox = nullptr;
    std::int32_t m_selection = -1;
    std::int32_t m_initialSelection = 0;
    RCPtr<LNotificationHandler<LComboBox>> m_handler;
};

} // namespace Orvo
