/*
 * Renders sliders and knobs with the GDI renderer and compares the pixels with stored reference
 * images. The first test builds its own skin markup and sets values, enabled state and focus. It
 * then draws the top-level control between BeginDraw/PushState and PopState/EndDraw and copies the
 * render context's back buffer. The second test loads the application's resources into a separate
 * factory and finds the buffer-size slider's descriptor by name. It then draws three controls made
 * from that descriptor, stacked in one frame.
 */
#include "framework/controls/LKnob.h"
#include "framework/controls/LSlider.h"
#include "framework/renderer/LGDIRenderContextInfo.h"
#include "framework/renderer/LGDIRenderer.h"
#include "framework/utilities/ResourceCatalog.h"
#include "resources/EmbeddedResources.h"
#include "tests/framework/controls/ControlsTestHost.h"
#include "tests/framework/controls/SliderTestSkin.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/RenderedFrame.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace Orvo
{
namespace
{

using Orvo::Test::At;
using Orvo::Test::ControlLookDefinitions;
using Orvo::Test::KnobLookDefinitions;
using Orvo::Test::KnobXml;
using Orvo::Test::SliderXml;
using Orvo::Test::TrackLookList;

// Size of both the top-level control and the rendered picture, so the control fills the whole back
// buffer.
constexpr int Width = 160;
constexpr int Height = 120;

class LSliderRenderTest : public Orvo::Test::ValueControlsTestHost
{
protected:
    // Registers the embedded resources in the catalog when the fixture is built, before any test
    // body loads a skin.
    LSliderRenderTest() { ResourceCatalog::Register(EmbeddedResources()); }
};

// Three horizontal sliders at 0, 0.5 and 1, a diagonal one at 0.25, the last slider disabled; a
// knob at its middle frame with the focus image over it and one at its last frame.
TEST_F(LSliderRenderTest, SlidersAndKnobsDrawnByThe2DRenderer)
{
    // SliderXml's last four numbers are the start and end marker positions. The three straight
    // sliders run from (0, 0) to (87, 0) and the slanted one to (87, 48). Each thumb is placed
    // between its markers according to its value.
    LoadSkin(ControlLookDefinitions() + KnobLookDefinitions() + TrackLookList(),
             "<SubControl Class=\"Test.Control\" Name=\"top\" XSizeAbs=\"" + std::to_string(Width) +
                 "\" YSizeAbs=\"" + std::to_string(Height) + "\">" + SliderXml("low", At(4, 4), 0, 0, 87, 0) +
                 SliderXml("middle", At(4, 20), 0, 0, 87, 0) + SliderXml("high", At(4, 36), 0, 0, 87, 0) +
                 SliderXml("slanted", At(4, 54), 0, 0, 87, 48) + KnobXml("focused", At(110, 4), "Film32") +
                 KnobXml("full", At(110, 60), "Film32") + "</SubControl>");
    // Creation fails if the markup does not resolve, so the test stops here rather than
    // dereferencing a null control.
    const RCPtr<LControl> top = CreateTopLevel(L"top");
    ASSERT_TRUE(top);
    top->FindChild<LSlider>(L"middle")->SetValue(0.5);
    top->FindChild<LSlider>(L"high")->SetValue(1.0);
    // The value is set before disabling, so the picture shows a full-scale thumb drawn in the
    // disabled look.
    top->FindChild<LSlider>(L"high")->SetEnabled(false);
    top->FindChild<LSlider>(L"slanted")->SetValue(0.25);
    LKnob& focused = *top->FindChild<LKnob>(L"focused");
    focused.SetValue(0.5);
    focused.SetFocus();
    top->FindChild<LKnob>(L"full")->SetValue(1.0);

    const RCPtr<LGDIRenderer> renderer = MakeRC<LGDIRenderer>();
    RCPtr<LRenderContextInfo> info;
    // The context info made here is later cast to LGDIRenderContextInfo to copy its back buffer,
    // so this renderer must hand back that type.
    renderer->InitRenderContextInfo({0, 0, Width, Height}, nullptr, info);
    // The update region covers the whole picture, so no part of the back buffer is left undrawn.
    info->SetUpdateRegion({{0, 0, Width, Height}});
    // BeginDraw and EndDraw return 0 on success. A failure stops the test before it draws into or
    // reads an incomplete buffer.
    ASSERT_EQ(renderer->BeginDraw(info), 0);
    // PushState and PopState bracket the draw and must be balanced before EndDraw is called.
    renderer->PushState({0, 0, 1.0 * Width, 1.0 * Height}, {0, 0, 1.0 * Width, 1.0 * Height}, nullptr, false);
    const RectL all{0, 0, Width, Height};
    // Draw takes the dirty rectangles as a span; here that is one rectangle covering the whole
    // control.
    top->Draw(*renderer, std::span<const RectL>(&all, 1));
    renderer->PopState();
    ASSERT_EQ(renderer->EndDraw(), 0);

    // Copies the back buffer out of the GDI-specific context and compares it with the
    // "sliders-and-knobs" reference image.
    EXPECT_TRUE(Testing::MatchesReference("framework/controls/reference", "sliders-and-knobs",
                                          dynamic_cast<LGDIRenderContextInfo&>(*info).CopyBackBuffer()));
}

// The application's own skin, with only the classes of its buffer-size slider registered.
class ApplicationSliderRenderTest : public LSliderRenderTest
{
protected:
    ApplicationSliderRenderTest()
    {
        // This factory replaces the host's one. The button class is registered because the
        // slider's thumb is built as an LButton.
        m_factory = MakeRC<LControlFactory>(L"Tavik");
        m_factory->RegisterControlClass(LSlider::ClassName, &LSlider::Create);
        m_factory->RegisterControlClass(LButton::ClassName, &LButton::Create);
        // Loading the English resources makes the application's skin current, so the test can
        // search it by descriptor name. A failed load is reported, but the fixture still goes on.
        EXPECT_EQ(m_factory->LoadResources(LControlFactory::ResourceBase, LControlFactory::EnglishLocale),
                  S_OK);
    }

    // The first descriptor of that name at any depth under the given one.
    static RCPtr<LControlDescriptor> FindDescriptor(const RCPtr<LControlDescriptor>& under,
                                                    const StringW& name)
    {
        // Depth-first search: each child is compared, then its whole subtree is searched before
        // the next sibling. A match deep under an earlier child therefore wins over a shallow one
        // under a later child.
        for (LControlDescriptor* child : under->children)
        {
            if (child->name == name)
                return RCPtr<LControlDescriptor>(child);
            if (RCPtr<LControlDescriptor> found = FindDescriptor(RCPtr<LControlDescriptor>(child), name))
                return found;
        }
        // Null when no descendant has the name; the descriptor passed in is never compared itself.
        return nullptr;
    }
};

// The buffer-size slider of the panel at 0, 0.5 and 1, one above the other, as its skin draws it.
TEST_F(ApplicationSliderRenderTest, BufferSizeSliderAtItsEndsAndMiddle)
{
    const RCPtr<LControlDescriptor> panel = FindDescriptor(m_factory->GetCurrentSkin(), L"panelBufferSize");
    ASSERT_TRUE(panel);
    // The search is confined to the buffer-size panel, not to the first "slider" found anywhere in
    // the skin.
    const RCPtr<LControlDescriptor> descriptor = FindDescriptor(panel, L"slider");
    ASSERT_TRUE(descriptor);
    constexpr std::array Values{0.0, 0.5, 1.0};
    constexpr int Gap = 4;
    std::vector<RCPtr<LControl>> sliders;
    for (const double value : Values)
    {
        // Each value gets its own control made from the same descriptor, with no parent, attached
        // directly to the host window.
        RCPtr<LControl> slider = m_factory->CreateControl(nullptr, descriptor);
        ASSERT_TRUE(slider);
        slider->AttachToRootWindow(&window);
        slider->SetRect({0, 0, 100, 12});
        slider->SetValue(value);
        sliders.push_back(slider);
    }
    // Three 12-pixel rows with a 4-pixel gap between rows but not after the last: 3 * 16 - 4 = 44.
    const int height = static_cast<int>(Values.size()) * (12 + Gap) - Gap;

    const RCPtr<LGDIRenderer> renderer = MakeRC<LGDIRenderer>();
    const RCPtr<LBitmap> picture =
        Testing::RenderFrame(*renderer, 100, height,
                             [&sliders](LRenderer& target, std::span<const RectL> update)
                             {
                                 for (std::size_t i = 0; i < sliders.size(); ++i)
                                 {
                                     // Row i starts at y = i * 16, giving 0, 16 and 32. Each
                                     // control's own rectangle stays at the origin, and the pushed
                                     // state moves it into its row.
                                     const RectD area{0, static_cast<double>(i * (12 + Gap)), 100, 12};
                                     target.PushState(area, area, nullptr, true);
                                     sliders[i]->Draw(target, update);
                                     target.PopState();
                                 }
                             });

    EXPECT_TRUE(
        Testing::MatchesReference("framework/controls/reference", "application-buffer-size-slider", picture));
}

} // namespace
} // namespace Orvo
