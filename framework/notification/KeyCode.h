#pragma once

#include "framework/notification/NotificationParams.h"

#include <cstdint>

namespace Orvo
{

// One keyboard event as the framework passes it on: which key or character, whether it went
// down, the modifiers held (in the words' own bits) and the native data of a key event. Built by
// the window bridge; compared by controls and hot-key tables with Matches.
class KeyCode
{
public:
    enum Bits : std::uint32_t
    {
        CharacterMask = 0xFFFF,
        VirtualKeyMask = 0xFF0000,
        VirtualKeyShift = 16,
        ControlBit = 1u << 24,
        ShiftBit = 1u << 25,
        AltBit = 1u << 26,
        WindowsBit = 1u << 27,
        Modifier4096Bit = 1u << 28,
        DownBit = 1u << 29,
        NoTextBit = 1u << 31,
    };

    KeyCode() = default;
    explicit KeyCode(const KeyCodeWords& words) : m_words(words) {}

    // From a key event: the Windows virtual key, down or up, the native data word and the modifier
    // set (1 Control, 8 Shift, 64 Alt, 512 Windows key, with their left and right bits).
    static KeyCode FromVirtualKey(std::int32_t virtualKey, bool down, std::uint32_t nativeData,
                                  std::uint32_t modifiers);
    // From a character event (a UTF-16 unit).
    static KeyCode FromCharacter(std::uint32_t character, std::uint32_t modifiers);

    const KeyCodeWords& GetWords() const { return m_words; }
    std::int32_t GetVirtualKey() const
    {
        return static_cast<std::int32_t>((m_words[0] & VirtualKeyMask) >> VirtualKeyShift);
    }
    std::uint32_t GetCharacter() const { return m_words[0] & CharacterMask; }
    bool IsDown() const { return (m_words[0] & DownBit) != 0; }
    bool HasControl() const { return (m_words[0] & ControlBit) != 0; }
    bool HasShift() const { return (m_words[0] & ShiftBit) != 0; }
    bool HasAlt() const { return (m_words[0] & AltBit) != 0; }
    bool HasWindowsKey() const { return (m_words[0] & WindowsBit) != 0; }
    // A key event of this virtual key, whatever the modifiers and direction.
    bool IsKey(std::int32_t virtualKey) const { return GetVirtualKey() == virtualKey; }

    // Equal words 0 for keys (and codes without text); characters may also differ in Control and
    // Shift. Words 1 and 2 are not compared.
    bool Matches(const KeyCode& other) const;

private:
    static std::uint32_t ModifierBits(std::uint32_t modifiers);
    static std::uint32_t SideBits(std::uint32_t modifiers);

    KeyCodeWords m_words{};
};

} // namespace Orvo
