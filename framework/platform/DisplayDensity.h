#pragma once

#include <optional>
#include <string>

namespace Orvo::Platform
{

// How dense the desktop's screen is, as a display scale (1 at 96 pixels per inch), asked in the
// order a Linux desktop states it: the X resource Xft.dpi, then GDK_SCALE, then SDL's display DPI.
// Video must be started (the event loop exists) for the last source. User-interface thread.
class DisplayDensity
{
public:
    struct Reading
    {
        double scale = 1.0;
        // "Xft.dpi", "GDK_SCALE", "display DPI" or "default".
        std::string source = "default";
    };

    static Reading Detect();
    // The scale of a resource text's "Xft.dpi:" line, or nothing without one.
    static std::optional<double> ScaleFromXResources(const std::string& resources);
    // The text of a positive whole GDK_SCALE, or nothing.
    static std::optional<double> ScaleFromGdkScale(const char* text);
    // Dots per inch to a scale in quarter steps; nothing below 1, which leaves skins as drawn.
    static std::optional<double> ScaleFromDpi(double dpi);
};

} // namespace Orvo::Platform
