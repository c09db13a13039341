#include "framework/controlbase/ControlTreeDump.h"
#include "framework/controlbase/LControl.h"
#include "framework/controlbase/LStandInControl.h"
#include "framework/utilities/ResourceCatalog.h"
#include "resources/EmbeddedResources.h"
#include "tests/framework/controlbase/ControlTestHost.h"
#include "tests/support/DumpComparison.h"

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

} // namespace
} // namespace Orvo
