#pragma once

#include "framework/notification/KeyCode.h"
#include "framework/utilities/StringT.h"

#include <cstdint>

namespace Orvo
{

// The textual side of key codes: the "VKEY_" names that string tables bind hot keys with, the
// names shown beside menu items, and conversions both ways. The name tables are process-wide,
// built on first use on the user-interface thread.
class KeyNames
{
public:
    // The virtual key of a name such as "VKEY_PAGEUP" (upper case); 0 when there is none.
    static std::int32_t FindVirtualKey(const StringW& name);
    // "Page Up" for 33; empty when the key has no shown name.
    static StringW GetDisplayName(std::int32_t virtualKey);

    // "Ctrl+Alt+Shift+Cmd+" as held, then the key's shown name or the character.
    static StringW ToText(const KeyCode& code);
    // "ctrl+alt+vkey_delete", "Shift+[65]", "Alt+x": a key-down code; only Alt counts outside
    // "VKEY_" names.
    static KeyCode FromText(const StringW& text);
};

} // namespace Orvo
