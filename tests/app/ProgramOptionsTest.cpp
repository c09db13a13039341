/*
 * These tests feed ProgramOptions' two static checks with tables of cases. FindMistake takes the
 * whole argument list and returns an empty string when every argument is an accepted option.
 * Otherwise it returns a message naming the first bad argument. ParseScale returns a number only
 * for plain decimal text within 0.5 to 4.
 */
#include "app/ProgramOptions.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Tavik
{
namespace
{

TEST(ProgramOptionsTest, OnlyTheOptionsOfTheUsageWithValuesTheyTakePass)
{
    struct Case
    {
        std::vector<std::string> arguments;
        const char* mistake; // empty: none
    };
    // The accepted forms are -renderer_gdi or /renderer_gdi, --skin= with a non-empty name,
    // --scale= with a valid scale, and -DEBUG_CONSOLE with an optional :port and :address; a
    // trailing colon after the port is also accepted. "--scale" without "=" counts as unknown
    // rather than as a bad scale. A port must have at least two digits and be at most 65535, so
    // "5", "12ab" and "70000" all fail.
    const Case cases[] = {
        {{}, ""},
        {{"-renderer_gdi", "/renderer_gdi", "--skin=TavikDetailed", "--scale=1.5", "-DEBUG_CONSOLE"}, ""},
        {{"-DEBUG_CONSOLE:5000", "-DEBUG_CONSOLE:5000:127.0.0.1", "-DEBUG_CONSOLE:65535:"}, ""},
        {{"--help", "--version"}, ""},
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"-h"}, "unknown option \"-h\""},
        {{"hello"}, "unknown option \"hello\""},
        {{"-renderer_gdi", "renderer_gdi"}, "unknown option \"renderer_gdi\""},
        {{"-renderer_gdix"}, "unknown option \"-renderer_gdix\""},
        {{"--scale"}, "unknown option \"--scale\""},
        {{"--scale=9"}, "--scale=9 is not a scale from 0.5 to 4"},
        {{"--scale= 2"}, "--scale= 2 is not a scale from 0.5 to 4"},
        {{"--scale="}, "--scale= is not a scale from 0.5 to 4"},
        {{"--skin="}, "--skin= names no skin"},
        {{"-DEBUG_CONSOLE:5"},
         "-DEBUG_CONSOLE:5: the port is a number from 1 to 65535 of two digits or more"},
        {{"-DEBUG_CONSOLE:12ab"},
         "-DEBUG_CONSOLE:12ab: the port is a number from 1 to 65535 of two digits or more"},
        {{"-DEBUG_CONSOLE:70000"},
         "-DEBUG_CONSOLE:70000: the port is a number from 1 to 65535 of two digits or more"},
        {{"-DEBUG_CONSOLE:"}, "-DEBUG_CONSOLE:: the port is a number from 1 to 65535 of two digits or more"},
        // The first mistake is the one told.
        {{"--skin=TavikDefault", "-x", "--scale=0"}, "unknown option \"-x\""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        EXPECT_EQ(ProgramOptions::FindMistake(c.arguments), c.mistake);
    }
}

TEST(ProgramOptionsTest, AScaleIsAPlainNumberInTheRange)
{
    struct Case
    {
        const char* text;
        std::optional<double> scale;
    };
    // Only digits with at most one point pass, and the point may come first, as in ".75". Spaces,
    // signs, exponents, hex, inf and nan are rejected. The bounds are inclusive: 0.5 and 4 pass,
    // while 0.49 and 4.01 fail.
    const Case cases[] = {
        {"2", 2.0},
        {"1.5", 1.5},
        {"0.5", 0.5},
        {"4", 4.0},
        {"4.0", 4.0},
        {".75", 0.75},
        {"0.49", std::nullopt},
        {"4.01", std::nullopt},
        {" 2", std::nullopt},
        {"2 ", std::nullopt},
        {"+2", std::nullopt},
        {"2x", std::nullopt},
        {"0x2", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"1e0", std::nullopt},
        {"", std::nullopt},
        {".", std::nullopt},
        {"1..5", std::nullopt},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ProgramOptions::ParseScale(c.text), c.scale);
    }
}

} // namespace
} // namespace Tavik
