/*
 * Exercises LFontText, which splits a string into lines, optionally wraps them to a box width, and
 * places each line in the box by horizontal and vertical alignment factors. The fixture sends
 * LFont measurement through a recording renderer. Under it the expectations assume RecordingFont
 * measures 5 pixels a character and 12 a line. Each test builds a text, applies setters and then
 * queries lines, line rectangles or sizes, and the setters' changes show in the next query.
 */
#include "framework/controlbase/LFontText.h"
#include "framework/renderer/LRecordingRenderer.h"

#include "LookTestParts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orvo
{
namespace
{

using Orvo::Test::RecordingFont;

class LFontTextTest : public ::testing::Test
{
protected:
    // Measurement uses the fixture's renderer for the whole test, and TearDown clears the global
    // setting again so it does not outlive that renderer.
    void SetUp() override { LFont::SetMeasurementRenderer(measurer.Get()); }
    void TearDown() override { LFont::SetMeasurementRenderer(nullptr); }

    // Copies every line of the text, in order, into plain wide strings, so a whole layout can be
    // compared in one EXPECT_EQ.
    static std::vector<std::wstring> Lines(LFontText& text)
    {
        std::vector<std::wstring> lines;
        const std::int32_t count = text.GetLineCount();
        for (std::int32_t i = 0; i < count; ++i)
            lines.emplace_back(text.GetLine(i).GetData());
        return lines;
    }

    RCPtr<LRecordingRenderer> measurer = MakeRC<LRecordingRenderer>();
};

TEST_F(LFontTextTest, LineBuilding)
{
    struct Case
    {
        const wchar_t* text;
        bool wrap;
        std::int32_t width;
        std::vector<std::wstring> expected;
    };
    // Widths follow 5 pixels a character. In "one two three" at width 40, "one two" measures 35
    // and fits, but adding " three" would not. With wrap off, width 20 changes nothing and only
    // line feeds split. A trailing line feed adds no line, and empty text still gives one empty
    // line.
    const Case cases[] = {
        {L"", false, 100, {L""}},
        {L"abc", false, 100, {L"abc"}},
        {L"a\nb\n", false, 100, {L"a", L"b"}},
        {L"a\n\nb", false, 100, {L"a", L"", L"b"}},
        {L"\n", false, 100, {L""}},
        {L"one two three", false, 20, {L"one two three"}},
        {L"", true, 100, {L""}},
        {L"ab\n", true, 100, {L"ab"}},
        {L"one two three", true, 40, {L"one two", L"three"}},
        {L"one two three", true, 100, {L"one two three"}},
        // A text measuring exactly the width does not fit.
        {L"ab cd", true, 25, {L"ab", L"cd"}},
        {L"aaaa-bbbb", true, 30, {L"aaaa-", L"bbbb"}},
        // The part up to the hyphen does not fit either: it overflows, broken after the hyphen.
        {L"aaaa-bbbb", true, 20, {L"aaaa-", L"bbbb"}},
        {L"ab cd-efgh", true, 30, {L"ab cd-", L"efgh"}},
        {L"abcdefghij", true, 20, {L"abcdefghij"}},
        {L"abcdefgh ij", true, 20, {L"abcdefgh", L"ij"}},
        // Blanks after a break go; blanks before it stay with the line.
        {L"ab   cd", true, 15, {L"ab ", L"cd"}},
        {L" abc", true, 100, {L" abc"}},
        {L"one two\nthree four", true, 40, {L"one two", L"three", L"four"}},
        // Wrapped, an empty paragraph yields no line.
        {L"a\n\nb", true, 100, {L"a", L"b"}},
    };
    for (const Case& test : cases)
    {
        const auto text = MakeRC<LFontText>(test.text, RecordingFont());
        text->SetWrap(test.wrap);
        text->SetBoxSize(test.width, 50);
        EXPECT_EQ(Lines(*text), test.expected)
            << '"' << test.text << "\" wrap " << test.wrap << " width " << test.width;
    }
}

TEST_F(LFontTextTest, LineRectanglesFollowTheAlignment)
{
    struct Case
    {
        float hAlign;
        float vAlign;
        std::vector<RectF> expected;
    };
    // The two lines measure 15 x 12 and 10 x 12 in a 100 x 50 box, 24 high together. Each offset
    // is the free space times the factor. At 0.5, x = (100 - 15) x 0.5 = 42.5 and (100 - 10) x 0.5
    // = 45, and y = (50 - 24) x 0.5 = 13. At 1.0 they become 85 and 90, and 26 and 38.
    const Case cases[] = {
        {0.0f, 0.0f, {{0, 0, 15, 12}, {0, 12, 10, 12}}},
        {0.5f, 0.5f, {{42.5f, 13, 15, 12}, {45, 25, 10, 12}}},
        {1.0f, 1.0f, {{85, 26, 15, 12}, {90, 38, 10, 12}}},
    };
    for (const Case& test : cases)
    {
        const auto text = MakeRC<LFontText>(L"abc\nde", RecordingFont());
        text->SetBoxSize(100, 50);
        text->SetHAlign(test.hAlign);
        text->SetVAlign(test.vAlign);
        ASSERT_EQ(text->GetLineCount(), 2);
        EXPECT_EQ(text->GetLineRect(0), test.expected[0]) << test.hAlign << ", " << test.vAlign;
        EXPECT_EQ(text->GetLineRect(1), test.expected[1]) << test.hAlign << ", " << test.vAlign;
    }
}

TEST_F(LFontTextTest, LineWiderThanTheBoxStartsLeftOfIt)
{
    // Ten characters measure 50 in a 30-wide box, so centring gives (30 - 50) x 0.5 = -10, while
    // the bounds still report the line's full 50 x 12.
    const auto text = MakeRC<LFontText>(L"0123456789", RecordingFont());
    text->SetBoxSize(30, 12);
    text->SetHAlign(0.5f);
    ASSERT_EQ(text->GetLineCount(), 1);
    EXPECT_EQ(text->GetLineRect(0).x, -10.0f);
    EXPECT_EQ(text->GetBounds(), (SizeL{50, 12}));
}

TEST_F(LFontTextTest, EmptyTextIsOneEmptyLine)
{
    const auto text = MakeRC<LFontText>(L"", RecordingFont());
    EXPECT_EQ(text->GetLineCount(), 1);
    // With nothing to measure, the single line has a zero rectangle at the origin.
    EXPECT_EQ(text->GetLineRect(0), (RectF{}));
    EXPECT_EQ(text->GetBounds(), (SizeL{0, 0}));
}

TEST_F(LFontTextTest, ChangesReachTheLinesOnTheNextQuery)
{
    const auto text = MakeRC<LFontText>(L"one two three", RecordingFont());
    text->SetWrap(true);
    text->SetBoxSize(40, 50);
    ASSERT_EQ(text->GetLineCount(), 2);

    // Each setter returns true when its value changes, and the following query sees the new
    // layout. At width 100 the three words fit on one line again.
    EXPECT_TRUE(text->SetBoxSize(100, 50));
    EXPECT_EQ(Lines(*text), std::vector<std::wstring>{L"one two three"});
    EXPECT_TRUE(text->SetWrap(false));
    EXPECT_TRUE(text->SetText(L"x\ny"));
    EXPECT_EQ(Lines(*text), (std::vector<std::wstring>{L"x", L"y"}));
    EXPECT_TRUE(text->SetHAlign(1.0f));
    // Right-aligned in the 100-wide box, the 5-wide "y" starts at 95. Bottom-aligned, the second
    // of two 12-high lines starts at 50 - 12 = 38.
    EXPECT_EQ(text->GetLineRect(1).x, 95.0f);
    EXPECT_TRUE(text->SetVAlign(1.0f));
    EXPECT_EQ(text->GetLineRect(1).y, 38.0f);
    EXPECT_TRUE(text->SetFont(LFont::GetFont(L"Mono Recording", 15.0f, 0)));
    EXPECT_EQ(text->GetLineRect(1).x, 90.0f) << "characters 10 wide in the larger font";

    // Setting an equal value returns false. The lowercase family name gives the same font as
    // before, so it too counts as no change.
    EXPECT_FALSE(text->SetText(L"x\ny"));
    EXPECT_FALSE(text->SetFont(LFont::GetFont(L"mono recording", 15.0f, 0)));
    EXPECT_FALSE(text->SetBoxSize(100, 50));
    EXPECT_FALSE(text->SetWrap(false));
    EXPECT_FALSE(text->SetHAlign(1.0f));
}

TEST_F(LFontTextTest, QueriesForLayout)
{
    const auto text = MakeRC<LFontText>(L"one two three", RecordingFont());
    text->SetWrap(true);
    // Height for a width lays the text out at that width: two 12-high lines at 40, one at 100. The
    // natural width is the unwrapped "one two three", 13 x 5 = 65.
    EXPECT_EQ(text->GetHeightForWidth(40), 24);
    EXPECT_EQ(text->GetHeightForWidth(100), 12);
    EXPECT_EQ(text->GetNaturalWidth(), 65);

    text->SetText(L"abc\nde");
    text->SetWrap(false);
    EXPECT_EQ(text->GetHeightForWidth(5), 24) << "without wrap only line feeds break";
    EXPECT_EQ(text->GetNaturalWidth(), 15);
    // 4.8 pixels a character: "abc" measures 14.4, and 0.99 is added before truncating.
    text->SetFont(LFont::GetFont(L"Mono Recording", 7.2f, 0));
    EXPECT_EQ(text->GetNaturalWidth(), 15);

    text->SetFont(RecordingFont());
    // Centred in 100 x 50, "abc" spans x 42.5 to 57.5 and the second line ends at y 25 + 12 = 37,
    // so the bounds come to 58 x 37.
    text->SetBoxSize(100, 50);
    text->SetHAlign(0.5f);
    text->SetVAlign(0.5f);
    EXPECT_EQ(text->GetBounds(), (SizeL{58, 37})) << "from the box origin to the last line's far corner";
}

} // namespace
} // namespace Orvo
