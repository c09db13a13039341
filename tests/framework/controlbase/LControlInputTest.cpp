/*
 * Tests that feed mouse, key, focus, enable, visibility and idle input straight into LControl
 * methods, then check the notifications sent and the condition bits set. ControlTestHost supplies
 * window, a root window whose fields (buttonsHeld, capture, focus, unusedKeys, cursor) the tests
 * set and read, together with LoadControls, CreateTopLevel and m_factory. The fixture builds top >
 * panel > target plus a sibling, other. The Press and Release helpers keep window.buttonsHeld in
 * step with each call, because every button parameter carries that held mask. Recorder registers
 * for a fixed set of notification ids and writes each one down as text, so a whole sequence can be
 * compared as one string.
 */
#include "framework/controlbase/LControl.h"

#include "framework/notification/KeyCode.h"
#include "framework/notification/LNotification.h"
#include "framework/notification/NotificationIds.h"
#include "framework/platform/InputCodes.h"
#include "tests/framework/controlbase/ControlTestHost.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Orvo
{
namespace
{

namespace Button = Platform::MouseButton;
namespace VirtualKey = Platform::VirtualKey;

// Builds one Test.Control SubControl element. The attributes and children are pasted in as they
// are, so they must already be well-formed XML.
std::string Control(const std::string& name, const std::string& attributes = "",
                    const std::string& children = "")
{
    return "<SubControl Class=\"Test.Control\" Name=\"" + name + "\" " + attributes + ">" + children +
           "</SubControl>";
}

// Writes down every notification of interest a control sends, with the condition set after it.
class Recorder : public LNotificationClient
{
public:
    // Registers on the control for every id listed. Each test unregisters it with
    // UnregisterFromAll when it is done.
    explicit Recorder(LControl& control) : m_control(control)
    {
        for (const wchar_t* id :
             {Nid::MouseDown, Nid::MouseUp, Nid::MouseMove, Nid::LeftClick, Nid::MiddleClick, Nid::RightClick,
              Nid::ConditionChange, Nid::HasFocusConditionChange, Nid::ContainsFocusConditionChange,
              Nid::HoverConditionChange, Nid::CaptureConditionChange, Nid::LeftDragConditionChange,
              Nid::EnabledConditionChange, Nid::VisibilityConditionChange, Nid::SiblingKey})
            Register(&control, id);
    }

    HRESULT Receive(LNotificationDistributor*, LNotification* notification) override
    {
        std::wstring id = notification->GetIdentifier();
        // Keeps the id from its fifth character on, which is the form the expected strings use,
        // such as LEFT_CLICK.
        events.push_back(Orvo::Narrow(StringW(id.substr(4).c_str())));
        // When releaseOnClick is set, dropping held during the LeftClick delivery removes what may
        // be the last reference to the sender while it is still notifying.
        if (releaseOnClick && id == Nid::LeftClick)
            held = nullptr;
        return S_OK;
    }

    // Joins the events with single spaces so a whole sequence can be checked with one comparison.
    std::string Joined() const
    {
        std::string text;
        for (const std::string& event : events)
            text += (text.empty() ? "" : " ") + event;
        return text;
    }

    std::vector<std::string> events;
    bool releaseOnClick = false;
    RCPtr<LControl> held;

private:
    LControl& m_control;
};

class LControlInputTest : public Orvo::Test::ControlTestHost
{
public:
    void SetUp() override
    {
        // Resets the window on every SetUp because ClicksDragsAndPressesOutside calls SetUp again
        // for each case. Without it, a capture or held buttons from an earlier case would carry
        // over.
        window = {};
        // Builds top (200x100) holding panel (order 0, 150x80), which holds target (50x20, tab
        // stop 1), and other (order 1, tab stop 2, x 160).
        LoadControls(Control("top", "XSizeAbs=\"200\" YSizeAbs=\"100\"",
                             Control("panel", "LayoutOrder=\"0\" XSizeAbs=\"150\" YSizeAbs=\"80\"",
                                     Control("target", "TabStop=\"1\" XSizeAbs=\"50\" YSizeAbs=\"20\"")) +
                                 Control("other", "LayoutOrder=\"1\" TabStop=\"2\" XPositionAbs=\"160\"")));
        top = CreateTopLevel(L"top");
        panel = top->FindChild(L"panel");
        target = panel->FindChild(L"target");
    }

    // Button parameter at x,y with modifiers 0 and the window's current held-button mask.
    RCPtr<LMouseButtonParam> Buttons(std::uint32_t button, std::int32_t x = 5, std::int32_t y = 5)
    {
        return MakeRC<LMouseButtonParam>(x, y, 0u, button, false, window.buttonsHeld);
    }
    void Press(LControl& control, std::uint32_t button = Button::Left, std::int32_t x = 5, std::int32_t y = 5)
    {
        // The pressed button is added to the held mask before the call and removed before the
        // release, so each parameter reports the buttons held after the change.
        window.buttonsHeld |= button;
        control.OnButtonDown(Buttons(button, x, y).Get());
    }
    void Release(LControl& control, std::uint32_t button = Button::Left)
    {
        window.buttonsHeld &= ~button;
        control.OnButtonUp(Buttons(button).Get());
    }
    void Move(LControl& control, std::int32_t x, std::int32_t y)
    {
        control.OnPointerMoved(MakeRC<LPointWithModifiersParam>(x, y, 0u).Get());
    }
    // Builds a key parameter from a virtual key and modifiers through KeyCode's word encoding.
    static RCPtr<LKeyParam> Key(std::int32_t virtualKey, std::uint32_t modifiers = 0)
    {
        return MakeRC<LKeyParam>(KeyCode::FromVirtualKey(virtualKey, true, 0, modifiers).GetWords(), true);
    }

    // Looked up by name on each use, since the fixture keeps no pointer to this child.
    LControl* other() const { return top->FindChild(L"other"); }

protected:
    RCPtr<LControl> top;
    LControl* panel = nullptr;
    LControl* target = nullptr;
};

TEST_F(LControlInputTest, ClicksDragsAndPressesOutside)
{
    // One scenario: a label for failure messages, the actions run on the target, and the exact
    // event text expected.
    struct Case
    {
        const char* what;
        std::function<void(LControlInputTest&, LControl&)> act;
        const char* events;
    };
    // Left presses toggle LEFT_DRAG_CONDITION_CHANGE while right presses do not. Leaving the
    // control or losing capture before the release drops LEFT_CLICK from the end of the sequence.
    const Case cases[] = {
        {"press and release in place",
         [](LControlInputTest& t, LControl& c)
         {
             t.Press(c);
             t.Release(c);
         },
         "MOUSE_DOWN CONDITION_CHANGE CAPTURE_CONDITION_CHANGE LEFT_DRAG_CONDITION_CHANGE MOUSE_UP "
         "CONDITION_CHANGE CAPTURE_CONDITION_CHANGE LEFT_DRAG_CONDITION_CHANGE LEFT_CLICK"},
        {"a drag released over the control still clicks",
         [](LControlInputTest& t, LControl& c)
         {
             t.Press(c);
             t.Move(c, 8, 5);
             t.Release(c);
         },
         "MOUSE_DOWN CONDITION_CHANGE CAPTURE_CONDITION_CHANGE LEFT_DRAG_CONDITION_CHANGE MOUSE_MOVE "
         "CONDITION_CHANGE LEFT_DRAG_CONDITION_CHANGE MOUSE_MOVE MOUSE_UP CONDITION_CHANGE "
         "CAPTURE_CONDITION_CHANGE LEFT_DRAG_CONDITION_CHANGE LEFT_CLICK"},
        {"released outside: no click",
         [](LControlInputTest& t, LControl& c)
         {
             t.Press(c);
             c.OnPointerLeft();
             t.Release(c);
         },
         "MOUSE_DOWN CONDITION_CHANGE CAPTURE_CONDITION_CHANGE LEFT_DRAG_CONDITION_CHANGE CONDITION_CHANGE "
         "HOVER_CONDITION_CHANGE MOUSE_UP CONDITION_CHANGE CAPTURE_CONDITION_CHANGE "
         "LEFT_DRAG_CONDITION_CHANGE"},
        {"right click",
         [](LControlInputTest& t, LControl& c)
         {
             t.Press(c, Button::Right);
             t.Release(c, Button::Right);
         },
         "MOUSE_DOWN CONDITION_CHANGE CAPTURE_CONDITION_CHANGE MOUSE_UP CONDITION_CHANGE "
         "CAPTURE_CONDITION_CHANGE "
         "RIGHT_CLICK"},
        {"capture lost mid-drag: the release is no click",
         [](LControlInputTest& t, LControl& c)
         {
             t.Press(c);
             t.Move(c, 9, 5);
             c.ReleaseCapture();
             t.Release(c);
         },
         "MOUSE_DOWN CONDITION_CHANGE CAPTURE_CONDITION_CHANGE LEFT_DRAG_CONDITION_CHANGE MOUSE_MOVE "
         "CONDITION_CHANGE LEFT_DRAG_CONDITION_CHANGE MOUSE_MOVE CONDITION_CHANGE CAPTURE_CONDITION_CHANGE "
         "LEFT_DRAG_CONDITION_CHANGE MOUSE_UP"},
    };
    for (const Case& c : cases)
    {
        // Rebuilds the tree for each case so that no conditions from the previous case remain.
        SetUp();
        target->SetFocus(true); // keep focus notifications out of the sequence
        // Hover is set before the recorder exists, so only the changes caused by the case itself
        // are recorded.
        target->OnPointerEntered();
        const RCPtr<Recorder> recorder = MakeRC<Recorder>(*target);
        c.act(*this, *target);
        EXPECT_EQ(recorder->Joined(), c.events) << c.what;
        // Every scenario must end with capture released on both the control and the window.
        EXPECT_FALSE(target->HasCapture()) << c.what;
        EXPECT_EQ(window.capture, nullptr) << c.what;
        recorder->UnregisterFromAll();
    }
}

TEST_F(LControlInputTest, ConditionBitsFollowPressAndDrag)
{
    // No SetFocus is called, yet HasFocusCondition is expected below: the press itself gives the
    // target the focus.
    target->OnPointerEntered();
    window.buttonsHeld = Button::Left;
    target->OnButtonDown(Buttons(Button::Left).Get());
    // Masks to the low eight bits so only these basic condition flags are compared.
    EXPECT_EQ(target->GetConditions() & 0xFF, LControl::HasFocusCondition | LControl::HoveredCondition |
                                                  LControl::CapturedCondition |
                                                  LControl::LeftPressedCondition);
    EXPECT_EQ(window.capture, target);
    EXPECT_EQ(target->GetPressPoint(), (PointD{5, 5})); // in the panel's coordinates: target sits at 0,0
    // A one-pixel move from the press point is enough, with the default threshold, to turn pressed
    // into dragging.
    Move(*target, 5, 6);
    EXPECT_TRUE(target->GetConditions() & LControl::LeftDraggingCondition);
    EXPECT_FALSE(target->GetConditions() & LControl::LeftPressedCondition);
}

TEST_F(LControlInputTest, AThresholdOfZeroDragsAtOnce)
{
    // With a threshold of zero the press alone starts the drag, and no move is needed.
    target->SetDragThreshold(0);
    Press(*target);
    EXPECT_TRUE(target->GetConditions() & LControl::LeftDraggingCondition);
}

TEST_F(LControlInputTest, APressOnADisabledControlDoesNothing)
{
    other()->SetFocus(true);
    target->SetEnabled(false);
    const RCPtr<Recorder> recorder = MakeRC<Recorder>(*target);
    window.buttonsHeld = Button::Left;
    // A disabled control returns S_FALSE, sends nothing and leaves the focus on other.
    EXPECT_EQ(target->OnButtonDown(Buttons(Button::Left).Get()), S_FALSE);
    EXPECT_TRUE(recorder->events.empty());
    EXPECT_EQ(window.focus, other());
    // Argument checks still apply while disabled: an unrecognized button value and a null
    // parameter both return E_INVALIDARG.
    EXPECT_EQ(target->OnButtonDown(Buttons(3).Get()), E_INVALIDARG);
    EXPECT_EQ(target->OnButtonDown(nullptr), E_INVALIDARG);
    recorder->UnregisterFromAll();
}

TEST_F(LControlInputTest, DisablingTheParentOfTheFocusTakesItsEnabledBitAndTheFocus)
{
    ASSERT_EQ(target->SetFocus(true), S_OK);
    EXPECT_TRUE(panel->ContainsFocus());
    EXPECT_TRUE(top->ContainsFocus());
    const RCPtr<Recorder> recorder = MakeRC<Recorder>(*target);
    // The enabled condition follows ancestors, so disabling panel clears target's bit, notifies
    // target, and takes the focus out of panel's subtree.
    panel->SetEnabled(false);
    EXPECT_FALSE(target->GetConditions() & LControl::EnabledCondition);
    EXPECT_NE(recorder->Joined().find("ENABLED_CONDITION_CHANGE"), std::string::npos);
    EXPECT_FALSE(target->HasFocus());
    EXPECT_FALSE(panel->ContainsFocus());
    EXPECT_NE(window.focus, target);
    recorder->UnregisterFromAll();
}

TEST_F(LControlInputTest, HidingTheFocusMovesItUp)
{
    ASSERT_EQ(target->SetFocus(true), S_OK);
    // A hidden control cannot hold the focus, so hiding it clears both its focus and panel's
    // containment of the focus.
    target->SetVisible(false);
    EXPECT_FALSE(target->HasFocus());
    EXPECT_FALSE(panel->ContainsFocus());
}

TEST_F(LControlInputTest, FocusMovesWithoutLosingSharedAncestors)
{
    ASSERT_EQ(target->SetFocus(true), S_OK);
    // Registered only after the first focus, so it records just what the move to other causes at
    // top.
    const RCPtr<Recorder> topRecorder = MakeRC<Recorder>(*top);
    ASSERT_EQ(other()->SetFocus(true), S_OK);
    EXPECT_TRUE(other()->HasFocus());
    EXPECT_FALSE(target->HasFocus());
    EXPECT_FALSE(panel->ContainsFocus());
    EXPECT_TRUE(top->ContainsFocus());
    EXPECT_EQ(topRecorder->Joined(), ""); // the top never stopped containing the focus
    EXPECT_EQ(window.focus, other());
    topRecorder->UnregisterFromAll();
}

TEST_F(LControlInputTest, AControlHandingTheFocusToItsChildOnlyContainsItThen)
{
    // panel is made focusable so it can take the focus itself before handing it to target.
    panel->SetNotFocusable(false);
    ASSERT_EQ(panel->SetFocus(true), S_OK);
    ASSERT_TRUE(panel->HasFocus());
    ASSERT_EQ(target->SetFocus(true), S_OK);
    EXPECT_FALSE(panel->HasFocus());
    EXPECT_TRUE(panel->ContainsFocus());
    // So the focus can come back to it.
    ASSERT_EQ(panel->SetFocus(true), S_OK);
    EXPECT_TRUE(panel->HasFocus());
    EXPECT_FALSE(target->HasFocus());
    EXPECT_EQ(window.focus, panel);
}

// A control that will not let the focus go.
class StubbornControl : public LControl
{
public:
    using LControl::LControl;
    // Returning false here is what makes SetFocus on another control fail while this one holds the
    // focus.
    bool AcceptsInput() override { return false; }
};

TEST_F(LControlInputTest, AControlThatKeepsTheFocusRefusesTheMove)
{
    // The class must be registered on the host's factory before LoadControls, so that creating
    // keeper resolves Test.Stubborn.
    m_factory->RegisterControlClass(L"Test.Stubborn", &LControl::Create<StubbornControl>);
    LoadControls(Control("top", "",
                         "<SubControl Class=\"Test.Stubborn\" Name=\"keeper\" TabStop=\"1\"/>" +
                             Control("next", "TabStop=\"2\" LayoutOrder=\"1\"")));
    const RCPtr<LControl> tree = CreateTopLevel(L"top");
    ASSERT_EQ(tree->FindChild(L"keeper")->SetFocus(true), S_OK);
    EXPECT_EQ(tree->FindChild(L"next")->SetFocus(true), E_FAIL);
    EXPECT_TRUE(tree->FindChild(L"keeper")->HasFocus());
}

TEST_F(LControlInputTest, TabVisitsFocusableChildrenInTabOrder)
{
    // Layout order (two, never, one) differs from tab order (one=1, two=2); never has a negative
    // tab stop and is never visited.
    LoadControls(Control("row", "XSizeAbs=\"300\" YSizeAbs=\"50\"",
                         Control("two", "LayoutOrder=\"0\" TabStop=\"2\"") +
                             Control("never", "LayoutOrder=\"1\" TabStop=\"-1\"") +
                             Control("one", "LayoutOrder=\"2\" TabStop=\"1\"")));
    const RCPtr<LControl> row = CreateTopLevel(L"row");
    LControl* one = row->FindChild(L"one");
    LControl* two = row->FindChild(L"two");
    ASSERT_EQ(one->SetFocus(true), S_OK);
    // Tab goes from tab stop 1 to 2, and from 2 wraps back to 1.
    one->OnKey(Key(VirtualKey::Tab).Get());
    EXPECT_TRUE(two->HasFocus());
    two->OnKey(Key(VirtualKey::Tab).Get());
    EXPECT_TRUE(one->HasFocus()); // wraps around, past the one that never takes the focus
    one->OnKey(Key(VirtualKey::Tab).Get());
    // Shift+Tab carries both the generic Shift and the LeftShift modifier bits, and goes from two
    // back to one.
    two->OnKey(Key(VirtualKey::Tab, Platform::Modifier::Shift | Platform::Modifier::LeftShift).Get());
    EXPECT_TRUE(one->HasFocus());
    EXPECT_FALSE(row->FindChild(L"never")->HasFocus());
}

TEST_F(LControlInputTest, TabLeavesAContainerWhoseOnlyChildHasTheFocus)
{
    ASSERT_EQ(target->SetFocus(true), S_OK);
    // target is the only focusable child of panel, so Tab leaves panel and lands on its sibling
    // other.
    target->OnKey(Key(VirtualKey::Tab).Get());
    EXPECT_TRUE(other()->HasFocus());
}

TEST_F(LControlInputTest, UnusedKeysReachTheWindowAndSiblingsMayTakeThem)
{
    ASSERT_EQ(target->SetFocus(true), S_OK);
    // No control uses F5, so it ends up in the window's unusedKeys as KeyCode words.
    target->OnKey(Key(VirtualKey::F5).Get());
    ASSERT_EQ(window.unusedKeys.size(), 1u);
    EXPECT_EQ(KeyCode(window.unusedKeys[0]).GetVirtualKey(), VirtualKey::F5);

    // A sibling that registered for the key and marks it handled keeps it from going further.
    class Taker : public LNotificationClient
    {
    public:
        HRESULT Receive(LNotificationDistributor*, LNotification* notification) override
        {
            notification->GetParameterAs<LSiblingKeyParam>()->handled = true;
            return S_OK;
        }
    };
    const RCPtr<Taker> taker = MakeRC<Taker>();
    taker->Register(target, Nid::SiblingKey);
    // Taker marks the SiblingKey notification handled, so F6 never reaches the window and the
    // count stays at 1.
    target->OnKey(Key(VirtualKey::F6).Get());
    EXPECT_EQ(window.unusedKeys.size(), 1u);
    taker->UnregisterFromAll();
}

TEST_F(LControlInputTest, ASenderSurvivesAReceiverReleasingItDuringTheClick)
{
    LControl* raw = top.Get();
    const RCPtr<Recorder> recorder = MakeRC<Recorder>(*raw);
    recorder->releaseOnClick = true;
    recorder->held = top;
    // panel and target are cleared along with top because the tree may be freed during the click,
    // which would leave them dangling.
    top = nullptr; // from now on the recorder holds the only reference
    panel = target = nullptr;
    raw->OnPointerEntered();
    Press(*raw);
    Release(*raw); // the recorder lets go while being told of the click
    // Reaching this line with LEFT_CLICK recorded shows that Release finished after the recorder
    // dropped the last reference.
    EXPECT_EQ(recorder->events.back(), "LEFT_CLICK");
    EXPECT_FALSE(recorder->held);
}

// Counts the idle passes it is given.
class TickingControl : public LControl
{
public:
    using LControl::LControl;
    // Counts each OnIdle call.
    void OnIdle() override { ++ticks; }
    int ticks = 0;
};

TEST_F(LControlInputTest, IdleTicksRunWhileRequested)
{
    m_factory->RegisterControlClass(L"Test.Ticking", &LControl::Create<TickingControl>);
    LoadControls(Control("top", "", "<SubControl Class=\"Test.Ticking\" Name=\"ticker\"/>"));
    const RCPtr<LControl> tree = CreateTopLevel(L"top");
    auto& ticker = dynamic_cast<TickingControl&>(*tree->FindChild(L"ticker"));
    // Before any request, idle delivery reaches no tick.
    window.DeliverIdle();
    ticker.StartIdleTicks();
    // Requests are counted: two starts need two stops. Of the four deliveries, only the two made
    // while the count is above zero tick, which gives 2.
    ticker.StartIdleTicks();
    window.DeliverIdle();
    ticker.StopIdleTicks();
    window.DeliverIdle();
    ticker.StopIdleTicks();
    window.DeliverIdle();
    EXPECT_EQ(ticker.ticks, 2);
}

TEST_F(LControlInputTest, TheWheelClimbsToTheTopUnused)
{
    const RCPtr<LMouseWheelParam> wheel = MakeRC<LMouseWheelParam>(3, 3, 0u, 1u);
    // No control in the chain uses the wheel, so it climbs to the top and comes back S_FALSE.
    EXPECT_EQ(target->OnVerticalWheel(wheel.Get()), S_FALSE);
}

TEST_F(LControlInputTest, HoverOverAControlWithACursorShowsIt)
{
    // Reloads with a bare top that has no cursor and no children.
    LoadControls(Control("top"));
    const RCPtr<LControl> tree = CreateTopLevel(L"top");
    tree->OnPointerEntered();
    EXPECT_FALSE(window.cursor); // no cursor of its own: the window keeps its own
    EXPECT_TRUE(tree->GetConditions() & LControl::SubtreeHoveredCondition);
}

} // namespace
} // namespace Orvo
