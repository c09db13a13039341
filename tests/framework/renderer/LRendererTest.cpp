/*
 * Tests the LRenderer factory and the state stack every renderer inherits: origin, clip rectangle,
 * stencil and opacity, pushed and popped. The state tests use the LD3D9Renderer kind, whose
 * drawing does nothing, so only the base bookkeeping is observed. A push can be absolute, which
 * replaces the clip, or relative, which intersects the clip with the parent's and moves it with
 * the origin. Origins are rounded, and clip edges are floored.
 */
#include "framework/renderer/LRenderer.h"
#include "framework/platform/MessageBox.h"
#include "framework/renderer/LD3D9Renderer.h"
#include "tests/support/ThrownMessage.h"

#include <gtest/gtest.h>

namespace Orvo
{
namespace
{

// The inert kind keeps the base state machinery without any drawing engine behind it.
class RendererStateTest : public ::testing::Test
{
protected:
    RCPtr<LRenderer> renderer = MakeRC<LD3D9Renderer>();
};

TEST(RendererFactoryTest, CreatesByKind)
{
    // Kinds 1 and 2 construct without a window. Kind 0 needs a window, and kind 3 is unknown.
    EXPECT_EQ(LRenderer::Create(1, nullptr)->GetRendererKind(), 1);
    EXPECT_EQ(LRenderer::Create(2, nullptr)->GetRendererKind(), 2);
    // Without a window made for OpenGL there is no context: the error box, then the runtime error.
    std::vector<std::string> boxes;
    // Captures each message box as caption|text instead of showing it, for as long as this scope
    // lasts.
    const Platform::MessageBox::ScopedPresenter presenter(
        [&boxes](const Platform::MessageBox::Request& request)
        {
            boxes.push_back(request.caption + "|" + request.text);
            return 1;
        });
    EXPECT_EQ(Orvo::Test::ThrownMessage<std::runtime_error>([] { LRenderer::Create(0, nullptr); }),
              "Runtime Error : Orvo::LGLRenderer::LGLRenderer : Renderer\\OpenGL\\GLRenderer : Line 264");
    ASSERT_EQ(boxes.size(), 1u);
    // No string table here: the identifiers stand in for their texts.
    EXPECT_EQ(boxes[0], "GL_ERROR_CAPTION|GL_ERROR_MESSAGE_CHOOSE_PIXEL_FORMATGL_ERROR_UPDATE_DRIVER");
    // An unknown kind makes Create throw domain_error.
    EXPECT_EQ(Orvo::Test::ThrownMessage<std::domain_error>([] { LRenderer::Create(3, nullptr); }),
              "Domain Error : Orvo::LRenderer::Create : Renderer\\Renderer : Line 62");
}

TEST_F(RendererStateTest, FreshRendererIsUnclipped)
{
    EXPECT_EQ(renderer->GetOrigin(), (PointD{0.0, 0.0}));
    // The default clip is a very large square around the origin, so nothing is clipped.
    EXPECT_EQ(renderer->GetClipRect(),
              (RectD{-999999986991104.0, -999999986991104.0, 999999986991104.0, 999999986991104.0}));
    EXPECT_EQ(renderer->GetOpacity(), 1.0f);
}

TEST_F(RendererStateTest, AbsolutePushRoundsOriginAndReplacesClip)
{
    renderer->PushState({3.0, 4.0, 100.0, 100.0}, {0.0, 0.0, 50.0, 50.0}, nullptr, false);
    // The origin 10.4, 20.6 rounds to 10, 21, and the clip's left edge of 0.5 floors to 0. This
    // clip replaces the parent's 50 × 50 rather than being intersected with it.
    renderer->PushState({10.4, 20.6, 0.0, 0.0}, {0.5, 0.0, 10.0, 10.0}, nullptr, false);
    EXPECT_EQ(renderer->GetOrigin(), (PointD{10.0, 21.0}));
    EXPECT_EQ(renderer->GetClipRect(), (RectD{0.0, 0.0, 10.0, 10.0}));
    renderer->PopState();
    EXPECT_EQ(renderer->GetOrigin(), (PointD{3.0, 4.0}));
    EXPECT_EQ(renderer->GetClipRect(), (RectD{0.0, 0.0, 50.0, 50.0}));
}

TEST_F(RendererStateTest, ClipEdgesAreFlooredSeparately)
{
    // Each edge is floored on its own, and width and height are taken between the floored edges.
    // In the fourth case the right edge 0.5 floors to 0, giving width 0, and the bottom 3.3 floors
    // to 3, giving height 3. A negative size is turned around first, so x becomes 5 - 2 = 3.
    const struct
    {
        RectD clip;
        RectD expected;
    } cases[] = {{{0.5, 0.0, 10.0, 1.0}, {0.0, 0.0, 10.0, 1.0}},
                 {{-0.5, 0.0, 1.0, 1.0}, {-1.0, 0.0, 1.0, 1.0}},
                 {{5.0, 5.0, -2.0, -3.0}, {3.0, 2.0, 2.0, 3.0}},
                 {{0.2, 0.7, 0.3, 2.6}, {0.0, 0.0, 0.0, 3.0}},
                 {{1.0 - 1e-17, 0.0, 1.0, 1.0}, {1.0, 0.0, 1.0, 1.0}}};
    // The last case relies on 1.0 - 1e-17 rounding to exactly 1.0 as a double, so its left edge
    // stays at 1.
    for (const auto& c : cases)
    {
        renderer->PushState({0.0, 0.0, 0.0, 0.0}, c.clip, nullptr, false);
        EXPECT_EQ(renderer->GetClipRect(), c.expected) << c.clip.x << "," << c.clip.y;
        renderer->PopState();
    }
}

TEST_F(RendererStateTest, RelativePushIntersectsAndMovesClipWithOrigin)
{
    renderer->PushState({0.0, 0.0, 0.0, 0.0}, {0.0, 0.0, 100.0, 100.0}, nullptr, false);
    // The given clip of 1000 × 1000 is larger than the part, so the window clip cut down to the
    // part decides the result.
    renderer->PushState({20.0, 30.0, 50.0, 50.0}, {0.0, 0.0, 1000.0, 1000.0}, nullptr, true);
    EXPECT_EQ(renderer->GetOrigin(), (PointD{20.0, 30.0}));
    // The part rectangle (20, 30, 50, 50) within the window clip, seen from the new origin.
    EXPECT_EQ(renderer->GetClipRect(), (RectD{0.0, 0.0, 50.0, 50.0}));

    // A clip at 500, 500 lies outside the parent's 50 × 50, so the intersection is empty.
    renderer->PushState({0.0, 0.0, 10.0, 10.0}, {500.0, 500.0, 5.0, 5.0}, nullptr, true);
    EXPECT_TRUE(IsEmpty(renderer->GetClipRect()));
    renderer->PopState();
    EXPECT_EQ(renderer->GetClipRect(), (RectD{0.0, 0.0, 50.0, 50.0}));
    renderer->PopState();
    renderer->PopState();
    EXPECT_EQ(renderer->GetSavedStateCount(), 0u);
    // Popping an empty stack is ignored.
    renderer->PopState();
    EXPECT_EQ(renderer->GetOrigin(), (PointD{0.0, 0.0}));
}

TEST_F(RendererStateTest, PushOffsetKeepsClipOnTargetAndNeedsASavedState)
{
    // With no saved state to offset from, PushOffset neither changes the origin nor pushes a
    // state.
    renderer->PushOffset({5.0, 5.0});
    EXPECT_EQ(renderer->GetOrigin(), (PointD{0.0, 0.0}));
    EXPECT_EQ(renderer->GetSavedStateCount(), 0u);

    renderer->PushState({0.0, 0.0, 0.0, 0.0}, {10.0, 10.0, 20.0, 20.0}, nullptr, false);
    // The offset rounds to (5, -2). The clip keeps its place on the target, so in the new
    // coordinates it moves by the negated offset: 10 - 5 = 5 and 10 + 2 = 12.
    renderer->PushOffset({4.6, -2.4});
    EXPECT_EQ(renderer->GetOrigin(), (PointD{5.0, -2.0}));
    EXPECT_EQ(renderer->GetClipRect(), (RectD{5.0, 12.0, 20.0, 20.0}));
    // PushOffset pushed a state of its own, so this pop undoes it and the next pop removes the
    // PushState.
    renderer->PopState();
    EXPECT_EQ(renderer->GetClipRect(), (RectD{10.0, 10.0, 20.0, 20.0}));
    renderer->PopState();
}

TEST_F(RendererStateTest, StencilAndOpacityAreSavedAndRestored)
{
    RCPtr<LStencil> first = MakeRC<LStencil>(10, 20);
    // SaveState pushes the current state, so the opacity set after it is undone only by the
    // matching last pop.
    renderer->SaveState();
    renderer->SetOpacity(0.5f);
    renderer->PushState({0.0, 0.0, 0.0, 0.0}, {0.0, 0.0, 1.0, 1.0}, first, false);
    EXPECT_EQ(renderer->GetStencil(), first);
    EXPECT_TRUE(renderer->IsStencilActive());
    // With a stencil already active, a new one of the same size takes its place.
    renderer->PushState({0.0, 0.0, 0.0, 0.0}, {0.0, 0.0, 1.0, 1.0}, new LStencil(3, 4), false);
    EXPECT_NE(renderer->GetStencil(), first);
    EXPECT_EQ(renderer->GetStencil()->GetRect(), (RectL{0, 0, 3, 4}));
    renderer->PopState();
    EXPECT_EQ(renderer->GetStencil(), first);
    renderer->PopState();
    // Popping back to the SaveState level drops the stencil but keeps the opacity set inside that
    // level.
    EXPECT_FALSE(renderer->IsStencilActive());
    EXPECT_EQ(renderer->GetOpacity(), 0.5f);
    renderer->PopState();
    EXPECT_EQ(renderer->GetOpacity(), 1.0f);
    EXPECT_FALSE(renderer->GetStencil());
}

TEST_F(RendererStateTest, InertKindMeasuresNothing)
{
    RectF extent{1, 2, 3, 4};
    // Returns an empty rectangle whatever the extent held before, even with a null font.
    EXPECT_EQ(renderer->MeasureText(extent, L"text", nullptr), (RectF{}));
    RCPtr<LRenderContextInfo> info;
    EXPECT_EQ(renderer->InitRenderContextInfo({0, 0, 10, 10}, nullptr, info), 0);
    EXPECT_EQ(info->GetTargetRect(), (RectL{0, 0, 10, 10}));
}

} // namespace
} // namespace Orvo
