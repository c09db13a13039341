#pragma once

#include "framework/controlbase/LMenuItemDescriptor.h"
#include "framework/objectbase/LTaggableObject.h"
#include "framework/objectbase/RCPtr.h"
#include "framework/utilities/StringT.h"

#include <cstdint>
#include <vector>

namespace Orvo
{

class LStringTable;

// The items of one menu, in order: what a control's context menu, a combo menu or a menu bar's
// title shows. Read from a string table or built by a control (the text box's edit menu); a menu
// being shown works on its own copy, so the shared descriptor keeps its items as they were made.
class LMenuDescriptor : public LTaggableObject
{
public:
    // The items of a string table under a prefix ("CONTEXT_MENU", "ITEM"): "<prefix>.<n>" is the
    // text of item n (decimal; "-" draws a separator), "<prefix>.<n>.COMMAND" the command it
    // sends, "<prefix>.<n>.HOTKEY" its hot key ("CTRL+VKEY_C"), and "<prefix>.<n>.DISABLED" and
    // "<prefix>.<n>.CHECKED" "true" grey it out and check it. Null when the table has no item
    // under the prefix.
    static RCPtr<LMenuDescriptor> Load(const LStringTable& table, const wchar_t* prefix);

    std::int32_t GetItemCount() const { return static_cast<std::int32_t>(m_items.size()); }
    // Null outside 0..count-1.
    LMenuItemDescriptor* GetItem(std::int32_t index) const;
    void AddItem(const RCPtr<LMenuItemDescriptor>& item) { m_items.push_back(item); }
    // The index of the first item that sends the command, or -1.
    std::int32_t FindCommand(const StringW& command) const;

    // A copy with copies of the items.
    RCPtr<LRefCountedObject> CreateCopy() const override;

private:
    std::vector<RCPtr<LMenuItemDescriptor>> m_items;
};

} // namespace Orvo
