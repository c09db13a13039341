/*
 * Checks LookSet, which keeps one look per slot of a look list and a weight for each. It builds
 * looks from descriptors, answers GetLook with fallbacks, and keeps per-look draw regions. It also
 * draws the weighted looks around a content callback and hit-tests the shown looks. The fixture's
 * LookSet is built with a callback that counts repaint requests, so each test can check which
 * calls ask for a repaint and which leave the count alone. Looks are sized 40 x 10 after Build,
 * and slot colours identify them in the recorded drawing.
 */
#include "framework/controlbase/LookSet.h"
#include "framework/renderer/LRecordingRenderer.h"

#include "LookTestParts.h"

#include <gtest/gtest.h>

#include <vector>

namespace Orvo
{
namespace
{

using namespace Orvo::Test;

// A look list of the given slots; a slot's colour tells its look apart when drawn, a null colour
// leaves the slot empty.
RCPtr<LLookList> ColouredLooks(std::initializer_list<const ColorF*> colours)
{
    // Each coloured slot is a 4 x 4 part docked to every edge with zero offsets, so it fills the
    // whole client area.
    auto list = MakeRC<LLookList>();
    for (const ColorF* colour : colours)
        list->Add(colour == nullptr ? nullptr
                                    : LookOf(Docked(ColorPart(4, 4, colour), ClientOffsets(0, 0, 0, 0))));
    return list;
}

const ColorF Red{1, 0, 0, 1};
const ColorF Green{0, 1, 0, 1};
const ColorF Blue{0, 0, 1, 1};

class LookSetTest : public ::testing::Test
{
protected:
    void Build(std::initializer_list<const ColorF*> colours)
    {
        looks.Build(*ColouredLooks(colours), false, nullptr);
        looks.SetSize(40, 10);
    }

    // The index of the look, or -1.
    int SlotOf(const RCPtr<LLook>& look) const
    {
        // Compares by pointer, so only the very object held in a slot matches. Empty slots are
        // skipped.
        for (std::size_t i = 0; i < looks.GetLooks().size(); ++i)
            if (looks.GetLooks()[i] && looks.GetLooks()[i].Get() == look.Get())
                return static_cast<int>(i);
        return -1;
    }

    int repaints = 0;
    // The lambda captures this, so the fixture object must outlive the LookSet it owns.
    LookSet looks{[this] { ++repaints; }};
};

TEST_F(LookSetTest, BuildsOneLookPerFilledSlot)
{
    Build({&Red, nullptr, &Blue});
    // The count includes empty slots, which stay null rather than being compacted.
    ASSERT_EQ(looks.GetLookCount(), 3);
    EXPECT_TRUE(looks.GetLooks()[0]);
    EXPECT_FALSE(looks.GetLooks()[1]);
    // Zero offsets give a client rect equal to the size set after Build.
    EXPECT_EQ(looks.GetLooks()[2]->GetClientRect(), (RectL{0, 0, 40, 10}));
    EXPECT_EQ(looks.GetLookWeight(0), 0.0f);
    EXPECT_EQ(looks.GetLookWeight(2), 0.0f);
}

TEST_F(LookSetTest, LookWeights)
{
    Build({&Red, &Green, &Blue});
    // Index 3 is past the last slot and -1 is before the first. Both are refused without a
    // repaint.
    EXPECT_EQ(looks.SetLookWeight(3, 1.0f, true), E_INVALIDARG);
    EXPECT_EQ(looks.SetLookWeight(-1, 1.0f, false), E_INVALIDARG);
    EXPECT_EQ(repaints, 0);

    EXPECT_EQ(looks.SetLookWeight(0, 0.5f, false), S_OK);
    EXPECT_EQ(looks.SetLookWeight(1, 0.25f, false), S_OK);
    EXPECT_EQ(repaints, 2);
    EXPECT_EQ(looks.SetLookWeight(1, 0.25f, false), S_FALSE) << "unchanged: no repaint";
    EXPECT_EQ(repaints, 2);

    // A weight above 1 is not kept, and the existing weight stays.
    EXPECT_EQ(looks.SetLookWeight(2, 1.5f, false), S_FALSE) << "a weight above 1 is not stored";
    EXPECT_EQ(looks.GetLookWeight(2), 0.0f);
    // The out-of-range weight -0.5 is not kept either, yet the exclusive flag still clears slots 0
    // and 1. That clearing makes the third repaint.
    EXPECT_EQ(looks.SetLookWeight(2, -0.5f, true), S_OK) << "but exclusive still clears the others";
    EXPECT_EQ(looks.GetLookWeight(0), 0.0f);
    EXPECT_EQ(looks.GetLookWeight(1), 0.0f);
    EXPECT_EQ(looks.GetLookWeight(2), 0.0f);
    EXPECT_EQ(repaints, 3);

    // SelectLook sets the slot to 1 and clears the others, so selecting 2 drops slot 1 back to 0.
    // Selecting again changes nothing, so it returns S_FALSE with no repaint: 3 + 2 = 5.
    EXPECT_EQ(looks.SelectLook(1), S_OK);
    EXPECT_EQ(looks.SelectLook(2), S_OK);
    EXPECT_EQ(looks.GetLookWeight(1), 0.0f);
    EXPECT_EQ(looks.GetLookWeight(2), 1.0f);
    EXPECT_EQ(looks.SelectLook(2), S_FALSE);
    EXPECT_EQ(repaints, 5);
}

TEST_F(LookSetTest, GetLookFallsBack)
{
    Build({nullptr, &Red, &Green});
    EXPECT_EQ(SlotOf(looks.GetLook(2)), 2);
    EXPECT_EQ(looks.GetLook(0), nullptr) << "an empty slot in range gives no look";
    // With no weight set, an index out of range falls back to the first non-empty slot, here 1.
    EXPECT_EQ(SlotOf(looks.GetLook(5)), 1) << "nothing shown: the first look";
    EXPECT_EQ(SlotOf(looks.GetLook(-1)), 1);
    looks.SelectLook(2);
    EXPECT_EQ(SlotOf(looks.GetLook(5)), 2) << "the first look with a weight";
    EXPECT_EQ(SlotOf(looks.GetLook(-1)), 2) << "-1 is the look shown";

    // A default-built LookSet has no looks and no repaint callback.
    LookSet none;
    EXPECT_EQ(none.GetLook(-1), nullptr);
    Build({nullptr, nullptr});
    EXPECT_EQ(looks.GetLook(7), nullptr);
}

TEST_F(LookSetTest, DrawRegions)
{
    Build({&Red, &Green, nullptr});
    looks.SetDrawRegion(1, {{0, 0, 10, 10}});
    EXPECT_EQ(looks.GetLooks()[1]->GetDrawRegion(), (std::vector<RectL>{{0, 0, 10, 10}}));
    looks.SetDrawRegion(1, {{5, 0, 10, 10}});
    EXPECT_EQ(looks.GetLooks()[1]->GetDrawRegion(), (std::vector<RectL>{{5, 0, 10, 10}})) << "replaced";
    // Index 9 is out of range and resolves as GetLook does: no weights yet, so slot 0, the first
    // non-empty look.
    looks.SetDrawRegion(9, {{1, 1, 1, 1}});
    EXPECT_EQ(looks.GetLooks()[0]->GetDrawRegion(), (std::vector<RectL>{{1, 1, 1, 1}}))
        << "out of range: the look GetLook finds";
    // Each of the three SetDrawRegion calls requests a repaint.
    EXPECT_EQ(repaints, 3);

    // Slot 2 is empty and slot 5 does not exist, so neither can take part. Failed calls add no
    // repaint.
    EXPECT_EQ(looks.SetDrawRegionOutside(0, 2), E_INVALIDARG);
    EXPECT_EQ(looks.SetDrawRegionOutside(5, 1), E_INVALIDARG);
    EXPECT_EQ(looks.SetDrawRegionOutside(0, 1), S_OK);
    EXPECT_EQ(looks.GetLooks()[0]->GetDrawRegion(), (std::vector<RectL>{{0, 0, 5, 10}, {15, 0, 25, 10}}))
        << "the whole 40 x 10 control but the other look's region";
    looks.SetDrawRegion(1, {{5, 2, 10, 4}, {30, 8, 20, 20}});
    // Slot 1 now covers x 5 to 15 for y 2 to 6, and x 30 to 50 for y 8 to 28. Banding the 40 x 10
    // control gives the bands shown. The full row is y 0 to 2. For y 2 to 6 the bands sit left and
    // right of 5 to 15. The full row is y 6 to 8. For y 8 to 10 the band runs to x = 30. The
    // second rect's part beyond the control is dropped.
    EXPECT_EQ(looks.SetDrawRegionOutside(0, 1), S_OK);
    EXPECT_EQ(
        looks.GetLooks()[0]->GetDrawRegion(),
        (std::vector<RectL>{{0, 0, 40, 2}, {0, 2, 5, 4}, {15, 2, 25, 4}, {0, 6, 40, 2}, {0, 8, 30, 2}}));

    looks.ClearDrawRegion(1);
    EXPECT_TRUE(looks.GetLooks()[1]->GetDrawRegion().empty());
    EXPECT_FALSE(looks.GetLooks()[0]->GetDrawRegion().empty());
    looks.ClearAllDrawRegions();
    EXPECT_TRUE(looks.GetLooks()[0]->GetDrawRegion().empty());
    // Three repaints from before, then one each for the two successful outside regions, the second
    // SetDrawRegion, ClearDrawRegion and ClearAllDrawRegions: 8.
    EXPECT_EQ(repaints, 8);
}

TEST_F(LookSetTest, DrawsTheShownLooksAroundTheContent)
{
    TextProperties text = WholeTextBox(ColorPart(1, 1, &Red), 0, 0);
    auto list = MakeRC<LLookList>();
    const DockingRecord rightEdge{DockingRecord::EdgeTop | DockingRecord::EdgeRight};
    // The right offset of -2 shrinks the client area to 38 wide. The 2 x 10 part docked top-right
    // fills the strip it frees.
    list->Add(WithText(LookOf(Docked(ColorPart(4, 4, &Red), ClientOffsets(0, 0, -2, 0)),
                              {Docked(ColorPart(2, 10, &Red), rightEdge)}),
                       text));
    list->Add(LookOf(Docked(ColorPart(4, 4, &Green), ClientOffsets(0, 0, 0, 0))));
    list->Add(WithText(LookOf(Docked(ColorPart(4, 4, &Blue), ClientOffsets(0, 0, -2, 0)),
                              {Docked(ColorPart(2, 10, &Blue), rightEdge)}),
                       text));
    const RCPtr<LRecordingRenderer> renderer = MakeRC<LRecordingRenderer>();
    // Text is measured through the recording renderer. It is reset at the end so later tests do
    // not measure with a renderer that is gone.
    LFont::SetMeasurementRenderer(renderer.Get());
    looks.Build(*list, false, RecordingFont());
    looks.SetSize(40, 10);
    looks.SetText(L"ab");
    looks.SetLookWeight(0, 0.5f, false);
    looks.SetLookWeight(2, 0.25f, false);

    renderer->PushState({0, 0, 0, 0}, {0, 0, 40, 10}, nullptr, false);
    renderer->SetOpacity(0.5f);
    const std::vector<RectL> update{{0, 0, 40, 10}};
    std::vector<float> opacities;
    auto content = [&]
    {
        opacities.push_back(renderer->GetOpacity());
        renderer->DrawRect({0, 0, 40, 10}, {0, 0, 0, 1}, 1.0f);
    };
    looks.Draw(*renderer, update, {0, 0}, content);
    // Order traced: client parts of the weighted slots 0 and 2 in slot order, then their
    // non-client parts, then the content, then each shown look's text. Both text lines are red
    // because both looks share the same text properties. The zero-weight green slot draws nothing.
    EXPECT_EQ(renderer->GetText(), "FillRect 0,0 38x10 #FFFF0000 clip=0,0 38x10\n"
                                   "FillRect 0,0 38x10 #FF0000FF clip=0,0 38x10\n"
                                   "FillRect 38,0 2x10 #FFFF0000 clip=38,0 2x10\n"
                                   "FillRect 38,0 2x10 #FF0000FF clip=38,0 2x10\n"
                                   "DrawRect 0,0 40x10 #FF000000 width=1 clip=0,0 40x10\n"
                                   "DrawText \"ab\" Mono Recording 7.5 0 at 0,0 #FFFF0000 clip=0,0 40x10\n"
                                   "DrawText \"ab\" Mono Recording 7.5 0 at 0,0 #FFFF0000 clip=0,0 40x10\n");
    EXPECT_EQ(opacities, std::vector<float>{0.5f}) << "the content is drawn at the control's own opacity";
    // Only the state pushed by the test remains, so Draw pops every state it pushes.
    EXPECT_EQ(renderer->GetSavedStateCount(), 1u);
    renderer->PopState();
    LFont::SetMeasurementRenderer(nullptr);
}

TEST_F(LookSetTest, LookWeightScalesTheOpacity)
{
    struct OpacityRecorder : LRecordingRenderer
    {
        void FillRect(const RectL&, const LColor&) override { opacities.push_back(GetOpacity()); }
        std::vector<float> opacities;
    };
    Build({&Red, &Green});
    looks.SetLookWeight(0, 0.5f, false);
    looks.SetLookWeight(1, 0.25f, false);
    const RCPtr<OpacityRecorder> renderer = MakeRC<OpacityRecorder>();
    renderer->PushState({0, 0, 0, 0}, {0, 0, 40, 10}, nullptr, false);
    renderer->SetOpacity(0.8f);
    const std::vector<RectL> update{{0, 0, 40, 10}};
    looks.Draw(*renderer, update, {0, 0}, nullptr);
    // Each look's fill runs at the base opacity times its weight: 0.8 × 0.5 and 0.8 × 0.25.
    // Afterwards the base opacity is back to 0.8.
    EXPECT_EQ(renderer->opacities, (std::vector<float>{0.8f * 0.5f, 0.8f * 0.25f}));
    EXPECT_EQ(renderer->GetOpacity(), 0.8f);
    renderer->PopState();
}

TEST_F(LookSetTest, HitTestingAsksTheShownLooks)
{
    auto list = ColouredLooks({&Red, nullptr});
    // Slot 1: an invisible fill, as the skin's transparent look.
    list->SetAt(1, LookOf(Docked(ColorPart(4, 4, &Green, 0.0f), ClientOffsets(0, 0, 0, 0))));
    looks.Build(*list, false, nullptr);
    looks.SetSize(40, 10);
    // No slot has a weight, so nothing is shown and nothing can be hit.
    EXPECT_FALSE(looks.IsVisibleAt({5, 5})) << "no look shown";
    looks.SelectLook(1);
    // The selected look's fill has alpha 0, so it is shown yet never hit.
    EXPECT_FALSE(looks.IsVisibleAt({5, 5}));
    looks.SetLookWeight(0, 0.1f, false);
    // Any weight above zero makes the red look count, even 0.1.
    EXPECT_TRUE(looks.IsVisibleAt({5, 5}));
    // x = 40 is one past the 40-wide control.
    EXPECT_FALSE(looks.IsVisibleAt({40, 5}));
}

} // namespace
} // namespace Orvo
