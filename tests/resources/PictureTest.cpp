/*
 * Decodes the embedded PNG pictures into 8-bit RGBA with libpng's simplified API and checks them
 * against the skin document. It checks the picture sizes, that each part cut from Tavik.png lies
 * inside the picture and has a visible pixel, that two backgrounds are fully opaque, and that
 * tiled pieces repeat without seams. It also checks that each @2x picture is a denser drawing of
 * its ordinary one. Part rectangles come from the APP_SKINS Part elements whose ImageFile is
 * Tavik.png, and the TavikPicture fixture decodes the TAVIK_PNG resource once per suite.
 */
#include "resources/EmbeddedResources.h"
#include "tests/resources/XmlTree.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace
{

using Orvo::Test::FindAll;
using Orvo::Test::XmlElement;

// One decoded picture. It keeps its size, whether the stored format had an alpha channel, and its
// pixels. A failed decode leaves it at zero size with no pixels.
struct Picture
{
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    bool storedWithAlpha = false;
    std::vector<std::uint8_t> rgba; // decoded as 8-bit RGBA, row after row

    // Index is (y * width + x) * 4 plus 3 for alpha. For example, x 2, y 1 and width 512 give (512
    // + 2) * 4 + 3 = 2059. There is no bounds check, so callers keep x below width and y below
    // height.
    std::uint8_t Alpha(int x, int y) const { return rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3]; }
    std::uint32_t Pixel(int x, int y) const
    {
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        // Packs R, G, B and A with red in the top byte, so one compare checks all four channels.
        // (value >> 24) & 0xFF reads red back, 16 reads green and 8 reads blue.
        return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
    }
};

// Returns a default Picture with width 0 when the resource is not found, the header cannot be
// read, or decoding fails. Callers see that as a zero width.
Picture DecodeEmbeddedPicture(const char* name = "TAVIK_PNG")
{
    Picture picture;
    const Orvo::EmbeddedResource* resource = Orvo::FindEmbeddedResource("GDIPLUS", name);
    if (resource == nullptr)
        return picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, resource->data, resource->size))
        return picture;
    // The alpha flag is taken from the format the file reports before format is overwritten.
    // Setting RGBA then has libpng convert whatever was stored.
    picture.storedWithAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_RGBA;
    // PNG_IMAGE_SIZE uses the RGBA format just set, giving width * height * 4 bytes. The zero
    // stride in finish_read means rows are packed back to back.
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr))
    {
        png_image_free(&image);
        return Picture{};
    }
    // Width and height are set only after a successful decode, so a zero width marks every
    // failure.
    picture.width = image.width;
    picture.height = image.height;
    return picture;
}

struct Rectangle
{
    std::string name;
    int x, y, width, height;
};

// Returns each Tavik.png part's name, position and size, with the numbers read by std::stoi. The
// vector is empty when the document has no root.
std::vector<Rectangle> ImagePartRectangles()
{
    const auto document = Orvo::Test::ParseEmbeddedXml("APP_SKINS");
    std::vector<Rectangle> rectangles;
    if (!document.root)
        return rectangles;
    for (const XmlElement* part : FindAll(*document.root, "Part"))
        if (part->Attribute("ImageFile") == "Tavik.png")
            rectangles.push_back({part->Attribute("Name"), std::stoi(part->Attribute("ImageLocX")),
                                  std::stoi(part->Attribute("ImageLocY")),
                                  std::stoi(part->Attribute("Width")), std::stoi(part->Attribute("Height"))});
    return rectangles;
}

class TavikPicture : public ::testing::Test
{
protected:
    // Decoded once for the whole suite and deleted in TearDownTestSuite. Every test in the suite
    // reads the same picture through s_picture.
    static void SetUpTestSuite() { s_picture = new Picture(DecodeEmbeddedPicture()); }
    static void TearDownTestSuite()
    {
        delete s_picture;
        s_picture = nullptr;
    }
    static inline Picture* s_picture = nullptr;
};

TEST_F(TavikPicture, Is512By512WithAlpha)
{
    EXPECT_EQ(s_picture->width, 512u);
    EXPECT_EQ(s_picture->height, 512u);
    EXPECT_TRUE(s_picture->storedWithAlpha);
}

TEST_F(TavikPicture, EveryImagePartLiesInsideAndShowsSomething)
{
    const auto rectangles = ImagePartRectangles();
    // 22 is the count of image rows in the parts table of SkinDocumentTest, leaving out
    // Tavik.DetailedView, which names TavikDetailed.png.
    EXPECT_EQ(rectangles.size(), 22u);
    for (const Rectangle& r : rectangles)
    {
        SCOPED_TRACE(r.name);
        // The bounds are asserted before the pixel scan so Alpha never reads outside the buffer.
        // An ASSERT ends this test at the first part that fails.
        ASSERT_GE(r.x, 0);
        ASSERT_GE(r.y, 0);
        ASSERT_LE(r.x + r.width, static_cast<int>(s_picture->width));
        ASSERT_LE(r.y + r.height, static_cast<int>(s_picture->height));
        int visible = 0;
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x)
                visible += s_picture->Alpha(x, y) != 0;
        EXPECT_GT(visible, 0);
    }
}

TEST_F(TavikPicture, BackgroundsAreOpaque)
{
    for (const Rectangle& r : ImagePartRectangles())
    {
        // Only these two parts must be opaque throughout. All other parts are skipped.
        if (r.name != "Tavik.DeviceView" && r.name != "PopupMenu.Kelto.c")
            continue;
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x)
                ASSERT_EQ(s_picture->Alpha(x, y), 255) << r.name << " at " << x << "," << y;
    }
}

// Tiled pieces that a look stretches along one axis must repeat without a seam.
TEST_F(TavikPicture, TiledPiecesRepeatWithoutSeams)
{
    // uniformAlongX means each pixel in a row equals the row's leftmost pixel. uniformAlongY means
    // each pixel in a column equals the column's top pixel. With both set, as for
    // PopupMenu.Kelto.c, the whole piece is one colour.
    struct Case
    {
        const char* part;
        bool uniformAlongX;
        bool uniformAlongY;
    };
    const Case cases[] = {
        {"ComboBox.Kelto.Closed.c", true, false},   {"ComboBox.Kelto.Open.c", true, false},
        {"ComboBox.Kelto.Disabled.c", true, false}, {"PopupMenu.Kelto.c", true, true},
        {"PopupMenu.Kelto.t", true, false},         {"PopupMenu.Kelto.b", true, false},
        {"PopupMenu.Kelto.l", false, true},         {"PopupMenu.Kelto.r", false, true},
    };
    const auto rectangles = ImagePartRectangles();
    for (const Case& c : cases)
        for (const Rectangle& r : rectangles)
        {
            if (r.name != c.part)
                continue;
            for (int y = r.y; y < r.y + r.height; ++y)
                for (int x = r.x; x < r.x + r.width; ++x)
                {
                    if (c.uniformAlongX)
                    {
                        ASSERT_EQ(s_picture->Pixel(x, y), s_picture->Pixel(r.x, y))
                            << c.part << " at " << x << "," << y;
                    }
                    if (c.uniformAlongY)
                    {
                        ASSERT_EQ(s_picture->Pixel(x, y), s_picture->Pixel(x, r.y))
                            << c.part << " at " << x << "," << y;
                    }
                }
        }
}

// The detailed skin's background fills its window without a hole.
TEST(TavikDetailedPicture, IsTheOpaqueBackgroundOfTheTallerWindow)
{
    const Picture picture = DecodeEmbeddedPicture("TAVIKDETAILED_PNG");
    ASSERT_EQ(picture.width, 324u);
    ASSERT_EQ(picture.height, 330u);
    // The loop bounds are the asserted size, so Alpha stays inside the picture.
    for (int y = 0; y < 330; ++y)
        for (int x = 0; x < 324; ++x)
            ASSERT_EQ(picture.Alpha(x, y), 255) << x << "," << y;
}

// Each picture's "@2x" copy is the same drawing at twice the density: every 2 x 2 block averages
// to the ordinary picture's pixel, and many blocks are not flat, which an enlarged copy of the
// ordinary picture could not give.
TEST(DensePictures, AreTheSameDrawingsWithMoreDetail)
{
    for (const auto& [ordinaryName, denseName] :
         {std::pair{"TAVIK_PNG", "TAVIK@2X_PNG"}, std::pair{"TAVIKDETAILED_PNG", "TAVIKDETAILED@2X_PNG"}})
    {
        SCOPED_TRACE(denseName);
        const Picture ordinary = DecodeEmbeddedPicture(ordinaryName);
        const Picture dense = DecodeEmbeddedPicture(denseName);
        ASSERT_GT(ordinary.width, 0u);
        ASSERT_EQ(dense.width, ordinary.width * 2);
        ASSERT_EQ(dense.height, ordinary.height * 2);
        double difference = 0.0;
        int detailed = 0;
        int compared = 0;
        for (int y = 0; y < static_cast<int>(ordinary.height); ++y)
            for (int x = 0; x < static_cast<int>(ordinary.width); ++x)
            {
                // Pixels that are not fully opaque in the ordinary picture are skipped, and
                // skipped pixels are not counted in compared.
                if (ordinary.Alpha(x, y) != 255)
                    continue;
                const std::uint32_t corners[] = {dense.Pixel(2 * x, 2 * y), dense.Pixel(2 * x + 1, 2 * y),
                                                 dense.Pixel(2 * x, 2 * y + 1),
                                                 dense.Pixel(2 * x + 1, 2 * y + 1)};
                // A 2 x 2 block counts as detailed when any corner differs from the first.
                detailed += corners[0] != corners[1] || corners[0] != corners[2] || corners[0] != corners[3];
                for (const int shift : {24, 16, 8})
                {
                    double sum = 0.0;
                    for (const std::uint32_t corner : corners)
                        sum += (corner >> shift) & 0xFF;
                    // For red, green and blue only, this adds the absolute gap between the mean of
                    // the four corners and the ordinary pixel's channel. Alpha is not compared.
                    difference += std::abs(sum / 4.0 - ((ordinary.Pixel(x, y) >> shift) & 0xFF));
                }
                ++compared;
            }
        ASSERT_GT(compared, 0);
        // The first check is the mean gap per channel, which must stay under 3 of 255 levels. The
        // second needs more than 2% of the compared blocks to be detailed, in integer division:
        // 10000 compared blocks need over 200.
        EXPECT_LT(difference / (3.0 * compared), 3.0);
        EXPECT_GT(detailed, compared / 50);
    }
}

} // namespace
