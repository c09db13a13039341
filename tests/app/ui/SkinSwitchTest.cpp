#include "app/ui/PanelServices.h"
#include "framework/controlbase/LControlFactory.h"
#include "framework/controls/LListBox.h"
#include "framework/notification/LNotification.h"
#include "framework/notification/LNotificationCenter.h"
#include "framework/notification/LNotificationCenterManager.h"
#include "framework/utilities/StringConversion.h"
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

// Switching there, back and there again leaves each control of the new tree working: a list that
// is shown takes the focus when it opens (so it stays open), each pick reaches the device, and each
// control shows what the device holds, what it did while the other skin was shown included.
TEST_F(SkinSwitchTest, EverySwitchLeavesEachControlWorkingAndShowingTheDevice)
{
    struct Step
    {
        std::vector<std::string> change;
        std::vector<std::string> undo;
        std::int32_t skin;
        const char* rate;
        const char* clock;
    };
    const Step steps[] = {
        {{"clock", "3"}, {"clock", "0"}, 1, "48000", "Word Clock"},
        {{"pin", "96000"}, {"unpin"}, 0, "96000", "Internal"},
        {{"pin", "44100"}, {"unpin"}, 1, "44100", "Internal"},
        {{"clock", "2"}, {"clock", "0"}, 0, "44100", "ADAT"},
    };
    Drain();
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.skin);
        ASSERT_TRUE(DeviceSim(step.change));
        ASSERT_EQ(m_application->SetSkin(step.skin), Orvo::S_OK);
        // Without a window the application has nothing to re-apply the skin to; the window would.
        ASSERT_EQ(m_application->GetControlFactory()->ReapplyDescriptor(m_main.Get()), Orvo::S_OK);
        EXPECT_TRUE(DrainUntil(
            [&] { return Text(RateComboBox()) == step.rate && Text(ClockComboBox()) == step.clock; }))
            << Text(RateComboBox()) << ' ' << Text(ClockComboBox());
        ASSERT_TRUE(DeviceSim(step.undo));
        ASSERT_TRUE(DrainUntil([this] { return RateComboBox().IsEnabled(true); }));
        const std::pair<Orvo::LComboBox*, std::int32_t> picks[] = {
            {&RateComboBox(), 5}, {&SizeComboBox(), 3}, {&ClockComboBox(), 6}};
        for (const auto& [comboBox, index] : picks)
        {
            SCOPED_TRACE(Orvo::Narrow(comboBox->GetName()));
            if (comboBox->IsVisible(true))
            {
                EXPECT_FALSE(comboBox->GetListBox()->IsNotFocusableInTree());
            }
            const std::int32_t shown = comboBox->GetSelection();
            const std::int32_t other = shown == 0 ? 1 : 0;
            comboBox->SetSelection(other);
            const std::string picked =
                index == 6 ? std::to_string(other) : Rows(*comboBox)[static_cast<std::size_t>(other)];
            EXPECT_EQ(Orvo::Narrow(PanelServices::FormatNumber(DeviceValue(index).ToDouble(), 0)), picked);
            comboBox->SetSelection(shown);
            Drain();
        }
    }
}

} // namespace
} // namespace Tavik::UiTest
