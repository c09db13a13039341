/*
 * Checks ToARGB: zero-alpha white maps to NoColorARGB, channels round (0.5 to 0x80) and clamp (2.0
 * to 0xFF, -1.0 to 0), and FromARGB round-trips.
 */
#include "framework/renderer/LColor.h"

#include <gtest/gtest.h>

namespace Orvo
{
namespace
{

TEST(LColorTest, ToARGBPacksRoundsAndClamps)
{
    EXPECT_EQ(ToARGB({1.0f, 1.0f, 1.0f, 0.0f}), NoColorARGB);
    EXPECT_EQ(ToARGB({1.0f, 0.0f, 0.0f, 1.0f}), 0xFFFF0000u);
    EXPECT_EQ(ToARGB({0.5f, 2.0f, -1.0f, 0.5f}), 0x8080FF00u);
    EXPECT_EQ(ToARGB(FromARGB(0x12345678u)), 0x12345678u);
}

} // namespace
} // namespace Orvo
