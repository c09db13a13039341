/*
 * Tests LButton through the controls test host. Each test builds a skin with the Button, Panel and
 * Parameters helpers and creates the panel "top". It then reads the look slot shown, the value,
 * and the notifications that NotificationLog collected in order. A parameterised table walks
 * pointer steps through the 14 slots of the "Button" look list. Further tests cover toggles, radio
 * groups, create parameters, display-only buttons, auto-repeat timing, clicks from Return or a
 * notification, and lifetime during a click. Time moves only when the test sets the host clock and
 * runs idle passes with TickAt.
 */
#include "framework/controls/LButton.h"

#include "framework/platform/InputCodes.h"
#include "tests/framework/controls/ControlsTestHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orvo
{
namespace
{

using Orvo::Test::ControlLookDefinitions;
using Orvo::Test::ControlsTestHost;
using Orvo::Test::NotificationLog;
using Strings = std::vector<std::string>;

namespace VirtualKey = Platform::VirtualKey;

// Joins the pairs into one CreateParamList element, in the given order. An empty list still yields
// the empty element, which the state table passes for a button that is neither on nor a toggle.
std::string Parameters(const std::vector<std::pair<std::string, std::string>>& entries)
{
    std::string text = "<CreateParamList>";
    for (const auto& [id, value] : entries)
        text += "<CreateParam ID=\"" + id + "\">" + value + "</CreateParam>";
    return text + "</CreateParamList>";
}

// A 20 x 20 button at the given x inside its parent.
std::string Button(const std::string& name, int x = 0, const std::string& attributes = "",
                   const std::string& parameters = "")
{
    // The attributes text is pasted just before the closing bracket, so it must be whole XML
    // attributes such as TabStop="1". The skin is named after the button and uses the 14-slot
    // "Button" look list.
    return "<SubControl Class=\"Framework.Button\" Name=\"" + name + "\" XPositionAbs=\"" +
           std::to_string(x) + "\" YPositionAbs=\"0\" XSizeAbs=\"20\" YSizeAbs=\"20\" " + attributes +
           "><Skin Name=\"" + name + "\" LookList=\"Button\"/>" + parameters + "</SubControl>";
}

std::string Panel(const std::string& children)
{
    // A 200 x 40 panel, so buttons at x 0, 22, 44 and 66 all fit inside it.
    return "<SubControl Class=\"Test.Control\" Name=\"top\" XSizeAbs=\"200\" YSizeAbs=\"40\">" + children +
           "</SubControl>";
}

const std::string AutoValueSet = Parameters({{"AUTO_VALUE_SET", "true"}});

class LButtonTest : public ControlsTestHost
{
protected:
    // The panel "top" holding the given buttons; the log listens to each of its buttons.
    void CreatePanel(const std::string& buttons)
    {
        // Every child is listened to for value changes, left clicks and auto-repeats. This way the
        // log also records radio siblings turned off by another button.
        LoadSkin(ControlLookDefinitions(), Panel(buttons));
        m_top = CreateTopLevel(L"top");
        ASSERT_TRUE(m_top);
        for (std::int32_t i = 0; i < m_top->GetChildCount(); ++i)
            m_log->Listen(*m_top->GetChildAt(i), {Nid::ValueChange, Nid::LeftClick, Nid::ButtonAutorepeat});
    }
    LButton& Get(const StringW& name) { return *m_top->FindChild<LButton>(name); }

    // Clicks without moving.
    void Click(LButton& button)
    {
        // Entering first makes the release land over the button, so it counts as a click. Leaving
        // afterwards returns the button to its unhovered look.
        Enter(button);
        Press(button);
        Release(button);
        Leave(button);
    }

    RCPtr<LControl> m_top;
    RCPtr<NotificationLog> m_log = MakeRC<NotificationLog>();
};

// --- Looks and clicks from the pointer ---------------------------------------------------------

enum class Step
{
    Enter,
    Leave,
    Press,
    Nudge,   // one pixel while holding
    DragOff, // out of the button, then the pointer leaves it
    DragBack,
    Release,
    Disable,
    Enable,
};

// One row of the state table. focusable picks TabStop 1 or -1. on starts the button at value 1,
// showing slot 7 instead of 0. autoValueSet makes a click flip the value. notifications is the
// whole log expected after the setup entries are discarded.
struct StateCase
{
    const char* name;
    bool focusable;
    bool pressedLookOutside;
    bool on;
    bool autoValueSet;
    std::vector<std::pair<Step, int>> steps; // each step with the slot shown after it
    Strings notifications;
};

class LButtonStateTest : public LButtonTest, public ::testing::WithParamInterface<StateCase>
{
};

TEST_P(LButtonStateTest, ShowsTheSlotOfEachStateAndClicksOnlyOverTheButton)
{
    const StateCase& row = GetParam();
    std::vector<std::pair<std::string, std::string>> parameters;
    if (row.on)
        parameters.push_back({"INITIAL_VALUE", "1"});
    if (row.autoValueSet)
        parameters.push_back({"AUTO_VALUE_SET", "true"});
    CreatePanel(Button("b", 0, row.focusable ? "TabStop=\"1\"" : "TabStop=\"-1\"", Parameters(parameters)));
    LButton& button = Get(L"b");
    button.SetPressedLookOutside(row.pressedLookOutside);
    EXPECT_EQ(ShownSlot(button), row.on ? 7 : 0);
    // Discards whatever creation and setup sent, so that only the steps are checked.
    m_log->Take();
    std::size_t index = 0;
    // Each step runs and the shown slot is checked right after it. For example, in
    // PressedLookOutside the DragOff step keeps slot 5, where the plain row falls back to 4. In
    // both rows a release at (40, 5) sends no click.
    for (const auto& [step, slot] : row.steps)
    {
        switch (step)
        {
        case Step::Enter:
            Enter(button);
            break;
        case Step::Leave:
            Leave(button);
            break;
        case Step::Press:
            Press(button, 5, 5);
            break;
        case Step::Nudge:
            Move(button, 6, 5);
            break;
        case Step::DragOff:
            Move(button, 40, 5);
            Leave(button);
            break;
        case Step::DragBack:
            Enter(button);
            Move(button, 7, 5);
            break;
        case Step::Release:
            // Releases where the pointer is: at (7, 5) inside if still hovered, otherwise at (40,
            // 5), past the right edge of the 20-pixel button.
            Release(button, button.IsHovered() ? 7 : 40, 5);
            break;
        case Step::Disable:
            button.SetEnabled(false);
            break;
        case Step::Enable:
            button.SetEnabled(true);
            break;
        }
        EXPECT_EQ(ShownSlot(button), slot) << "after step " << index;
        ++index;
    }
    EXPECT_EQ(m_log->Take(), row.notifications);
}

const Strings Clicked{"b:NID_LEFT_CLICK"};

// The slots, as read from the rows: 0 rest, 1 hover, 2 pressed without focus, 3 focused, 4 focused
// and hovered, 5 focused and pressed, 6 disabled, and 7 to 13 the same for a button that is on.
// ClickTakesTheFocus traces it: Enter shows 1, Press takes the focus and shows 3, Release over the
// button shows 4 and logs one click, and Leave falls back to 3.
INSTANTIATE_TEST_SUITE_P(
    States, LButtonStateTest,
    ::testing::Values(
        StateCase{"Hover", true, false, false, false, {{Step::Enter, 1}, {Step::Leave, 0}}, {}},
        StateCase{"ClickTakesTheFocus",
                  true,
                  false,
                  false,
                  false,
                  {{Step::Enter, 1}, {Step::Press, 3}, {Step::Release, 4}, {Step::Leave, 3}},
                  Clicked},
        StateCase{"DragOffAndBack",
                  true,
                  false,
                  false,
                  false,
                  {{Step::Enter, 1},
                   {Step::Press, 3},
                   {Step::Nudge, 5},
                   {Step::DragOff, 4},
                   {Step::DragBack, 5},
                   {Step::Release, 4}},
                  Clicked},
        StateCase{
            "ReleasedOffTheButton",
            true,
            false,
            false,
            false,
            {{Step::Enter, 1}, {Step::Press, 3}, {Step::Nudge, 5}, {Step::DragOff, 4}, {Step::Release, 3}},
            {}},
        StateCase{
            "PressedLookOutside",
            true,
            true,
            false,
            false,
            {{Step::Enter, 1}, {Step::Press, 3}, {Step::Nudge, 5}, {Step::DragOff, 5}, {Step::Release, 3}},
            {}},
        StateCase{
            "NotFocusable",
            false,
            false,
            false,
            false,
            {{Step::Enter, 1}, {Step::Press, 0}, {Step::Nudge, 2}, {Step::DragOff, 1}, {Step::Release, 0}},
            {}},
        StateCase{"NotFocusablePressedLookOutside",
                  false,
                  true,
                  false,
                  false,
                  {{Step::Enter, 1},
                   {Step::Press, 0},
                   {Step::Nudge, 2},
                   {Step::DragOff, 2},
                   {Step::DragBack, 2},
                   {Step::Release, 1}},
                  Clicked},
        StateCase{"OnHalf",
                  true,
                  false,
                  true,
                  false,
                  {{Step::Enter, 8},
                   {Step::Press, 10},
                   {Step::Nudge, 12},
                   {Step::DragOff, 11},
                   {Step::Release, 10}},
                  {}},
        StateCase{
            "DisabledIgnoresThePointer",
            true,
            false,
            false,
            false,
            {{Step::Disable, 6}, {Step::Enter, 6}, {Step::Press, 6}, {Step::Release, 6}, {Step::Enable, 1}},
            {}},
        StateCase{"DisabledOn", true, false, true, false, {{Step::Disable, 13}, {Step::Enable, 7}}, {}},
        StateCase{"ToggleTurnsOnAndTheLookFollows",
                  true,
                  false,
                  false,
                  true,
                  {{Step::Enter, 1}, {Step::Press, 3}, {Step::Release, 11}, {Step::Leave, 10}},
                  {"b:NID_VALUE_CHANGE=1", "b:NID_LEFT_CLICK"}}),
    [](const ::testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

// The values after each click are 1, 0, 1. Each click logs its value change before its left click,
// so a receiver of the click already sees the new value.
TEST_F(LButtonTest, AToggleFlipsOnEveryClickAndReportsTheValueBeforeTheClick)
{
    CreatePanel(Button("b", 0, "", AutoValueSet));
    LButton& button = Get(L"b");
    std::vector<double> values;
    for (int i = 0; i < 3; ++i)
    {
        Click(button);
        values.push_back(button.GetValue());
    }
    EXPECT_EQ(values, (std::vector<double>{1, 0, 1}));
    EXPECT_EQ(m_log->Take(), (Strings{"b:NID_VALUE_CHANGE=1", "b:NID_LEFT_CLICK", "b:NID_VALUE_CHANGE=0",
                                      "b:NID_LEFT_CLICK", "b:NID_VALUE_CHANGE=1", "b:NID_LEFT_CLICK"}));
}

TEST_F(LButtonTest, ARadioButtonTurnsItsRadioSiblingsOffLastToFirstBeforeItReports)
{
    // a and b both start on, c starts off, and "toggle" is on but is not a radio button.
    const std::string radio = Parameters({{"AUTO_VALUE_SET", "true"}, {"IS_RADIO", "true"}});
    const std::string radioOn =
        Parameters({{"AUTO_VALUE_SET", "true"}, {"IS_RADIO", "true"}, {"INITIAL_VALUE", "1"}});
    CreatePanel(Button("a", 0, "", radioOn) + Button("b", 22, "", radioOn) + Button("c", 44, "", radio) +
                Button("toggle", 66, "", Parameters({{"INITIAL_VALUE", "1"}})));
    LButton& c = Get(L"c");

    // Clicking c turns b off, then a, in reverse child order, before c reports its own change and
    // click. The non-radio "toggle" keeps its value.
    Click(c);
    EXPECT_EQ(m_log->Take(), (Strings{"b:NID_VALUE_CHANGE=0", "a:NID_VALUE_CHANGE=0", "c:NID_VALUE_CHANGE=1",
                                      "c:NID_LEFT_CLICK"}));
    EXPECT_EQ(ShownSlot(Get(L"a")), 0);
    EXPECT_EQ(Get(L"toggle").GetValue(), 1.0) << "not a radio button";

    Click(c);
    EXPECT_EQ(m_log->Take(), Strings{"c:NID_LEFT_CLICK"}) << "a radio button stays on";
    EXPECT_EQ(c.GetValue(), 1.0);

    // Setting the value from code follows the same order: the sibling that is on (c) is turned off
    // and reported before a.
    Get(L"a").SetValue(1.0);
    EXPECT_EQ(m_log->Take(), (Strings{"c:NID_VALUE_CHANGE=0", "a:NID_VALUE_CHANGE=1"}))
        << "set by its owner, too";
}

TEST_F(LButtonTest, CreateParametersCountOnlyTrueInAnyCaseWithoutBlanks)
{
    struct Case
    {
        const char* value;
        bool expected;
    };
    // Unlike ReadBool, which takes only "True", these parameters take "true" in any letter case.
    // Blanks around it, "1", "yes", an empty value and a missing parameter all read as false.
    const Case cases[] = {{"true", true},   {"TRUE", true}, {"True", true}, {" true", false},
                          {"true ", false}, {"1", false},   {"", false},    {"yes", false}};
    std::string buttons;
    int index = 0;
    for (const Case& row : cases)
    {
        // Each button sets both parameters to the same text, so both flags must match the expected
        // value.
        buttons += Button(std::string("b").append(std::to_string(index)), 0, "",
                          Parameters({{"AUTO_VALUE_SET", row.value}, {"IS_RADIO", row.value}}));
        ++index;
    }
    CreatePanel(buttons + Button("missing"));
    index = 0;
    for (const Case& row : cases)
    {
        const auto& button = Get(StringW(std::string("b").append(std::to_string(index++)).c_str()));
        EXPECT_EQ(button.IsAutoValueSet(), row.expected) << '"' << row.value << '"';
        EXPECT_EQ(button.IsRadio(), row.expected) << '"' << row.value << '"';
    }
    EXPECT_FALSE(Get(L"missing").IsAutoValueSet());
    EXPECT_FALSE(Get(L"missing").IsRadio());
}

TEST_F(LButtonTest, ADisplayOnlyButtonKeepsTheLookItsOwnerChoseAndIsNeverHit)
{
    CreatePanel(Button("shown") + Button("plain", 22));
    LButton& shown = Get(L"shown");
    // While display-only, the look chosen by SelectLook survives pointer input, a value change and
    // disabling, and hit tests fail. The plain button is still hit at the same local point.
    shown.SetDisplayOnly(true);
    shown.SelectLook(9);
    Enter(shown);
    Press(shown);
    Release(shown);
    shown.SetValue(0.0);
    shown.SetEnabled(false);
    EXPECT_EQ(ShownSlot(shown), 9);
    EXPECT_FALSE(shown.HitTest({5, 5}));
    EXPECT_TRUE(Get(L"plain").HitTest({5, 5}));
}

// --- Auto-repeat --------------------------------------------------------------------------------

class LButtonRepeatTest : public LButtonTest
{
protected:
    void SetUp() override
    {
        CreatePanel(Button("b"));
        m_button = &Get(L"b");
        m_button->SetAutoRepeat(true);
    }
    // Idle passes every 33 ms from first to last (in ms), with the times (ms) of the repeats sent.
    std::vector<int> TickEvery33(int first, int last)
    {
        std::vector<int> repeats;
        for (int ms = first; ms <= last; ms += 33)
        {
            TickAt(ms / 1000.0);
            for (const std::string& entry : m_log->Take())
                if (entry == "b:NID_BUTTON_AUTOREPEAT")
                    repeats.push_back(ms);
        }
        return repeats;
    }
    void PressAt(double seconds)
    {
        // The clock is set before the press so the repeat countdown starts from that time.
        clock = seconds;
        Enter(*m_button);
        Press(*m_button);
    }

    LButton* m_button = nullptr;
};

TEST_F(LButtonRepeatTest, RepeatsAtThePressAfterTheDelayAndThenEveryInterval)
{
    // The default delay is 0.3 s and the interval 0.1 s, with ticks every 33 ms. The first tick at
    // or past 300 is 330 and the next at or past 430 is 462. The repeats are 132 ms apart because
    // each countdown restarts from the tick that repeated.
    PressAt(0.0);
    // The first repeat is sent at the press itself, before any idle pass.
    EXPECT_EQ(m_log->Take(), Strings{"b:NID_BUTTON_AUTOREPEAT"});
    EXPECT_TRUE(m_button->IsRepeating());
    // The first tick at least 0.3 s after the press, then the first at least 0.1 s after each.
    EXPECT_EQ(TickEvery33(33, 1000), (std::vector<int>{330, 462, 594, 726, 858, 990}));

    // Release sends the click, ends repeating and gives up the idle request, so the ticks up to
    // 1.5 s send nothing.
    Release(*m_button);
    EXPECT_EQ(m_log->Take(), Strings{"b:NID_LEFT_CLICK"});
    EXPECT_FALSE(m_button->IsRepeating());
    EXPECT_FALSE(m_button->HasIdleTicks());
    EXPECT_EQ(TickEvery33(1023, 1500), std::vector<int>{});
}

TEST_F(LButtonRepeatTest, ATickThatReachesTheCountdownExactlyRepeats)
{
    // 0.5 and 0.25 are exact as doubles, so the ticks at 0.5 and 0.75 land exactly on the
    // countdown and must count. The ticks at 0.25 and 0.625 are short of it.
    m_button->SetRepeatDelay(0.5);
    m_button->SetRepeatInterval(0.25);
    PressAt(0.0);
    m_log->Take();
    const std::vector<std::pair<double, bool>> ticks{
        {0.25, false}, {0.5, true}, {0.625, false}, {0.75, true}};
    for (const auto& [at, repeats] : ticks)
    {
        TickAt(at);
        EXPECT_EQ(m_log->Take().size(), repeats ? 1u : 0u) << at;
    }
}

TEST_F(LButtonRepeatTest, ALateTickSendsOneRepeatAndTheCountdownStartsAgainFromIt)
{
    PressAt(0.0);
    m_log->Take();
    // A tick 0.7 s past the due time of 0.3 still gives a single repeat. The next repeat is due
    // 0.1 s after this tick, at 1.1, so 1.08 sends nothing and 1.11 does.
    TickAt(1.0);
    EXPECT_EQ(m_log->Take().size(), 1u) << "time lost is not made up";
    TickAt(1.08);
    EXPECT_TRUE(m_log->Take().empty()) << "reset to the interval, not advanced by it";
    TickAt(1.11);
    EXPECT_EQ(m_log->Take().size(), 1u);
}

TEST_F(LButtonRepeatTest, TimeOffTheButtonIsNotCounted)
{
    PressAt(0.0);
    m_log->Take();
    // The tick at 0.1 counts 0.1 s of the 0.3 s delay. The clock is set before the pointer goes
    // off, so the move and the leave happen at 0.15.
    TickAt(0.1);
    clock = 0.15;
    Move(*m_button, 40, 5);
    Leave(*m_button);
    EXPECT_EQ(TickEvery33(200, 2000), std::vector<int>{}) << "paused while off the button";
    clock = 2.0;
    // The pointer comes back at 2.0 and moves inside. Measured from then, 2.19 is 0.19 s and short
    // of the 0.2 s left, while 2.21 passes it.
    Enter(*m_button);
    Move(*m_button, 6, 5);
    // 0.2 s of the delay were left when the pointer went off.
    TickAt(2.1);
    TickAt(2.19);
    EXPECT_TRUE(m_log->Take().empty());
    TickAt(2.21);
    EXPECT_EQ(m_log->Take(), Strings{"b:NID_BUTTON_AUTOREPEAT"});
}

TEST_F(LButtonRepeatTest, ADisabledOrPlainButtonDoesNotRepeat)
{
    // A disabled button starts no repeat on a press, and neither does a button with auto-repeat
    // turned off. Neither press is released, so no click is logged either.
    m_button->SetEnabled(false);
    PressAt(0.0);
    EXPECT_FALSE(m_button->IsRepeating());
    m_button->SetEnabled(true);
    m_button->SetAutoRepeat(false);
    PressAt(0.1);
    EXPECT_FALSE(m_button->IsRepeating());
    EXPECT_FALSE(m_button->HasIdleTicks());
    EXPECT_TRUE(m_log->Take().empty());
}

// --- Clicks without the mouse -------------------------------------------------------------------

// Exposes the key hook, so a table can read its answers.
class KeyProbeButton : public LButton
{
public:
    using LButton::LButton;
    using LButton::OnKeyHook;
};

TEST_F(LButtonTest, OnlyReturnGoingDownWithoutModifiersClicks)
{
    // The probe is its own top-level control, outside the panel and not listened to. Only the
    // hook's result and the simulated-click flag are read.
    m_factory->RegisterControlClass(L"Test.KeyProbe", &LControl::Create<KeyProbeButton>);
    LoadSkin(ControlLookDefinitions(),
             "<SubControl Class=\"Test.KeyProbe\" Name=\"probe\" XSizeAbs=\"20\" "
             "YSizeAbs=\"20\"><Skin Name=\"probe\" LookList=\"Button\"/></SubControl>");
    const RCPtr<LControl> control = CreateTopLevel(L"probe");
    auto& probe = dynamic_cast<KeyProbeButton&>(*control);
    struct Case
    {
        const char* name;
        std::int32_t key;
        bool down;
        std::uint32_t modifiers;
        HRESULT expected;
    };
    // S_FALSE leaves the key unhandled. Only a bare Return going down returns S_OK and starts a
    // simulated click. That row is last, so no earlier row starts with a click already running.
    const Case cases[] = {
        {"Return up", VirtualKey::Return, false, 0, S_FALSE},
        {"Shift+Return", VirtualKey::Return, true, Platform::Modifier::Shift, S_FALSE},
        {"Control+Return", VirtualKey::Return, true, Platform::Modifier::Control, S_FALSE},
        {"Alt+Return", VirtualKey::Return, true, Platform::Modifier::Alt, S_FALSE},
        {"Windows+Return", VirtualKey::Return, true, Platform::Modifier::Windows, S_FALSE},
        {"Space", VirtualKey::Space, true, 0, S_FALSE},
        {"Return", VirtualKey::Return, true, 0, S_OK},
    };
    for (const Case& row : cases)
    {
        const KeyCode code = KeyCode::FromVirtualKey(row.key, row.down, 0, row.modifiers);
        EXPECT_EQ(probe.OnKeyHook(MakeRC<LKeyParam>(code.GetWords(), row.down).Get()), row.expected)
            << row.name;
        EXPECT_EQ(probe.IsSimulatedClickActive(), row.expected == S_OK) << row.name;
    }
}

TEST_F(LButtonTest, ReturnShowsThePressedLookUntilTheClickCompletes)
{
    CreatePanel(Button("b", 0, "", AutoValueSet));
    LButton& button = Get(L"b");
    ASSERT_EQ(button.SetFocus(), S_OK);
    EXPECT_EQ(ShownSlot(button), 3);

    // The key-up does not end the click: pressed slot 2 stays and the focused pressed slot 5 is
    // never used. The idle pass at 0.14 does not complete the click; the one at 0.15 does.
    Key(button, VirtualKey::Return, true);
    Key(button, VirtualKey::Return, false);
    EXPECT_EQ(ShownSlot(button), 2) << "pressed, never the focused pressed slot";
    Enter(button);
    TickAt(0.14);
    EXPECT_EQ(ShownSlot(button), 2) << "hover does not replace it";
    Leave(button);
    EXPECT_TRUE(m_log->Take().empty());

    // The click completes as a toggle: the value changes to 1 and is reported before the click.
    // Slot 10 is the focused slot of the on half (3 + 7), and the idle request is given up.
    TickAt(0.15);
    EXPECT_EQ(m_log->Take(), (Strings{"b:NID_VALUE_CHANGE=1", "b:NID_LEFT_CLICK"}));
    EXPECT_EQ(ShownSlot(button), 10) << "on, with the focus";
    EXPECT_FALSE(button.HasIdleTicks());
}

TEST_F(LButtonTest, ASecondReturnCompletesTheRunningClickAndStartsAnother)
{
    CreatePanel(Button("b", 0, "", AutoValueSet));
    LButton& button = Get(L"b");
    button.SetFocus();
    // The first Return, at clock 0, starts a click. A second one at 0.05 completes it at once and
    // starts another, pressed in the on half (2 + 7 = 9). That click is due 0.15 s later, at 0.2,
    // so the pass at 0.15 does nothing.
    Key(button, VirtualKey::Return, true);
    clock = 0.05;
    Key(button, VirtualKey::Return, true);
    EXPECT_EQ(m_log->Take(), (Strings{"b:NID_VALUE_CHANGE=1", "b:NID_LEFT_CLICK"}));
    EXPECT_EQ(ShownSlot(button), 9) << "pressed in the on half";
    TickAt(0.15);
    EXPECT_TRUE(m_log->Take().empty());
    TickAt(0.2);
    EXPECT_EQ(m_log->Take(), (Strings{"b:NID_VALUE_CHANGE=0", "b:NID_LEFT_CLICK"}));
    EXPECT_EQ(ShownSlot(button), 3);
    EXPECT_FALSE(button.HasIdleTicks()) << "one request for both clicks";
}

TEST_F(LButtonTest, ASimulateClickNotificationClicksAnEnabledButtonAndRepeatsOnce)
{
    CreatePanel(Button("b") + Button("off", 22));
    LButton& button = Get(L"b");
    // The notification takes the focus and starts a simulated click. Because auto-repeat is on,
    // the pass at 0.2 leaves one repeat ahead of the click in the log.
    button.SetAutoRepeat(true);
    button.SendNotification(Nid::SimulateClick);
    EXPECT_TRUE(button.IsSimulatedClickActive());
    EXPECT_TRUE(button.HasFocus());
    TickAt(0.2);
    EXPECT_EQ(m_log->Take(), (Strings{"b:NID_BUTTON_AUTOREPEAT", "b:NID_LEFT_CLICK"}));
    EXPECT_EQ(ShownSlot(button), 3);

    LButton& disabled = Get(L"off");
    // A disabled button ignores the notification, so no click starts and later passes log nothing.
    disabled.SetEnabled(false);
    disabled.SendNotification(Nid::SimulateClick);
    EXPECT_FALSE(disabled.IsSimulatedClickActive());
    TickAt(1.0);
    EXPECT_TRUE(m_log->Take().empty());
}

TEST_F(LButtonTest, ARepeatAndASimulatedClickShareOneIdleRequest)
{
    CreatePanel(Button("b"));
    LButton& button = Get(L"b");
    // A pointer press, which repeats, and a simulated click run together and end in both orders.
    // First the release ends the repeat before the idle pass completes the click. Then the click
    // completes at 0.4 while the pointer still holds. Either way no idle request is left.
    button.SetAutoRepeat(true);
    Enter(button);
    Press(button);
    button.SimulateClick();
    Release(button);
    TickAt(0.2);
    EXPECT_FALSE(button.HasIdleTicks());

    Press(button);
    button.SimulateClick();
    TickAt(0.4);
    Release(button);
    EXPECT_FALSE(button.HasIdleTicks());
}

// A client that lets go of the button while it is told of the click.
class ReleasingClient : public LNotificationClient
{
public:
    // Every notification counts as a click and drops the held reference. The test registers this
    // client only for left clicks.
    HRESULT Receive(LNotificationDistributor*, LNotification*) override
    {
        ++clicks;
        held = nullptr;
        return S_OK;
    }

    RCPtr<LControl> held;
    int clicks = 0;
};

TEST_F(LButtonTest, AButtonSurvivesAReceiverThatReleasesItDuringTheClick)
{
    LoadSkin(ControlLookDefinitions(), Button("b"));
    // The button is top-level, so once the local pointer is cleared, held is the only reference
    // the test keeps.
    RCPtr<LControl> button = CreateTopLevel(L"b");
    const RCPtr<ReleasingClient> client = MakeRC<ReleasingClient>();
    client->Register(button.Get(), Nid::LeftClick);
    client->held = button;
    // raw stays usable after button is cleared, because held keeps the control until the client
    // drops it during the click.
    auto& raw = dynamic_cast<LButton&>(*button);
    button = nullptr;
    raw.SimulateClick();
    TickAt(0.2); // the click completes on the idle pass and the client drops the last reference
    EXPECT_EQ(client->clicks, 1);
    EXPECT_EQ(client->GetRegistrationCount(), 0) << "the button is gone";
}

} // namespace
} // namespace Orvo
