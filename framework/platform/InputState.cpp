/*
 * Answers live key and mouse-button queries from SDL's mouse, keyboard and modifier state, taking
 * Windows virtual-key numbers. Mouse buttons are read from the mouse state; other keys are turned
 * into up to two SDL scancodes by VirtualKeyMap and looked up in the keyboard table.
 */
#include "framework/platform/InputState.h"

#include "framework/platform/InputCodes.h"
#include "framework/platform/VirtualKeyMap.h"

#include <SDL.h>

#include <initializer_list>

namespace Orvo::Platform
{
namespace
{

bool MouseButtonDown(int virtualKey)
{
    const Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
    switch (virtualKey)
    {
    case VirtualKey::LeftButton:
        return (buttons & SDL_BUTTON_LMASK) != 0;
    case VirtualKey::RightButton:
        return (buttons & SDL_BUTTON_RMASK) != 0;
    case VirtualKey::MiddleButton:
        return (buttons & SDL_BUTTON_MMASK) != 0;
    default:
        return false;
    }
}

} // namespace

InputState::KeyState InputState::Query(int virtualKey)
{
    KeyState state;
    if (virtualKey == VirtualKey::LeftButton || virtualKey == VirtualKey::RightButton ||
        virtualKey == VirtualKey::MiddleButton)
    {
        // A mouse button never reports a toggle.
        state.down = MouseButtonDown(virtualKey);
        return state;
    }
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    const VirtualKeyMap::ScanCodes codes = VirtualKeyMap::ToSdlScanCodes(virtualKey);
    for (const int code : {codes.first, codes.second})
    {
        // Any one held scancode of the pair makes the key down; codes of 0 or beyond the table's
        // length are skipped.
        if (code > 0 && code < count && keys[code] != 0)
            state.down = true;
    }
    const SDL_Keymod mod = SDL_GetModState();
    // Only the three lock keys get a toggle, taken from SDL's modifier state; every other key
    // leaves it false.
    if (virtualKey == VirtualKey::CapsLock)
        state.toggled = (mod & KMOD_CAPS) != 0;
    else if (virtualKey == VirtualKey::NumLock)
        state.toggled = (mod & KMOD_NUM) != 0;
    else if (virtualKey == VirtualKey::ScrollLock)
        state.toggled = (mod & KMOD_SCROLL) != 0;
    return state;
}

InputState::Point InputState::PointerPosition()
{
    Point point;
    // SDL_GetGlobalMouseState gives desktop coordinates, not ones relative to a window.
    SDL_GetGlobalMouseState(&point.x, &point.y);
    return point;
}

} // namespace Orvo::Platform
