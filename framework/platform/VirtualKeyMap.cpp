#include "framework/platform/VirtualKeyMap.h"

#include <SDL.h>

#include <array>
#include <utility>

namespace Orvo::Platform
{
namespace
{

// Keys whose SDL key code is not a letter, digit, function or keypad-digit range.
constexpr auto KeyTable = std::to_array<std::pair<SDL_Keycode, int>>({
    {SDLK_BACKSPACE, 0x08},    {SDLK_TAB, 0x09},          {SDLK_CLEAR, 0x0C},        {SDLK_RETURN, 0x0D},
    {SDLK_KP_ENTER, 0x0D},     {SDLK_LSHIFT, 0x10},       {SDLK_RSHIFT, 0x10},       {SDLK_LCTRL, 0x11},
    {SDLK_RCTRL, 0x11},        {SDLK_LALT, 0x12},         {SDLK_RALT, 0x12},         {SDLK_PAUSE, 0x13},
    {SDLK_CAPSLOCK, 0x14},     {SDLK_ESCAPE, 0x1B},       {SDLK_SPACE, 0x20},        {SDLK_PAGEUP, 0x21},
    {SDLK_PAGEDOWN, 0x22},     {SDLK_END, 0x23},          {SDLK_HOME, 0x24},         {SDLK_LEFT, 0x25},
    {SDLK_UP, 0x26},           {SDLK_RIGHT, 0x27},        {SDLK_DOWN, 0x28},         {SDLK_SELECT, 0x29},
    {SDLK_EXECUTE, 0x2B},      {SDLK_PRINTSCREEN, 0x2C},  {SDLK_INSERT, 0x2D},       {SDLK_DELETE, 0x2E},
    {SDLK_HELP, 0x2F},         {SDLK_LGUI, 0x5B},         {SDLK_RGUI, 0x5C},         {SDLK_APPLICATION, 0x5D},
    {SDLK_MENU, 0x5D},         {SDLK_SLEEP, 0x5F},        {SDLK_KP_MULTIPLY, 0x6A},  {SDLK_KP_PLUS, 0x6B},
    {SDLK_KP_COMMA, 0x6C},     {SDLK_KP_MINUS, 0x6D},     {SDLK_KP_PERIOD, 0x6E},    {SDLK_KP_DECIMAL, 0x6E},
    {SDLK_KP_DIVIDE, 0x6F},    {SDLK_NUMLOCKCLEAR, 0x90}, {SDLK_SCROLLLOCK, 0x91},   {SDLK_AC_BACK, 0xA6},
    {SDLK_AC_FORWARD, 0xA7},   {SDLK_AC_REFRESH, 0xA8},   {SDLK_AC_STOP, 0xA9},      {SDLK_AC_SEARCH, 0xAA},
    {SDLK_AC_BOOKMARKS, 0xAB}, {SDLK_AC_HOME, 0xAC},      {SDLK_AUDIOMUTE, 0xAD},    {SDLK_VOLUMEDOWN, 0xAE},
    {SDLK_VOLUMEUP, 0xAF},     {SDLK_AUDIONEXT, 0xB0},    {SDLK_AUDIOPREV, 0xB1},    {SDLK_AUDIOSTOP, 0xB2},
    {SDLK_AUDIOPLAY, 0xB3},    {SDLK_MAIL, 0xB4},         {SDLK_MEDIASELECT, 0xB5},  {SDLK_APP1, 0xB6},
    {SDLK_APP2, 0xB7},         {SDLK_SEMICOLON, 0xBA},    {SDLK_EQUALS, 0xBB},       {SDLK_COMMA, 0xBC},
    {SDLK_MINUS, 0xBD},        {SDLK_PERIOD, 0xBE},       {SDLK_SLASH, 0xBF},        {SDLK_BACKQUOTE, 0xC0},
    {SDLK_LEFTBRACKET, 0xDB},  {SDLK_BACKSLASH, 0xDC},    {SDLK_RIGHTBRACKET, 0xDD}, {SDLK_QUOTE, 0xDE},
    {SDLK_CANCEL, 0x03},       {SDLK_SEPARATOR, 0x6C},    {SDLK_CRSEL, 0xF7},
});

// Side-specific and generic modifier keys, which SDL only knows by side.
constexpr auto ModifierScanCodes = std::to_array<std::pair<int, VirtualKeyMap::ScanCodes>>({
    {0x10, {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT}},
    {0x11, {SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL}},
    {0x12, {SDL_SCANCODE_LALT, SDL_SCANCODE_RALT}},
    {0xA0, {SDL_SCANCODE_LSHIFT, 0}},
    {0xA1, {SDL_SCANCODE_RSHIFT, 0}},
    {0xA2, {SDL_SCANCODE_LCTRL, 0}},
    {0xA3, {SDL_SCANCODE_RCTRL, 0}},
    {0xA4, {SDL_SCANCODE_LALT, 0}},
    {0xA5, {SDL_SCANCODE_RALT, 0}},
});

} // namespace

int VirtualKeyMap::FromSdl(int keycode, int scancode)
{
    if (keycode >= SDLK_a && keycode <= SDLK_z)
        return 'A' + (keycode - SDLK_a);
    if (keycode >= SDLK_0 && keycode <= SDLK_9)
        return keycode;
    if (keycode >= SDLK_F1 && keycode <= SDLK_F12)
        return 0x70 + (keycode - SDLK_F1);
    if (keycode >= SDLK_F13 && keycode <= SDLK_F24)
        return 0x7C + (keycode - SDLK_F13);
    if (keycode >= SDLK_KP_1 && keycode <= SDLK_KP_9)
        return 0x61 + (keycode - SDLK_KP_1);
    if (keycode == SDLK_KP_0)
        return 0x60;
    for (const auto& [sdl, virtualKey] : KeyTable)
    {
        if (sdl == keycode)
            return virtualKey;
    }
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return 'A' + (scancode - SDL_SCANCODE_A);
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return '1' + (scancode - SDL_SCANCODE_1);
    if (scancode == SDL_SCANCODE_0)
        return '0';
    return 0;
}

VirtualKeyMap::ScanCodes VirtualKeyMap::ToSdlScanCodes(int virtualKey)
{
    for (const auto& [key, scanCodes] : ModifierScanCodes)
    {
        if (key == virtualKey)
            return scanCodes;
    }
    for (int scancode = SDL_SCANCODE_UNKNOWN + 1; scancode < SDL_NUM_SCANCODES; ++scancode)
    {
        const auto code = static_cast<SDL_Scancode>(scancode);
        if (FromSdl(SDL_GetKeyFromScancode(code), scancode) == virtualKey)
            return {scancode, 0};
    }
    return {};
}

} // namespace Orvo::Platform
