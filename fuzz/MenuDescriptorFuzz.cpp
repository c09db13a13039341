// Feeds arbitrary bytes to the menu reader as the entries of a control's string table, under the
// prefixes the context menus and the combo and pop-up menus read. A menu read has one item for each
// numbered entry, in number order, and its copy matches it item for item.
#include "fuzz/StringTableLines.h"

#include "framework/controlbase/LMenuDescriptor.h"
#include "fuzz/FuzzRequire.h"

#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <set>
#include <string_view>

namespace
{

using Fuzz::Require;

bool SameItem(const Orvo::LMenuItemDescriptor& a, const Orvo::LMenuItemDescriptor& b)
{
    return a.GetText() == b.GetText() && a.GetCommand() == b.GetCommand() &&
           a.GetHotKey().GetWords() == b.GetHotKey().GetWords() && a.IsEnabled() == b.IsEnabled() &&
           a.IsChecked() == b.IsChecked() && a.IsSeparator() == b.IsSeparator();
}

// The item numbers the table gives under the prefix: "<prefix>.<n>" and its fields.
std::set<long> ItemNumbers(const Orvo::LStringTable& table, std::wstring_view prefix)
{
    std::set<long> numbers;
    for (const auto& [identifier, text] : table.GetEntries())
    {
        const std::wstring_view id(identifier.GetData(), static_cast<std::size_t>(identifier.GetLength()));
        if (id.size() <= prefix.size() + 1 || id.substr(0, prefix.size()) != prefix ||
            id[prefix.size()] != L'.')
            continue;
        const wchar_t* start = id.data() + prefix.size() + 1;
        wchar_t* end = nullptr;
        const long number = std::wcstol(start, &end, 10);
        if (end != start && number >= 0)
            numbers.insert(number);
    }
    return numbers;
}

void Check(const Orvo::LStringTable& table, const wchar_t* prefix)
{
    const Orvo::RCPtr<Orvo::LMenuDescriptor> menu = Orvo::LMenuDescriptor::Load(table, prefix);
    const std::size_t numbers = ItemNumbers(table, prefix).size();
    if (!menu)
    {
        Require(numbers == 0);
        return;
    }
    const std::int32_t count = menu->GetItemCount();
    Require(count > 0 && static_cast<std::size_t>(count) == numbers);
    Require(menu->GetItem(-1) == nullptr && menu->GetItem(count) == nullptr);

    const auto copy =
        Orvo::RCPtr<Orvo::LMenuDescriptor>(dynamic_cast<Orvo::LMenuDescriptor*>(menu->CreateCopy().Get()));
    Require(copy && copy->GetItemCount() == count);
    for (std::int32_t index = 0; index < count; ++index)
    {
        const Orvo::LMenuItemDescriptor* item = menu->GetItem(index);
        Require(item != nullptr && SameItem(*item, *copy->GetItem(index)));
        Require(!item->IsSeparator() || (!item->IsSelectable() && item->GetText().IsEmpty()));
        item->GetHotKeyText();
        if (!item->GetCommand().IsEmpty())
        {
            const std::int32_t found = menu->FindCommand(item->GetCommand());
            Require(found >= 0 && found <= index && menu->GetItem(found)->GetCommand() == item->GetCommand());
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto table =
        FuzzInput::StringTableFromLines(std::string_view(reinterpret_cast<const char*>(data), size));
    Check(*table, L"CONTEXT_MENU");
    Check(*table, L"ITEM");
    return 0;
}
