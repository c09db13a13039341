/*
 * Compares a rendered bitmap with a PNG reference in the tests source tree, pixel by pixel. Each
 * pixel is scored by the largest difference among its four ARGB channels. A pixel strays when that
 * score exceeds the channel tolerance, and the match fails when more pixels stray than the allowed
 * fraction of the image. On failure SaveDiff writes the actual image, plus a difference image when
 * the sizes agree, to the render-diff folder. ORVO_UPDATE_REFERENCES=1 rewrites the reference
 * instead of comparing.
 */
#include "tests/support/ReferenceImage.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace Orvo::Testing
{

namespace
{

int ChannelDifference(std::uint32_t a, std::uint32_t b)
{
    int largest = 0;
    // Each 8-bit channel, alpha included, is compared on its own; 0xFF102030 against 0xFF10202A
    // gives 6, from the lowest byte.
    for (int shift = 0; shift < 32; shift += 8)
        largest = std::max(
            largest, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return largest;
}

void SaveDiff(const std::string& name, const RCPtr<LBitmap>& actual, const RCPtr<LBitmap>& expected)
{
    std::filesystem::create_directories(ORVO_RENDER_DIFF_DIR);
    const std::string base = std::string(ORVO_RENDER_DIFF_DIR) + "/" + name;
    actual->SavePng(StringW((base + "-actual.png").c_str()));
    // Without a reference of the same size there is nothing to subtract, so only the actual image
    // is written.
    if (!expected)
        return;
    std::vector<std::uint32_t> diff;
    for (std::int32_t y = 0; y < actual->GetHeight(); ++y)
        for (std::int32_t x = 0; x < actual->GetWidth(); ++x)
        {
            const int delta = ChannelDifference(actual->GetPixelARGB(x, y), expected->GetPixelARGB(x, y));
            // Equal pixels become opaque black; differing ones get red of 64 plus the difference,
            // capped at 255, so even a difference of 1 shows clearly.
            diff.push_back(delta == 0
                               ? 0xFF000000u
                               : 0xFF000000u | static_cast<std::uint32_t>(std::min(255, 64 + delta)) << 16);
        }
    LBitmap::CreateFromPixels(actual->GetWidth(), actual->GetHeight(), std::move(diff))
        ->SavePng(StringW((base + "-diff.png").c_str()));
}

} // namespace

::testing::AssertionResult MatchesReference(const std::string& folder, const std::string& name,
                                            const RCPtr<LBitmap>& actual, ImageTolerance tolerance)
{
    if (!actual)
        return ::testing::AssertionFailure() << "nothing was rendered for " << name;
    const std::string path = std::string(ORVO_TESTS_SOURCE_DIR) + "/" + folder + "/" + name + ".png";
    const char* update = std::getenv("ORVO_UPDATE_REFERENCES");
    if (update != nullptr && std::string(update) == "1")
    {
        if (actual->SavePng(StringW(path.c_str())) != S_OK)
            return ::testing::AssertionFailure() << "could not write " << path;
        return ::testing::AssertionSuccess() << "rewrote " << path;
    }
    const RCPtr<LBitmap> expected = LBitmap::Load(StringW(path.c_str()));
    if (!expected || expected->GetWidth() != actual->GetWidth() ||
        expected->GetHeight() != actual->GetHeight())
    {
        // A null expected bitmap makes SaveDiff stop after writing the actual image.
        SaveDiff(name, actual, nullptr);
        return ::testing::AssertionFailure() << "reference " << path << " is missing or of another size";
    }
    std::int64_t stray = 0;
    int worst = 0;
    for (std::int32_t y = 0; y < actual->GetHeight(); ++y)
        for (std::int32_t x = 0; x < actual->GetWidth(); ++x)
        {
            const int delta = ChannelDifference(actual->GetPixelARGB(x, y), expected->GetPixelARGB(x, y));
            worst = std::max(worst, delta);
            // Every pixel is counted, so worst reports the largest difference even when it lies
            // within tolerance.
            stray += delta > tolerance.channel ? 1 : 0;
        }
    // With the default fraction of 0 no pixel may exceed the channel tolerance; a fraction of 0.01
    // on a 200 x 60 image allows 120 stray pixels.
    const double allowed = tolerance.strayFraction * actual->GetWidth() * actual->GetHeight();
    if (static_cast<double>(stray) <= allowed)
        return ::testing::AssertionSuccess();
    SaveDiff(name, actual, expected);
    return ::testing::AssertionFailure()
           << name << ": " << stray << " pixels differ by more than " << tolerance.channel << " (worst "
           << worst << "); see " << ORVO_RENDER_DIFF_DIR;
}

} // namespace Orvo::Testing
