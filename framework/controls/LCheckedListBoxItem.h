#pragma once

#include "framework/controls/LListBoxItem.h"

namespace Orvo
{

class LButton;

// A list row's face with a check box: its child "checkBox" (a button) shows and changes the row's
// checked flag. Owned by its checked list box like any item control.
class LCheckedListBoxItem : public LListBoxItem
{
public:
    static constexpr const wchar_t* ClassName = L"Framework.CheckedListBoxItem";

    LCheckedListBoxItem(LControl* parent, const StringW& name);

    static RCPtr<LControl> Create(const RCPtr<LControl>& parent, const RCPtr<LControlDescriptor>& descriptor);

    // Null when the skin gives the item none.
    LButton* GetCheckBox() const { return m_checkBox; }

protected:
    void Initialize() override;

private:
    // Found at initialise; the item owns it as a child.
    LButton* m_checkBox = nullptr;
};

} // namespace Orvo
