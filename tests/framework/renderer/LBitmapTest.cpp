/*
 * Tests LBitmap: loading named pictures from the registered embedded resources, sub-bitmaps that
 * share their root's image, pixel reads and locks, and filled and gradient bitmaps. It also covers
 * colorizing and the messages thrown for bad arguments. Sub-bitmaps are compared by GetHandle,
 * which the shown cases give equal for bitmaps cut from the same image, and by GetSourceRect,
 * their place in that image.
 */
#include "framework/renderer/LBitmap.h"
#include "framework/renderer/LBitmapData.h"
#include "resources/EmbeddedResources.h"

#include "tests/support/ThrownMessage.h"

#include <gtest/gtest.h>

namespace Orvo
{
namespace
{

using Test::ThrownMessage;

RCPtr<LBitmap> TwoPixels()
{
    // A 2 by 1 bitmap from packed ARGB pixels: an opaque colour and a half-transparent white.
    return LBitmap::CreateFromPixels(2, 1, {0xFF102030u, 0x80FFFFFFu});
}

TEST(LBitmapTest, LoadsTheEmbeddedPictureOncePerUpperCaseName)
{
    // Each test registers the embedded catalog itself before loading "::" names from it.
    ResourceCatalog::Register(EmbeddedResources());
    const RCPtr<LBitmap> picture = LBitmap::Load(L"::Tavik.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->GetSourceRect(), (RectL{0, 0, 512, 512}));
    // A name differing only in case gives back the very same bitmap.
    EXPECT_EQ(LBitmap::Load(L"::TAVIK.PNG"), picture);
    EXPECT_FALSE(LBitmap::Load(L"::NoSuchPicture.png"));
    // A file path that does not exist gives a null bitmap rather than throwing.
    EXPECT_FALSE(LBitmap::Load(L"/nonexistent/folder/picture.png"));
}

TEST(LBitmapTest, NameTableAloneDoesNotKeepABitmap)
{
    ResourceCatalog::Register(EmbeddedResources());
    std::int32_t firstHandle = 0;
    {
        const RCPtr<LBitmap> picture = LBitmap::Load(L"::Tavik.png");
        firstHandle = picture->GetHandle();
        const RCPtr<LBitmap> part = picture->CreateSubBitmap(1, 1, 4, 4);
        // A cut part shares the picture's image, so its handle is the picture's.
        EXPECT_EQ(part->GetHandle(), firstHandle);
    }
    // Every holder let go: the entry went with the bitmap, so this decodes a new image.
    EXPECT_NE(LBitmap::Load(L"::Tavik.png")->GetHandle(), firstHandle);
}

TEST(LBitmapTest, SubBitmapsReferToTheRootWithoutChains)
{
    const RCPtr<LBitmap> root = LBitmap::CreateFilledBitmap(200, 200, {1, 0, 0, 1});
    const RCPtr<LBitmap> part = root->CreateSubBitmap(10, 20, 30, 40);
    // Zero width and height take the whole of the part, so the rectangle is the part's own, not an
    // empty one.
    const RCPtr<LBitmap> whole = part->CreateSubBitmap(0, 0, 0, 0);
    EXPECT_EQ(whole->GetSourceRect(), (RectL{10, 20, 30, 40}));
    EXPECT_EQ(whole->GetHandle(), root->GetHandle());

    const RCPtr<LBitmap> second = root->CreateSubBitmap(100, 100, 50, 50);
    const RCPtr<LBitmap> inner = second->CreateSubBitmap(5, 5, 10, 10);
    // Offsets add up through the part: 100 + 5 = 105 in the root.
    EXPECT_EQ(inner->GetSourceRect(), (RectL{105, 105, 10, 10}));
    // The inner part holds the root, not the part it was cut from.
    EXPECT_EQ(second->GetRefCount(), 1);
}

TEST(LBitmapTest, PixelsDuplicatesAndLocks)
{
    const RCPtr<LBitmap> bitmap = TwoPixels();
    EXPECT_EQ(bitmap->GetPixel(0, 0), FromARGB(0xFF102030u));
    // A coordinate outside the bitmap gives a default LColor.
    EXPECT_EQ(bitmap->GetPixel(5, 0), (LColor{}));
    // Duplicate copies just the part's pixels into a new 1 by 1 image, so its rectangle starts at
    // the origin.
    const RCPtr<LBitmap> right = bitmap->CreateSubBitmap(1, 0, 1, 1)->Duplicate();
    EXPECT_EQ(right->GetSourceRect(), (RectL{0, 0, 1, 1}));
    EXPECT_EQ(right->GetPixelARGB(0, 0), 0x80FFFFFFu);

    // Locking a part still exposes the whole root: width 2 and 8 bytes a row, four per pixel.
    const RCPtr<LBitmapData> data = bitmap->CreateSubBitmap(1, 0, 1, 1)->Lock();
    EXPECT_EQ(data->GetWidth(), 2);
    EXPECT_EQ(data->GetStride(), 8);
    const std::uint8_t* second = data->GetPixelAddress(1, 0);
    // The pixel's alpha is its fourth byte in memory.
    EXPECT_EQ((std::array<int, 4>{second[0], second[1], second[2], second[3]}),
              (std::array<int, 4>{0xFF, 0xFF, 0xFF, 0x80}));
}

TEST(LBitmapTest, FilledBitmapsAndTheirErrors)
{
    const RCPtr<LBitmap> clear = LBitmap::CreateFilledBitmap(64, 64, {1, 1, 1, 0});
    // Zero alpha keeps the colour channels, giving 0x00FFFFFF rather than 0.
    EXPECT_EQ(clear->GetPixelARGB(63, 63), 0x00FFFFFFu);
    // A zero width, a negative height, null bitmaps and a default ColorizerValues each throw. The
    // part call, given a default ColorizerValues and the image twice, is reported under
    // ApplyColorizer.
    EXPECT_EQ(ThrownMessage([] { LBitmap::CreateFilledBitmap(0, 5, {}); }),
              "Runtime Error : Orvo::LBitmap::CreateFilledBitmap : Utilities\\Graphics\\Bitmap : Line 320");
    EXPECT_EQ(
        ThrownMessage([] { LBitmap::CreateColorizedBitmap({}, 1.0f, 5, -1); }),
        "Runtime Error : Orvo::LBitmap::CreateColorizedBitmap : Utilities\\Graphics\\Bitmap : Line 291");
    EXPECT_EQ(ThrownMessage([] { LBitmap::ApplyColorizer(nullptr, nullptr, 1.0f); }),
              "Runtime Error : Orvo::LBitmap::ApplyColorizer : Utilities\\Graphics\\Bitmap : Line 367");
    EXPECT_EQ(
        ThrownMessage([] { LBitmap::CreateGradientFilledBitmap(4, 4, {}); }),
        "Domain Error : Orvo::LBitmap::CreateGradientFilledBitmap : Utilities\\Graphics\\Bitmap : Line 355");
    const RCPtr<LBitmap> image = TwoPixels();
    EXPECT_EQ(ThrownMessage([&] { LBitmap::CreateColorizedPartBitmap(image, image, {}, 1.0f, 2, 1); }),
              "Domain Error : Orvo::LBitmap::ApplyColorizer : Utilities\\Graphics\\Bitmap : Line 433");
}

TEST(LBitmapTest, ColorizingTintsAndKeepsAlpha)
{
    ColorizerValues red;
    red.color = {1, 0, 0, 1};
    const struct
    {
        float alphaModifier;
        std::uint32_t first;
        std::uint32_t second;
    } cases[] = {
        {1.0f, 0xFFFF0000u, 0x80FF0000u}, {0.0f, 0xFF102030u, 0x80FFFFFFu}, {0.5f, 0xFF881018u, 0x80FF8080u}};
    for (const auto& c : cases)
    {
        const RCPtr<LBitmap> copy = TwoPixels();
        LBitmap::ApplyColorizer(copy, &red, c.alphaModifier);
        EXPECT_EQ(copy->GetPixelARGB(0, 0), c.first) << c.alphaModifier;
        EXPECT_EQ(copy->GetPixelARGB(1, 0), c.second) << c.alphaModifier;
    }

    // Equal gradient colours are a solid colour.
    ColorizerValues flat = red;
    flat.kind = ColorizerValues::Kind::LinearGradient;
    flat.endColor = red.color;
    // Here the modifier becomes the result's alpha: 0.5 * 255 = 127.5 rounds to 0x80.
    EXPECT_EQ(LBitmap::CreateColorizedBitmap(flat, 0.5f, 3, 3)->GetPixelARGB(2, 2), 0x80FF0000u);

    // A part's tinted copy never changes the shared image.
    const RCPtr<LBitmap> image = TwoPixels();
    const RCPtr<LBitmap> tinted = LBitmap::CreateColorizedPartBitmap(image, nullptr, red, 1.0f, 2, 1);
    EXPECT_EQ(tinted->GetPixelARGB(0, 0), 0xFFFF0000u);
    EXPECT_EQ(image->GetPixelARGB(0, 0), 0xFF102030u);
    // With no image, the result takes the given width and height.
    EXPECT_EQ(LBitmap::CreateColorizedPartBitmap(nullptr, nullptr, red, 1.0f, 7, 5)->GetSourceRect(),
              (RectL{0, 0, 7, 5}));
}

TEST(LBitmapTest, GradientsRunBetweenTheirPoints)
{
    ColorizerValues linear;
    linear.kind = ColorizerValues::Kind::LinearGradient;
    linear.color = {0, 0, 0, 1};
    linear.endColor = {1, 1, 1, 1};
    linear.endX = 1.0f;
    // With endX at 1.0 the ramp spans the full width: the low byte goes from about 0 at the left
    // to about 255 at the right and near 128 halfway, the same on both rows.
    const RCPtr<LBitmap> ramp = LBitmap::CreateGradientFilledBitmap(256, 2, linear);
    EXPECT_LE(ramp->GetPixelARGB(0, 0) & 0xFF, 2u);
    EXPECT_GE(ramp->GetPixelARGB(255, 1) & 0xFF, 253u);
    EXPECT_NEAR(static_cast<int>(ramp->GetPixelARGB(128, 0) & 0xFF), 128, 3);

    ColorizerValues radial = linear;
    radial.kind = ColorizerValues::Kind::RadialGradient;
    radial.startX = radial.startY = 0.5f;
    radial.endX = 1.0f;
    radial.endY = 0.5f;
    // The centre is in the middle and the end point half a width away. The centre is near the
    // start colour, and the corner, beyond that radius, is exactly the end colour.
    const RCPtr<LBitmap> spot = LBitmap::CreateGradientFilledBitmap(64, 64, radial);
    EXPECT_LE(spot->GetPixelARGB(32, 32) & 0xFF, 8u);
    EXPECT_EQ(spot->GetPixelARGB(0, 0), 0xFFFFFFFFu);
}

} // namespace
} // namespace Orvo
