#include "framework/controls/LComboBox.h"

#include "framework/controls/LListBox.h"
#include "framework/platform/EventLoop.h"
#include "framework/system/OSWindow.h"
#include "tests/framework/system/ComboTestSkin.h"
#include "tests/support/Watchdog.h"
#include "tests/support/XTestInput.h"
#include "tests/support/XvfbTest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace Orvo
{
namespace
{

using namespace std::chrono_literals;

// The combo box skin in a real window on a display of its own, driven through XTEST.
class ComboBoxWindowTest : public Orvo::Test::XvfbTest
{
protected:
    void SetUp() override
    {
        XvfbTest::SetUp();
        ASSERT_TRUE(m_user.IsReady()) << "no XTEST on the test display";
        m_loop = std::make_unique<Platform::EventLoop>();
        std::string error;
        m_window = OSWindow::Create(*m_loop, {"combo box window test", {100, 100, 300, 200}}, 1, &error);
        ASSERT_NE(m_window, nullptr) << error;
        ASSERT_EQ(m_window->HostControl(L"top"), S_OK);
        m_top = m_window->GetRootWindow()->GetRootControl().Get();
        m_combo = m_top->FindChild(L"panel")->FindChild<LComboBox>(L"combo");
        m_low = m_top->FindChild<LComboBox>(L"low");
        ASSERT_NE(m_combo, nullptr);
        ASSERT_NE(m_low, nullptr);
        Orvo::Test::ComboTestHost::FillRates(*m_combo);
        Orvo::Test::ComboTestHost::FillRates(*m_low);
        m_window->Show(IWindowOSServices::ShowCommand::Show);
        m_window->BringToTop();
        const PointL corner = ScreenPoint({250, 150});
        ASSERT_TRUE(m_user.MoveTo(corner.x, corner.y));
        ASSERT_TRUE(RunUntil([&] { return m_window->GetNativeWindow()->IsVisible(); }));
        ASSERT_TRUE(m_user.MoveTo(corner.x + 1, corner.y + 1));
        ASSERT_TRUE(RunUntil([&] { return m_window->GetRootWindow()->GetHoveredControl() != nullptr; }))
            << "the pointer never reached the window";
        const auto settled = std::chrono::steady_clock::now() + 50ms;
        RunUntil([&] { return std::chrono::steady_clock::now() > settled; });
    }

    void TearDown() override
    {
        m_window.reset();
        m_loop.reset();
    }

    PointL ScreenPoint(const PointD& client) const { return m_window->ClientToScreen(RoundPoint(client)); }

    bool ClickAt(const PointD& client)
    {
        const PointL point = ScreenPoint(client);
        return m_user.MoveTo(point.x, point.y) && m_user.Click(1);
    }

    bool RunUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 5s)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        std::atomic<bool> running{true};
        std::thread waker(
            [&]
            {
                while (running && std::chrono::steady_clock::now() < deadline + 1s)
                {
                    std::this_thread::sleep_for(10ms);
                    m_loop->Wake();
                }
            });
        const int result = m_loop->Run(
            [&](bool first)
            {
                const bool more = m_window->ProcessIdle(first);
                if (condition())
                    m_loop->Quit(1);
                else if (std::chrono::steady_clock::now() > deadline)
                    m_loop->Quit(0);
                return more;
            });
        running = false;
        waker.join();
        return result == 1;
    }

    const Orvo::Test::Watchdog m_watchdog{60s};
    Orvo::Test::ComboTestHost m_host;
    Orvo::Test::XTestInput m_user;
    std::unique_ptr<Platform::EventLoop> m_loop;
    std::unique_ptr<OSWindow> m_window;
    LControl* m_top = nullptr;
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
