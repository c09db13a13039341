#include "framework/controls/LComboBox.h"

#include "framework/controls/LListBox.h"
#include "tests/framework/system/ComboTestSkin.h"
#include "tests/framework/system/window/RealWindowTest.h"

#include <gtest/gtest.h>

namespace Orvo
{
namespace
{

// The combo box skin in a real window on a display of its own, driven through XTEST.
class ComboBoxWindowTest : public Orvo::Test::RealWindowTest
{
protected:
    void SetUp() override
    {
        RealWindowTest::SetUp();
        OpenWindow("combo box window test", {100, 100, 300, 200}, L"top");
        if (HasFatalFailure())
            return;
        m_combo = m_top->FindChild(L"panel")->FindChild<LComboBox>(L"combo");
        m_low = m_top->FindChild<LComboBox>(L"low");
        ASSERT_NE(m_combo, nullptr);
        ASSERT_NE(m_low, nullptr);
        Orvo::Test::ComboTestHost::FillRates(*m_combo);
        Orvo::Test::ComboTestHost::FillRates(*m_low);
    }

    // Clicks at a point of the window's client area.
    bool ClickAt(const PointD& client)
    {
        const PointL point = ScreenPointOf(*m_top, client);
        return m_user.MoveTo(point.x, point.y) && m_user.Click(1);
    }

    Orvo::Test::ComboTestHost m_host;
    LComboBox* m_combo = nullptr;
    LComboBox* m_low = nullptr;
};

// The face of "combo" spans y 20 to 40 in the window; its rows lie at 41, 57 and 73, below the
// panel that holds it.
TEST_F(ComboBoxWindowTest, AClickOpensTheListAndAClickOnTheThirdRowPicksIt)
{
    ASSERT_TRUE(ClickAt({40, 30}));
    ASSERT_TRUE(RunUntil([&] { return m_combo->IsOpen(); }));
    ASSERT_TRUE(ClickAt({40, 80}));
    EXPECT_TRUE(RunUntil([&] { return m_combo->GetSelection() == 2; }));
    EXPECT_FALSE(m_combo->IsOpen());
    EXPECT_EQ(m_combo->GetLabel(), L"96000");
}

TEST_F(ComboBoxWindowTest, DownAndReturnPickTheThirdRow)
{
    ASSERT_TRUE(ClickAt({40, 30}));
    ASSERT_TRUE(RunUntil([&] { return m_combo->IsOpen(); }));
    ASSERT_TRUE(m_user.TapKey("Down"));
    ASSERT_TRUE(m_user.TapKey("Down"));
    ASSERT_TRUE(RunUntil([&] { return m_combo->GetListBox()->GetCaretRow() == 2; }));
    EXPECT_TRUE(m_combo->IsOpen());
    ASSERT_TRUE(m_user.TapKey("Return"));
    EXPECT_TRUE(RunUntil([&] { return m_combo->GetSelection() == 2; }));
    EXPECT_FALSE(m_combo->IsOpen());
}

// "low" spans y 172 to 192: its list opens above, rows at 123, 139 and 155.
TEST_F(ComboBoxWindowTest, NearTheBottomEdgeTheListOpensUpwards)
{
    ASSERT_TRUE(ClickAt({40, 180}));
    ASSERT_TRUE(RunUntil([&] { return m_low->IsOpen(); }));
    const LListBox& list = *m_low->GetListBox();
    EXPECT_EQ(list.GetOriginInTopLevel().y + list.GetRect().height, 172.0);
    ASSERT_TRUE(ClickAt({40, 160}));
    EXPECT_TRUE(RunUntil([&] { return m_low->GetSelection() == 2; }));
}

} // namespace
} // namespace Orvo
