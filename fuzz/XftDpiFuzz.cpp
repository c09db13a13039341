// Feeds arbitrary bytes to the display-density readers as the X server's resource text and as the
// GDK_SCALE variable, both of which any program in the session can set. A scale read is always a
// quarter step between 1 and 4, so a strange desktop can never make the window vanish or explode.
#include "framework/platform/DisplayDensity.h"
#include "fuzz/FuzzRequire.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace
{

using Fuzz::Require;

void RequireUsable(const std::optional<double>& scale)
{
    if (scale)
        Require(*scale >= 1.0 && *scale <= 4.0 && std::floor(*scale * 4.0) == *scale * 4.0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using Orvo::Platform::DisplayDensity;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<double> resources = DisplayDensity::ScaleFromXResources(text);
    RequireUsable(resources);
    // Only a line that starts with the key can give a scale.
    if (resources)
        Require(text.rfind("Xft.dpi:", 0) == 0 || text.find("\nXft.dpi:") != std::string::npos);
    // An environment variable ends at its first zero byte.
    RequireUsable(DisplayDensity::ScaleFromGdkScale(text.c_str()));
    return 0;
}
