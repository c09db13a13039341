/*
 * Turns SDL key events into the framework's virtual keys, and turns virtual keys back into SDL
 * scan codes for held-key queries. FromSdl tries the contiguous letter, digit, function and keypad
 * ranges by key code first. It then searches KeyTable, and last falls back to the key's position
 * by scan code. ToSdlScanCodes takes modifiers from ModifierScanCodes. For any other key it
 * searches every scan code, asks SDL which key code the current layout gives it, and runs that
 * through FromSdl, so both directions use the same mapping.
 */
#include "framework/platform/VirtualKeyMap.h"

#include "framework/platform/InputCodes.h"

#include <SDL.h>

#include <array>
#include <utility>

namespace Orvo::Platform
{
namespace
{

// Keys whose SDL key code is not a letter, digit, function or keypad-digit range.
constexpr auto KeyTable = std::to_array<std::pair<SDL_Keycode, int>>({
    {SDLK_BACKSPACE, VirtualKey::Back},
    {SDLK_TAB, VirtualKey::Tab},
    {SDLK_CLEAR, VirtualKey::Clear},
    {SDLK_RETURN, VirtualKey::Return},
    {SDLK_KP_ENTER, VirtualKey::Return},
    {SDLK_LSHIFT, VirtualKey::Shift},
    {SDLK_RSHIFT, VirtualKey::Shift},
    {SDLK_LCTRL, VirtualKey::Control},
    {SDLK_RCTRL, VirtualKey::Control},
    {SDLK_LALT, VirtualKey::Alt},
    {SDLK_RALT, VirtualKey::Alt},
    {SDLK_PAUSE, VirtualKey::Pause},
    {SDLK_CAPSLOCK, VirtualKey::CapsLock},
    {SDLK_ESCAPE, VirtualKey::Escape},
    {SDLK_SPACE, VirtualKey::Space},
    {SDLK_PAGEUP, VirtualKey::PageUp},
    {SDLK_PAGEDOWN, VirtualKey::PageDown},
    {SDLK_END, VirtualKey::End},
    {SDLK_HOME, VirtualKey::Home},
    {SDLK_LEFT, VirtualKey::Left},
    {SDLK_UP, VirtualKey::Up},
    {SDLK_RIGHT, VirtualKey::Right},
    {SDLK_DOWN, VirtualKey::Down},
    {SDLK_SELECT, VirtualKey::Select},
    {SDLK_EXECUTE, VirtualKey::Execute},
    {SDLK_PRINTSCREEN, VirtualKey::PrintScreen},
    {SDLK_INSERT, VirtualKey::Insert},
    {SDLK_DELETE, VirtualKey::Delete},
    {SDLK_HELP, VirtualKey::Help},
    {SDLK_LGUI, VirtualKey::LeftWindows},
    {SDLK_RGUI, VirtualKey::RightWindows},
    {SDLK_APPLICATION, VirtualKey::Apps},
    {SDLK_MENU, VirtualKey::Apps},
    {SDLK_SLEEP, VirtualKey::Sleep},
    {SDLK_KP_MULTIPLY, VirtualKey::Multiply},
    {SDLK_KP_PLUS, VirtualKey::Add},
    {SDLK_KP_COMMA, VirtualKey::Separator},
    {SDLK_KP_MINUS, VirtualKey::Subtract},
    {SDLK_KP_PERIOD, VirtualKey::Decimal},
    {SDLK_KP_DECIMAL, VirtualKey::Decimal},
    {SDLK_KP_DIVIDE, VirtualKey::Divide},
    {SDLK_NUMLOCKCLEAR, VirtualKey::NumLock},
    {SDLK_SCROLLLOCK, VirtualKey::ScrollLock},
    {SDLK_AC_BACK, VirtualKey::BrowserBack},
    {SDLK_AC_FORWARD, VirtualKey::BrowserForward},
    {SDLK_AC_REFRESH, VirtualKey::BrowserRefresh},
    {SDLK_AC_STOP, VirtualKey::BrowserStop},
    {SDLK_AC_SEARCH, VirtualKey::BrowserSearch},
    {SDLK_AC_BOOKMARKS, VirtualKey::BrowserFavorites},
    {SDLK_AC_HOME, VirtualKey::BrowserHome},
    {SDLK_AUDIOMUTE, VirtualKey::VolumeMute},
    {SDLK_VOLUMEDOWN, VirtualKey::VolumeDown},
    {SDLK_VOLUMEUP, VirtualKey::VolumeUp},
    {SDLK_AUDIONEXT, VirtualKey::MediaNextTrack},
    {SDLK_AUDIOPREV, VirtualKey::MediaPreviousTrack},
    {SDLK_AUDIOSTOP, VirtualKey::MediaStop},
    {SDLK_AUDIOPLAY, VirtualKey::MediaPlayPause},
    {SDLK_MAIL, VirtualKey::LaunchMail},
    {SDLK_MEDIASELECT, VirtualKey::LaunchMediaSelect},
    {SDLK_APP1, VirtualKey::LaunchApp1},
    {SDLK_APP2, VirtualKey::LaunchApp2},
    {SDLK_SEMICOLON, VirtualKey::Semicolon},
    {SDLK_EQUALS, VirtualKey::Plus},
    {SDLK_COMMA, VirtualKey::Comma},
    {SDLK_MINUS, VirtualKey::Minus},
    {SDLK_PERIOD, VirtualKey::Period},
    {SDLK_SLASH, VirtualKey::Slash},
    {SDLK_BACKQUOTE, VirtualKey::BackQuote},
    {SDLK_LEFTBRACKET, VirtualKey::LeftBracket},
    {SDLK_BACKSLASH, VirtualKey::Backslash},
    {SDLK_RIGHTBRACKET, VirtualKey::RightBracket},
    {SDLK_QUOTE, VirtualKey::Quote},
    {SDLK_CANCEL, VirtualKey::Cancel},
    {SDLK_SEPARATOR, VirtualKey::Separator},
    {SDLK_CRSEL, VirtualKey::CrSel},
});

// Side-specific and generic modifier keys, which SDL only knows by side.
constexpr auto ModifierScanCodes = std::to_array<std::pair<int, VirtualKeyMap::ScanCodes>>({
    {VirtualKey::Shift, {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT}},
    {VirtualKey::Control, {SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL}},
    {VirtualKey::Alt, {SDL_SCANCODE_LALT, SDL_SCANCODE_RALT}},
    {VirtualKey::LeftShift, {SDL_SCANCODE_LSHIFT, 0}},
    {VirtualKey::RightShift, {SDL_SCANCODE_RSHIFT, 0}},
    {VirtualKey::LeftControl, {SDL_SCANCODE_LCTRL, 0}},
    {VirtualKey::RightControl, {SDL_SCANCODE_RCTRL, 0}},
    {VirtualKey::LeftAlt, {SDL_SCANCODE_LALT, 0}},
    {VirtualKey::RightAlt, {SDL_SCANCODE_RALT, 0}},
});

} // namespace

int VirtualKeyMap::FromSdl(int keycode, int scancode)
{
    // Key codes are tested before scan codes so that the layout decides. On an AZERTY layout the
    // key in the Q position yields SDLK_a and so KeyA. Example: SDLK_c gives KeyA + 2.
    if (keycode >= SDLK_a && keycode <= SDLK_z)
        return VirtualKey::KeyA + (keycode - SDLK_a);
    if (keycode >= SDLK_0 && keycode <= SDLK_9)
        return VirtualKey::Key0 + (keycode - SDLK_0);
    // F1 to F12 and F13 to F24 are matched as two separate runs, each offset from its own first
    // key: SDLK_F14 gives F13 + 1.
    if (keycode >= SDLK_F1 && keycode <= SDLK_F12)
        return VirtualKey::F1 + (keycode - SDLK_F1);
    if (keycode >= SDLK_F13 && keycode <= SDLK_F24)
        return VirtualKey::F13 + (keycode - SDLK_F13);
    // Keypad 0 is matched on its own because SDL orders it after keypad 9, not before keypad 1.
    if (keycode >= SDLK_KP_1 && keycode <= SDLK_KP_9)
        return VirtualKey::Numpad1 + (keycode - SDLK_KP_1);
    if (keycode == SDLK_KP_0)
        return VirtualKey::Numpad0;
    // A linear search where the first match wins. Several SDL codes share one virtual key: both
    // Return keys give Return, and left and right Shift, Control and Alt lose their side.
    for (const auto& [sdl, virtualKey] : KeyTable)
    {
        if (sdl == keycode)
            return virtualKey;
    }
    // Reached only when the key code names no known key, as for the letters of a Cyrillic or Greek
    // layout; the key in the A position then still gives KeyA. Digits work the same way, and 0 is
    // again matched alone because its scan code follows 9.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return VirtualKey::KeyA + (scancode - SDL_SCANCODE_A);
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return VirtualKey::Key1 + (scancode - SDL_SCANCODE_1);
    if (scancode == SDL_SCANCODE_0)
        return VirtualKey::Key0;
    // Punctuation and other keys whose key codes are unmapped get no position fallback and end
    // here.
    return 0;
}

VirtualKeyMap::ScanCodes VirtualKeyMap::ToSdlScanCodes(int virtualKey)
{
    // Checked first because the search below can never find these. FromSdl folds both shift keys
    // into Shift, so LeftShift has no scan code that maps to it, and a search for the generic
    // Shift would find only the left key.
    for (const auto& [key, scanCodes] : ModifierScanCodes)
    {
        if (key == virtualKey)
            return scanCodes;
    }
    // Starts above SDL_SCANCODE_UNKNOWN, whose value 0 doubles as the empty slot in ScanCodes.
    // Each step asks SDL which key the current layout puts at that position, so on AZERTY, KeyA
    // resolves to the Q-position scan code. The first match wins, and the second slot stays 0.
    for (int scancode = SDL_SCANCODE_UNKNOWN + 1; scancode < SDL_NUM_SCANCODES; ++scancode)
    {
        const auto code = static_cast<SDL_Scancode>(scancode);
        if (FromSdl(SDL_GetKeyFromScancode(code), scancode) == virtualKey)
            return {scancode, 0};
    }
    // Both slots 0: no scan code under the current layout maps to this key.
    return {};
}

} // namespace Orvo::Platform
