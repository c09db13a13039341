/*
 * Tests of the file dropper, a control that sends the paths of dropped files and the drop point to
 * its notification clients. SetUp builds a 100 x 50 dropper and registers Catcher for its
 * files-dropped notification, and TearDown unregisters Catcher from every distributor. Catcher
 * counts every notification and keeps the paths and point of the last one that carries dropped
 * files.
 */
#include "framework/controls/LFileDropper.h"

#include "tests/framework/controls/MenuTestSkin.h"

#include <gtest/gtest.h>

#include <vector>

namespace Orvo
{
namespace
{

class LFileDropperTest : public Orvo::Test::MenuTestHost
{
protected:
    void SetUp() override
    {
        Build("", "<SubControl Class=\"Framework.FileDropper\" Name=\"drop\" XPositionAbs=\"10\" "
                  "YPositionAbs=\"10\" "
                  "XSizeAbs=\"100\" YSizeAbs=\"50\"><Skin Name=\"drop\" LookList=\"Button\"/></SubControl>");
        if (HasFatalFailure())
            return;
        m_dropper = m_top->FindChild<LFileDropper>(L"drop");
        ASSERT_NE(m_dropper, nullptr);
        m_catcher->Register(m_dropper, Nid::FilesDropped);
    }

    void TearDown() override { m_catcher->UnregisterFromAll(); }

    struct Catcher : LNotificationClient
    {
        HRESULT Receive(LNotificationDistributor*, LNotification* notification) override
        {
            // A notification without dropped files is still counted but leaves the paths and point
            // as they were.
            if (const auto* dropped = notification->GetParameterAs<LDroppedFilesParam>())
            {
                paths = dropped->paths;
                point = {dropped->x, dropped->y};
            }
            ++count;
            return S_OK;
        }
        std::vector<StringW> paths;
        PointD point;
        int count = 0;
    };

    LFileDropper* m_dropper = nullptr;
    RCPtr<Catcher> m_catcher = MakeRC<Catcher>();
};

TEST_F(LFileDropperTest, DroppedFilesGoToTheClientsWithTheirPaths)
{
    // A path with a space must arrive whole.
    const std::vector<StringW> paths{L"/home/user/a.wav", L"/tmp/b c.txt"};
    EXPECT_EQ(m_dropper->OnFilesDropped(paths, {12.0, 8.0}), S_OK);
    EXPECT_EQ(m_catcher->count, 1);
    EXPECT_EQ(m_catcher->paths, paths);
    EXPECT_EQ(m_catcher->point, (PointD{12.0, 8.0}));
}

// A hidden or disabled dropper and an empty drop leave the files to someone else.
TEST_F(LFileDropperTest, NothingIsTakenWhenTheDropperCannotTakeIt)
{
    // S_FALSE means the drop was not taken; an empty drop is refused even by an enabled and
    // visible dropper.
    EXPECT_EQ(m_dropper->OnFilesDropped({}, {}), S_FALSE);
    m_dropper->SetEnabled(false);
    EXPECT_EQ(m_dropper->OnFilesDropped({L"/tmp/a"}, {}), S_FALSE);
    m_dropper->SetEnabled(true);
    m_dropper->SetVisible(false);
    EXPECT_EQ(m_dropper->OnFilesDropped({L"/tmp/a"}, {}), S_FALSE);
    // None of the refused drops reached the client.
    EXPECT_EQ(m_catcher->count, 0);
}

} // namespace
} // namespace Orvo
