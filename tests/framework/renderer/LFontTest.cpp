/*
 * Checks that LFont::GetFont returns one shared font for each name, size and style, with the name
 * compared without regard to case. It also checks that a font asks the installed measurement
 * renderer for its metrics only once, on the first request, and then keeps the answer.
 */
#include "framework/renderer/LFont.h"
#include "framework/renderer/LMeasurementRenderer.h"

#include <gtest/gtest.h>

namespace Orvo
{
namespace
{

// Answers every metrics request with fixed values and counts the requests, so a test can tell
// whether a font measured itself again.
class CountingMeasurer : public LMeasurementRenderer
{
public:
    std::int32_t GetFontMetrics(const ConstRCPtr<LFont>&, std::int32_t& height, std::int32_t& ascent,
                                std::int32_t& descent) override
    {
        ++calls;
        height = 14;
        ascent = -11;
        descent = 3;
        return 0;
    }
    RectF& MeasureText(RectF& extent, const StringW&, const ConstRCPtr<LFont>&) override { return extent; }

    int calls = 0;
};

TEST(LFontTest, SameNameIgnoringCaseSizeAndStyleIsOneFont)
{
    const ConstRCPtr<LFont> font = LFont::GetFont(L"FontTestFamily", 9.0f, 1);
    EXPECT_EQ(LFont::GetFont(L"fonttestfamily", 9.0f, 1), font);
    // A different style gives a different font, even with the same name and size.
    EXPECT_NE(LFont::GetFont(L"FontTestFamily", 9.0f, 0), font);
    // A size that differs by only 0.00001 still gives a new font, and its unique ID is higher than
    // the earlier font's.
    const ConstRCPtr<LFont> larger = LFont::GetFont(L"FontTestFamily", 9.00001f, 1);
    EXPECT_NE(larger, font);
    EXPECT_GT(LFont::GetUniqueID(larger), LFont::GetUniqueID(font));
    EXPECT_EQ(LFont::GetFont(L"FontTestFamily", 9.00001f, 1)->GetUniqueID(), larger->GetUniqueID());
    EXPECT_TRUE(font->IsSameFont(*LFont::GetFont(L"FONTTESTFAMILY", 9.0f, 1)));
}

TEST(LFontTest, MetricsAreMeasuredOnceOnFirstRequest)
{
    RCPtr<CountingMeasurer> measurer = MakeRC<CountingMeasurer>();
    const ConstRCPtr<LFont> font = LFont::GetFont(L"MeasuredOnce", 12.0f, 0);
    // Without a measurement renderer the metrics stay unknown and nothing is stored.
    EXPECT_EQ(font->GetHeight(), -1);

    // The measurement renderer is global to LFont, so it is installed here and removed at the end,
    // before later tests run.
    LFont::SetMeasurementRenderer(measurer.Get());
    EXPECT_EQ(measurer->calls, 0);
    // The first getter measures. Height and descent then come from the stored values, which is why
    // the call count stays at one.
    EXPECT_EQ(font->GetAscent(), -11);
    EXPECT_EQ(font->GetHeight(), 14);
    EXPECT_EQ(font->GetDescent(), 3);
    EXPECT_EQ(measurer->calls, 1);
    LFont::SetMeasurementRenderer(nullptr);
}

} // namespace
} // namespace Orvo
