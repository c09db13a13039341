/*
 * Drives a combo box's drop-down list through LRootWindow with synthetic mouse and key input in
 * client coordinates, using the combo test skin, where combo sits inside a panel and low sits near
 * the window's bottom edge. Each test opens a list with a click on the face. It then checks that
 * the list becomes the window's popup control, what is selected when the list closes, and where
 * the list is placed.
 */
#include "framework/controls/LComboBox.h"

#include "framework/controls/LListBox.h"
#include "framework/notification/KeyCode.h"
#include "framework/notification/NotificationParams.h"
#include "framework/platform/InputCodes.h"
#include "framework/system/LRootWindow.h"
#include "tests/framework/system/ComboTestSkin.h"

#include <gtest/gtest.h>

namespace Orvo
{
namespace
{

namespace Button = Platform::MouseButton;
namespace VirtualKey = Platform::VirtualKey;

// A combo box's list as the root window's popup, driven by synthetic input in client coordinates.
class LComboBoxPopupTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        window->SetSize(300, 200);
        ASSERT_EQ(window->HostControl(L"top"), S_OK);
        // combo lives inside panel and low directly under the root control; both get the same
        // items.
        m_combo = window->GetRootControl()->FindChild(L"panel")->FindChild<LComboBox>(L"combo");
        m_low = window->GetRootControl()->FindChild<LComboBox>(L"low");
        ASSERT_NE(m_combo, nullptr);
        ASSERT_NE(m_low, nullptr);
        Orvo::Test::ComboTestHost::FillRates(*m_combo);
        Orvo::Test::ComboTestHost::FillRates(*m_low);
    }
    void TearDown() override { window->ReleaseInternalReferences(); }

    // A full click: press and release at the same point.
    void Click(double x, double y)
    {
        window->OnMouseButton(LRootWindow::ButtonDown, Button::Left, 0, {x, y});
        window->OnMouseButton(LRootWindow::ButtonUp, Button::Left, 0, {x, y});
    }
    void Key(std::int32_t virtualKey)
    {
        const KeyCode code = KeyCode::FromVirtualKey(virtualKey, true, 0, 0);
        // Builds the key from the virtual key with no modifiers and hands it to the window as
        // platform input would.
        window->OnKey(MakeRC<LKeyParam>(code.GetWords(), true).Get());
    }

    // Declared before window, so it is constructed before the window and destroyed after it.
    Orvo::Test::ComboTestHost host;
    RCPtr<LRootWindow> window = MakeRC<LRootWindow>(nullptr);
    LComboBox* m_combo = nullptr;
    LComboBox* m_low = nullptr;
};

// The list of "combo" opens at y 40 in the window, below the panel's bottom edge (60): rows at
// 41, 57, 73 (one pixel of frame).
TEST_F(LComboBoxPopupTest, AClickOpensAndAClickOnTheThirdRowBeyondThePanelPicksIt)
{
    Click(40, 30);
    ASSERT_TRUE(m_combo->IsOpen());
    EXPECT_EQ(window->GetPopupControl(), m_combo->GetListBox());
    // y 80 falls in the third row, which starts at 73, so the hit test already names that row's
    // pool item before the click.
    EXPECT_EQ(window->HitTest({40, 80}), m_combo->GetListBox()->GetPoolItem(2));
    Click(40, 80);
    EXPECT_FALSE(m_combo->IsOpen());
    // Picking a row closes the list, sets the selection to the row's index and shows its text on
    // the face.
    EXPECT_EQ(m_combo->GetSelection(), 2);
    EXPECT_EQ(m_combo->GetLabel(), L"96000");
    EXPECT_EQ(window->GetPopupControl(), nullptr);
}

TEST_F(LComboBoxPopupTest, KeysGoToTheOpenListAndEscapeClosesIt)
{
    Click(40, 30);
    ASSERT_TRUE(m_combo->IsOpen());
    Key(VirtualKey::Down);
    Key(VirtualKey::Down);
    EXPECT_TRUE(m_combo->IsOpen()) << "keys do not close the list that has the focus";
    // Return closes the list and keeps the row that Down moved to.
    Key(VirtualKey::Return);
    EXPECT_FALSE(m_combo->IsOpen());
    EXPECT_EQ(m_combo->GetSelection(), 2);
    // With the list closed and the combo still focused, Down opens it again.
    Key(VirtualKey::Down);
    ASSERT_TRUE(m_combo->IsOpen());
    // Escape closes without changing the selection made before.
    Key(VirtualKey::Escape);
    EXPECT_FALSE(m_combo->IsOpen());
    EXPECT_EQ(m_combo->GetSelection(), 2);
}

TEST_F(LComboBoxPopupTest, APressElsewhereOrOnTheFaceClosesTheList)
{
    Click(40, 30);
    ASSERT_TRUE(m_combo->IsOpen());
    // (250,150) is outside both the face and the list.
    Click(250, 150);
    EXPECT_FALSE(m_combo->IsOpen());
    EXPECT_EQ(window->GetPopupControl(), nullptr);
    Click(40, 30);
    ASSERT_TRUE(m_combo->IsOpen());
    Click(40, 30);
    EXPECT_FALSE(m_combo->IsOpen()) << "the press that closes the list does not open it again";
    // Still -1: neither close picked a row.
    EXPECT_EQ(m_combo->GetSelection(), -1);
}

TEST_F(LComboBoxPopupTest, NearTheBottomEdgeTheListOpensAbove)
{
    Click(40, 180);
    ASSERT_TRUE(m_low->IsOpen());
    const LListBox& list = *m_low->GetListBox();
    // The list's bottom edge is at 172 and its height is 50, so its top is at 122; three 16-pixel
    // rows plus one pixel of frame above and below make the 50.
    EXPECT_EQ(list.GetOriginInTopLevel().y + list.GetRect().height, 172.0);
    EXPECT_EQ(list.GetRect().height, 50.0);
    // Rows at 123, 139, 155: the third is picked.
    Click(40, 160);
    // y 160 lies in the row that starts at 155.
    EXPECT_EQ(m_low->GetSelection(), 2);
}

} // namespace
} // namespace Orvo
