/*
 * Tests how KeyCode packs a key event or a typed character into three words, and how two codes are
 * compared. For keys, word 0 holds the virtual key from bit 16 up, with the direction and the
 * generic modifier bits. Word 1 holds side-specific modifier bits. Word 2 holds the third argument
 * of FromVirtualKey unchanged. For characters, word 0 holds the character itself in its low bits,
 * and word 2 stays zero. Matches compares keys exactly on word 0 but lets characters differ in
 * Control and Shift.
 */
#include "framework/notification/KeyCode.h"

#include "framework/platform/InputCodes.h"

#include <gtest/gtest.h>

namespace Orvo
{
namespace
{

namespace Modifier = Platform::Modifier;
namespace VirtualKey = Platform::VirtualKey;

TEST(KeyCodeTest, WordsFromAKeyEvent)
{
    // The modifier mask mixes generic bits, side bits and 4096u, which KeyCode keeps as a bit of
    // its own in word 0.
    const KeyCode code = KeyCode::FromVirtualKey(VirtualKey::Tab, true, 0x000F0001,
                                                 Modifier::Shift | Modifier::LeftShift | Modifier::Control |
                                                     Modifier::RightControl | 4096u);
    // Tab is 0x09, so its key part is 0x09 << 16 = 0x90000; the side bits do not appear in this
    // word.
    EXPECT_EQ(code.GetWords()[0], (0x09u << 16) | KeyCode::DownBit | KeyCode::ControlBit | KeyCode::ShiftBit |
                                      KeyCode::Modifier4096Bit);
    EXPECT_EQ(code.GetWords()[1], (1u << 0) | (1u << 3)); // left Shift, right Control
    EXPECT_EQ(code.GetWords()[2], 0x000F0001u);
    EXPECT_TRUE(code.IsKey(VirtualKey::Tab));
    EXPECT_TRUE(code.IsDown());
    EXPECT_TRUE(code.HasShift());
    EXPECT_FALSE(code.HasAlt());
    // A release with no modifiers leaves the down bit clear.
    EXPECT_FALSE(KeyCode::FromVirtualKey(VirtualKey::Tab, false, 0, 0).IsDown());
}

TEST(KeyCodeTest, SideBitsNeedTheirGenericBit)
{
    // A side bit alone, without the generic modifier, says nothing.
    EXPECT_EQ(KeyCode::FromVirtualKey(VirtualKey::Return, true, 0, Modifier::LeftAlt).GetWords()[1], 0u);
    // Once the generic Windows bit is present, RightWindows is kept as bit 7 of word 1.
    EXPECT_EQ(KeyCode::FromVirtualKey(VirtualKey::Return, true, 0, Modifier::Windows | Modifier::RightWindows)
                  .GetWords()[1],
              1u << 7);
}

TEST(KeyCodeTest, WordsFromACharacter)
{
    // LeftAlt is given with Alt, yet only AltBit shows in word 0 below.
    const KeyCode code = KeyCode::FromCharacter(0x00E9, Modifier::Alt | Modifier::LeftAlt);
    EXPECT_EQ(code.GetWords()[0], 0x00E9u | KeyCode::AltBit);
    EXPECT_EQ(code.GetCharacter(), 0x00E9u);
    // A character code has no key part, so GetVirtualKey reads 0 from the empty bits above the
    // character.
    EXPECT_EQ(code.GetVirtualKey(), 0);
    EXPECT_FALSE(code.IsDown());
    // A character takes no extra value, so word 2 is zero.
    EXPECT_EQ(code.GetWords()[2], 0u);
}

TEST(KeyCodeTest, Matching)
{
    // Each case pairs two codes with the expected result of Matches.
    const struct
    {
        KeyCode a;
        KeyCode b;
        bool match;
    } cases[] = {
        // Characters may differ in Control and Shift only.
        {KeyCode::FromCharacter('a', 0), KeyCode::FromCharacter('a', Modifier::Shift), true},
        {KeyCode::FromCharacter('a', 0), KeyCode::FromCharacter('a', Modifier::Control), true},
        {KeyCode::FromCharacter('a', 0), KeyCode::FromCharacter('a', Modifier::Alt), false},
        {KeyCode::FromCharacter('a', 0), KeyCode::FromCharacter('b', 0), false},
        // Keys must be equal, modifiers and direction included; words 1 and 2 do not count.
        {KeyCode::FromVirtualKey(VirtualKey::F5, true, 1, 0),
         KeyCode::FromVirtualKey(VirtualKey::F5, true, 2, 0), true},
        {KeyCode::FromVirtualKey(VirtualKey::F5, true, 0, 0),
         KeyCode::FromVirtualKey(VirtualKey::F5, true, 0, Modifier::Shift), false},
        {KeyCode::FromVirtualKey(VirtualKey::F5, true, 0, 0),
         KeyCode::FromVirtualKey(VirtualKey::F5, false, 0, 0), false},
        {KeyCode::FromVirtualKey(VirtualKey::Control, true, 0, Modifier::Control | Modifier::LeftControl),
         KeyCode::FromVirtualKey(VirtualKey::Control, true, 0, Modifier::Control | Modifier::RightControl),
         true},
        // A code without text compares exactly, like a key.
        {KeyCode({'a' | KeyCode::NoTextBit, 0, 0}),
         KeyCode({'a' | KeyCode::NoTextBit | KeyCode::ShiftBit, 0, 0}), false},
    };
    // Each pair is checked in both orders, so Matches must give the same answer both ways.
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.a.Matches(c.b), c.match) << std::hex << c.a.GetWords()[0] << " " << c.b.GetWords()[0];
        EXPECT_EQ(c.b.Matches(c.a), c.match) << std::hex << c.a.GetWords()[0] << " " << c.b.GetWords()[0];
    }
}

} // namespace
} // namespace Orvo
