#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Orvo
{

// Straight (not premultiplied) 0xAARRGGBB pixels, rows top to bottom without padding.
struct DecodedImage
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint32_t> pixels;
};

// PNG in and out for bitmaps, shared by every renderer back-end so none of them decodes pictures
// its own way. Pictures come from skin folders a user may have been handed, so sizes are bounded
// before anything is allocated.
class PngCodec
{
public:
    static constexpr std::int32_t MaxSide = 32767;
    static constexpr std::int64_t MaxPixels = std::int64_t{1} << 26;
    static constexpr std::int64_t MaxFileBytes = std::int64_t{64} << 20;

    static std::optional<DecodedImage> Decode(std::span<const unsigned char> bytes);
    // Reads only a regular file, without blocking on a FIFO or device put in a picture's place.
    static std::optional<DecodedImage> DecodeFile(const std::string& path);
    static bool EncodeFile(const std::string& path, const DecodedImage& image);
};

} // namespace Orvo
