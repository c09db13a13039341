/*
 * Works out the desktop's display scale from the first source that yields one: the Xft.dpi line of
 * the X resource text, then GDK_SCALE, then SDL's DPI for display 0. Each parser returns nothing
 * for absent or out-of-range input, so Detect falls through to the next source and finally to the
 * default reading of 1.
 */
#include "framework/platform/DisplayDensity.h"

#include "framework/platform/DynamicLibrary.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string_view>

namespace Orvo::Platform
{

namespace
{

constexpr double BaseDpi = 96.0;

// Xlib is loaded only to read the resource text, so a session without X costs nothing.
std::optional<std::string> ReadXResources()
{
    // An unset or empty DISPLAY means no X session, and returning here skips loading Xlib at all.
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == 0)
        return std::nullopt;
    DynamicLibrary xlib;
    if (!xlib.Open("libX11.so.6"))
        return std::nullopt;
    using OpenDisplay = void*(const char*);
    using ResourceString = char*(void*);
    using CloseDisplay = int(void*);
    auto* open = xlib.FunctionNamed<OpenDisplay>("XOpenDisplay");
    auto* resources = xlib.FunctionNamed<ResourceString>("XResourceManagerString");
    auto* close = xlib.FunctionNamed<CloseDisplay>("XCloseDisplay");
    if (open == nullptr || resources == nullptr || close == nullptr)
        return std::nullopt;
    void* connection = open(nullptr);
    if (connection == nullptr)
        return std::nullopt;
    // The text belongs to the connection, so it is copied before the connection closes.
    const char* text = resources(connection);
    std::optional<std::string> result;
    if (text != nullptr)
        result = std::string(text);
    close(connection);
    return result;
}

} // namespace

DisplayDensity::Reading DisplayDensity::Detect()
{
    if (const auto resources = ReadXResources())
        if (const auto scale = ScaleFromXResources(*resources))
            return {*scale, "Xft.dpi"};
    if (const auto scale = ScaleFromGdkScale(std::getenv("GDK_SCALE")))
        return {*scale, "GDK_SCALE"};
    float dpi = 0.0f;
    // SDL can only report DPI once video has been started; only the horizontal value is used.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) == 0)
        if (const auto scale = ScaleFromDpi(dpi))
            return {*scale, "display DPI"};
    return {};
}

std::optional<double> DisplayDensity::ScaleFromXResources(const std::string& resources)
{
    std::istringstream lines(resources);
    std::string line;
    while (std::getline(lines, line))
    {
        constexpr std::string_view Key = "Xft.dpi:";
        // The key must start the line exactly; strtod then skips whitespace after the colon, so
        // "Xft.dpi:\t144" gives 1.5.
        if (line.compare(0, Key.size(), Key) != 0)
            continue;
        char* end = nullptr;
        const double dpi = std::strtod(line.c_str() + Key.size(), &end);
        // A line with no number is passed over; the first line that parses decides, even when
        // ScaleFromDpi refuses it.
        if (end != line.c_str() + Key.size())
            return ScaleFromDpi(dpi);
    }
    return std::nullopt;
}

std::optional<double> DisplayDensity::ScaleFromGdkScale(const char* text)
{
    if (text == nullptr || text[0] == 0)
        return std::nullopt;
    char* end = nullptr;
    const long scale = std::strtol(text, &end, 10);
    // The whole text must be the number: "2" gives 2, while "2x", "0" or "5" give nothing.
    if (*end != 0 || scale < 1 || scale > 4)
        return std::nullopt;
    return static_cast<double>(scale);
}

std::optional<double> DisplayDensity::ScaleFromDpi(double dpi)
{
    if (!std::isfinite(dpi) || dpi <= 0.0)
        return std::nullopt;
    // Rounds to the nearest quarter: 110 dpi is 4.58 quarters, rounded to 5, so 1.25; 90 dpi still
    // rounds to 1, but 80 dpi gives 0.75 and is refused below.
    const double scale = std::round(dpi / BaseDpi * 4.0) / 4.0;
    if (scale < 1.0)
        return std::nullopt;
    return std::min(scale, 4.0);
}

} // namespace Orvo::Platform
