/*
 * Tests LLook, which lays a look descriptor out at a control size: a client part inset by offsets,
 * non-client parts docked to edges, and an optional text box holding an LFontText. Layout tests
 * read back rectangles and hit colours. Drawing tests run the draw methods against a recording
 * renderer inside the state of a control at (10, 20) and compare the logged calls, whose
 * coordinates are in window space. Reference tests render with the GDI back-end into a bitmap that
 * is compared with stored pictures.
 */
#include "framework/controlbase/LLook.h"
#include "framework/renderer/LBitmap.h"
#include "framework/renderer/LGDIRenderContextInfo.h"
#include "framework/renderer/LGDIRenderer.h"
#include "framework/renderer/LRecordingRenderer.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/ThrownMessage.h"

#include "LookTestParts.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace Orvo
{
namespace
{

using namespace Orvo::Test;
using Testing::ImageTolerance;
using Testing::MatchesReference;

// Pure opaque colours, so in drawing logs the field fills as #FF0000FF, the left cap as #FFFF0000
// and the right cap as #FF00FF00.
const ColorF Red{1, 0, 0, 1};
const ColorF Green{0, 1, 0, 1};
const ColorF Blue{0, 0, 1, 1};

// The closed combo box: caps docked left and right, the field between them.
RCPtr<LLookDescriptor> ComboLook()
{
    // The caps are 4 and 13 wide, matching the field's insets of 4 on the left and -13 on the
    // right, so the three parts cover the control's width without overlap.
    DockingRecord leftCap{DockingRecord::EdgeLeft | DockingRecord::EdgeTop};
    DockingRecord rightCap{DockingRecord::EdgeTop | DockingRecord::EdgeRight};
    return LookOf(Docked(ColorPart(8, 8, &Blue), ClientOffsets(4, 0, -13, 0)),
                  {Docked(ColorPart(4, 20, &Red), leftCap), Docked(ColorPart(13, 20, &Green), rightCap)});
}

TEST(LLookTest, ClientRectangle)
{
    struct Case
    {
        const char* what;
        std::int32_t width;
        std::int32_t height;
        DockingRecord offsets;
        RectL expected;
    };
    // The client rect is the control size shrunk by the offsets, with negative right and bottom
    // offsets counted inward: 120 - 4 - 13 = 103. Width 10 gives 10 - 17 = -7, reported as 0. Near
    // edges clamp to the control, and positive right or bottom offsets clamp to its far edge, so
    // 50 - 2 = 48 wide.
    const Case cases[] = {
        {"combo box field", 120, 20, ClientOffsets(4, 0, -13, 0), {4, 0, 103, 20}},
        {"narrower than its offsets: width clamped to 0", 10, 20, ClientOffsets(4, 0, -13, 0), {4, 0, 0, 20}},
        {"negative left and top offsets clamp to the edge",
         50,
         20,
         ClientOffsets(-5, -2, 0, 0),
         {0, 0, 50, 20}},
        {"offsets beyond the far edge", 50, 20, ClientOffsets(60, 30, 0, 0), {50, 20, 0, 0}},
        {"positive right and bottom offsets stay inside", 50, 20, ClientOffsets(2, 3, 5, 5), {2, 3, 48, 17}},
    };
    for (const Case& test : cases)
    {
        const RCPtr<LLook> look =
            MakeLook(LookOf(Docked(ColorPart(8, 8, &Blue), test.offsets)), test.width, test.height);
        EXPECT_EQ(look->GetClientRect(), test.expected) << test.what;
    }
}

TEST(LLookTest, NonClientRectangle)
{
    constexpr std::int32_t L = DockingRecord::EdgeLeft;
    constexpr std::int32_t T = DockingRecord::EdgeTop;
    constexpr std::int32_t R = DockingRecord::EdgeRight;
    constexpr std::int32_t B = DockingRecord::EdgeBottom;
    struct Case
    {
        const char* what;
        std::int32_t width;
        std::int32_t height;
        // The docked part's own size, used unless the docking record fixes a width or height, as
        // the fifth case does with 30 x 7.
        SizeL partSize;
        DockingRecord docking;
        RectL expected;
    };
    // Docked to one of left or right, a part keeps its width at that edge: the 13-wide cap sits at
    // 120 - 13 = 107. Docked to both, it spans between the offsets: 100 - 2 - 4 = 94 wide and 50 -
    // 3 - 5 = 42 high. Left-bottom with a -2 offset sits at y = 50 - 6 - 2 = 42. Along an axis
    // with neither edge the part is centred and truncated, so (10 - 5) / 2 = 2.5 gives 2 and (10 -
    // 15) / 2 = -2.5 gives -2.
    const Case cases[] = {
        {"left and top", 120, 20, {4, 20}, {L | T}, {0, 0, 4, 20}},
        {"top and right", 120, 20, {13, 20}, {T | R}, {107, 0, 13, 20}},
        {"all edges with offsets", 100, 50, {1, 1}, {L | T | R | B, 2, 3, -4, -5}, {2, 3, 94, 42}},
        {"left and bottom with offsets", 100, 50, {10, 6}, {L | B, 3, 0, 0, -2}, {3, 42, 10, 6}},
        {"fixed size replaces the part's",
         100,
         50,
         {10, 6},
         {L | T, 0, 0, 0, 0, true, 30, true, 7},
         {0, 0, 30, 7}},
        {"left and right stretch across", 100, 50, {10, 6}, {L | R, 5, 0, -5, 0}, {5, 22, 90, 6}},
        {"neither left nor right: centred", 10, 20, {5, 20}, {T}, {2, 0, 5, 20}},
        {"neither top nor bottom: centred", 30, 20, {30, 7}, {L}, {0, 6, 30, 7}},
        {"no edges: centred both ways", 30, 20, {10, 7}, {}, {10, 6, 10, 7}},
        {"centred and wider than the control: truncated towards zero",
         10,
         20,
         {15, 20},
         {T},
         {-2, 0, 15, 20}},
    };
    for (const Case& test : cases)
    {
        const RCPtr<LLook> look = MakeLook(
            LookOf(Docked(ColorPart(8, 8, &Blue), ClientOffsets(0, 0, 0, 0)),
                   {Docked(ColorPart(test.partSize.width, test.partSize.height, &Red), test.docking)}),
            test.width, test.height);
        // Each non-client part of the descriptor yields one rectangle, in descriptor order.
        ASSERT_EQ(look->GetNonClientRects().size(), 1u);
        EXPECT_EQ(look->GetNonClientRects()[0], test.expected) << test.what;
    }
}

TEST(LLookTest, ComboBoxLayoutFollowsTheSize)
{
    const RCPtr<LLook> look = MakeLook(ComboLook(), 120, 20);
    EXPECT_EQ(look->GetClientRect(), (RectL{4, 0, 103, 20}));
    EXPECT_EQ(look->GetNonClientRects(), (std::vector<RectL>{{0, 0, 4, 20}, {107, 0, 13, 20}}));
    // SetSize reports whether the size changed. At width 60 the field becomes 60 - 17 = 43 wide
    // and the right cap moves to 60 - 13 = 47.
    EXPECT_FALSE(look->SetSize(120, 20));
    EXPECT_TRUE(look->SetSize(60, 20));
    EXPECT_EQ(look->GetClientRect(), (RectL{4, 0, 43, 20}));
    EXPECT_EQ(look->GetNonClientRects()[1], (RectL{47, 0, 13, 20}));
    EXPECT_EQ(look->GetSize(), (SizeL{60, 20}));
}

TEST(LLookTest, TextBox)
{
    TextProperties text = WholeTextBox(ColorPart(1, 1, &Red), 0.5f, 0.5f);
    text.leftAbs = 7;
    text.rightAbs = -16;
    // The text box is the control shrunk by the text offsets: 7 from the left and 16 from the
    // right of 120 leave 97 wide, at the full 20 high.
    RCPtr<LLook> look = MakeLook(WithText(ComboLook(), text), 120, 20, RecordingFont());
    EXPECT_EQ(look->GetTextRect(), (RectL{7, 0, 97, 20}));

    // x0 = 7.5 and x1 = 22.5: the position is truncated, the size of 15 rounded.
    text.leftAbs = 0;
    text.leftRel = 0.25f;
    text.rightAbs = 0;
    text.rightRel = 0.75f;
    text.topAbs = 3;
    text.bottomAbs = -1;
    // Relative offsets scale with the control width and add to the absolute ones. Vertically, 3
    // from the top and 1 from the bottom of 21 leave 17. The font text's box takes the rect's
    // width.
    look = MakeLook(WithText(ComboLook(), text), 30, 21, RecordingFont());
    EXPECT_EQ(look->GetTextRect(), (RectL{7, 3, 15, 17}));
    EXPECT_EQ(look->GetFontText()->GetBoxWidth(), 15);

    const RCPtr<LLook> plain = MakeLook(ComboLook(), 30, 20);
    // A descriptor without text properties has no text and an empty text rect.
    EXPECT_FALSE(plain->HasText());
    EXPECT_EQ(plain->GetTextRect(), (RectL{}));
}

TEST(LLookTest, TextAndFontChanges)
{
    // The last argument turns wrapping on for the look's font text, and the font passed in is the
    // one it holds.
    const RCPtr<LLook> look = MakeLook(WithText(ComboLook(), WholeTextBox(ColorPart(1, 1, &Red), 0.0f, 0.0f)),
                                       100, 20, RecordingFont(), true);
    ASSERT_TRUE(look->HasText());
    EXPECT_TRUE(look->GetFontText()->IsWrapped());
    EXPECT_EQ(look->GetFontText()->GetFont().Get(), RecordingFont().Get());
    // SetText and SetFont report a change only when the new value differs from the current one.
    EXPECT_TRUE(look->SetText(L"abc"));
    EXPECT_FALSE(look->SetText(L"abc"));
    EXPECT_TRUE(look->SetFont(LFont::GetFont(L"Mono Recording", 15.0f, 0)));
    EXPECT_FALSE(look->SetFont(LFont::GetFont(L"Mono Recording", 15.0f, 0)));

    const RCPtr<LLook> plain = MakeLook(ComboLook(), 100, 20);
    EXPECT_TRUE(plain->SetText(L"abc")) << "a look without text always reports a change";
    EXPECT_TRUE(plain->SetFont(RecordingFont()));
    // Without a text box, every text query reports zero.
    EXPECT_EQ(plain->GetTextHeightForWidth(100), 0);
    EXPECT_EQ(plain->GetNaturalTextWidth(), 0);
    EXPECT_EQ(plain->GetTextBounds(), (SizeL{}));
}

TEST(LLookTest, ColorAtPoint)
{
    // A half-transparent field under an invisible right cap, with an overlay whose left half is
    // transparent.
    const ColorF halfBlue{0, 0, 1, 0.5f};
    DockingRecord leftCap{DockingRecord::EdgeLeft | DockingRecord::EdgeTop};
    DockingRecord rightCap{DockingRecord::EdgeTop | DockingRecord::EdgeRight};
    // Only the right cap has opacity 0, so points on it fall through to the field beneath.
    const RCPtr<LLook> look = MakeLook(
        LookOf(Docked(ColorPart(8, 8, &halfBlue), ClientOffsets(0, 0, 0, 0)),
               {Docked(ColorPart(4, 20, &Red), leftCap), Docked(ColorPart(13, 20, &Green, 0.0f), rightCap)}),
        120, 20);
    struct Case
    {
        const char* what;
        PointL point;
        std::uint32_t expected;
    };
    // Colours come back as ARGB, so the half-transparent blue field carries alpha 0x80. Points at
    // x = 120 or y = -1 lie outside the 120 x 20 control and give NoColorARGB.
    const Case withoutOverlay[] = {
        {"left cap", {3, 10}, 0xFFFF0000u},
        {"field", {50, 10}, 0x800000FFu},
        {"invisible right cap shows the field", {110, 10}, 0x800000FFu},
        {"outside", {120, 10}, NoColorARGB},
        {"above", {50, -1}, NoColorARGB},
    };
    for (const Case& test : withoutOverlay)
        EXPECT_EQ(look->GetColorAtPoint(test.point), test.expected) << test.what;

    // The 2 x 1 overlay is stretched over the 120-wide client rect. Its transparent pixel covers
    // the left half and its opaque one the right half, and a point under the transparent pixel
    // reports the field instead.
    look->SetOverlayImage(LBitmap::CreateFromPixels(2, 1, {0x00000000u, 0xFF123456u}), ResizeType::Stretch,
                          false);
    EXPECT_EQ(look->GetColorAtPoint(PointL{100, 10}), 0xFF123456u) << "the overlay's visible half";
    EXPECT_EQ(look->GetColorAtPoint(PointL{30, 10}), 0x800000FFu) << "the field under the clear half";
    EXPECT_EQ(look->GetColorAtPoint(PointL{2, 10}), 0xFFFF0000u) << "non-client parts come first";
}

class LLookDrawingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Text measurement goes through the recording renderer, so text positions in the logs come
        // from the recording font's widths.
        LFont::SetMeasurementRenderer(renderer.Get());
        // The window's frame, then the control at (10, 20) in it, 120 x 20, as the control core
        // pushes it.
        renderer->PushState({0, 0, 0, 0}, {0, 0, 400, 300}, nullptr, false);
        renderer->PushState({10, 20, 120, 20}, {10, 20, 120, 20}, nullptr, true);
    }
    void TearDown() override
    {
        renderer->PopState();
        renderer->PopState();
        LFont::SetMeasurementRenderer(nullptr);
    }

    // Clears the log and draws the client part, then the non-client parts, for one update region.
    // Checks that the draw calls leave the saved-state stack as deep as they found it, and returns
    // the logged calls.
    std::string DrawParts(const LLook& look, std::span<const RectL> update)
    {
        renderer->Clear();
        const std::size_t depth = renderer->GetSavedStateCount();
        look.DrawClientPart(*renderer, update);
        look.DrawNonClientParts(*renderer, update);
        EXPECT_EQ(renderer->GetSavedStateCount(), depth);
        return renderer->GetText();
    }

    // Like DrawParts, but for the label text alone, with a scroll offset that moves the text.
    std::string DrawText(const LLook& look, std::span<const RectL> update, PointD scroll = {})
    {
        renderer->Clear();
        const std::size_t depth = renderer->GetSavedStateCount();
        look.DrawLabelText(*renderer, update, scroll);
        EXPECT_EQ(renderer->GetSavedStateCount(), depth);
        return renderer->GetText();
    }

    RCPtr<LRecordingRenderer> renderer = MakeRC<LRecordingRenderer>();
    // An update region covering the whole window, so it cuts nothing.
    const std::vector<RectL> window{{0, 0, 400, 300}};
};

TEST_F(LLookDrawingTest, DockedPartsInsideTheirRectangles)
{
    // The field is logged before the caps, each clipped to its own rect. The control's origin (10,
    // 20) is added, so the right cap at 107 lands at 117.
    EXPECT_EQ(DrawParts(*MakeLook(ComboLook(), 120, 20), window),
              "FillRect 14,20 103x20 #FF0000FF clip=14,20 103x20\n"
              "FillRect 10,20 4x20 #FFFF0000 clip=10,20 4x20\n"
              "FillRect 117,20 13x20 #FF00FF00 clip=117,20 13x20\n");
}

TEST_F(LLookDrawingTest, OnlyWhereTheUpdateRegionAndTheClipAllow)
{
    const RCPtr<LLook> look = MakeLook(ComboLook(), 120, 20);
    const std::vector<RectL> leftEnd{{0, 0, 15, 100}, {200, 0, 10, 10}};
    // Update rects are in window space. x 0 to 15 leaves one column of the field, at 14, and all
    // of the left cap from 10 to 14. The rect at x 200 misses the control and adds nothing.
    EXPECT_EQ(DrawParts(*look, leftEnd), "FillRect 14,20 103x20 #FF0000FF clip=14,20 1x20\n"
                                         "FillRect 10,20 4x20 #FFFF0000 clip=10,20 4x20\n");

    const std::vector<RectL> bothEnds{{0, 0, 12, 100}, {115, 25, 100, 5}};
    // The first rect reaches x 12, catching two columns of the left cap and none of the field. The
    // second, x 115 to 215 and y 25 to 30, catches the field's last two columns and the right
    // cap's whole width, five rows high.
    EXPECT_EQ(DrawParts(*look, bothEnds), "FillRect 14,20 103x20 #FF0000FF clip=115,25 2x5\n"
                                          "FillRect 10,20 4x20 #FFFF0000 clip=10,20 2x20\n"
                                          "FillRect 117,20 13x20 #FF00FF00 clip=117,25 13x5\n");

    // An empty update region draws nothing.
    EXPECT_EQ(DrawParts(*look, {}), "");

    // A parent that shows only the left half of the control.
    renderer->PushState({0, 0, 120, 20}, {0, 0, 60, 20}, nullptr, true);
    EXPECT_EQ(DrawParts(*look, window).find("#FF00FF00"), std::string::npos)
        << "the right cap lies outside the clip";
    // The extra state is popped so TearDown's two pops match SetUp's two pushes.
    renderer->PopState();
}

TEST_F(LLookDrawingTest, DrawRegionConfinesTheLook)
{
    const RCPtr<LLook> look = MakeLook(ComboLook(), 120, 20);
    // The draw region is in control coordinates: x 0 to 50 becomes window x 10 to 60. That cuts
    // the field to 60 - 14 = 46 columns and drops the right cap.
    look->SetDrawRegion({{0, 0, 50, 20}});
    EXPECT_EQ(DrawParts(*look, window), "FillRect 14,20 103x20 #FF0000FF clip=14,20 46x20\n"
                                        "FillRect 10,20 4x20 #FFFF0000 clip=10,20 4x20\n");
    const std::vector<RectL> update{{50, 0, 100, 100}};
    // Once the update rect starting at x 50 is applied as well, only window x 50 to 60 of the
    // field remains.
    EXPECT_EQ(DrawParts(*look, update), "FillRect 14,20 103x20 #FF0000FF clip=50,20 10x20\n")
        << "the draw region meets the update region";
    // Clearing the region empties it and brings the right cap back.
    look->ClearDrawRegion();
    EXPECT_TRUE(look->GetDrawRegion().empty());
    EXPECT_NE(DrawParts(*look, window).find("#FF00FF00"), std::string::npos);
}

TEST_F(LLookDrawingTest, Overlay)
{
    const RCPtr<LLook> look = MakeLook(ComboLook(), 120, 20);
    const RCPtr<LBitmap> picture = LBitmap::CreateFromPixels(8, 8, {});
    // With the last argument false, the overlay is drawn over the filled field, fitted by its
    // resize type into the client rect, before the caps.
    look->SetOverlayImage(picture, ResizeType::Center, false);
    const std::string field = "FillRect 14,20 103x20 #FF0000FF clip=14,20 103x20\n";
    const std::string caps = "FillRect 10,20 4x20 #FFFF0000 clip=10,20 4x20\n"
                             "FillRect 117,20 13x20 #FF00FF00 clip=117,20 13x20\n";
    EXPECT_EQ(DrawParts(*look, window),
              field + "DrawBitmap \"\" 0,0 8x8 -> 14,20 103x20 Center clip=14,20 103x20\n" + caps);
    // With it true, the field's own fill is left out and only the overlay is drawn there.
    look->SetOverlayImage(picture, ResizeType::Stretch, true);
    EXPECT_EQ(DrawParts(*look, window),
              "DrawBitmap \"\" 0,0 8x8 -> 14,20 103x20 Stretch clip=14,20 103x20\n" + caps);
    // A null bitmap removes the overlay, and the field fill returns.
    look->SetOverlayImage(nullptr, ResizeType::Stretch, true);
    EXPECT_EQ(DrawParts(*look, window), field + caps);
}

TEST_F(LLookDrawingTest, LabelText)
{
    TextProperties text = WholeTextBox(ColorPart(1, 1, &Red), 0.5f, 0.5f);
    text.leftAbs = 7;
    text.rightAbs = -16;
    const RCPtr<LLook> look = MakeLook(WithText(ComboLook(), text), 120, 20, RecordingFont());
    // The text is drawn at the control origin plus the box origin plus the line position, 10 + 7 +
    // 41 = 58 and 20 + 0 + 4 = 24, and clipped to the box at window (17, 20).
    look->SetText(L"abc");
    // Box 97 x 20 at (7, 0); the 15 x 12 line sits at (41, 4) inside it.
    EXPECT_EQ(DrawText(*look, window),
              "DrawText \"abc\" Mono Recording 7.5 0 at 58,24 #FFFF0000 clip=17,20 97x20\n");
    // Scrolling by (2.5, -1.0) gives 58 - 2.5 = 55.5, drawn at 56, and 24 + 1 = 25.
    EXPECT_EQ(DrawText(*look, window, {2.5, -1.0}),
              "DrawText \"abc\" Mono Recording 7.5 0 at 56,25 #FFFF0000 clip=17,20 97x20\n")
        << "moved by minus the scroll offset, rounded half away from zero";

    const std::vector<RectL> twoPieces{{0, 0, 20, 100}, {100, 22, 100, 3}};
    // The text is drawn once for each update rect it meets, clipped to that rect's overlap with
    // the box, which spans x 17 to 114. That gives 17 to 20 from the first rect, and 100 to 114
    // with y 22 to 25 from the second.
    EXPECT_EQ(DrawText(*look, twoPieces),
              "DrawText \"abc\" Mono Recording 7.5 0 at 58,24 #FFFF0000 clip=17,20 3x20\n"
              "DrawText \"abc\" Mono Recording 7.5 0 at 58,24 #FFFF0000 clip=100,22 14x3\n");
    const std::vector<RectL> besideTheBox{{125, 0, 100, 100}};
    // A rect starting at x 125 lies right of the box and draws nothing.
    EXPECT_EQ(DrawText(*look, besideTheBox), "");

    look->SetText(L"one\ntwo");
    // Two lines are 24 high in the 20-high box, so centring starts them at (20 - 24) / 2 = -2,
    // giving window y 18 and 30.
    EXPECT_EQ(DrawText(*look, window),
              "DrawText \"one\" Mono Recording 7.5 0 at 58,18 #FFFF0000 clip=17,20 97x20\n"
              "DrawText \"two\" Mono Recording 7.5 0 at 58,30 #FFFF0000 clip=17,20 97x20\n");
}

TEST_F(LLookDrawingTest, LabelTextColourComesFromTheForegroundPart)
{
    // An opacity of 0 on the foreground part still draws the text, with alpha byte 00.
    const RCPtr<LLook> invisible = MakeLook(
        WithText(ComboLook(), WholeTextBox(ColorPart(1, 1, &Red, 0.0f), 0, 0)), 120, 20, RecordingFont());
    invisible->SetText(L"a");
    EXPECT_EQ(DrawText(*invisible, window),
              "DrawText \"a\" Mono Recording 7.5 0 at 10,20 #00FF0000 clip=10,20 120x20\n");

    const RCPtr<LLook> uncoloured = MakeLook(
        WithText(ComboLook(), WholeTextBox(ColorPart(1, 1, nullptr), 0, 0)), 120, 20, RecordingFont());
    uncoloured->SetText(L"a");
    EXPECT_EQ(DrawText(*uncoloured, window), "") << "without a colorizer no text is drawn";

    const RCPtr<LLook> withoutText = MakeLook(ComboLook(), 120, 20);
    EXPECT_EQ(DrawText(*withoutText, window), "");
}

TEST_F(LLookDrawingTest, BitmapTextForegroundIsRefused)
{
    TextProperties text = WholeTextBox(ColorPart(1, 1, &Red), 0, 0);
    text.foregroundPart->image = {L"/nonexistent/image.png", 0, 0, 1, 1};
    // An image path set on the text's foreground part makes DrawLabelText throw instead of
    // drawing, and the whole message is compared.
    const RCPtr<LLook> look = MakeLook(WithText(ComboLook(), text), 120, 20, RecordingFont());
    look->SetText(L"a");
    renderer->Clear();
    const std::size_t depth = renderer->GetSavedStateCount();
    EXPECT_EQ(ThrownMessage([&] { look->DrawLabelText(*renderer, window, {}); }),
              "Domain Error : Bitmap fill for text foreground part not yet implemented. : "
              "Orvo::LLook::DrawLabelText : ControlBase\\Look : Line 286");
    EXPECT_EQ(renderer->GetSavedStateCount(), depth) << "the state pushed for the text is popped";
}

TEST_F(LLookDrawingTest, TextQueries)
{
    // The text queries give the same numbers as in the LFontText tests: 24 high at width 40, 65
    // wide unwrapped, and at the full 100 width a single 65 x 12 line.
    const RCPtr<LLook> look = MakeLook(WithText(ComboLook(), WholeTextBox(ColorPart(1, 1, &Red), 0, 0)), 100,
                                       40, RecordingFont(), true);
    look->SetText(L"one two three");
    EXPECT_EQ(look->GetTextHeightForWidth(40), 24);
    EXPECT_EQ(look->GetNaturalTextWidth(), 65);
    EXPECT_EQ(look->GetTextBounds(), (SizeL{65, 12}));
}

// Looks drawn by the 2D back-end off screen, compared with reference pictures.
class LLookReferenceTest : public ::testing::Test
{
protected:
    // Writes the generated skin picture to a temporary PNG, which image parts then load by path.
    // Text measurement goes through the same GDI renderer that draws.
    void SetUp() override
    {
        LFont::SetMeasurementRenderer(renderer.Get());
        ASSERT_EQ(SkinPicture()->SavePng(skinFile), S_OK);
    }
    void TearDown() override { LFont::SetMeasurementRenderer(nullptr); }

    // Left cap at (0, 0) 4 x 20, right cap at (4, 0) 13 x 20, a tile at (20, 0) 13 x 12 and a
    // badge with clear corners at (40, 0) 10 x 10.
    static RCPtr<LBitmap> SkinPicture()
    {
        // Builds a 64 x 20 picture row by row. The left cap's shade changes with the row and the
        // right cap's with the column. The tile alternates two colours in 3-pixel squares, and the
        // badge's four corner pixels and all unused pixels stay fully transparent.
        std::vector<std::uint32_t> pixels;
        for (std::int32_t y = 0; y < 20; ++y)
            for (std::int32_t x = 0; x < 64; ++x)
            {
                std::uint32_t pixel = 0;
                if (x < 4)
                    pixel = 0xFF203080u + static_cast<std::uint32_t>(y * 6) * 0x10000u;
                else if (x < 17)
                    pixel = 0xFF802030u + static_cast<std::uint32_t>((x - 4) * 8) * 0x100u;
                else if (x >= 20 && x < 33 && y < 12)
                    pixel = ((x - 20) / 3 + y / 3) % 2 == 0 ? 0xFFE0C040u : 0xFF406080u;
                else if (x >= 40 && x < 50 && y < 10)
                {
                    const bool corner = (x == 40 || x == 49) && (y == 0 || y == 9);
                    pixel = corner ? 0x00000000u : 0xC0008000u + static_cast<std::uint32_t>(y * 20);
                }
                pixels.push_back(pixel);
            }
        return LBitmap::CreateFromPixels(64, 20, std::move(pixels));
    }

    // An image part cut from the given rectangle of the skin file and resized by the given type.
    RCPtr<LVisualPartDescriptor> Cut(const RectL& rect, LVisualPartDescriptor::ResizeType type) const
    {
        return ImagePart(skinFile, rect, type);
    }

    // One frame on a white window; draw places the looks.
    RCPtr<LBitmap> Render(std::int32_t width, std::int32_t height, const std::function<void()>& draw)
    {
        // Sets up a back buffer of the given size whose update region is the whole frame, and
        // expects BeginDraw and EndDraw to return 0. The frame is filled white before draw runs.
        // The copy at the end needs the context info to be the GDI one.
        RCPtr<LRenderContextInfo> info;
        renderer->InitRenderContextInfo({0, 0, width, height}, nullptr, info);
        info->SetUpdateRegion({{0, 0, width, height}});
        EXPECT_EQ(renderer->BeginDraw(info), 0);
        renderer->PushState({0, 0, 0, 0}, {0, 0, static_cast<double>(width), static_cast<double>(height)},
                            nullptr, false);
        renderer->FillRect({0, 0, width, height}, {1, 1, 1, 1});
        draw();
        renderer->PopState();
        EXPECT_EQ(renderer->EndDraw(), 0);
        return dynamic_cast<LGDIRenderContextInfo&>(*info).CopyBackBuffer();
    }

    // As the control core draws a control at (x, y) of the window's update region.
    void DrawLook(const LLook& look, std::int32_t x, std::int32_t y, std::span<const RectL> update)
    {
        // Pushes the control's rectangle as both its bounds and its clip. Then draws the client
        // part, the non-client parts and the label text, in that order so text lies on top, and
        // pops the state.
        const SizeL size = look.GetSize();
        const RectD rect{static_cast<double>(x), static_cast<double>(y), static_cast<double>(size.width),
                         static_cast<double>(size.height)};
        renderer->PushState(rect, rect, nullptr, true);
        look.DrawClientPart(*renderer, update);
        look.DrawNonClientParts(*renderer, update);
        look.DrawLabelText(*renderer, update, {0, 0});
        renderer->PopState();
    }

    const Orvo::Test::TemporaryFolder folder;
    const StringW skinFile{(folder.GetPath() + "/skin.png").c_str()};
    RCPtr<LGDIRenderer> renderer = MakeRC<LGDIRenderer>();
};

// Folder of the stored pictures that MatchesReference compares against.
constexpr const char* ReferenceFolder = "framework/controlbase/reference";

TEST_F(LLookReferenceTest, ReferenceDockedTiledAndCentredParts)
{
    using Resize = LVisualPartDescriptor::ResizeType;
    constexpr std::int32_t L = DockingRecord::EdgeLeft;
    constexpr std::int32_t T = DockingRecord::EdgeTop;
    constexpr std::int32_t R = DockingRecord::EdgeRight;
    constexpr std::int32_t B = DockingRecord::EdgeBottom;
    const ColorF orange{1.0f, 0.5f, 0.0f, 1.0f};
    const ColorF translucent{0.0f, 0.0f, 0.0f, 0.5f};

    // The combo repeats the tile across its 103-wide field, between caps stretched from the 4- and
    // 13-wide cuts.
    const RCPtr<LLook> combo =
        MakeLook(LookOf(Docked(Cut({20, 0, 13, 12}, Resize::Tile), ClientOffsets(4, 0, -13, 0)),
                        {Docked(Cut({0, 0, 4, 20}, Resize::Stretch), {L | T}),
                         Docked(Cut({4, 0, 13, 20}, Resize::Stretch), {T | R})}),
                 120, 20);
    // A centred badge over a bar docked along the bottom, 3 high.
    const RCPtr<LLook> badge =
        MakeLook(LookOf(Docked(Cut({40, 0, 10, 10}, Resize::Center), ClientOffsets(0, 0, 0, -3)),
                        {Docked(ColorPart(1, 1, &orange), {L | R | B, 0, 0, 0, 0, false, 0, true, 3})}),
                 60, 40);
    // A stretched tile inset by 5, with a translucent fill centred at its own size on top.
    const RCPtr<LLook> stretched =
        MakeLook(LookOf(Docked(Cut({20, 0, 13, 12}, Resize::Stretch), ClientOffsets(5, 5, -5, -5)),
                        {Docked(ColorPart(20, 10, &translucent, 1.0f, Resize::Center), {})}),
                 110, 60);
    // The last badge is drawn with an update region 25 wide starting at its own x of 140, so only
    // the left 25 of its 60 columns appear.
    const std::vector<RectL> window{{0, 0, 200, 110}};
    const std::vector<RectL> leftHalf{{140, 0, 25, 110}};
    const RCPtr<LBitmap> image = Render(200, 110,
                                        [&]
                                        {
                                            DrawLook(*combo, 10, 10, window);
                                            DrawLook(*badge, 10, 40, window);
                                            DrawLook(*stretched, 80, 40, window);
                                            DrawLook(*badge, 140, 0, leftHalf);
                                        });
    EXPECT_TRUE(MatchesReference(ReferenceFolder, "look-parts", image));
}

TEST_F(LLookReferenceTest, ReferenceTextWrappedAndClipped)
{
    // Glyph rasterisation varies a little between FreeType releases.
    constexpr ImageTolerance TextTolerance{48, 0.02};
    const ConstRCPtr<LFont> arial = LFont::GetFont(L"Arial", 9.0f, 0);
    const ColorF paper{0.9f, 0.9f, 0.85f, 1.0f};
    const ColorF ink{0.1f, 0.1f, 0.3f, 1.0f};
    // Builds a plain paper-coloured look whose text box is inset by the given amount on the left
    // and right, with ink-coloured text at the given alignment.
    auto boxLook = [&](float hAlign, float vAlign, std::int32_t inset)
    {
        TextProperties text = WholeTextBox(ColorPart(1, 1, &ink), hAlign, vAlign);
        text.leftAbs = inset;
        text.rightAbs = -inset;
        return WithText(LookOf(Docked(ColorPart(8, 8, &paper), ClientOffsets(0, 0, 0, 0))), text);
    };
    // The first look wraps in a 100 - 8 = 92 wide box. The second is unwrapped in a 90 - 20 = 70
    // wide box, so any part of its line beyond that box is clipped. The third is drawn through an
    // update region covering only its upper 17 of 34 rows.
    const RCPtr<LLook> wrapped = MakeLook(boxLook(0.5f, 0.5f, 4), 100, 56, arial, true);
    wrapped->SetText(L"Buffer size 256 samples, low-latency mode");
    const RCPtr<LLook> tooWide = MakeLook(boxLook(0.5f, 0.5f, 10), 90, 20, arial);
    tooWide->SetText(L"Sample rate 44100 Hz");
    const RCPtr<LLook> halfShown = MakeLook(boxLook(0.0f, 0.0f, 2), 200, 34, arial);
    halfShown->SetText(L"Clock source\nInternal");

    const std::vector<RectL> window{{0, 0, 220, 110}};
    const std::vector<RectL> topHalf{{0, 70, 220, 17}};
    const RCPtr<LBitmap> image = Render(220, 110,
                                        [&]
                                        {
                                            DrawLook(*wrapped, 10, 6, window);
                                            DrawLook(*tooWide, 120, 6, window);
                                            DrawLook(*halfShown, 10, 70, topHalf);
                                        });
    EXPECT_TRUE(MatchesReference(ReferenceFolder, "look-text", image, TextTolerance));
}

} // namespace
} // namespace Orvo
