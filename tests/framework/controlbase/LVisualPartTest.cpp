/*
 * Checks LVisualPart, one image or colour fill drawn into an area under a resize rule.
 * GetColorAtPoint maps a point in the drawn area back to a source pixel. Tile takes the point
 * modulo the image size, Center offsets it, and Stretch divides it by the scale. When the image is
 * shrunk, Stretch scans the covered source block for the first visible pixel. Draw sends one call
 * per part to a recording renderer, whose text log is compared. Colorizers are baked into a
 * private bitmap unless the colour is solid. Parts built from a descriptor are cached, and a
 * missing image gives a transparent part of the descriptor's size.
 */
#include "framework/controlbase/LVisualPart.h"
#include "framework/renderer/LBitmap.h"
#include "framework/renderer/LRecordingRenderer.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace Orvo
{
namespace
{

using Orvo::Test::ThrownMessage;

// Opaque pixels whose red and green channels are their x and y.
RCPtr<LBitmap> Coordinates(std::int32_t width, std::int32_t height)
{
    // Each pixel is 0xFF000000 | x << 16 | y << 8, so (3, 6) becomes 0xFF030600. Coordinates stay
    // readable only while x and y are below 256.
    std::vector<std::uint32_t> pixels;
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            pixels.push_back(0xFF000000u | static_cast<std::uint32_t>(x) << 16 |
                             static_cast<std::uint32_t>(y) << 8);
    return LBitmap::CreateFromPixels(width, height, std::move(pixels));
}

std::uint32_t At(std::int32_t x, std::int32_t y)
{
    // Builds the same value Coordinates stores at (x, y), so expected colours can name a source
    // position.
    return 0xFF000000u | static_cast<std::uint32_t>(x) << 16 | static_cast<std::uint32_t>(y) << 8;
}

RCPtr<LColorizer> Colorizer(ColorF color, LColorizer::Kind kind = LColorizer::Kind::Solid)
{
    auto colorizer = MakeRC<LColorizer>();
    colorizer->kind = kind;
    colorizer->color = color;
    // A solid colorizer leaves endColor zeroed, while a gradient runs from color to white, with
    // its end at x = 1.
    colorizer->endColor = kind == LColorizer::Kind::Solid ? ColorF{} : ColorF{1, 1, 1, 1};
    colorizer->gradientEndX = 1.0f;
    return colorizer;
}

RCPtr<LVisualPart> ImagePart(const RCPtr<LBitmap>& bitmap, ResizeType type)
{
    // A width and height of 0 are passed with a bitmap, and a colorizer is left out. The last
    // argument is null here, while the "masked" case passes a bitmap there.
    return MakeRC<LVisualPart>(L"image", bitmap, 0, 0, type, nullptr, 1.0f, nullptr);
}

RCPtr<LVisualPart> FillPart(std::int32_t width, std::int32_t height, ResizeType type,
                            const RCPtr<LColorizer>& colorizer, float alphaModifier)
{
    return MakeRC<LVisualPart>(L"fill", nullptr, width, height, type, colorizer, alphaModifier, nullptr);
}

// With alpha 0.5 this becomes 0x80336699: 0.2, 0.4 and 0.6 of 255 give 0x33, 0x66 and 0x99, and
// 127.5 rounds to 0x80.
const ColorF SlateBlue{0.2f, 0.4f, 0.6f, 1.0f};

TEST(LVisualPartTest, ColorAtPointWhenDrawnAtAnotherSize)
{
    // Transparent everywhere except (1, 0) and (0, 1): a shrunk scan meets (0, 1) first, as it
    // reads column by column.
    const RCPtr<LBitmap> sparse =
        LBitmap::CreateFromPixels(2, 2, {0x00000000u, 0xFF111111u, 0xFF222222u, 0x00000000u});
    // Left half transparent.
    const RCPtr<LBitmap> halfClear =
        LBitmap::CreateFromPixels(4, 1, {0x00FF0000u, 0x00FF0000u, 0xFF333333u, 0xFF444444u});
    struct Case
    {
        const char* what;
        RCPtr<LBitmap> bitmap;
        ResizeType type;
        PointF point;
        float width;
        float height;
        std::uint32_t expected;
    };
    // Worked cases. Tile at (27, 5) reads 27 mod 13 = 1 and 5 mod 12 = 5. Centre puts a 10 x 10
    // image at (10, 5) in 30 x 20, so (12, 7) reads (2, 2). A Stretch grown by 2 floors 7 / 2 and
    // 13 / 2 to (3, 6). A growth of 4 floors 7.9 / 4 to 1. A shrink by 2 makes destination x = 1
    // cover source columns 2 and 3. A point at or past the area's size, or below 0, reads
    // NoColorARGB.
    const Case cases[] = {
        {"own size, rounded point", Coordinates(10, 10), ResizeType::Stretch, {2.6f, 3.4f}, 10, 10, At(3, 3)},
        {"own size, outside after rounding",
         Coordinates(10, 10),
         ResizeType::Tile,
         {9.6f, 0},
         10,
         10,
         NoColorARGB},
        {"tile 13 x 12 at 100 x 12", Coordinates(13, 12), ResizeType::Tile, {27, 5}, 100, 12, At(1, 5)},
        {"tile, second row of repeats", Coordinates(13, 12), ResizeType::Tile, {40, 30}, 100, 40, At(1, 6)},
        {"tile, left of the area", Coordinates(13, 12), ResizeType::Tile, {-1, 5}, 100, 12, NoColorARGB},
        {"tile, right of the area", Coordinates(13, 12), ResizeType::Tile, {100, 5}, 100, 12, NoColorARGB},
        {"tile, below the area", Coordinates(13, 12), ResizeType::Tile, {5, 12}, 100, 12, NoColorARGB},
        {"centre", Coordinates(10, 10), ResizeType::Center, {12, 7}, 30, 20, At(2, 2)},
        {"centre, beside the image", Coordinates(10, 10), ResizeType::Center, {5, 7}, 30, 20, NoColorARGB},
        {"stretch grown", Coordinates(10, 10), ResizeType::Stretch, {7, 13}, 20, 20, At(3, 6)},
        {"stretch grown on one axis", Coordinates(10, 10), ResizeType::Stretch, {7.9f, 5}, 40, 10, At(1, 5)},
        {"stretch shrunk, transparent source", halfClear, ResizeType::Stretch, {0, 0}, 2, 1, NoColorARGB},
        {"stretch shrunk, first visible pixel", halfClear, ResizeType::Stretch, {1, 0}, 2, 1, 0xFF333333u},
        {"stretch shrunk, scanned by columns", sparse, ResizeType::Stretch, {0, 0}, 1, 1, 0xFF222222u},
        {"stretch shrunk on one axis", Coordinates(4, 4), ResizeType::Stretch, {1, 5}, 2, 8, At(2, 2)},
        {"stretch shrunk, outside", halfClear, ResizeType::Stretch, {2, 0}, 2, 1, NoColorARGB},
    };
    for (const Case& test : cases)
        EXPECT_EQ(ImagePart(test.bitmap, test.type)->GetColorAtPoint(test.point, test.width, test.height),
                  test.expected)
            << test.what;
}

TEST(LVisualPartTest, ColorAtPointOfItsOwnSize)
{
    const RCPtr<LVisualPart> image = ImagePart(Coordinates(13, 12), ResizeType::Tile);
    // The PointL overload tests against the part's own size, so 13 is already past a 13-wide
    // image.
    EXPECT_EQ(image->GetColorAtPoint(PointL{12, 11}), At(12, 11));
    EXPECT_EQ(image->GetColorAtPoint(PointL{13, 0}), NoColorARGB);
    EXPECT_EQ(image->GetColorAtPoint(PointL{0, -1}), NoColorARGB);

    const RCPtr<LVisualPart> fill = FillPart(20, 10, ResizeType::Stretch, Colorizer(SlateBlue), 0.5f);
    EXPECT_EQ(fill->GetColorAtPoint(PointL{19, 9}), 0x80336699u);
    EXPECT_EQ(fill->GetColorAtPoint(PointL{20, 9}), NoColorARGB);
    // A solid fill has no pixels, so a point anywhere inside any size gives the same colour.
    EXPECT_EQ(fill->GetColorAtPoint(PointF{30, 15}, 40, 20), 0x80336699u)
        << "a fill looks the same everywhere";
}

TEST(LVisualPartTest, InvisibleFillKeepsItsColourWithAlphaZero)
{
    // Drawn as nothing and never hit, yet still a colour: the skin's transparent look.
    const RCPtr<LVisualPart> fill = FillPart(64, 64, ResizeType::Tile, Colorizer(SlateBlue), 0.0f);
    // Alpha 0 comes from the 0.0 alpha modifier, while the colour channels keep the colorizer's
    // value.
    EXPECT_EQ(fill->GetColorAtPoint(PointL{1, 1}), 0x00336699u);
    EXPECT_EQ(fill->GetColorAtPoint(PointF{100, 10}, 200, 20), 0x00336699u);
    LRecordingRenderer renderer;
    // A fully transparent fill still reports S_OK but records nothing.
    EXPECT_EQ(fill->Draw(renderer, 200, 20), S_OK);
    EXPECT_TRUE(renderer.GetRecords().empty());
}

TEST(LVisualPartTest, Draw)
{
    struct Case
    {
        const char* what;
        RCPtr<LVisualPart> part;
        float width;
        float height;
        const char* expected;
    };
    // A tiled image is one DrawBitmap with the Tile rule; the renderer repeats it. A size of 40.5
    // x 20.4 rounds to 41 x 20. Centred offsets truncate toward zero: (41 - 10) / 2 = 15.5 gives
    // 15, and (5 - 10) / 2 = -2.5 gives -2. A fill larger than the area starts at a negative
    // position.
    const Case cases[] = {
        {"image, tiled", ImagePart(Coordinates(13, 12), ResizeType::Tile), 100, 12,
         "DrawBitmap \"\" 0,0 13x12 -> 0,0 100x12 Tile\n"},
        {"image, size rounded half away from zero", ImagePart(Coordinates(4, 4), ResizeType::Stretch), 40.5f,
         20.4f, "DrawBitmap \"\" 0,0 4x4 -> 0,0 41x20 Stretch\n"},
        {"fill", FillPart(10, 6, ResizeType::Stretch, Colorizer(SlateBlue), 0.5f), 40, 20,
         "FillRect 0,0 40x20 #80336699\n"},
        {"fill, centred at its own size", FillPart(10, 6, ResizeType::Center, Colorizer(SlateBlue), 1.0f), 41,
         20, "FillRect 15,7 10x6 #FF336699\n"},
        {"fill, centred in a smaller area", FillPart(10, 6, ResizeType::Center, Colorizer(SlateBlue), 1.0f),
         5, 3, "FillRect -2,-1 10x6 #FF336699\n"},
    };
    for (const Case& test : cases)
    {
        LRecordingRenderer renderer;
        test.part->Draw(renderer, test.width, test.height);
        EXPECT_EQ(renderer.GetText(), test.expected) << test.what;
    }
}

TEST(LVisualPartTest, ColorizerIsBakedIntoAPrivateBitmap)
{
    const RCPtr<LBitmap> image = Coordinates(3, 2);
    const RCPtr<LVisualPart> tinted = MakeRC<LVisualPart>(L"tinted", image, 0, 0, ResizeType::Stretch,
                                                          Colorizer({1, 0, 0, 1}), 1.0f, nullptr);
    ASSERT_TRUE(tinted->GetBitmap());
    // The colorizer is applied to a copy, so other parts sharing the source image see the original
    // pixels.
    EXPECT_NE(tinted->GetBitmap().Get(), image.Get());
    EXPECT_EQ(tinted->GetColorAtPoint(PointL{2, 1}), 0xFFFF0000u);
    EXPECT_EQ(image->GetPixelARGB(2, 1), At(2, 1)) << "the shared image is left alone";

    // There is no image here, only a colour and a 3 x 2 bitmap in the last argument. The result is
    // still a bitmap, whose pixel (1, 1) takes the colorizer's opaque blue.
    const RCPtr<LVisualPart> masked = MakeRC<LVisualPart>(L"masked", nullptr, 3, 2, ResizeType::Stretch,
                                                          Colorizer({0, 0, 1, 1}), 1.0f, Coordinates(3, 2));
    ASSERT_TRUE(masked->GetBitmap());
    EXPECT_EQ(masked->GetColorAtPoint(PointL{1, 1}), 0xFF0000FFu);

    const RCPtr<LVisualPart> gradient =
        FillPart(8, 4, ResizeType::Stretch, Colorizer({0, 0, 0, 1}, LColorizer::Kind::LinearGradient), 1.0f);
    ASSERT_TRUE(gradient->GetBitmap());
    // A gradient fill is baked into a bitmap of the part's own width and height.
    EXPECT_EQ(gradient->GetBitmap()->GetWidth(), 8);
    EXPECT_EQ(gradient->GetBitmap()->GetHeight(), 4);

    EXPECT_FALSE(FillPart(8, 4, ResizeType::Stretch, Colorizer(SlateBlue), 1.0f)->GetBitmap())
        << "a solid colour stays a fill";
}

TEST(LVisualPartTest, FailureMessages)
{
    // A part with neither bitmap nor colorizer has nothing to draw. Both Draw and GetColorAtPoint
    // throw for it.
    const RCPtr<LVisualPart> bare = FillPart(10, 10, ResizeType::Stretch, nullptr, 1.0f);
    LRecordingRenderer renderer;
    EXPECT_EQ(ThrownMessage([&] { bare->Draw(renderer, 10, 10); }),
              "Runtime Error : Orvo::LVisualPart::Draw : ControlBase\\VisualPart : Line 220");
    EXPECT_EQ(ThrownMessage(
                  [&] {
                      bare->GetColorAtPoint(PointL{1, 1});
                  }),
              "Runtime Error : Orvo::LVisualPart::GetColorAtPoint : ControlBase\\VisualPart : Line 93");
    // Seven is not a known ResizeType, so the sized lookup throws instead of picking a rule.
    const RCPtr<LVisualPart> unknownRule = ImagePart(Coordinates(4, 4), static_cast<ResizeType>(7));
    EXPECT_EQ(ThrownMessage(
                  [&] {
                      unknownRule->GetColorAtPoint(PointF{1, 1}, 8, 8);
                  }),
              "Runtime Error : Orvo::LVisualPart::GetColorAtPoint : ControlBase\\VisualPart : Line 167");
}

TEST(LVisualPartTest, TileWithoutAreaShowsNothing)
{
    // A 0 x 0 tile repeats nothing, so every point reports NoColorARGB.
    EXPECT_EQ(
        FillPart(0, 0, ResizeType::Tile, Colorizer(SlateBlue), 1.0f)->GetColorAtPoint(PointF{5, 5}, 10, 10),
        NoColorARGB);
}

TEST(LVisualPartTest, DescriptorBuildsOnePartFromItsImage)
{
    const Orvo::Test::TemporaryFolder folder;
    const std::string file = folder.GetPath() + "/parts.png";
    // The 40 x 30 coordinate image is saved so the descriptor can cut a 13 x 12 block from (10,
    // 5).
    ASSERT_EQ(Coordinates(40, 30)->SavePng(StringW(file.c_str())), S_OK);

    auto descriptor = MakeRC<LVisualPartDescriptor>();
    descriptor->name = L"Cut";
    descriptor->image = {StringW(file.c_str()), 10, 5, 13, 12};
    descriptor->width = 13;
    descriptor->height = 12;
    descriptor->resizeType = LVisualPartDescriptor::ResizeType::Tile;
    const RCPtr<LVisualPart> part = LVisualPart::FromDescriptor(descriptor);
    EXPECT_EQ(part->GetName(), StringW(L"Cut"));
    EXPECT_EQ(part->GetResizeType(), ResizeType::Tile);
    EXPECT_EQ(part->GetBitmap()->GetSourceRect(), (RectL{10, 5, 13, 12}));
    // The part's origin is the cut's origin, so (0, 0) reads the image's (10, 5).
    EXPECT_EQ(part->GetColorAtPoint(PointL{0, 0}), At(10, 5));
    // FromDescriptor returns the same part for the same descriptor object.
    EXPECT_EQ(LVisualPart::FromDescriptor(descriptor).Get(), part.Get())
        << "built once, shared by every look";
}

TEST(LVisualPartTest, DescriptorWithAMissingImageGivesATransparentPart)
{
    auto descriptor = MakeRC<LVisualPartDescriptor>();
    descriptor->image = {L"/nonexistent/parts.png", 0, 0, 6, 4};
    descriptor->width = 6;
    descriptor->height = 4;
    // A file that cannot be loaded still gives a part of the descriptor's width and height.
    const RCPtr<LVisualPart> part = LVisualPart::FromDescriptor(descriptor);
    EXPECT_EQ(part->GetWidth(), 6);
    EXPECT_EQ(part->GetHeight(), 4);
    // Only the alpha byte is checked: the part is fully transparent whatever its colour channels
    // hold.
    EXPECT_EQ(part->GetColorAtPoint(PointL{1, 1}) & 0xFF000000u, 0u);
    LRecordingRenderer renderer;
    EXPECT_NO_THROW(part->Draw(renderer, 6, 4));
}

} // namespace
} // namespace Orvo
