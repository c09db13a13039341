/*
 * Maps the framework's "VKEY_" key names to Windows virtual-key codes, and codes to shown names.
 * It also converts KeyCodes to and from hot-key text such as "Ctrl+VKEY_F5". Both maps are built
 * once, on first use, from NamedKeys plus generated digits, numpad digits, letters and F1 to F24.
 * ToText writes modifier prefixes and then the key's shown name or the character. FromText finds
 * modifiers by substring and then reads a key name, a bracketed character number or the last
 * character.
 */
#include "framework/notification/KeyNames.h"

#include <cwctype>
#include <map>
#include <string>

namespace Orvo
{

namespace
{

// A row of NamedKeys; a null shown entry leaves the code without a shown name unless a later row
// gives one.
struct NamedKey
{
    const wchar_t* name; // after "VKEY_"
    std::int32_t code;
    const wchar_t* shown; // null: no shown name of its own
};

// In virtual-key order, so that where two names share a code the first shown name stays.
constexpr NamedKey NamedKeys[] = {
    {L"BACK", 8, nullptr},
    {L"TAB", 9, nullptr},
    {L"CLEAR", 12, L"Clear"},
    {L"RETURN", 13, L"Return"},
    {L"SHIFT", 16, L"Shift"},
    {L"CONTROL", 17, L"Control"},
    {L"MENU", 18, L"Menu"},
    {L"PAUSE", 19, L"Pause"},
    {L"CAPITAL", 20, L"Capital"},
    {L"KANA", 21, L"Kana"},
    {L"HANGEUL", 21, L"Hangeul"},
    {L"HANGUL", 21, L"Hangul"},
    {L"JUNJA", 23, L"Junja"},
    {L"FINAL", 24, L"Final"},
    {L"HANJA", 25, L"Hanja"},
    {L"KANJI", 25, L"Kanji"},
    {L"ESCAPE", 27, L"Escape"},
    {L"CONVERT", 28, L"Convert"},
    {L"NONCONVERT", 29, L"Non-convert"},
    {L"ACCEPT", 30, L"Accept"},
    {L"MODECHANGE", 31, L"Mode Change"},
    {L"SPACE", 32, L"Space"},
    {L"PAGEUP", 33, L"Page Up"},
    {L"PAGEDN", 34, L"Page Down"},
    {L"END", 35, L"End"},
    {L"HOME", 36, L"Home"},
    {L"LEFT", 37, L"Left Arrow"},
    {L"UP", 38, L"Up Arrow"},
    {L"RIGHT", 39, L"Right Arrow"},
    {L"DOWN", 40, L"Down Arrow"},
    {L"SELECT", 41, L"Select"},
    {L"PRINT", 42, L"Print"},
    {L"EXECUTE", 43, L"Execute"},
    {L"SNAPSHOT", 44, L"Snapshot"},
    {L"INSERT", 45, L"Insert"},
    {L"DELETE", 46, L"Del"},
    {L"HELP", 47, L"Help"},
    {L"LWIN", 91, L"Left Win"},
    {L"RWIN", 92, L"Right Win"},
    {L"APPS", 93, L"Apps"},
    {L"SLEEP", 95, L"Sleep"},
    {L"MULTIPLY", 106, L"*"},
    {L"ADD", 107, L"+"},
    {L"SEPARATOR", 108, L"Separator"},
    {L"SUBTRACT", 109, L"-"},
    {L"DECIMAL", 110, L"."},
    {L"DIVIDE", 111, L"/"},
    {L"NUMLOCK", 144, L"Numlock"},
    {L"SCROLL", 145, L"Scroll"},
    {L"OEM_NEC_EQUAL", 146, L"NEC Equal"},
    {L"OEM_FJ_JISHO", 146, L"Jisho"},
    {L"OEM_FJ_MASSHOU", 147, L"Masshou"},
    {L"OEM_FJ_TOUROKU", 148, L"Touroku"},
    {L"OEM_FJ_LOYA", 149, L"Loya"},
    {L"OEM_FJ_ROYA", 150, L"Roya"},
    {L"LSHIFT", 160, L"Left Shift"},
    {L"RSHIFT", 161, L"Right Shift"},
    {L"LCONTROL", 162, L"Left Control"},
    {L"RCONTROL", 163, L"Right Control"},
    {L"LMENU", 164, L"Left Menu"},
    {L"RMENU", 165, L"Right Menu"},
    {L"BROWSER_BACK", 166, L"Browser Back"},
    {L"BROWSER_FORWARD", 167, L"Browser Forward"},
    {L"BROWSER_REFRESH", 168, L"Browser Refresh"},
    {L"BROWSER_STOP", 169, L"Browser Stop"},
    {L"BROWSER_SEARCH", 170, L"Browser Search"},
    {L"BROWSER_FAVORITES", 171, L"Browser Favorites"},
    {L"BROWSER_HOME", 172, L"Browser Home"},
    {L"VOLUME_MUTE", 173, L"Volume Mute"},
    {L"VOLUME_DOWN", 174, L"Volume Down"},
    {L"VOLUME_UP", 175, L"Volume Up"},
    {L"MEDIA_NEXT_TRACK", 176, L"Media Next Track"},
    {L"MEDIA_PREV_TRACK", 177, L"Media Prev Track"},
    {L"MEDIA_STOP", 178, L"Media Stop"},
    {L"MEDIA_PLAY_PAUSE", 179, L"Media Play Pause"},
    {L"LAUNCH_MAIL", 180, L"Launch Mail"},
    {L"LAUNCH_MEDIA_SELECT", 181, L"Launch Media Select"},
    {L"LAUNCH_APP1", 182, L"Launch App 1"},
    {L"LAUNCH_APP2", 183, L"Launch App 2"},
};

// Full prefixed name to code, and code to shown name; since Add uses emplace, it never overwrites
// an entry, so code 21 shows "Kana".
struct Tables
{
    std::map<std::wstring, std::int32_t> codes;
    std::map<std::int32_t, std::wstring> shown;

    void Add(const std::wstring& name, std::int32_t code, const std::wstring& text)
    {
        codes.emplace(L"VKEY_" + name, code);
        if (!text.empty())
            shown.emplace(code, text); // the first text for a code stays
    }
};

const Tables& GetTables()
{
    // Built once by a static local initialized from a lambda; later calls share the same tables.
    static const Tables tables = []
    {
        Tables built;
        for (const NamedKey& key : NamedKeys)
            built.Add(key.name, key.code, key.shown != nullptr ? key.shown : L"");
        // Digits use their character codes 48 to 57, and numpad digits use 96 to 105, shown as
        // "Numpad 0" and so on.
        for (wchar_t digit = L'0'; digit <= L'9'; ++digit)
        {
            built.Add(std::wstring(1, digit), digit, std::wstring(1, digit));
            built.Add(L"NUMPAD" + std::wstring(1, digit), 96 + (digit - L'0'),
                      L"Numpad " + std::wstring(1, digit));
        }
        // Letters A to Z use their character codes 65 to 90.
        for (wchar_t letter = L'A'; letter <= L'Z'; ++letter)
            built.Add(std::wstring(1, letter), letter, std::wstring(1, letter));
        // F1 to F24 map to 112 to 135.
        for (std::int32_t f = 1; f <= 24; ++f)
            built.Add(L"F" + std::to_wstring(f), 111 + f, L"F" + std::to_wstring(f));
        return built;
    }();
    return tables;
}

std::wstring UpperCase(const StringW& text)
{
    // Upper-cases unit by unit with towupper; StringW's length sets the size of the copy.
    std::wstring upper(text.GetData(), static_cast<std::size_t>(text.GetLength()));
    for (wchar_t& character : upper)
        character = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(character)));
    return upper;
}

} // namespace

std::int32_t KeyNames::FindVirtualKey(const StringW& name)
{
    const auto& codes = GetTables().codes;
    // An exact, case-sensitive lookup of the whole name including "VKEY_"; an unknown name gives
    // 0.
    const auto found = codes.find(std::wstring(name.GetData(), static_cast<std::size_t>(name.GetLength())));
    return found != codes.end() ? found->second : 0;
}

StringW KeyNames::GetDisplayName(std::int32_t virtualKey)
{
    const auto& shown = GetTables().shown;
    const auto found = shown.find(virtualKey);
    // A code without a shown name, such as 8 or 9, gives an empty string.
    return found != shown.end() ? StringW(found->second.c_str()) : StringW();
}

StringW KeyNames::ToText(const KeyCode& code)
{
    std::wstring text;
    // Prefixes always come in the order Ctrl, Alt, Shift, Cmd.
    if (code.HasControl())
        text += L"Ctrl+";
    if (code.HasAlt())
        text += L"Alt+";
    if (code.HasShift())
        text += L"Shift+";
    if (code.HasWindowsKey())
        text += L"Cmd+";
    // A code marked as having no text shows only its modifier prefixes.
    if ((code.GetWords()[0] & KeyCode::NoTextBit) != 0)
        return StringW(text.c_str());
    if (code.GetVirtualKey() != 0)
        return StringW(text.c_str()) + GetDisplayName(code.GetVirtualKey());
    const std::uint32_t character = code.GetCharacter();
    // Control characters 1 to 26 show as Ctrl plus a letter (3 gives "Ctrl+C"), and printable
    // ASCII 33 to 126 shows as itself. Any other character, space included, adds nothing.
    if (character >= 1 && character <= 26)
        text += L"Ctrl+" + std::wstring(1, static_cast<wchar_t>(character + 64));
    else if (character >= 33 && character <= 126)
        text += static_cast<wchar_t>(character);
    return StringW(text.c_str());
}

KeyCode KeyNames::FromText(const StringW& text)
{
    const std::wstring upper = UpperCase(text);
    // Modifiers are found anywhere in the upper-cased text, as substrings.
    const bool control = upper.find(L"CTRL") != std::wstring::npos;
    const bool alt = upper.find(L"ALT") != std::wstring::npos;
    const bool shift = upper.find(L"SHIFT") != std::wstring::npos;
    // Characters carry only Alt into FromCharacter (64 is Alt in the modifier set); Control and
    // Shift are left out.
    const std::uint32_t characterModifiers = alt ? 64u : 0u;

    const auto name = upper.find(L"VKEY_");
    if (name != std::wstring::npos)
    {
        // Everything from "VKEY_" to the end is the name: "Ctrl+VKEY_F5" looks up "VKEY_F5" and
        // gives 116, down, with Control. An unknown name gives key 0.
        const std::int32_t key = FindVirtualKey(StringW(upper.substr(name).c_str()));
        std::uint32_t word0 =
            KeyCode::DownBit | (static_cast<std::uint32_t>(key & 0xFF) << KeyCode::VirtualKeyShift);
        word0 |= shift ? KeyCode::ShiftBit : 0u;
        word0 |= control ? KeyCode::ControlBit : 0u;
        word0 |= alt ? KeyCode::AltBit : 0u;
        // Key codes read from text carry no side bits and no native data.
        return KeyCode({word0, 0, 0});
    }
    const auto open = upper.find(L'[');
    if (open != std::wstring::npos)
    {
        const auto close = upper.find(L']');
        // Without a closing bracket the result is a bare down code.
        if (close == std::wstring::npos)
            return KeyCode({KeyCode::DownBit, 0, 0});
        std::uint32_t number = 0;
        // Reads the decimal digits right after '[' up to the first non-digit: "Alt+[65]" gives
        // character 65 with Alt.
        for (auto at = open + 1; at < upper.size() && std::iswdigit(static_cast<wint_t>(upper[at])); ++at)
            number = number * 10 + static_cast<std::uint32_t>(upper[at] - L'0');
        return KeyCode::FromCharacter(number, characterModifiers);
    }
    if (text.IsEmpty())
        return KeyCode({KeyCode::DownBit, 0, 0});
    // Otherwise the character is the last unit of the original text, not the upper-cased copy:
    // "Ctrl+a" gives 'a'.
    return KeyCode::FromCharacter(static_cast<std::uint32_t>(text.GetData()[text.GetLength() - 1]),
                                  characterModifiers);
}

} // namespace Orvo
