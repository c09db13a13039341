#include "framework/controlbase/LControlFactory.h"
#include "framework/notification/LNotification.h"
#include "framework/notification/LNotificationCenter.h"
#include "framework/notification/LNotificationCenterManager.h"
#include "tests/app/ui/PanelTestSupport.h"

#include <gtest/gtest.h>

namespace Tavik::UiTest
{
namespace
{

using Orvo::LNotification;
using Orvo::LNotificationCenterManager;

// The commands that switch skins reach the running application: the context menu's items through
// the application's centre, the hot key's command through the global hot-key table's receiver.
class SkinSwitchTest : public PanelFixture
{
protected:
    void SetUp() override { Start(); }

    std::int32_t CurrentSkin() const { return m_application->GetControlFactory()->GetCurrentSkinIndex(); }
};

TEST_F(SkinSwitchTest, EachCommandAppliesItsSkin)
{
    struct Step
    {
        const wchar_t* command;
        bool throughCentre;
        std::int32_t skin;
    };
    const Step steps[] = {
        {LApplication::SkinCommands[1].first, true, 1}, {LApplication::SkinCommands[1].first, true, 1},
        {LApplication::SkinCommands[0].first, true, 0}, {LApplication::NextSkinCommand, false, 1},
        {LApplication::NextSkinCommand, false, 0},
    };
    ASSERT_EQ(CurrentSkin(), 0);
    for (const Step& step : steps)
    {
        SCOPED_TRACE(Orvo::StringW(step.command).Convert().GetData());
        const Orvo::RCPtr<LNotification> notification = LNotification::Create(step.command);
        if (step.throughCentre)
            LNotificationCenterManager::GetDefaultCenter()->Distribute(notification.Get());
        else
            m_application->Receive(nullptr, notification.Get());
        EXPECT_EQ(CurrentSkin(), step.skin);
        EXPECT_EQ(m_application->LApplication::GetCurrentSkinIndex(), step.skin);
        // The context menu checks the item of the skin in use.
        EXPECT_EQ(m_application->GetCurrentSkinCommand(),
                  Orvo::StringW(LApplication::SkinCommands[step.skin].first));
    }
}

} // namespace
} // namespace Tavik::UiTest
