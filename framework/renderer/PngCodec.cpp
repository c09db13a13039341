/*
 * Decodes PNG bytes or files into straight 0xAARRGGBB pixels and encodes such pixels back to a PNG
 * file through libpng's simplified png_image interface. Decoding reads the header first and
 * rejects sizes outside the codec's limits before the pixel buffer is allocated. It then has
 * libpng produce ARGB bytes and packs each four into one pixel; encoding unpacks them the other
 * way. File input goes through a reader that accepts only regular files within the byte limit.
 */
#include "framework/renderer/PngCodec.h"

#include "framework/platform/UniqueFd.h"

#include <png.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    // A 32767 × 32767 picture passes both side checks, but its 1,073,676,289 pixels exceed
    // MaxPixels (67,108,864), so it is refused.
    return width > 0 && height > 0 && width <= PngCodec::MaxSide && height <= PngCodec::MaxSide &&
           width * height <= PngCodec::MaxPixels;
}

std::optional<std::vector<unsigned char>> ReadRegularFile(const std::string& path)
{
    // O_NONBLOCK keeps open from waiting on a FIFO with no writer; the file type is then checked
    // with fstat on the same descriptor.
    const Platform::UniqueFd fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.IsOpen())
        return std::nullopt;
    std::optional<std::vector<unsigned char>> bytes;
    struct stat status
    {
    };
    // An unreadable, non-regular or oversized file leaves bytes empty, so the caller gets nullopt.
    if (fstat(fd.Get(), &status) == 0 && S_ISREG(status.st_mode) && status.st_size <= PngCodec::MaxFileBytes)
    {
        bytes.emplace(static_cast<std::size_t>(status.st_size));
        std::size_t done = 0;
        while (done < bytes->size())
        {
            const ssize_t got = read(fd.Get(), bytes->data() + done, bytes->size() - done);
            // A read error or an early end of file stops the loop, and the buffer is cut to what
            // was read.
            if (got <= 0)
                break;
            done += static_cast<std::size_t>(got);
        }
        bytes->resize(done);
    }
    return bytes;
}

} // namespace

std::optional<DecodedImage> PngCodec::Decode(std::span<const unsigned char> bytes)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0)
        return std::nullopt;
    if (!WithinLimits(image))
    {
        // Past a successful header read the image holds libpng state, so this early return frees
        // it.
        png_image_free(&image);
        return std::nullopt;
    }
    // ARGB makes libpng convert any colour type and bit depth to four 8-bit channels, so the
    // buffer is width × height × 4 bytes.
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
    const std::optional<std::vector<unsigned char>> bytes = ReadRegularFile(path);
    if (!bytes)
        return std::nullopt;
    return Decode(*bytes);
}

bool PngCodec::EncodeFile(const std::string& path, const DecodedImage& image)
{
    // The pixel count must equal width × height; a 3 × 2 image needs exactly 6 pixels.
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
    // Row stride 0 means rows packed without padding; libpng returns nonzero on success.
    return png_image_write_to_file(&target, path.c_str(), 0, argb.data(), 0, nullptr) != 0;
}

} // namespace Orvo
