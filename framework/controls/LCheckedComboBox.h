#pragma once

#include "framework/controls/LComboBox.h"
#include "framework/notification/LNotificationHandler.h"
#include "framework/objectbase/RCPtr.h"

#include <cstdint>

namespace Orvo
{

class LButton;
class LCheckedListBox;

// A combo box whose list is a checked list box (LCheckedListBox); its own child "checkBox" shows,
// without taking input, whether the selected row is checked. Owned by its parent; the list and
// the check box are its children.
class LCheckedComboBox : public LComboBox
{
public:
    static constexpr const wchar_t* ClassName = L"Framework.CheckedComboBox";
    static constexpr const wchar_t* IconsClassName = L"Framework.ComboBoxWithIcons";

    LCheckedComboBox(LControl* parent, const StringW& name);

    static RCPtr<LControl> Create(const RCPtr<LControl>& parent, const RCPtr<LControlDescriptor>& descriptor);

    LButton* GetCheckBox() const { return m_checkBox; }
    std::int32_t SetSelection(std::int32_t index) override;
    HRESULT Receive(LNotificationDistributor* sender, LNotification* notification) override;

protected:
    void Initialize() override;

private:
    HRESULT OnItemCheckChange(LNotificationDistributor* sender, LNotification* notification);
    void ShowCheck();

    // Found at initialise; children of the combo box.
    LCheckedListBox* m_checkedList = nullptr;
    LButton* m_checkBox = nullptr;
    RCPtr<LNotificationHandler<LCheckedComboBox>> m_handler;
};

} // namespace Orvo
