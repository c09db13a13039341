/*
 * Tests KeyNames in three directions. It turns "VKEY_" names into virtual-key numbers and those
 * numbers into display names. It parses text such as "Ctrl+Alt+VKEY_DELETE" into a KeyCode. It
 * turns KeyCodes back into text, with the modifiers in a fixed order.
 */
#include "framework/notification/KeyNames.h"

#include "framework/platform/InputCodes.h"

#include <gtest/gtest.h>

namespace Orvo
{
namespace
{

// Name and display name are not always alike: VKEY_HANGUL gives 21 shown as "Kana", VKEY_TAB has
// an empty display name, and an unknown name gives 0.
TEST(KeyNamesTest, NamesAndShownNames)
{
    const struct
    {
        const wchar_t* name;
        std::int32_t code;
        const wchar_t* shown;
    } cases[] = {
        {L"VKEY_PAGEUP", 33, L"Page Up"},
        {L"VKEY_PAGEDN", 34, L"Page Down"},
        {L"VKEY_MENU", 18, L"Menu"},
        {L"VKEY_HANGUL", 21, L"Kana"},
        {L"VKEY_KANJI", 25, L"Hanja"},
        {L"VKEY_OEM_FJ_JISHO", 146, L"NEC Equal"},
        {L"VKEY_0", 48, L"0"},
        {L"VKEY_Z", 90, L"Z"},
        {L"VKEY_NUMPAD7", 103, L"Numpad 7"},
        {L"VKEY_F24", 135, L"F24"},
        {L"VKEY_DELETE", 46, L"Del"},
        {L"VKEY_SUBTRACT", 109, L"-"},
        {L"VKEY_TAB", 9, L""},
        {L"VKEY_LAUNCH_APP2", 183, L"Launch App 2"},
        {L"VKEY_NOSUCHKEY", 0, L""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(KeyNames::FindVirtualKey(c.name), c.code) << Narrow(StringW(c.name));
        // Code 0 means "not found", so its display name is not checked.
        if (c.code != 0)
        {
            EXPECT_TRUE(KeyNames::GetDisplayName(c.code) == c.shown) << Narrow(StringW(c.name));
        }
    }
}

// Key names give 0x20000000 plus the key at bit 16. Comparing the cases shows Ctrl adding bit 24,
// Shift bit 25 and Alt bit 26. For example, "ctrl+alt+vkey_delete" is 0x20000000 + 0x2E0000 +
// 0x1000000 + 0x4000000 = 0x252E0000, and parsing ignores letter case.
TEST(KeyNamesTest, KeyCodesFromText)
{
    const struct
    {
        const wchar_t* text;
        std::uint32_t word0;
    } cases[] = {
        {L"ctrl+alt+vkey_delete", 0x20000000u + (46u << 16) + (1u << 24) + (1u << 26)},
        {L"CTRL+ALT+VKEY_DELETE", 0x20000000u + (46u << 16) + (1u << 24) + (1u << 26)},
        {L"Shift+VKEY_F5", 0x20000000u + (116u << 16) + (1u << 25)},
        {L"Shift+[65]", 65u}, // only Alt counts outside key names
        {L"Alt+[65]", 65u + (1u << 26)},
        {L"Alt+[65", 0x20000000u},                     // no closing bracket: no key
        {L"Ctrl+x", static_cast<std::uint32_t>(L'x')}, // the last character, before upper-casing
        {L"VKEY_NOSUCHKEY", 0x20000000u},
    };
    // A bracketed number is taken as a character code. An unclosed bracket or an unknown name
    // leaves only 0x20000000, with no key.
    for (const auto& c : cases)
        EXPECT_EQ(KeyNames::FromText(c.text).GetWords()[0], c.word0) << Narrow(StringW(c.text));
}

// Character 1 becomes "Ctrl+A", a space gives no text, and the modifiers of a key are written as
// Ctrl, Alt, Shift and then Cmd.
TEST(KeyNamesTest, TextFromKeyCodes)
{
    namespace Modifier = Platform::Modifier;
    const struct
    {
        KeyCode code;
        const wchar_t* text;
    } cases[] = {
        {KeyCode::FromCharacter(1, 0), L"Ctrl+A"},
        {KeyCode::FromCharacter(32, 0), L""},
        {KeyCode::FromCharacter('q', 0), L"q"},
        {KeyCode::FromVirtualKey(33, true, 0, Modifier::Control), L"Ctrl+Page Up"},
        {KeyCode::FromVirtualKey(46, true, 0,
                                 Modifier::Control | Modifier::Alt | Modifier::Shift | Modifier::Windows),
         L"Ctrl+Alt+Shift+Cmd+Del"},
        {KeyCode({KeyCode::NoTextBit | KeyCode::AltBit | (46u << 16), 0, 0}), L"Alt+"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(KeyNames::ToText(c.code) == c.text) << Narrow(KeyNames::ToText(c.code));
}

} // namespace
} // namespace Orvo
