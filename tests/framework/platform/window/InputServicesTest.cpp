#include "framework/platform/CursorSet.h"
#include "framework/platform/EventLoop.h"
#include "framework/platform/InputState.h"
#include "framework/platform/NativeWindow.h"

#include "tests/support/XvfbTest.h"

#include <gtest/gtest.h>

namespace Orvo::Platform
{
namespace
{

class InputServicesTest : public Orvo::Test::XvfbTest
{
protected:
    EventLoop m_loop;
};

TEST_F(InputServicesTest, CursorNamesShareSystemCursorsAndUnknownNamesGetTheArrow)
{
    CursorSet cursors;
    const CursorHandle arrow = cursors.ForName("UI_CURSOR_ARROW");
    ASSERT_TRUE(arrow);
    EXPECT_EQ(cursors.ForName("UI_CURSOR_HELP"), arrow);
    EXPECT_EQ(cursors.ForName("NO_SUCH_CURSOR"), arrow);
    const CursorHandle ibeam = cursors.ForName("UI_CURSOR_IBEAM");
    EXPECT_NE(ibeam, arrow);
    EXPECT_EQ(cursors.ForName("UI_CURSOR_IBEAM"), ibeam);

    CursorSet::MakeCurrent(ibeam);
    EXPECT_EQ(CursorSet::MakeCurrent(arrow), ibeam);
}

TEST_F(InputServicesTest, TheCursorDisplayCountHidesBelowZero)
{
    CursorSet cursors;
    EXPECT_EQ(cursors.Show(false), -1);
    EXPECT_EQ(cursors.Show(false), -2);
    EXPECT_EQ(cursors.Show(true), -1);
    EXPECT_EQ(cursors.Show(true), 0);
}

TEST_F(InputServicesTest, NothingIsHeldWhenNobodyTypes)
{
    auto window = NativeWindow::Create(m_loop, {"keys", {0, 0, 50, 50}});
    ASSERT_NE(window, nullptr);
    for (const int key : {0x01, 0x02, 0x04, 0x10, 0x11, 0x12, 0x41, 0x70, 0xA0})
        EXPECT_FALSE(InputState::Query(key).down) << key;
}

} // namespace
} // namespace Orvo::Platform
