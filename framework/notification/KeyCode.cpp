/*
 * Packs key and character events into KeyCode words. Word 0 holds the character or virtual key,
 * the down bit and the generic modifier bits; word 1 holds the left and right modifier bits; word
 * 2 holds the native data. Matches looks at word 0 only.
 */
#include "framework/notification/KeyCode.h"

#include "framework/platform/InputCodes.h"

namespace Orvo
{

namespace
{

bool Has(std::uint32_t modifiers, unsigned both, unsigned side)
{
    // A side counts only together with its generic modifier bit.
    return (modifiers & both) != 0 && (modifiers & side) != 0;
}

} // namespace

std::uint32_t KeyCode::ModifierBits(std::uint32_t modifiers)
{
    namespace Modifier = Platform::Modifier;
    std::uint32_t bits = 0;
    if (modifiers & Modifier::Control)
        bits |= ControlBit;
    if (modifiers & Modifier::Shift)
        bits |= ShiftBit;
    if (modifiers & Modifier::Alt)
        bits |= AltBit;
    if (modifiers & Modifier::Windows)
        bits |= WindowsBit;
    if (modifiers & 4096u)
        bits |= Modifier4096Bit;
    return bits;
}

std::uint32_t KeyCode::SideBits(std::uint32_t modifiers)
{
    namespace Modifier = Platform::Modifier;
    std::uint32_t bits = 0;
    // Bits 0 to 7 of word 1: left and right Shift, Control, Alt and Windows key, in turn.
    bits |= Has(modifiers, Modifier::Shift, Modifier::LeftShift) ? 1u << 0 : 0u;
    bits |= Has(modifiers, Modifier::Shift, Modifier::RightShift) ? 1u << 1 : 0u;
    bits |= Has(modifiers, Modifier::Control, Modifier::LeftControl) ? 1u << 2 : 0u;
    bits |= Has(modifiers, Modifier::Control, Modifier::RightControl) ? 1u << 3 : 0u;
    bits |= Has(modifiers, Modifier::Alt, Modifier::LeftAlt) ? 1u << 4 : 0u;
    bits |= Has(modifiers, Modifier::Alt, Modifier::RightAlt) ? 1u << 5 : 0u;
    bits |= Has(modifiers, Modifier::Windows, Modifier::LeftWindows) ? 1u << 6 : 0u;
    bits |= Has(modifiers, Modifier::Windows, Modifier::RightWindows) ? 1u << 7 : 0u;
    return bits;
}

KeyCode KeyCode::FromVirtualKey(std::int32_t virtualKey, bool down, std::uint32_t nativeData,
                                std::uint32_t modifiers)
{
    // Only the key's low 8 bits are kept: virtual key 0x25 becomes 0x250000.
    std::uint32_t word0 = (static_cast<std::uint32_t>(virtualKey) & 0xFF) << VirtualKeyShift;
    if (down)
        word0 |= DownBit;
    word0 |= ModifierBits(modifiers);
    return KeyCode({word0, SideBits(modifiers), nativeData});
}

KeyCode KeyCode::FromCharacter(std::uint32_t character, std::uint32_t modifiers)
{
    // Character codes get no down bit and no native data; the character keeps its low 16 bits.
    return KeyCode({(character & CharacterMask) | ModifierBits(modifiers), SideBits(modifiers), 0});
}

bool KeyCode::Matches(const KeyCode& other) const
{
    const std::uint32_t a = m_words[0];
    const std::uint32_t b = other.m_words[0];
    if (a == b)
        return true;
    // A key, or a code without text, must match exactly. Two characters match when they differ
    // only in Control or Shift, such as 'a' with and without Control.
    const bool exact = ((a | b) & (VirtualKeyMask | NoTextBit)) != 0;
    if (exact)
        return false;
    const std::uint32_t loose = ~(ControlBit | ShiftBit);
    return (a & loose) == (b & loose);
}

} // namespace Orvo
