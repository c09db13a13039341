/*
 * Tests LRootWindow's routing of platform input to the controls of the system test skin, whose
 * layout is drawn in SystemTestSkin.h. It covers hit testing, mouse buttons and capture, hover,
 * tooltips, double clicks, wheel turns, keys and Tab order, hot keys, popups, dropped files, focus
 * restore and the idle pass. A Recorder registered on left, right, panel, inner and popup turns
 * each button, click and key notification into a short string. Each test then compares the whole
 * sequence it caused against an expected list. Points given to the window are window coordinates;
 * recorded points are relative to the receiving control.
 */
#include "framework/system/LRootWindow.h"

#include "framework/controlbase/LHotKeyManager.h"

#include "framework/notification/KeyCode.h"
#include "framework/notification/LNotification.h"
#include "framework/notification/NotificationIds.h"
#include "framework/platform/InputCodes.h"
#include "tests/framework/system/SystemTestSkin.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Orvo
{
namespace
{

using Test::ProbeControl;
using Test::ProbePopup;
namespace Button = Platform::MouseButton;
namespace VirtualKey = Platform::VirtualKey;

// Writes down the button, click and key notifications of the controls it listens to, as
// "name EVENT" with the point and double-click flag of button events.
class Recorder : public LNotificationClient
{
public:
    void Listen(LControl* control)
    {
        // Only these four notifications are recorded; hover and wheel are checked through control
        // state instead.
        for (const wchar_t* id : {Nid::MouseDown, Nid::MouseUp, Nid::LeftClick, Nid::SiblingKey})
            Register(control, id);
    }

    HRESULT Receive(LNotificationDistributor* sender, LNotification* notification) override
    {
        // Notifications posted to the window itself have no control as sender and are recorded
        // under the name window.
        const auto* control = dynamic_cast<LControl*>(sender);
        std::string event = Narrow(control != nullptr ? control->GetName() : StringW(L"window"));
        // Skips the first four characters of the identifier, leaving names such as MOUSE_DOWN.
        event.append(" ").append(Narrow(StringW(notification->GetIdentifier() + 4)));
        // Only button notifications carry a point, in the receiving control's coordinates: a press
        // at (20,25) on left, placed at (10,10), records 10,15.
        if (const auto* button = dynamic_cast<LMouseButtonParam*>(notification->GetParameter()))
        {
            event.append(" ").append(std::to_string(button->x)).append(",").append(std::to_string(button->y));
            event.append(button->doubleClick ? " double" : "");
        }
        events.push_back(event);
        return S_OK;
    }

    // Returns what was recorded so far and starts a fresh list, so each case sees only its own
    // events.
    std::vector<std::string> TakeEvents() { return std::exchange(events, {}); }

    std::vector<std::string> events;
};

class LRootWindowTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        // The same 300x200 as the top control in the skin, so top covers the whole window.
        window->SetSize(300, 200);
        ASSERT_EQ(window->HostControl(L"top"), S_OK);
        top = window->GetRootControl().Get();
        for (const wchar_t* name : {L"left", L"right", L"panel", L"inner", L"popup"})
            recorder->Listen(Find(name));
    }
    void TearDown() override { window->ReleaseInternalReferences(); }

    // Looks among top's children first, then among panel's, which covers both levels of the skin's
    // tree.
    LControl* Find(const wchar_t* name) const
    {
        if (top->FindChild(name) != nullptr)
            return top->FindChild(name);
        return top->FindChild(L"panel")->FindChild(name);
    }
    // An empty name means the point hit no control at all.
    std::string NameAt(double x, double y, std::span<LControl* const> excluded = {})
    {
        const LControl* control = window->HitTest({x, y}, excluded);
        return control != nullptr ? Narrow(control->GetName()) : "";
    }

    // kind lets a test send DoubleClick instead of an ordinary press.
    void Press(double x, double y, std::int32_t kind = LRootWindow::ButtonDown)
    {
        window->OnMouseButton(kind, Button::Left, 0, {x, y});
    }
    void Release(double x, double y)
    {
        window->OnMouseButton(LRootWindow::ButtonUp, Button::Left, 0, {x, y});
    }
    void Key(std::int32_t virtualKey, std::uint32_t modifiers = 0)
    {
        const RCPtr<LKeyParam> key =
            MakeRC<LKeyParam>(KeyCode::FromVirtualKey(virtualKey, true, 0, modifiers).GetWords(), true);
        window->OnKey(key.Get());
    }

protected:
    // Declared before window: the host installs itself as the current control host and loads the
    // skin before the window is made, and is destroyed after it.
    Orvo::Test::SystemTestHost host;
    RCPtr<LRootWindow> window = MakeRC<LRootWindow>(nullptr);
    LControl* top = nullptr;
    RCPtr<Recorder> recorder = MakeRC<Recorder>();
};

TEST_F(LRootWindowTest, HitTestFindsTheDeepestShownControl)
{
    // right is disabled before the table to show that hit testing ignores the enabled state.
    Find(L"right")->SetEnabled(false);
    struct Case
    {
        double x;
        double y;
        const char* expected;
    };
    // Window points against the skin: inner spans (30,120) to (80,150); clipped starts at x 190
    // but panel ends at 210, so 205 finds it and 215 does not; unclipped spans (160,160) to
    // (240,200), past panel's bottom at 180; x 300 is one past the window's right edge.
    const Case cases[] = {
        {20, 20, "left"},
        {160, 20, "right"} /* disabled, still found */,
        {120, 20, "top"},
        {35, 125, "inner"},
        {15, 105, "panel"},
        {205, 105, "clipped"},
        {215, 105, "top"} /* clipped part beyond the panel */,
        {200, 170, "unclipped"} /* over the panel */,
        {230, 190, "unclipped"} /* beyond the panel */,
        {160, 75, "top"} /* the hidden popup's place */,
        {300, 100, ""},
    };
    for (const Case& test : cases)
        EXPECT_EQ(NameAt(test.x, test.y), test.expected) << test.x << "," << test.y;

    LControl* excluded[] = {Find(L"panel")};
    EXPECT_EQ(NameAt(35, 125, excluded), "top") << "an excluded control takes its subtree with it";
    // A hidden control is skipped and the point falls through to its parent.
    Find(L"left")->SetVisible(false);
    EXPECT_EQ(NameAt(20, 20), "top");
}

TEST_F(LRootWindowTest, ButtonsGoToTheControlUnderThePointerAndThenToTheCapture)
{
    struct Case
    {
        const char* what;
        PointD press;
        PointD release;
        std::vector<std::string> expected;
    };
    // The pressed control keeps the capture, so the release is recorded relative to it even
    // outside the window: (-5,250) becomes -15,240. A click follows only when the release lands on
    // the pressed control.
    const Case cases[] = {
        {"click",
         {20, 25},
         {20, 25},
         {"left MOUSE_DOWN 10,15", "left MOUSE_UP 10,15", "left LEFT_CLICK 10,15"}},
        {"nested",
         {35, 125},
         {36, 126},
         {"inner MOUSE_DOWN 5,5", "inner MOUSE_UP 6,6", "inner LEFT_CLICK 6,6"}},
        {"dragged off", {20, 25}, {200, 30}, {"left MOUSE_DOWN 10,15", "left MOUSE_UP 190,20"}},
        {"released outside the window",
         {20, 25},
         {-5, 250},
         {"left MOUSE_DOWN 10,15", "left MOUSE_UP -15,240"}},
    };
    for (const Case& test : cases)
    {
        Press(test.press.x, test.press.y);
        Release(test.release.x, test.release.y);
        EXPECT_EQ(recorder->TakeEvents(), test.expected) << test.what;
        // After every release, capture and held buttons are back to none.
        EXPECT_EQ(window->GetCaptureControl(), nullptr) << test.what;
        EXPECT_EQ(window->GetButtonsHeld(), 0u) << test.what;
    }
}

TEST_F(LRootWindowTest, HoverPassesBetweenControls)
{
    LControl* left = Find(L"left");
    LControl* right = Find(L"right");
    window->OnMouseMove({20, 20}, 0);
    EXPECT_TRUE(left->IsHovered());
    window->OnMouseMove({160, 20}, 0);
    EXPECT_FALSE(left->IsHovered());
    EXPECT_TRUE(right->IsHovered());
    window->OnMouseMove({120, 20}, 0);
    EXPECT_FALSE(right->IsHovered());
    EXPECT_TRUE(top->IsHovered());

    // While the left control holds the capture, only it can be hovered.
    Press(20, 20);
    window->OnMouseMove({160, 20}, 0);
    EXPECT_FALSE(right->IsHovered());
    // Not even left is hovered while the pointer is off it, though it holds the capture.
    EXPECT_FALSE(left->IsHovered());
    window->OnMouseMove({21, 20}, 0);
    EXPECT_TRUE(left->IsHovered());
    window->OnMouseMove({160, 20}, 0);
    Release(160, 20);
    EXPECT_TRUE(right->IsHovered()) << "the released capture hands hover to the control under the pointer";

    // Leaving the window clears hover altogether.
    window->OnPointerLeftWindow();
    EXPECT_EQ(window->GetHoveredControl(), nullptr);
    EXPECT_FALSE(right->IsHovered());
}

// The owner is the control under the pointer, or the ancestor whose tooltip it shows; any press,
// key or wheel turn ends the tooltip, and it stays ended until the pointer reaches another owner.
TEST_F(LRootWindowTest, TooltipFollowsTheControlUnderThePointerUntilInputArrives)
{
    Find(L"left")->SetTooltipText(L"left tip");
    Find(L"panel")->SetTooltipText(L"panel tip");
    Find(L"inner")->SetUsesParentTooltip(true);
    // Reports the owner's name, with +tip when a child named TooltipName exists on it, meaning the
    // tooltip is shown.
    const auto owner = [this]
    {
        LControl* control = window->GetTooltipOwner();
        if (control == nullptr)
            return std::string("none");
        const bool shown = control->FindChild(LControl::TooltipName) != nullptr;
        return Narrow(control->GetName()) + (shown ? "+tip" : "");
    };
    const auto key = [this] { Key(VirtualKey::KeyA); };
    const auto wheel = [this] { window->OnWheel({35, 125}, 0, 0); };
    const auto press = [this]
    {
        Press(35, 125);
        Release(35, 125);
    };
    struct Step
    {
        PointD pointer;
        std::function<void()> input;
        const char* owner;
    };
    // The tooltip shows on left; inner borrows panel's text; a key ends panel's tooltip, which
    // stays ended while the owner is still panel, even over panel itself at (15,105); passing
    // through left restores it, and the wheel and the press end it again.
    const Step steps[] = {
        {{20, 20}, nullptr, "left+tip"},   {{160, 20}, nullptr, "none"},  // no text of its own
        {{35, 125}, nullptr, "panel+tip"},                                // inner shows its parent's
        {{35, 125}, key, "panel"},         {{36, 126}, nullptr, "panel"}, // the same owner: not again
        {{15, 105}, nullptr, "panel"},     {{20, 20}, nullptr, "left+tip"}, {{35, 125}, wheel, "panel"},
        {{20, 20}, nullptr, "left+tip"},   {{35, 125}, press, "panel"},
    };
    for (const Step& step : steps)
    {
        window->OnMouseMove(step.pointer, 0);
        if (step.input)
            step.input();
        EXPECT_EQ(owner(), step.owner) << step.pointer.x << "," << step.pointer.y;
    }
    // The tooltip made on left was removed when the pointer moved to another owner.
    EXPECT_EQ(Find(L"left")->FindChild(LControl::TooltipName), nullptr);
    window->OnPointerLeftWindow();
    EXPECT_EQ(owner(), "none");
}

TEST_F(LRootWindowTest, DoubleClickFlagsTheSecondRelease)
{
    Press(20, 20, LRootWindow::ButtonDown);
    Release(20, 20);
    // The second press arrives as DoubleClick, and the flag is carried on the press, the release
    // and the click that follow.
    Press(20, 20, LRootWindow::DoubleClick);
    Release(20, 20);
    EXPECT_EQ(recorder->TakeEvents(),
              (std::vector<std::string>{"left MOUSE_DOWN 10,10", "left MOUSE_UP 10,10",
                                        "left LEFT_CLICK 10,10", "left MOUSE_DOWN 10,10 double",
                                        "left MOUSE_UP 10,10 double", "left LEFT_CLICK 10,10 double"}));
    // An ordinary press afterwards is not flagged.
    Press(20, 20);
    Release(20, 20);
    EXPECT_EQ(
        recorder->TakeEvents(),
        (std::vector<std::string>{"left MOUSE_DOWN 10,10", "left MOUSE_UP 10,10", "left LEFT_CLICK 10,10"}));
}

TEST_F(LRootWindowTest, WheelGoesToTheControlUnderThePointerThenToTheFocus)
{
    auto* left = dynamic_cast<ProbeControl*>(Find(L"left"));
    ASSERT_NE(left, nullptr);
    // left is a probe that uses every turn, recorded with the direction value given.
    window->OnWheel({20, 20}, 0, 1);
    window->OnWheel({20, 20}, 0, 2);
    EXPECT_EQ(left->wheelTurns, (std::vector<std::uint32_t>{1, 2}));

    left->wheelTurns.clear();
    // right is a plain control that does not use the turn, and with no focused control the turn is
    // dropped.
    window->OnWheel({160, 20}, 0, 0);
    EXPECT_TRUE(left->wheelTurns.empty()) << "no focus: nobody uses the turn";
    left->SetFocus();
    window->OnWheel({160, 20}, 0, 0);
    EXPECT_EQ(left->wheelTurns, (std::vector<std::uint32_t>{0}))
        << "the focused control gets the unused turn";
}

TEST_F(LRootWindowTest, KeysGoToTheFocusedControlAndTabWrapsAtTheTop)
{
    // top is not listened to, so a key handled by the root control leaves no event.
    Key(VirtualKey::KeyA);
    EXPECT_EQ(recorder->TakeEvents(), std::vector<std::string>{}) << "no focus: the root control has it";

    // Tab moves to the lowest tab stop, left with 1.
    Key(VirtualKey::Tab);
    EXPECT_EQ(window->GetFocusControl(), Find(L"left")) << "the first in tab order";
    Key(VirtualKey::KeyA);
    EXPECT_EQ(recorder->TakeEvents(), std::vector<std::string>{"left SIBLING_KEY"});

    Find(L"left")->ReleaseFocus();
    // With nothing focused, Shift+Tab goes to panel, the highest tab stop among top's children.
    Key(VirtualKey::Tab, Platform::Modifier::Shift);
    EXPECT_EQ(window->GetFocusControl(), Find(L"panel")) << "Shift: the last";

    const RCPtr<LKeyParam> tab =
        MakeRC<LKeyParam>(KeyCode::FromVirtualKey(VirtualKey::Tab, true, 0, 0).GetWords(), true);
    // A Tab no control used is handled by the window, which starts the order again from the first
    // stop.
    EXPECT_EQ(window->HandleUnusedKey(tab.Get()), S_OK);
    EXPECT_EQ(window->GetFocusControl(), Find(L"left")) << "a Tab that wrapped past the top starts again";

    const RCPtr<LKeyParam> other =
        MakeRC<LKeyParam>(KeyCode::FromVirtualKey(VirtualKey::F1, true, 0, 0).GetWords(), true);
    // S_FALSE marks a key that no table knows.
    EXPECT_EQ(window->HandleUnusedKey(other.Get()), S_FALSE);
    // The window's own table first, then the application's.
    const RCPtr<LHotKeyManager> global = MakeRC<LHotKeyManager>();
    window->SetGlobalHotKeys(global.Get());
    global->Register(KeyCode(other->keyCode), L"NID_HELP");
    // Registered in the application's table, F1 is now handled.
    EXPECT_EQ(window->HandleUnusedKey(other.Get()), S_OK);
    const RCPtr<LKeyParam> f2 =
        MakeRC<LKeyParam>(KeyCode::FromVirtualKey(VirtualKey::F2, true, 0, 0).GetWords(), true);
    // F2 is in neither table yet.
    EXPECT_EQ(window->HandleUnusedKey(f2.Get()), S_FALSE);
    window->GetHotKeys()->Register(KeyCode(f2->keyCode), L"NID_RENAME");
    EXPECT_EQ(window->HandleUnusedKey(f2.Get()), S_OK);
    // Detaches global before it goes out of scope.
    window->SetGlobalHotKeys(nullptr);
}

TEST_F(LRootWindowTest, PopupsCloseOnInput)
{
    // A popup without the popup interface is hidden by any press.
    LControl* right = Find(L"right");
    // right has no popup interface, so the window hides it on the next press.
    window->SetPopupControl(right);
    Press(20, 20);
    Release(20, 20);
    EXPECT_FALSE(right->IsVisible());
    EXPECT_EQ(window->GetPopupControl(), nullptr);
    recorder->TakeEvents();

    // One that implements it decides: a press on itself keeps it open.
    auto* popup = dynamic_cast<ProbePopup*>(Find(L"popup"));
    ASSERT_NE(popup, nullptr);
    popup->SetVisible(true);
    window->SetPopupControl(popup);
    // (160,75) is inside the popup's rect of (150,70) to (210,90), so ClosesOnPress says no and
    // the press reaches the popup at local 10,5.
    Press(160, 75);
    Release(160, 75);
    EXPECT_EQ(popup->closes, 0);
    EXPECT_EQ(recorder->TakeEvents().front(), "popup MOUSE_DOWN 10,5");
    // A press on left is outside, so ClosePopup runs and the window forgets the popup.
    Press(20, 20);
    Release(20, 20);
    EXPECT_EQ(popup->closes, 1);
    EXPECT_EQ(window->GetPopupControl(), nullptr);

    popup->SetVisible(true);
    window->SetPopupControl(popup);
    // A key closes it without consulting ClosesOnPress.
    Key(VirtualKey::Escape);
    EXPECT_EQ(popup->closes, 2) << "a key closes it";
}

// Dropped files go to the control under the point, or the nearest ancestor that takes them; a
// drop closes an open popup.
TEST_F(LRootWindowTest, DroppedFilesGoToTheControlUnderThePoint)
{
    auto& left = dynamic_cast<ProbeControl&>(*Find(L"left"));
    auto& popup = dynamic_cast<ProbePopup&>(*Find(L"popup"));
    popup.SetVisible(true);
    window->SetPopupControl(&popup);
    const std::vector<StringW> files{L"/tmp/one.wav", L"/tmp/two.wav"};
    // (25,30) over left becomes the local point (15,20).
    window->OnFilesDropped({25.0, 30.0}, files);
    EXPECT_EQ(left.droppedFiles, files);
    EXPECT_EQ(left.dropPoint, (PointD{15.0, 20.0}));
    // The drop also closed the open popup.
    EXPECT_EQ(popup.closes, 1);
    left.droppedFiles.clear();
    // Nobody under "inner" takes files.
    window->OnFilesDropped({35.0, 125.0}, files);
    window->OnFilesDropped({20.0, 20.0}, {});
    // left got nothing from the drop over inner.
    EXPECT_TRUE(left.droppedFiles.empty());
}

TEST_F(LRootWindowTest, FocusComesBackToTheLastFocusedControl)
{
    LControl* inner = Find(L"inner");
    // A click on inner, a tab stop, gives it the focus.
    Press(35, 125);
    Release(35, 125);
    ASSERT_EQ(window->GetFocusControl(), inner);
    window->OnFocusLost();
    EXPECT_EQ(window->GetFocusControl(), nullptr);
    EXPECT_FALSE(inner->HasFocus());
    // Losing window focus also clears panel's ContainsFocus, which returns with inner's focus.
    EXPECT_FALSE(Find(L"panel")->ContainsFocus());
    window->OnFocusGained();
    EXPECT_EQ(window->GetFocusControl(), inner);
    EXPECT_TRUE(Find(L"panel")->ContainsFocus());

    // A control that left the tree is not given the focus back, though it is still held: the
    // root control gets it.
    window->OnFocusLost();
    // The extra reference keeps inner alive after it is removed from the tree.
    const RCPtr<LControl> removed(inner);
    Find(L"panel")->RemoveChild(inner);
    window->OnFocusGained();
    EXPECT_EQ(window->GetFocusControl(), top);
    EXPECT_FALSE(removed->HasFocus());
}

TEST_F(LRootWindowTest, IdlePassesDeliverPostsIdleTicksAndTheCloseRequest)
{
    // No control has asked for idle ticks yet.
    EXPECT_FALSE(window->NeedsIdleTicks());
    auto* left = dynamic_cast<ProbeControl*>(Find(L"left"));
    left->StartIdleTicks();
    EXPECT_TRUE(window->NeedsIdleTicks());
    window->Idle(true);
    window->Idle(false);
    EXPECT_EQ(left->idleTicks, 1) << "only the first pass after messages ticks";

    const RCPtr<Recorder> posted = MakeRC<Recorder>();
    posted->Register(window.Get(), Nid::LeftClick);
    window->Post(LNotification::Create(Nid::LeftClick));
    EXPECT_TRUE(posted->events.empty());
    // The posted notification is delivered during the idle pass, not at Post.
    EXPECT_FALSE(window->Idle(false));
    EXPECT_EQ(posted->events, std::vector<std::string>{"window LEFT_CLICK"});

    window->RequestClose(0);
    EXPECT_TRUE(window->IsCloseRequested());
    // RequestClose only marks the window; the root control stays until the next idle pass.
    EXPECT_TRUE(window->GetRootControl());
    window->Idle(false);
    EXPECT_FALSE(window->IsCloseRequested());
    EXPECT_FALSE(window->GetRootControl()) << "closed at the idle pass";
}

} // namespace
} // namespace Orvo
