#include "framework/controlbase/ControlTreeDump.h"
#include "framework/controlbase/LControl.h"
#include "framework/controlbase/LStandInControl.h"
#include "framework/renderer/DisplayScale.h"
#include "framework/renderer/LGDIRenderer.h"
#include "framework/utilities/ResourceCatalog.h"
#include "resources/EmbeddedResources.h"
#include "tests/framework/controlbase/ControlTestHost.h"
#include "tests/support/DumpComparison.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/RenderedFrame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace Orvo
{
namespace
{

// The application's own skin laid out in its fixed 324 x 200 window, every class standing in as a
// plain control: where each control lands is the skin's business and this layout's, whatever the
// classes later draw. The expected file was checked by hand against the panel's stated sizes and
// places; text is measured with the recording renderer's fixed model.
class ApplicationSkinLayoutTest : public Orvo::Test::ControlTestHost
{
protected:
    ApplicationSkinLayoutTest()
    {
        ResourceCatalog::Register(EmbeddedResources());
        m_factory = MakeRC<LControlFactory>(L"Tavik");
        EXPECT_EQ(m_factory->LoadResources(LControlFactory::ResourceBase, LControlFactory::EnglishLocale),
                  S_OK);
        RegisterStandIns(*m_factory->GetCurrentSkin());
    }

    void RegisterStandIns(const LControlDescriptor& descriptor)
    {
        for (LControlDescriptor* child : descriptor.children)
        {
            m_factory->RegisterControlClass(child->className, &LStandInControl::Create);
            RegisterStandIns(*child);
        }
    }
};

TEST_F(ApplicationSkinLayoutTest, MainControlInItsWindow)
{
    const RCPtr<LControl> mainControl = CreateTopLevel(L"mainControl");
    ASSERT_TRUE(mainControl);
    mainControl->SetRect({0, 0, window.clientWidth, window.clientHeight});
    EXPECT_TRUE(
        Orvo::Test::MatchesExpectedDump(DumpControlTree(*mainControl), ORVO_TEST_DATA_DIR
                                        "/framework/controlbase/expected/application-skin-layout.txt"));
}

TEST_F(ApplicationSkinLayoutTest, AProductNameThatGrowsKeepsItsRightEdge)
{
    const RCPtr<LControl> mainControl = CreateTopLevel(L"mainControl");
    LControl& name = *mainControl->FindChild(L"viewDevice")->FindChild(L"labelProductName");
    const double rightEdge = name.GetRect().GetRight();
    const double width = name.GetRect().width;
    ASSERT_TRUE(name.SetText(L"Tavik Interface With A Long Name"));
    EXPECT_EQ(name.GetRect().GetRight(), rightEdge);
    EXPECT_EQ(rightEdge, 324 - 5);
    EXPECT_GT(name.GetRect().width, width);
}

// The whole window as the 2D back-end draws it: the skin's background and the product picture,
// with the labels' texts.
TEST_F(ApplicationSkinLayoutTest, MainControlDrawnByThe2DRenderer)
{
    const RCPtr<LGDIRenderer> renderer = MakeRC<LGDIRenderer>();
    LFont::SetMeasurementRenderer(renderer.Get());
    const RCPtr<LControl> mainControl = CreateTopLevel(L"mainControl");
    mainControl->SetRect({0, 0, 324, 200});

    const RCPtr<LBitmap> picture =
        Testing::RenderFrame(*renderer, 324, 200,
                             [&mainControl](LRenderer& target, std::span<const RectL> update)
                             { mainControl->Draw(target, update); });
    LFont::SetMeasurementRenderer(nullptr);

    EXPECT_TRUE(Testing::MatchesReference("framework/controlbase/reference", "application-main-control",
                                          picture, Testing::ImageTolerance{48, 0.02}));
}

// The detailed skin in its taller window: the same controls as the default, the clock source box
// and the latency rows placed in view. The expected file was checked by hand against the skin:
// the panel at (14, 135), 296 x 160; the clock source box 60 below its top, the warnings 10 to its
// right; the latency rows 18 apart from 92, values right-aligned in 150..190, units 4 beyond.
TEST_F(ApplicationSkinLayoutTest, DetailedMainControlInItsWindow)
{
    m_factory->SetCurrentSkinIndex(1);
    window.clientHeight = 330.0;
    const RCPtr<LControl> mainControl = CreateTopLevel(L"mainControl");
    ASSERT_TRUE(mainControl);
    mainControl->SetRect({0, 0, window.clientWidth, window.clientHeight});
    EXPECT_TRUE(Orvo::Test::MatchesExpectedDump(
        DumpControlTree(*mainControl),
        ORVO_TEST_DATA_DIR "/framework/controlbase/expected/application-detailed-skin-layout.txt"));
}

// The mean of each channel's absolute difference between two pictures of one size.
double MeanDifference(const LBitmap& a, const LBitmap& b)
{
    double sum = 0.0;
    for (std::int32_t y = 0; y < a.GetHeight(); ++y)
        for (std::int32_t x = 0; x < a.GetWidth(); ++x)
            for (const int shift : {16, 8, 0})
                sum += std::abs(static_cast<int>((a.GetPixelARGB(x, y) >> shift) & 0xFF) -
                                static_cast<int>((b.GetPixelARGB(x, y) >> shift) & 0xFF));
    return sum / (3.0 * a.GetWidth() * a.GetHeight());
}

// The picture at half the size, each pixel the mean of its 2 x 2 block.
RCPtr<LBitmap> HalfSize(const LBitmap& picture)
{
    const std::int32_t width = picture.GetWidth() / 2;
    const std::int32_t height = picture.GetHeight() / 2;
    std::vector<std::uint32_t> pixels;
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
        {
            std::uint32_t pixel = 0xFF000000u;
            for (const int shift : {16, 8, 0})
            {
                std::uint32_t sum = 0;
                for (const auto& [dx, dy] :
                     {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}})
                    sum += (picture.GetPixelARGB(2 * x + dx, 2 * y + dy) >> shift) & 0xFF;
                pixel |= ((sum + 2) / 4) << shift;
            }
            pixels.push_back(pixel);
        }
    return LBitmap::CreateFromPixels(width, height, std::move(pixels));
}

// The 2 x 2 blocks of a picture whose four pixels are not all alike: detail that an enlarged
// picture of half the density cannot hold, since each of its blocks is one pixel.
int CountDetailedBlocks(const LBitmap& picture, const RectL& area)
{
    int detailed = 0;
    for (std::int32_t y = area.y; y < area.GetBottom(); y += 2)
        for (std::int32_t x = area.x; x < area.GetRight(); x += 2)
        {
            const std::uint32_t first = picture.GetPixelARGB(x, y);
            detailed += picture.GetPixelARGB(x + 1, y) != first || picture.GetPixelARGB(x, y + 1) != first ||
                        picture.GetPixelARGB(x + 1, y + 1) != first;
        }
    return detailed;
}

// At display scale 2 the window is drawn at twice the density, not enlarged: text is rasterised
// at the doubled size and the pictures come from their "@2x" copies. Halved again it is the
// scale-1 window; the text of the status line holds detail in most of its blocks.
TEST_F(ApplicationSkinLayoutTest, AtScaleTwoTheDefaultSkinIsDrawnSharp)
{
    struct ScaleScope
    {
        ScaleScope() { DisplayScale::Set(2.0); }
        ~ScaleScope() { DisplayScale::Set(1.0); }
        ScaleScope(const ScaleScope&) = delete;
        ScaleScope& operator=(const ScaleScope&) = delete;
    } scale;
    const RCPtr<LGDIRenderer> renderer = MakeRC<LGDIRenderer>();
    LFont::SetMeasurementRenderer(renderer.Get());
    const RCPtr<LControl> mainControl = CreateTopLevel(L"mainControl");
    mainControl->SetRect({0, 0, 324, 200});
    const auto draw = [&mainControl](LRenderer& target, std::span<const RectL> update)
    { mainControl->Draw(target, update); };
    const RCPtr<LBitmap> single = Testing::RenderFrame(*renderer, 324, 200, draw);
    renderer->SetScale(2.0);
    const RCPtr<LBitmap> dense = Testing::RenderFrame(*renderer, 648, 400, draw);
    LFont::SetMeasurementRenderer(nullptr);

    EXPECT_TRUE(Testing::MatchesReference("framework/controlbase/reference",
                                          "application-main-control-scale2", dense,
                                          Testing::ImageTolerance{48, 0.02}));
    EXPECT_LT(MeanDifference(*HalfSize(*dense), *single), 8.0);
    const LControl& status = *mainControl->FindChild(L"viewDevice")->FindChild(L"labelAttachedState");
    const RectD& text = status.GetRect();
    const RectL denseText{RoundToInt(text.x * 2), RoundToInt(text.y * 2), RoundToInt(text.width * 2),
                          RoundToInt(text.height * 2)};
    const int blocks = (denseText.width / 2) * (denseText.height / 2);
    EXPECT_GT(CountDetailedBlocks(*dense, denseText), blocks / 10);
    EXPECT_GT(CountDetailedBlocks(*dense, {0, 0, 648, 400}), 5000);
}

} // namespace
} // namespace Orvo
