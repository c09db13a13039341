/*
 * Tests the mapping from SDL key and scancode pairs to Windows virtual-key numbers, and back from
 * virtual keys to SDL scancodes.
 */
#include "framework/platform/VirtualKeyMap.h"

#include <gtest/gtest.h>

#include <SDL.h>

namespace Orvo::Platform
{
namespace
{

TEST(VirtualKeyMapTest, SdlKeysBecomeWindowsVirtualKeys)
{
    // Letters and digits map to the values listed here, 65 to 90 and 48 to 57. A layout-specific
    // key falls back to its scancode, and an unknown key gives 0.
    const struct
    {
        SDL_Keycode key;
        SDL_Scancode scancode;
        int virtualKey;
    } cases[] = {
        {SDLK_a, SDL_SCANCODE_A, 65},
        {SDLK_z, SDL_SCANCODE_Z, 90},
        {SDLK_0, SDL_SCANCODE_0, 48},
        {SDLK_9, SDL_SCANCODE_9, 57},
        {SDLK_F1, SDL_SCANCODE_F1, 112},
        {SDLK_F24, SDL_SCANCODE_F24, 135},
        {SDLK_KP_0, SDL_SCANCODE_KP_0, 96},
        {SDLK_KP_9, SDL_SCANCODE_KP_9, 105},
        {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, 33},
        {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 34},
        {SDLK_LALT, SDL_SCANCODE_LALT, 18},
        {SDLK_RCTRL, SDL_SCANCODE_RCTRL, 17},
        {SDLK_DELETE, SDL_SCANCODE_DELETE, 46},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, 13},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 27},
        {SDLK_LGUI, SDL_SCANCODE_LGUI, 91},
        {SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, 111},
        {SDLK_NUMLOCKCLEAR, SDL_SCANCODE_NUMLOCKCLEAR, 144},
        {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, 186},
        {SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, 222},
        {SDLK_AUDIOPLAY, SDL_SCANCODE_AUDIOPLAY, 179},
        {SDLK_AC_BACK, SDL_SCANCODE_AC_BACK, 166},
        // A Cyrillic layout: the letter key falls back to its position.
        {0x0444, SDL_SCANCODE_A, 65},
        {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VirtualKeyMap::FromSdl(c.key, c.scancode), c.virtualKey) << SDL_GetKeyName(c.key);
}

TEST(VirtualKeyMapTest, GenericModifiersStandForBothSides)
{
    // A generic modifier yields the left and the right scancode as the pair.
    const auto shift = VirtualKeyMap::ToSdlScanCodes(0x10);
    EXPECT_EQ(shift.first, SDL_SCANCODE_LSHIFT);
    EXPECT_EQ(shift.second, SDL_SCANCODE_RSHIFT);
    EXPECT_EQ(VirtualKeyMap::ToSdlScanCodes(0xA5).first, SDL_SCANCODE_RALT);
    // A side-specific code yields a single scancode, with 0 as the second member.
    EXPECT_EQ(VirtualKeyMap::ToSdlScanCodes(0xA5).second, 0);
}

} // namespace
} // namespace Orvo::Platform
