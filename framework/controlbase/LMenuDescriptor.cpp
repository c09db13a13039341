/*
 * Builds menu descriptors from a string table by gathering the entries under a prefix into
 * per-item records keyed by their decimal index, then turning each record into an item in
 * ascending index order. It also looks items up by position or command, and makes deep copies.
 * Each copy gets copies of the items, so a shown menu can change its own items without touching
 * the shared descriptor.
 */
#include "framework/controlbase/LMenuDescriptor.h"

#include "framework/controlbase/LStringTable.h"
#include "framework/notification/KeyNames.h"

#include <cwchar>
#include <map>

namespace Orvo
{

namespace
{

// Everything the table gives for one item index, filled field by field as its keys turn up in any
// order.
struct ItemTexts
{
    StringW text;
    StringW command;
    StringW hotKey;
    bool disabled = false;
    bool checked = false;
};

// Case-insensitive, so "TRUE" and "True" count. Any other text, the empty string included, is
// false.
bool IsTrue(const StringW& text)
{
    return text.ToLower() == L"true";
}

} // namespace

RCPtr<LMenuDescriptor> LMenuDescriptor::Load(const LStringTable& table, const wchar_t* prefix)
{
    StringW full(prefix);
    full += L".";
    std::map<long, ItemTexts> items;
    for (const auto& [id, text] : table.GetEntries())
    {
        // The id must be longer than "<prefix>." so that something follows the dot. "ITEM." alone
        // and "ITEMS.1" are skipped.
        if (id.GetLength() <= full.GetLength() || id.Left(full.GetLength()) != full)
            continue;
        const StringW rest = id.Mid(full.GetLength());
        wchar_t* end = nullptr;
        // wcstol stops at the first non-digit, so for "3.COMMAND" the index is 3 and end points at
        // ".COMMAND". With no digits end stays at the start and the entry is skipped.
        const long index = std::wcstol(rest.GetData(), &end, 10);
        if (end == rest.GetData() || index < 0)
            continue;
        // The map orders items numerically, so "ITEM.2" comes before "ITEM.10", and gaps in the
        // numbering leave no empty rows.
        ItemTexts& item = items[index];
        const StringW field(end);
        // A suffix that is none of the five known fields is ignored, but the item record still
        // exists.
        if (field.IsEmpty())
            item.text = text;
        else if (field == L".COMMAND")
            item.command = text;
        else if (field == L".HOTKEY")
            item.hotKey = text;
        else if (field == L".DISABLED")
            item.disabled = IsTrue(text);
        else if (field == L".CHECKED")
            item.checked = IsTrue(text);
    }
    if (items.empty())
        return {};
    RCPtr<LMenuDescriptor> menu = MakeRC<LMenuDescriptor>();
    for (const auto& [index, texts] : items)
    {
        // For a separator, any command, hot key or flags given for the same index are dropped.
        if (texts.text == L"-")
        {
            menu->AddItem(LMenuItemDescriptor::MakeSeparator());
            continue;
        }
        const KeyCode hotKey = texts.hotKey.IsEmpty() ? KeyCode() : KeyNames::FromText(texts.hotKey);
        RCPtr<LMenuItemDescriptor> item = MakeRC<LMenuItemDescriptor>(texts.text, texts.command, hotKey);
        item->SetEnabled(!texts.disabled);
        item->SetChecked(texts.checked);
        menu->AddItem(item);
    }
    return menu;
}

LMenuItemDescriptor* LMenuDescriptor::GetItem(std::int32_t index) const
{
    return index >= 0 && index < GetItemCount() ? m_items[static_cast<std::size_t>(index)].Get() : nullptr;
}

std::int32_t LMenuDescriptor::FindCommand(const StringW& command) const
{
    for (std::int32_t index = 0; index < GetItemCount(); ++index)
    {
        // An empty command also matches items that have none, separators included.
        if (m_items[static_cast<std::size_t>(index)]->GetCommand() == command)
            return index;
    }
    return -1;
}

RCPtr<LRefCountedObject> LMenuDescriptor::CreateCopy() const
{
    RCPtr<LMenuDescriptor> copy = MakeRC<LMenuDescriptor>();
    for (const RCPtr<LMenuItemDescriptor>& item : m_items)
        copy->AddItem(
            RCPtr<LMenuItemDescriptor>(dynamic_cast<LMenuItemDescriptor*>(item->CreateCopy().Get())));
    copy->SetTag(GetTag());
    return copy;
}

} // namespace Orvo
