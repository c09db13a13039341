/*
 * Tests that premultiplying and unpremultiplying ARGB pixels, with alpha in the top byte, undo
 * each other as far as the integer arithmetic allows. Pixels that are already premultiplied, whose
 * colour channels never exceed alpha, must come back exactly. Straight pixels lose precision that
 * grows as alpha shrinks. A few fixed values pin down the exact results.
 */
#include "framework/renderer/PixelFormat.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Orvo
{
namespace
{

TEST(PixelFormatTest, PremultipliedPixelsSurviveTheRoundTripExactly)
{
    for (std::uint32_t alpha = 0; alpha < 256; ++alpha)
        for (std::uint32_t channel = 0; channel <= alpha; ++channel)
        {
            // Keeping channel <= alpha keeps both red and the green of alpha - channel within
            // alpha, as a premultiplied pixel must; alpha 200 with channel 150 gives 0xC896324B.
            const std::uint32_t premultiplied =
                alpha << 24 | channel << 16 | (alpha - channel) << 8 | channel / 2;
            ASSERT_EQ(PremultiplyPixel(UnpremultiplyPixel(premultiplied)), premultiplied)
                << std::hex << premultiplied;
        }
}

TEST(PixelFormatTest, StraightPixelsComeBackAsCloseAsAlphaAllows)
{
    for (std::uint32_t alpha = 0; alpha < 256; ++alpha)
        for (std::uint32_t channel = 0; channel < 256; ++channel)
        {
            const std::uint32_t straight = alpha << 24 | channel << 16 | (255 - channel) << 8 | 0x80;
            const std::uint32_t back = UnpremultiplyPixel(PremultiplyPixel(straight));
            if (alpha == 0)
            {
                // Nothing of a fully transparent pixel's colour survives premultiplication.
                ASSERT_EQ(back, 0u);
                continue;
            }
            ASSERT_EQ(back >> 24, alpha);
            // Unpremultiplying divides by alpha, so one step of the stored channel spreads over
            // about 255 / alpha straight steps, and half a step may be lost; alpha 1 allows 128,
            // alpha 128 allows ceil(0.996) = 1, and opaque pixels must match exactly.
            const double allowed = alpha == 255 ? 0.0 : std::ceil(127.5 / alpha);
            ASSERT_LE(std::abs(static_cast<int>((back >> 16) & 0xFF) - static_cast<int>(channel)), allowed);
        }
}

TEST(PixelFormatTest, KnownValues)
{
    // Full red at half alpha scales 0xFF by 0x80 / 255 to 0x80 and back; zero alpha clears every
    // channel, and an opaque pixel is unchanged.
    EXPECT_EQ(PremultiplyPixel(0x80FF0000u), 0x80800000u);
    EXPECT_EQ(UnpremultiplyPixel(0x80800000u), 0x80FF0000u);
    EXPECT_EQ(PremultiplyPixel(0x00FFFFFFu), 0u);
    EXPECT_EQ(PremultiplyPixel(0xFF123456u), 0xFF123456u);
}

} // namespace
} // namespace Orvo
