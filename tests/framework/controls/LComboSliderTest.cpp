/*
 * Tests of the combo slider, a 60-wide face whose drop-down panel holds a slider. SetUp places the
 * face at x 200 of a 300-wide top with a 150-wide panel below it and gives it the range 0 to 100.
 * The tests check that the face and slider share one value, that the label shows that value in the
 * range, and that the open panel is moved to stay inside the top.
 */
#include "framework/controls/LComboSlider.h"

#include "framework/controls/LSlider.h"
#include "tests/framework/controls/ControlsTestHost.h"
#include "tests/framework/controls/SliderTestSkin.h"

#include <gtest/gtest.h>

#include <string>

namespace Orvo
{
namespace
{

using Orvo::Test::ApplicationSliderXml;
using Orvo::Test::At;
using Orvo::Test::ControlLookDefinitions;
using Orvo::Test::TrackLookList;
using Orvo::Test::ValueControlsTestHost;

class LComboSliderTest : public ValueControlsTestHost
{
protected:
    // A combo slider 60 wide at x 200 of a top 300 wide; its panel, 150 wide, would reach 350.
    void SetUp() override
    {
        LoadSkin(ControlLookDefinitions() + TrackLookList(),
                 "<SubControl Class=\"Test.Control\" Name=\"top\" XSizeAbs=\"300\" YSizeAbs=\"200\">"
                 "<SubControl Class=\"Framework.ComboSlider\" Name=\"combo\" TabStop=\"1\" " +
                     At(200, 10) +
                     " XSizeAbs=\"60\" YSizeAbs=\"20\"><Skin Name=\"combo\" LookList=\"Button\"/>"
                     "<SubControl Class=\"Framework.Panel\" Name=\"dropDownPanel\" ClipToParent=\"False\" "
                     "XPositionAbs=\"0\" YPositionToControl=\"Parent\" YPositionRel=\"1\" XSizeAbs=\"150\" "
                     "YSizeAbs=\"30\"><Skin Name=\"dropDownPanel\" LookList=\"Label.NoText\"/>" +
                     ApplicationSliderXml("slider", At(10, 10)) + "</SubControl></SubControl></SubControl>");
        m_top = CreateTopLevel(L"top");
        ASSERT_TRUE(m_top);
        m_combo = m_top->FindChild<LComboSlider>(L"combo");
        ASSERT_NE(m_combo, nullptr);
        // With the range 0 to 100 a value of 0.25 shows as "25" in the label.
        ASSERT_EQ(m_combo->SetValueRange(0.0, 100.0, 0), S_OK);
    }

    RCPtr<LControl> m_top;
    LComboSlider* m_combo = nullptr;
};

TEST_F(LComboSliderTest, TheSliderAndTheFaceMoveTogetherAndTheLabelShowsTheScaledValue)
{
    EXPECT_FALSE(m_combo->IsOpen());
    // A value set on the slider reaches the face and its label.
    m_combo->GetSlider()->SetValue(0.25);
    EXPECT_EQ(m_combo->GetValue(), 0.25);
    EXPECT_EQ(m_combo->GetLabel(), L"25");
    // Set on the face, 0.756 reaches the slider unchanged, while the label shows 75.6 as "76".
    m_combo->SetValue(0.756);
    EXPECT_EQ(m_combo->GetSlider()->GetValue(), 0.756);
    EXPECT_EQ(m_combo->GetLabel(), L"76");
}

TEST_F(LComboSliderTest, TheOpenPanelIsMovedLeftToStayInsideTheTopLevelControl)
{
    ASSERT_EQ(m_combo->OpenOrClose(true), S_OK);
    EXPECT_TRUE(m_combo->IsOpen());
    // Opening shows the face's open look.
    EXPECT_EQ(ControlsTestHost::ShownSlot(*m_combo), LDropDownControl::OpenLook);
    const LControl& panel = *m_combo->GetDropDownPanel();
    // At x 200 the 150-wide panel would end at 350, so it is moved left until its right edge meets
    // the top's width of 300.
    EXPECT_EQ(panel.GetOriginInTopLevel().x + panel.GetRect().width, 300.0);
    ASSERT_EQ(m_combo->OpenOrClose(false), S_OK);
    EXPECT_FALSE(m_combo->IsOpen());
}

TEST_F(LComboSliderTest, APressOpensAndAPressOnTheOpenFaceCloses)
{
    Press(*m_combo);
    Release(*m_combo);
    EXPECT_TRUE(m_combo->IsOpen());
    // A second press and release on the face closes the open panel.
    Press(*m_combo);
    Release(*m_combo);
    EXPECT_FALSE(m_combo->IsOpen());
}

} // namespace
} // namespace Orvo
