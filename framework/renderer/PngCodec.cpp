#include "framework/renderer/PngCodec.h"

#include "framework/platform/RegularFile.h"

#include <png.h>

#include <memory>

namespace Orvo
{

namespace
{

constexpr int BytesPerPixel = 4;

// The simplified interface's ARGB layout is byte order A, R, G, B on every host.
std::uint32_t PixelAt(const unsigned char* argb)
{
    return std::uint32_t{argb[0]} << 24 | std::uint32_t{argb[1]} << 16 | std::uint32_t{argb[2]} << 8 |
           std::uint32_t{argb[3]};
}

bool WithinLimits(const png_image& image)
{
    const std::int64_t width = image.width;
    const std::int64_t height = image.height;
    return width > 0 && height > 0 && width <= PngCodec::MaxSide && height <= PngCodec::MaxSide &&
           width * height <= PngCodec::MaxPixels;
}

} // namespace

std::optional<DecodedImage> PngCodec::Decode(std::span<const unsigned char> bytes)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0)
        return std::nullopt;
    // libpng's read state goes on every way out, a failed allocation included; once the read has
    // finished, libpng has freed it already and this does nothing.
    const std::unique_ptr<png_image, decltype(&png_image_free)> release(&image, &png_image_free);
    if (!WithinLimits(image))
        return std::nullopt;
    image.format = PNG_FORMAT_ARGB;
    std::vector<unsigned char> argb(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, argb.data(), 0, nullptr) == 0)
        return std::nullopt;

    DecodedImage decoded;
    decoded.width = static_cast<std::int32_t>(image.width);
    decoded.height = static_cast<std::int32_t>(image.height);
    decoded.pixels.resize(argb.size() / BytesPerPixel);
    for (std::size_t i = 0; i < decoded.pixels.size(); ++i)
        decoded.pixels[i] = PixelAt(argb.data() + i * BytesPerPixel);
    return decoded;
}

std::optional<DecodedImage> PngCodec::DecodeFile(const std::string& path)
{
    const std::optional<std::string> bytes =
        Platform::RegularFile::Read(path, static_cast<std::size_t>(MaxFileBytes));
    if (!bytes)
        return std::nullopt;
    return Decode({reinterpret_cast<const unsigned char*>(bytes->data()), bytes->size()});
}

bool PngCodec::EncodeFile(const std::string& path, const DecodedImage& image)
{
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
        return false;
    std::vector<unsigned char> argb(image.pixels.size() * BytesPerPixel);
    for (std::size_t i = 0; i < image.pixels.size(); ++i)
        for (int byte = 0; byte < BytesPerPixel; ++byte)
            argb[i * BytesPerPixel + static_cast<std::size_t>(byte)] =
                static_cast<unsigned char>(image.pixels[i] >> (24 - 8 * byte));

    png_image target{};
    target.version = PNG_IMAGE_VERSION;
    target.width = static_cast<png_uint_32>(image.width);
    target.height = static_cast<png_uint_32>(image.height);
    target.format = PNG_FORMAT_ARGB;
    return png_image_write_to_file(&target, path.c_str(), 0, argb.data(), 0, nullptr) != 0;
}

} // namespace Orvo
