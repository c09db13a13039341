/*
 * Tests the PNG codec on round trips, on bad input and on paths that are not plain files. Encoding
 * then decoding must return straight ARGB pixels unchanged, including half-transparent and fully
 * transparent ones. The helpers read a written file's bytes back and patch the header's width and
 * height with a fresh CRC. With that CRC, a bad size gets past the checksum and reaches the
 * decoder's size limits.
 */
#include "framework/renderer/PngCodec.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <sys/stat.h>

namespace Orvo
{
namespace
{

std::vector<unsigned char> ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Bitwise CRC-32 with the reflected polynomial that PNG chunk checksums use; 0u - (crc & 1u) is
// all ones only when the low bit is set, so the polynomial is XORed in without a branch.
std::uint32_t Crc32(const unsigned char* data, std::size_t size)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i)
    {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The header chunk starts after the 8-byte signature: length, "IHDR", width, height, ..., CRC.
void SetHeaderSize(std::vector<unsigned char>& png, std::uint32_t width, std::uint32_t height)
{
    auto put = [&](std::size_t at, std::uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            png[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(value >> (24 - 8 * i));
    };
    put(16, width);
    put(20, height);
    // The CRC covers the 4-byte chunk type and 13 data bytes from offset 12 (17 bytes) and sits
    // right after them at 29; without it the decoder could fail the file on its checksum and never
    // test the sizes.
    put(29, Crc32(png.data() + 12, 17));
}

TEST(PngCodecTest, RoundTripKeepsStraightAlpha)
{
    Orvo::Test::TemporaryFolder folder;
    const std::string path = folder.Path() + "/pixels.png";
    const DecodedImage image{3, 1, {0xFF102030u, 0x80FFFFFFu, 0x00000000u}};
    ASSERT_TRUE(PngCodec::EncodeFile(path, image));

    const std::optional<DecodedImage> decoded = PngCodec::DecodeFile(path);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 3);
    EXPECT_EQ(decoded->height, 1);
    // The half-transparent white must come back as 0x80FFFFFF, not with its colour scaled down by
    // alpha.
    EXPECT_EQ(decoded->pixels, image.pixels);
}

TEST(PngCodecTest, RefusesWhatItCannotOrShouldNotDecode)
{
    Orvo::Test::TemporaryFolder folder;
    const std::string valid = folder.Path() + "/valid.png";
    ASSERT_TRUE(PngCodec::EncodeFile(valid, {1, 1, {0xFF000000u}}));
    const std::vector<unsigned char> bytes = ReadBytes(valid);

    std::vector<unsigned char> wide = bytes;
    SetHeaderSize(wide, 40000, 1);
    std::vector<unsigned char> huge = bytes;
    // Each side stays under the 40000 that fails the first case, yet 30000 x 30000 is 900 million
    // pixels.
    SetHeaderSize(huge, 30000, 30000);
    std::vector<unsigned char> truncated(bytes.begin(),
                                         bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2));
    const std::vector<unsigned char> text = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};

    const struct
    {
        const char* what;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"a side longer than any picture", wide},
        {"more pixels than the budget", huge},
        {"cut off in the middle", truncated},
        {"not a PNG at all", text},
        {"nothing", {}},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(PngCodec::Decode(c.bytes)) << c.what;
}

TEST(PngCodecTest, ReadsOnlyRegularFilesAndNeverWaitsOnAFifo)
{
    Orvo::Test::TemporaryFolder folder;
    const std::string fifo = folder.Path() + "/picture.png";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Nothing writes to the FIFO, so opening it for reading would block; the decoder has to turn
    // it away by its file type before it reads anything.
    EXPECT_FALSE(PngCodec::DecodeFile(fifo));
    EXPECT_FALSE(PngCodec::DecodeFile(folder.Path()));
    EXPECT_FALSE(PngCodec::DecodeFile(folder.Path() + "/missing.png"));
    // A 0 x 0 image has no pixels to write, and the encoder reports false.
    EXPECT_FALSE(PngCodec::EncodeFile(folder.Path() + "/empty.png", {0, 0, {}}));
}

} // namespace
} // namespace Orvo
