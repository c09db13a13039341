/*
 * Creates a list-box item that, once the base item has initialised, looks up its optional
 * "checkBox" button child and turns on its auto value set.
 */
#include "framework/controls/LCheckedListBoxItem.h"

#include "framework/controls/LButton.h"

namespace Orvo
{

LCheckedListBoxItem::LCheckedListBoxItem(LControl* parent, const StringW& name) : LListBoxItem(parent, name)
{
}

RCPtr<LControl> LCheckedListBoxItem::Create(const RCPtr<LControl>& parent,
                                            const RCPtr<LControlDescriptor>& descriptor)
{
    return LControl::Create<LCheckedListBoxItem>(parent, descriptor);
}

void LCheckedListBoxItem::Initialize()
{
    LListBoxItem::Initialize();
    // This runs after the base Initialize. If the skin has no such child, the pointer stays null
    // and nothing is switched on.
    m_checkBox = FindChild<LButton>(L"checkBox");
    if (m_checkBox != nullptr)
        m_checkBox->SetAutoValueSet(true);
}

} // namespace Orvo
