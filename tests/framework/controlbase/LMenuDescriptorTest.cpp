/*
 * Tests menu descriptors: hot-key bindings parsed by KeyNames::FromText and turned into display
 * text, menus loaded from an LStringTable by key prefix with numbered items and suffixed fields,
 * and CreateCopy giving a menu whose items change without touching the source.
 */
#include "framework/controlbase/LMenuDescriptor.h"

#include "framework/controlbase/LStringTable.h"
#include "framework/notification/KeyNames.h"
#include "framework/utilities/StringConversion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orvo
{
namespace
{

// Hot keys as string tables write them, and the text a menu shows beside the item.
TEST(LMenuItemDescriptorTest, HotKeyTextsComeFromTheKeyCodes)
{
    // Each case pairs a binding as a string table writes it with the text the menu shows;
    // modifiers and key names match in any case ("ctrl+shift+vkey_f5" gives "Ctrl+Shift+F5"), a
    // bare character passes through as "Alt+x", and an unknown key name gives empty text.
    struct Case
    {
        const wchar_t* binding;
        const wchar_t* shown;
    };
    const Case cases[] = {
        {L"CTRL+VKEY_C", L"Ctrl+C"},
        {L"ctrl+shift+vkey_f5", L"Ctrl+Shift+F5"},
        {L"Alt+VKEY_RETURN", L"Alt+Return"},
        {L"VKEY_DELETE", L"Del"},
        {L"CTRL+ALT+VKEY_PAGEUP", L"Ctrl+Alt+Page Up"},
        {L"VKEY_NUMPAD7", L"Numpad 7"},
        {L"Alt+x", L"Alt+x"},
        {L"VKEY_NO_SUCH_KEY", L""},
    };
    for (const Case& test : cases)
    {
        const LMenuItemDescriptor item(L"Item", L"", KeyNames::FromText(test.binding));
        // The binding is streamed on failure so the failing case can be told apart; Narrow makes
        // the wide text printable by gtest.
        EXPECT_EQ(item.GetHotKeyText(), test.shown) << Narrow(StringW(test.binding));
    }
    // An item built without a hot key shows empty hot-key text.
    EXPECT_EQ(LMenuItemDescriptor(L"Item", L"").GetHotKeyText(), L"");
}

// Items in their numbers' order (10 after 2), with commands, hot keys, disabled and checked items
// and separators; entries outside the prefix or with unknown fields are left out.
TEST(LMenuDescriptorTest, ItemsAreReadFromTheStringTableInNumberOrder)
{
    // Keys are inserted out of order, so the result shows sorting by number rather than by
    // insertion.
    const RCPtr<LStringTable> table = MakeRC<LStringTable>();
    for (const auto& [id, text] : std::vector<std::pair<const wchar_t*, const wchar_t*>>{
             {L"CONTEXT_MENU.10", L"Last"},
             {L"CONTEXT_MENU.2", L"Copy"},
             {L"CONTEXT_MENU.2.COMMAND", L"NID_EDIT_COPY_REQ"},
             {L"CONTEXT_MENU.2.HOTKEY", L"CTRL+VKEY_C"},
             {L"CONTEXT_MENU.3", L"-"},
             {L"CONTEXT_MENU.4", L"Paste"},
             {L"CONTEXT_MENU.4.DISABLED", L"True"},
             {L"CONTEXT_MENU.10.CHECKED", L"true"},
             {L"CONTEXT_MENU.4.COLOUR", L"red"},
             {L"CONTEXT_MENUS", L"not an item"},
             {L"ITEM.0", L"other prefix"},
             {L"LABEL", L"label"}})
        table->SetValue(id, text);
    // Only "CONTEXT_MENU." followed by a number makes an item, so ".2", ".3", ".4" and ".10" give
    // four items ordered 2, 3, 4, 10; "CONTEXT_MENUS", "ITEM.0" and "LABEL" are skipped, and the
    // unknown COLOUR field is ignored while item 4 itself stays.
    const RCPtr<LMenuDescriptor> menu = LMenuDescriptor::Load(*table, L"CONTEXT_MENU");
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->GetItemCount(), 4);
    EXPECT_EQ(menu->GetItem(0)->GetText(), L"Copy");
    EXPECT_EQ(menu->GetItem(0)->GetCommand(), L"NID_EDIT_COPY_REQ");
    EXPECT_EQ(menu->GetItem(0)->GetHotKeyText(), L"Ctrl+C");
    EXPECT_TRUE(menu->GetItem(0)->IsSelectable());
    // The text "-" makes item 3 a separator, and separators are not selectable.
    EXPECT_TRUE(menu->GetItem(1)->IsSeparator());
    EXPECT_FALSE(menu->GetItem(1)->IsSelectable());
    EXPECT_EQ(menu->GetItem(2)->GetText(), L"Paste");
    // DISABLED is "True" while CHECKED is "true", and both take effect.
    EXPECT_FALSE(menu->GetItem(2)->IsEnabled());
    EXPECT_EQ(menu->GetItem(3)->GetText(), L"Last");
    EXPECT_TRUE(menu->GetItem(3)->IsChecked());
    EXPECT_FALSE(menu->GetItem(0)->IsChecked());
    // An index past the end gives null rather than failing.
    EXPECT_EQ(menu->GetItem(4), nullptr);
    // FindCommand returns the index of the item with that command, or -1 when no item has it.
    EXPECT_EQ(menu->FindCommand(L"NID_EDIT_COPY_REQ"), 0);
    EXPECT_EQ(menu->FindCommand(L"NID_EDIT_CUT_REQ"), -1);

    // A prefix with no entries gives a null menu, not an empty one.
    EXPECT_FALSE(LMenuDescriptor::Load(*table, L"NO_MENU"));
}

// A menu being shown is changed on its own copy.
TEST(LMenuDescriptorTest, ACopyHasItsOwnItems)
{
    const RCPtr<LMenuDescriptor> menu = MakeRC<LMenuDescriptor>();
    menu->AddItem(MakeRC<LMenuItemDescriptor>(L"Cut", L"NID_EDIT_CUT_REQ"));
    // CreateCopy returns the LRefCountedObject base, hence the dynamic_cast back to
    // LMenuDescriptor.
    const RCPtr<LRefCountedObject> copied = menu->CreateCopy();
    auto* copy = dynamic_cast<LMenuDescriptor*>(copied.Get());
    ASSERT_NE(copy, nullptr);
    // Disabling the copy's item leaves the source enabled, so the two menus do not share item
    // objects.
    copy->GetItem(0)->SetEnabled(false);
    EXPECT_TRUE(menu->GetItem(0)->IsEnabled());
    EXPECT_EQ(copy->GetItem(0)->GetText(), L"Cut");
}

} // namespace
} // namespace Orvo
