// Feeds arbitrary bytes to the PNG decoder as a skin's picture file. Chunk checksums are put right
// first, so that mutations reach the decoder instead of stopping at the checksum test. A picture
// must decode to exactly the size its header states, and a header beyond the decoder's limits
// must be refused.
#include "framework/renderer/PngCodec.h"
#include "fuzz/FuzzRequire.h"

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

namespace
{

using Fuzz::Require;

constexpr std::size_t SignatureSize = 8;
constexpr std::size_t ChunkHeaderSize = 8;
constexpr std::size_t ChecksumSize = 4;
// Pictures this large decode too slowly for a useful search; beyond the decoder's limits they are
// refused without decoding, so they stay in.
constexpr std::int64_t LargestSearched = std::int64_t{1} << 20;

std::uint32_t ReadBigEndian(const unsigned char* at)
{
    return std::uint32_t{at[0]} << 24 | std::uint32_t{at[1]} << 16 | std::uint32_t{at[2]} << 8 | at[3];
}

struct Header
{
    bool found = false;
    std::int64_t width = 0;
    std::int64_t height = 0;
};

// Puts every chunk's checksum right and returns the size the first header chunk states; the
// decoder skips unknown ancillary chunks, so the header need not come first.
Header FixChecksums(std::vector<unsigned char>& file)
{
    Header header;
    std::size_t at = SignatureSize;
    while (at + ChunkHeaderSize + ChecksumSize <= file.size())
    {
        const std::size_t length = ReadBigEndian(&file[at]);
        if (length > file.size() - at - ChunkHeaderSize - ChecksumSize)
            break;
        const unsigned char* type = &file[at + 4];
        if (!header.found && length >= 8 && std::memcmp(type, "IHDR", 4) == 0)
            header = {true, ReadBigEndian(type + 4), ReadBigEndian(type + 8)};
        const std::size_t checksumAt = at + ChunkHeaderSize + length;
        const auto checksum = static_cast<std::uint32_t>(crc32(0, type, static_cast<uInt>(length + 4)));
        for (std::size_t byte = 0; byte < ChecksumSize; ++byte)
            file[checksumAt + byte] = static_cast<unsigned char>(checksum >> (24 - 8 * byte));
        at = checksumAt + ChecksumSize;
    }
    return header;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<unsigned char> file(data, data + size);
    const Header header = FixChecksums(file);
    const std::int64_t width = header.width;
    const std::int64_t height = header.height;
    const bool withinLimits = width <= Orvo::PngCodec::MaxSide && height <= Orvo::PngCodec::MaxSide &&
                              width * height <= Orvo::PngCodec::MaxPixels;
    if (withinLimits && width * height > LargestSearched)
        return 0;

    const std::optional<Orvo::DecodedImage> image =
        Orvo::PngCodec::Decode(std::span<const unsigned char>(file));
    if (!image)
        return 0;
    Require(header.found && withinLimits);
    Require(image->width == width && image->height == height);
    Require(image->pixels.size() == static_cast<std::size_t>(width * height));
    return 0;
}
