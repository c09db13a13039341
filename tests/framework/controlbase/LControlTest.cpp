/*
 * Tests LControl trees built from skin descriptors: creation and child ordering, clipping in
 * drawing and invalidation, create parameters, inherited visibility and enabled state, error
 * texts, value ranges, notification lifetime, and reapplying descriptors after a skin change.
 * ControlTestHost provides LoadSkin and LoadControls to fill its factory m_factory, CreateTopLevel
 * to create a named control attached to the recording window, and window itself. The helpers below
 * build CreateParamList XML and list child names in any of the three child orders, so ordering
 * rules can be checked as whole vectors.
 */
#include "framework/controlbase/LControl.h"

#include "framework/controlbase/ControlTreeDump.h"
#include "framework/notification/LNotification.h"
#include "framework/notification/NotificationIds.h"
#include "framework/notification/NotificationParams.h"
#include "framework/renderer/LGDIRenderer.h"
#include "tests/framework/controlbase/ControlTestHost.h"
#include "tests/support/RenderedFrame.h"
#include "tests/support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Orvo
{
namespace
{

using Orvo::Test::ControlTestHost;
using Orvo::Test::Narrow;

using Orvo::Test::Control;

// Wraps entries in a CreateParamList element; nothing is escaped.
std::string Parameters(const std::string& entries)
{
    return std::string("<CreateParamList>").append(entries).append("</CreateParamList>");
}

// Builds one CreateParam element with the value placed in as-is, so the tests can pass values
// padded with spaces.
std::string Parameter(const std::string& id, const std::string& value)
{
    return std::string("<CreateParam ID=\"").append(id).append("\">").append(value).append("</CreateParam>");
}

// Reads children through GetChildAt with an order selector, so the same helper lists the creation,
// stacking or tab order.
std::vector<std::string> Names(const LControl& parent, std::int32_t order)
{
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < parent.GetChildCount(); ++i)
        names.push_back(Narrow(parent.GetChildAt(i, order)->GetName()));
    return names;
}

class LControlTest : public ControlTestHost
{
};

TEST_F(LControlTest, CreatesTheTreeInLayoutOrderAndSkipsDeferredChildren)
{
    // Children are written out of layout order, and creation follows LayoutOrder. The DEFER_CREATE
    // value " True " is padded and capitalized and still counts, so later is left out.
    LoadControls(
        Control("top", "XSizeAbs=\"200\" YSizeAbs=\"100\"",
                Control("second", "LayoutOrder=\"2\"") + Control("first", "LayoutOrder=\"1\"") +
                    Control("later", "LayoutOrder=\"3\"", Parameters(Parameter("DEFER_CREATE", " True ")))));
    const RCPtr<LControl> top = CreateTopLevel(L"top");
    ASSERT_TRUE(top);
    EXPECT_TRUE(top->IsCreated());
    EXPECT_EQ(Names(*top, LControl::ChildControlList::Creation),
              (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(top->GetChildAt(0)->IsCreated());
    EXPECT_EQ(top->GetChildAt(0)->GetParent(), top.Get());
    EXPECT_EQ(top->GetChildAt(0)->GetRootWindow(), &window);
}

TEST_F(LControlTest, FindsTheChildCreatedLast)
{
    // Two children share a name; FindChild returns the one created last, which is the one with
    // width 2.
    LoadControls(Control("top", "", Control("twin", "XSizeAbs=\"1\"") + Control("twin", "XSizeAbs=\"2\"")));
    const RCPtr<LControl> top = CreateTopLevel(L"top");
    ASSERT_NE(top->FindChild(L"twin"), nullptr);
    EXPECT_EQ(top->FindChild(L"twin")->GetRect().width, 2);
    EXPECT_EQ(top->FindChild(L"none"), nullptr);
    EXPECT_EQ(top->FindChild<LControl>(L"twin"), top->FindChild(L"twin"));
}

TEST_F(LControlTest, OrdersChildrenForStackingAndTabbing)
{
    LoadControls(
        Control("top", "",
                Control("a", "LayoutOrder=\"0\" TabStop=\"2\" ClipToParent=\"false\"") +
                    Control("b", "LayoutOrder=\"1\" TabStop=\"-1\" Z_Order=\"0\"") +
                    Control("c", "LayoutOrder=\"2\" TabStop=\"1\" Z_Order=\"-1\" XIsDocked=\"True\"") +
                    Control("d", "LayoutOrder=\"3\" Z_Order=\"5\"")));
    // c has the lowest Z_Order, but its docked X axis puts it after b and d, which have none. a is
    // unclipped and therefore last.
    const RCPtr<LControl> top = CreateTopLevel(L"top");
    // Clipped first, then fewer docked axes, then Z_Order, then creation.
    EXPECT_EQ(Names(*top, LControl::ChildControlList::Stacking),
              (std::vector<std::string>{"b", "d", "c", "a"}));
    // In this tree the tab list comes out the same as the stacking list, despite the TabStop
    // values.
    EXPECT_EQ(Names(*top, LControl::ChildControlList::Tab), (std::vector<std::string>{"b", "d", "c", "a"}));
    EXPECT_EQ(top->GetUnclippedChildCount(), 1);

    // The orders follow a change of clipping.
    top->FindChild(L"a")->SetClipToParent(true);
    // The lists are recomputed when clipping changes, so no separate refresh call is needed. a
    // returns to the front, ahead of b.
    EXPECT_EQ(Names(*top, LControl::ChildControlList::Stacking),
              (std::vector<std::string>{"a", "b", "d", "c"}));
    EXPECT_EQ(top->GetUnclippedChildCount(), 0);
}

// Inside a parent away from the window's corner, an unclipped child draws over the parent's edge
// and a clipped one stops at it.
TEST_F(LControlTest, AnUnclippedChildDrawsBeyondItsParent)
{
    // Builds one solid colorizer, part, look and single-entry look list for each of Back, Panel
    // and Child. Each look fills its control's client area with that colour.
    std::string definitions = "<Colorizers>";
    std::string parts = "<Parts>";
    std::string looks = "<Looks>";
    std::string lists = "<LookLists>";
    for (const auto& [name, colour] :
         {std::pair{"Back", "FF404040"}, {"Panel", "FF2050C0"}, {"Child", "FFC06000"}})
    {
        definitions += std::string("<Colorizer Name=\"") + name + "\" ColorType=\"SolidFill\" Color=\"0x" +
                       colour + "\"/>";
        parts += std::string("<Part Name=\"") + name +
                 "\" Width=\"4\" Height=\"4\" ResizeType=\"Tile\" ColorizerName=\"" + name + "\"/>";
        looks += std::string("<Look Name=\"") + name + "\"><ClientPart Name=\"" + name +
                 "\" OffsetLeft=\"0\" OffsetTop=\"0\" OffsetRight=\"0\" OffsetBottom=\"0\"/></Look>";
        lists += std::string("<LookList Name=\"") + name + "\" NumLooks=\"1\"><Look Name=\"" + name +
                 "\" Index=\"0\"/></LookList>";
    }
    LoadSkin(definitions + "</Colorizers>" + parts + "</Parts>" + looks + "</Looks>" + lists +
             "</LookLists>");
    // Gives a control a Skin element that points at one of the look lists above.
    const auto skin = [](const char* list)
    { return std::string("<Skin Name=\"s\" LookList=\"") + list + "\"/>"; };
    // In window coordinates, panel covers 10..30. spill, at 15,15 inside it, covers 25..45 on both
    // axes. cut covers x 25..45 and y 10..20, but is clipped at panel's edge, x 30.
    LoadControls(Control(
        "top", "XSizeAbs=\"60\" YSizeAbs=\"60\"",
        skin("Back") +
            Control(
                "panel", "XPositionAbs=\"10\" YPositionAbs=\"10\" XSizeAbs=\"20\" YSizeAbs=\"20\"",
                skin("Panel") +
                    Control(
                        "spill",
                        "LayoutOrder=\"0\" ClipToParent=\"False\" XPositionAbs=\"15\" YPositionAbs=\"15\" "
                        "XSizeAbs=\"20\" YSizeAbs=\"20\"",
                        skin("Child")) +
                    Control("cut",
                            "LayoutOrder=\"1\" XPositionAbs=\"15\" YPositionAbs=\"0\" XSizeAbs=\"20\" "
                            "YSizeAbs=\"10\"",
                            skin("Child")))));
    const RCPtr<LControl> top = CreateTopLevel(L"top");
    ASSERT_TRUE(top);
    const RCPtr<LGDIRenderer> renderer = MakeRC<LGDIRenderer>();
    const RCPtr<LBitmap> picture = Testing::RenderFrame(
        *renderer, 60, 60,
        [&top](LRenderer& target, std::span<const RectL> update) { top->Draw(target, update); });
    // Worked points: (44,44) lies inside spill and outside panel, so it shows Child. (32,12) lies
    // inside cut's rectangle but past panel's edge, so it shows Back. (46,40) is just past spill's
    // right edge at 45.
    const struct
    {
        int x;
        int y;
        std::uint32_t colour;
        const char* what;
    } cases[] = {{27, 27, 0xFFC06000, "the unclipped child inside the parent"},
                 {44, 44, 0xFFC06000, "the unclipped child beyond the parent"},
                 {46, 40, 0xFF404040, "right of the unclipped child"},
                 {27, 12, 0xFFC06000, "the clipped child inside the parent"},
                 {32, 12, 0xFF404040, "the clipped child beyond the parent"},
                 {12, 12, 0xFF2050C0, "the parent"}};
    for (const auto& c : cases)
        EXPECT_EQ(picture->GetPixelARGB(c.x, c.y), c.colour) << c.what;
}

TEST_F(LControlTest, TabStopAndNotFocusableStayConsistent)
{
    const struct
    {
        const char* attributes;
        const char* notFocusable; // null: no parameter
        bool expectNotFocusable;
        std::int32_t expectTabStop;
    } cases[] = {
        {"TabStop=\"-3\"", nullptr, true, -3}, {"TabStop=\"-3\"", "false", false, 3},
        {"TabStop=\"2\"", " TRUE ", true, -2}, {"TabStop=\"0\"", "true", true, -1},
        {"TabStop=\"0\"", nullptr, false, 0},  {"TabStop=\"4\"", "yes", false, 4},
    };
    std::string children;
    int index = 0;
    for (const auto& c : cases)
    {
        const std::string parameters =
            c.notFocusable ? Parameters(Parameter("NOT_FOCUSABLE", c.notFocusable)) : "";
        // Each child's LayoutOrder is its index, so GetChildAt(index) in creation order lines up
        // with cases[index].
        const std::string order = std::to_string(index);
        children += Control(std::string("c").append(order),
                            std::string(c.attributes).append(" LayoutOrder=\"").append(order).append("\""),
                            parameters);
        ++index;
    }
    LoadControls(Control("top", "", children));
    const RCPtr<LControl> top = CreateTopLevel(L"top");
    for (index = 0; index < static_cast<int>(std::size(cases)); ++index)
    {
        const LControl& child = *top->GetChildAt(index);
        EXPECT_EQ(child.IsNotFocusable(), cases[index].expectNotFocusable) << cases[index].attributes;
        EXPECT_EQ(child.GetLayout()->tabStop, cases[index].expectTabStop) << cases[index].attributes;
    }

    // Child 4 starts with tab stop 0. Making it unfocusable gives -1, and making it focusable
    // again gives 1, not 0.
    LControl& focusable = *top->GetChildAt(4);
    focusable.SetNotFocusable(true);
    EXPECT_EQ(focusable.GetLayout()->tabStop, -1);
    focusable.SetNotFocusable(false);
    EXPECT_EQ(focusable.GetLayout()->tabStop, 1);
}

TEST_F(LControlTest, CreateParametersSetValueAndFlags)
{
    LoadControls(
        Control("top", "",
                Control("valued", "",
                        Parameters(Parameter("INITIAL_VALUE", " 0.25 ") + Parameter("WANTS_TAB", "True") +
                                   Parameter("USE_PARENT_TOOLTIP", "true")))));
    const RCPtr<LControl> top = CreateTopLevel(L"top");
    const LControl& child = *top->GetChildAt(0);
    // The padded " 0.25 " parses to 0.25.
    EXPECT_EQ(child.GetValue(), 0.25);
    EXPECT_TRUE(child.WantsTab());
    EXPECT_TRUE(child.UsesParentTooltip());
}

TEST_F(LControlTest, VisibleNeedsTheFlagAnAreaAndVisibleAncestors)
{
    LoadControls(Control("top", "XSizeAbs=\"100\" YSizeAbs=\"50\"",
                         Control("flat", "XSizeAbs=\"0\" LayoutOrder=\"0\"") +
                             Control("box", "LayoutOrder=\"1\"", Control("inner"))));
    const RCPtr<LControl> top = CreateTopLevel(L"top");
    LControl& flat = *top->FindChild(L"flat");
    LControl& box = *top->FindChild(L"box");
    LControl& inner = *box.FindChild(L"inner");
    EXPECT_FALSE(flat.IsVisible());
    // IsVisible(true) also requires visible ancestors, while IsVisible(false) checks only the
    // control's own state, as the checks after hiding box show.
    EXPECT_TRUE(inner.IsVisible(true));
    EXPECT_TRUE(inner.GetConditions() & LControl::VisibleCondition);

    EXPECT_FALSE(box.SetVisible(false));
    EXPECT_TRUE(inner.IsVisible(false));
    EXPECT_FALSE(inner.IsVisible(true));
    EXPECT_FALSE(inner.GetConditions() & LControl::VisibleCondition);

    box.SetEnabled(false);
    // IsEnabled follows the same pattern: false checks the control alone, true includes its
    // ancestors.
    EXPECT_TRUE(inner.IsEnabled(false));
    EXPECT_FALSE(inner.IsEnabled(true));
    EXPECT_FALSE(inner.GetConditions() & LControl::EnabledCondition);
}

TEST_F(LControlTest, ChildAccessOutOfRangeRaisesItsError)
{
    LoadControls(Control("top", "", Control("only")));
    const RCPtr<LControl> top = CreateTopLevel(L"top");
    const LControl& constTop = *top;
    const std::string prefix =
        "Runtime Error : Orvo::LControl::ChildControlList::GetAt : ControlBase\\Control : Line ";
    // Bad indexes and bad order selectors raise from distinct source locations, and the const and
    // non-const overloads differ too. Orders 0 to 2 get as far as the index check, while 3 and -1
    // are rejected as orders.
    EXPECT_EQ(Orvo::Test::ThrownMessage([&] { top->GetChildren().GetAt(1, 0); }), prefix + "3084");
    EXPECT_EQ(Orvo::Test::ThrownMessage([&] { top->GetChildren().GetAt(-1, 1); }), prefix + "3084");
    EXPECT_EQ(Orvo::Test::ThrownMessage([&] { top->GetChildren().GetAt(0, 3); }), prefix + "3104");
    EXPECT_EQ(Orvo::Test::ThrownMessage([&] { constTop.GetChildren().GetAt(1, 2); }), prefix + "3112");
    EXPECT_EQ(Orvo::Test::ThrownMessage([&] { constTop.GetChildren().GetAt(0, -1); }), prefix + "3132");
}

TEST_F(LControlTest, AnUnregisteredChildClassFailsTheParent)
{
    LoadControls(Control("top", "", "<SubControl Class=\"Test.Missing\" Name=\"ghost\"/>"));
    // The factory's error for an unknown class passes unchanged out of creating the parent.
    EXPECT_EQ(Orvo::Test::ThrownMessage([&] { CreateTopLevel(L"top"); }),
              "Runtime Error : Orvo::LControlFactory::GetControlCreateFunction : ControlBase\\ControlFactory "
              ": Line 50");
}

TEST_F(LControlTest, PerformEditMustBeOverridden)
{
    LoadControls(Control("top"));
    // The base PerformEdit raises a logic error instead of doing nothing.
    EXPECT_EQ(Orvo::Test::ThrownMessage([&] { CreateTopLevel(L"top")->PerformEdit(0); }),
              "Logic Error : LControl::PerformEdit must be overridden : Orvo::LControl::PerformEdit : "
              "include\\../ControlBase/Control : Line 582");
}

TEST_F(LControlTest, ValueRangeAndMappings)
{
    LoadControls(Control("top"));
    const RCPtr<LControl> control = CreateTopLevel(L"top");
    // Mapping 2 is rejected, and so is mapping 1 with a minimum of 0. Mapping 0 over 2..12 is
    // accepted.
    EXPECT_EQ(control->SetValueRange(0, 10, 2), E_INVALIDARG);
    EXPECT_EQ(control->SetValueRange(0, 10, 1), E_INVALIDARG);
    ASSERT_EQ(control->SetValueRange(2, 12, 0), S_OK);
    // The normalized value is clamped, 1.5 becomes 1.0, and the scaled value is then the maximum,
    // 12.
    control->SetValue(1.5);
    EXPECT_EQ(control->GetValue(), 1.0);
    EXPECT_EQ(control->GetScaledValue(), 12.0);
    ASSERT_EQ(control->SetValueRange(10, 1000, 1), S_OK);
    control->SetValue(0.5);
    // With mapping 1 over 10..1000, a value of 0.5 gives 10*(1000/10)^0.5 = 100, the geometric
    // midpoint.
    EXPECT_DOUBLE_EQ(control->GetScaledValue(), 100.0);
    // A zero second argument and a third argument of 2 are rejected; (4,3,1) is accepted.
    EXPECT_EQ(control->SetAspect(1, 0, 1), E_INVALIDARG);
    EXPECT_EQ(control->SetAspect(4, 3, 2), E_INVALIDARG);
    EXPECT_EQ(control->SetAspect(4, 3, 1), S_OK);
}

// A client that lets go of the control that is notifying it.
class ReleasingClient : public LNotificationClient
{
public:
    HRESULT Receive(LNotificationDistributor*, LNotification* notification) override
    {
        // Records the normalized value, or -1 when the parameter is not a value parameter, and
        // then drops held during delivery.
        const auto* value = dynamic_cast<const LValueParam*>(notification->GetParameter());
        received.push_back(value != nullptr ? value->normalizedValue : -1.0);
        held = nullptr;
        return S_OK;
    }

    RCPtr<LControl> held;
    std::vector<double> received;
};

TEST_F(LControlTest, ASenderSurvivesAReceiverThatReleasesIt)
{
    LoadControls(Control("top"));
    RCPtr<LControl> control = CreateTopLevel(L"top");
    const RCPtr<ReleasingClient> client = MakeRC<ReleasingClient>();
    ASSERT_TRUE(client->Register(control.Get(), Nid::ValueChange));
    client->held = control;
    LControl* raw = control.Get();
    control = nullptr;
    // Receiving exactly one 0.5 shows that the delivery completed even though the control lost its
    // last outside reference during it.
    raw->SetValue(0.5); // the client drops the last outside reference while being told
    EXPECT_EQ(client->received, std::vector<double>{0.5});
}

TEST_F(LControlTest, NothingIsDistributedBeforeCreationEnds)
{
    // Made directly, without the factory, so it never finishes creation, and SetValue must not
    // notify.
    const RCPtr<LControl> control = MakeRC<LControl>(nullptr, L"loose");
    const RCPtr<ReleasingClient> client = MakeRC<ReleasingClient>();
    client->Register(control.Get(), Nid::ValueChange);
    control->SetValue(0.5);
    EXPECT_TRUE(client->received.empty());
    client->UnregisterFromAll();
}

TEST_F(LControlTest, ReleasingATreeLeavesEveryRegistration)
{
    LoadControls(Control("top", "", Control("child")));
    RCPtr<LControl> top = CreateTopLevel(L"top");
    const RCPtr<ReleasingClient> client = MakeRC<ReleasingClient>();
    RCPtr<LControl> child = top->GetChildAt(0);
    client->Register(child.Get(), Nid::ValueChange);
    // Releasing top while child is still held clears child's parent pointer.
    top = nullptr;
    EXPECT_EQ(child->GetParent(), nullptr); // the parent went; the child does not point at it
    child = nullptr;                        // the registration must not keep it alive
    // A count of zero shows that the child's destruction removed the client's registration and
    // that the registration held no reference to it.
    EXPECT_EQ(client->GetRegistrationCount(), 0);
}

TEST_F(LControlTest, ReapplyingKeepsChildrenByNameAndCreatesNewOnes)
{
    // Skin Two drops "dropped", adds "fresh" at order 0, and moves kept to order 1 with width 30.
    LoadSkin("<Skins><Skin Name=\"One\">" +
             Control("top", "XSizeAbs=\"100\" YSizeAbs=\"50\"",
                     Control("kept", "LayoutOrder=\"0\" XSizeAbs=\"10\"") +
                         Control("dropped", "LayoutOrder=\"1\"")) +
             "</Skin><Skin Name=\"Two\">" +
             Control("top", "XSizeAbs=\"100\" YSizeAbs=\"50\"",
                     Control("fresh", "LayoutOrder=\"0\"") +
                         Control("kept", "LayoutOrder=\"1\" XSizeAbs=\"30\"")) +
             "</Skin></Skins>");
    const RCPtr<LControl> top = CreateTopLevel(L"top");
    LControl* kept = top->FindChild(L"kept");
    kept->SetValue(0.75);

    // Switching the current skin alone changes nothing; ReapplyDescriptor is what rebuilds top
    // from the new skin.
    m_factory->SetCurrentSkinIndex(1);
    ASSERT_EQ(m_factory->ReapplyDescriptor(top.Get()), S_OK);
    // kept survives as the same object, so its value survives with it, while its layout comes from
    // the new skin.
    EXPECT_EQ(top->FindChild(L"kept"), kept);
    EXPECT_EQ(kept->GetValue(), 0.75);
    EXPECT_EQ(kept->GetRect().width, 30);
    EXPECT_TRUE(top->FindChild(L"fresh")->IsCreated());
    // The skin's children in its order; what the skin no longer names stays after them.
    EXPECT_EQ(Names(*top, LControl::ChildControlList::Creation),
              (std::vector<std::string>{"fresh", "kept", "dropped"}));
}

// What a control's class chose at run time holds under every later skin; a skin decides only for
// the controls nobody chose for.
TEST_F(LControlTest, ReapplyingKeepsAFocusabilityChosenAtRunTime)
{
    struct Case
    {
        const char* name;
        const char* tabStop;
        std::optional<bool> chosen;
        bool notFocusableAfter;
    };
    // A tab stop of -1 means the skin makes box unfocusable. chosen is what the control sets at
    // run time, and nullopt means nothing is set.
    const Case cases[] = {
        {"made focusable against its skin", "-1", false, false},
        {"made unfocusable against its skin", "2", true, true},
        {"left to its skin", "-1", std::nullopt, true},
        {"left to its skin, with a tab stop", "2", std::nullopt, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case reloads and recreates the tree, so an earlier case's choice cannot carry over.
        LoadControls(Control("top", "XSizeAbs=\"100\" YSizeAbs=\"50\"",
                             Control("box", std::string("TabStop=\"") + c.tabStop + "\"")));
        const RCPtr<LControl> top = CreateTopLevel(L"top");
        LControl& box = *top->FindChild(L"box");
        if (c.chosen)
            box.SetNotFocusable(*c.chosen);
        ASSERT_EQ(m_factory->ReapplyDescriptor(top.Get()), S_OK);
        EXPECT_EQ(box.IsNotFocusable(), c.notFocusableAfter);
    }
}

// The same for a part that shows its owner's tooltip, such as a list's row.
TEST_F(LControlTest, ReapplyingKeepsAParentTooltipChosenAtRunTime)
{
    LoadControls(Control("top", "XSizeAbs=\"100\" YSizeAbs=\"50\"",
                         Control("chosen", "") +
                             Control("skin", "", Parameters(Parameter("USE_PARENT_TOOLTIP", "true")))));
    const RCPtr<LControl> top = CreateTopLevel(L"top");
    // chosen gets the flag only at run time, while skin gets it from its create parameter; both
    // must keep it after reapplying.
    top->FindChild(L"chosen")->SetUsesParentTooltip(true);
    ASSERT_EQ(m_factory->ReapplyDescriptor(top.Get()), S_OK);
    EXPECT_TRUE(top->FindChild(L"chosen")->UsesParentTooltip());
    EXPECT_TRUE(top->FindChild(L"skin")->UsesParentTooltip());
}

TEST_F(LControlTest, ReapplyingKeepsTheWindowWhereItIs)
{
    // Placed against the screen with anchor 0.5. Once moved to the origin, reapplying must neither
    // move it back nor send the window any move.
    LoadControls(Control("top", "XPositionToControl=\"Screen\" XPlacementAnchor=\"0.5\" XSizeAbs=\"100\" "
                                "YSizeAbs=\"50\""));
    const RCPtr<LControl> top = CreateTopLevel(L"top");
    top->SetRect({0, 0, 100, 50});
    // Cleared so that only the moves made during reapplying are checked.
    window.moves.clear();
    ASSERT_EQ(m_factory->ReapplyDescriptor(top.Get()), S_OK);
    EXPECT_EQ(top->GetRect(), (RectD{0, 0, 100, 50}));
    EXPECT_TRUE(window.moves.empty());
}

TEST_F(LControlTest, ATopLevelControlGivesItsLabelToTheWindowAndMovesIt)
{
    // Width is client-relative (1 × client width + 0), so a client width of 120 gives the
    // rectangle 0,0,120,50 after Layout.
    LoadControls(Control("top", "XSizeToControl=\"Client\" XSizeRel=\"1\" XSizeAbs=\"0\" YSizeAbs=\"50\""));
    const RCPtr<LControl> top = CreateTopLevel(L"top");
    // Setting the top-level control's text sets the window's title.
    top->SetText(L"Caption");
    EXPECT_EQ(Narrow(window.title), "Caption");
    window.clientWidth = 120;
    ASSERT_EQ(top->Layout(), S_OK);
    ASSERT_FALSE(window.moves.empty());
    EXPECT_EQ(window.moves.back(), (RectD{0, 0, 120, 50}));
}

TEST_F(LControlTest, AnUnclippedChildRepaintsBeyondEveryAncestor)
{
    // box sits at panel's origin, which is at 10,50. list at y -40 therefore lands at window
    // 10,10, with size 40x30.
    LoadControls(
        Control("top", "XSizeAbs=\"200\" YSizeAbs=\"100\"",
                Control("panel", "XPositionAbs=\"10\" YPositionAbs=\"50\" XSizeAbs=\"50\" YSizeAbs=\"20\"",
                        Control("box", "XSizeAbs=\"50\" YSizeAbs=\"20\"",
                                Control("list", "ClipToParent=\"false\" YPositionAbs=\"-40\" "
                                                "XSizeAbs=\"40\" YSizeAbs=\"30\"")))));
    const RCPtr<LControl> top = CreateTopLevel(L"top");
    LControl& list = *top->FindChild(L"panel")->FindChild(L"box")->FindChild(L"list");
    window.invalidated.clear();
    // Exactly one rectangle is reported, and it extends above box and panel, both of which start
    // at y 50.
    list.Invalidate();
    ASSERT_EQ(window.invalidated.size(), 1u);
    EXPECT_EQ(window.invalidated[0], (RectD{10, 10, 40, 30})); // not cut to the box or the panel
}

TEST_F(LControlTest, AChildCannotBeAttachedToAWindow)
{
    LoadControls(Control("top", "", Control("child")));
    // Attaching to a root window is refused for a control that has a parent.
    EXPECT_EQ(CreateTopLevel(L"top")->GetChildAt(0)->AttachToRootWindow(&window), E_FAIL);
}

} // namespace
} // namespace Orvo
