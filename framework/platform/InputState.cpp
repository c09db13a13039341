#include "framework/platform/InputState.h"

#include "framework/platform/VirtualKeyMap.h"

#include <SDL.h>

#include <initializer_list>

namespace Orvo::Platform
{
namespace
{

constexpr int CapsLock = 0x14;
constexpr int NumLock = 0x90;
constexpr int ScrollLock = 0x91;

bool MouseButtonDown(int virtualKey)
{
    const Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
    switch (virtualKey)
    {
    case 0x01:
        return (buttons & SDL_BUTTON_LMASK) != 0;
    case 0x02:
        return (buttons & SDL_BUTTON_RMASK) != 0;
    case 0x04:
        return (buttons & SDL_BUTTON_MMASK) != 0;
    default:
        return false;
    }
}

} // namespace

InputState::KeyState InputState::Query(int virtualKey)
{
    KeyState state;
    if (virtualKey == 0x01 || virtualKey == 0x02 || virtualKey == 0x04)
    {
        state.down = MouseButtonDown(virtualKey);
        return state;
    }
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    const VirtualKeyMap::ScanCodes codes = VirtualKeyMap::ToSdlScanCodes(virtualKey);
    for (const int code : {codes.first, codes.second})
    {
        if (code > 0 && code < count && keys[code] != 0)
            state.down = true;
    }
    const SDL_Keymod mod = SDL_GetModState();
    if (virtualKey == CapsLock)
        state.toggled = (mod & KMOD_CAPS) != 0;
    else if (virtualKey == NumLock)
        state.toggled = (mod & KMOD_NUM) != 0;
    else if (virtualKey == ScrollLock)
        state.toggled = (mod & KMOD_SCROLL) != 0;
    return state;
}

} // namespace Orvo::Platform
