/*
 * Checks how DisplayDensity turns the Xft.dpi entry of X resources, and a GDK scale string, into a
 * display scale. A result of std::nullopt means no scale could be taken.
 */
#include "framework/platform/DisplayDensity.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace Orvo::Platform
{
namespace
{

TEST(DisplayDensityTest, XftDpiGivesTheScaleInQuarterSteps)
{
    struct Case
    {
        std::string resources;
        std::optional<double> scale;
    };
    // The scale is dpi divided by 96, rounded to a quarter step. So 192 gives 2.0, 144 gives 1.5,
    // 120 gives 1.25, and 100 (1.04) rounds to 1.0; 9999 is capped at 4.0. The key must match
    // Xft.dpi exactly and may sit on any line. A missing or non-numeric value gives nothing.
    const Case cases[] = {
        {"Xft.dpi:\t192\n", 2.0},
        {"Xcursor.size:\t24\nXft.dpi:\t144\nXft.hinting:\t1\n", 1.5},
        {"Xft.dpi: 120", 1.25},
        {"Xft.dpi:\t96\n", 1.0},
        {"Xft.dpi:\t100\n", 1.0},
        // Screens below 96 dots per inch keep the skins as drawn.
        {"Xft.dpi:\t72\n", std::nullopt},
        {"Xft.dpi:\t9999\n", 4.0},
        {"Xft.dpi:\tlarge\n", std::nullopt},
        {"Xft.dpi:\n", std::nullopt},
        {"Xft.dpix:\t192\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.resources);
        EXPECT_EQ(DisplayDensity::ScaleFromXResources(c.resources), c.scale);
    }
}

TEST(DisplayDensityTest, GdkScaleIsAWholeFactor)
{
    struct Case
    {
        const char* text;
        std::optional<double> scale;
    };
    // Only the whole numbers 1 to 4 are accepted. Zero, five, fractions, negatives, trailing text,
    // the empty string and an unset (null) value give no scale.
    const Case cases[] = {
        {"2", 2.0},           {"1", 1.0},
        {"4", 4.0},           {"0", std::nullopt},
        {"5", std::nullopt},  {"1.5", std::nullopt},
        {"", std::nullopt},   {nullptr, std::nullopt},
        {"-2", std::nullopt}, {"2x", std::nullopt},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text != nullptr ? c.text : "(unset)");
        EXPECT_EQ(DisplayDensity::ScaleFromGdkScale(c.text), c.scale);
    }
}

} // namespace
} // namespace Orvo::Platform
