#include "framework/controlbase/ControlTreeDump.h"
#include "framework/controlbase/LControl.h"
#include "framework/controlbase/LStandInControl.h"
#include "framework/renderer/LGDIRenderer.h"
#include "framework/utilities/ResourceCatalog.h"
#include "resources/EmbeddedResources.h"
#include "tests/framework/controlbase/ControlTestHost.h"
#include "tests/support/DumpComparison.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/RenderedFrame.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace Orvo
