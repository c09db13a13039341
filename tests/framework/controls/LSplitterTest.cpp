#include "framework/controls/LSplitter.h"

#include "tests/framework/controls/MenuTestSkin.h"

#include <gtest/gtest.h>

#include <string>

namespace Orvo
{
namespace
{

using Orvo::Test::Control;

// Side by side: "left" (100 wide, at least 40), a 4-pixel "splitH", and "right", which is placed
// after the splitter and takes the rest of the 300 pixels (at least 30). One above the other:
// "upper" (80 high, at least 20), a 4-pixel "splitV" and "lower", 100 high (at least 10).
class LSplitterTest : public Orvo::Test::MenuTestHost
{
protected:
    void SetUp() override { Make(); }

    // The skin's controls afresh, with the window forgetting the ones before.
    void Make()
    {
        m_top = nullptr;
        window.focus = nullptr;
        window.capture = nullptr;
        window.popup = nullptr;
        const std::string sideBySide =
            "<SubControl Class=\"Test.Control\" Name=\"row\" XSizeAbs=\"300\" YSizeAbs=\"100\">" +
            Control("left", "XSizeAbs=\"100\" YSizeAbs=\"100\" XMinSizeAbs=\"40\"") +
            "<SubControl Class=\"Framework.SplitterH\" Name=\"splitH\" XPositionToControl=\"left\" "
            "XPositionRel=\"1\" XSizeAbs=\"4\" YSizeAbs=\"100\"/>" +
            Control("right", "XPositionToControl=\"splitH\" XPositionRel=\"1\" XSizeToControl=\"Client\" "
                             "XSizeRel=\"1\" XSizeAbs=\"0\" YSizeAbs=\"100\" XMinSizeAbs=\"30\"") +
            "</SubControl>";
        const std::string stacked =
            "<SubControl Class=\"Test.Control\" Name=\"column\" XPositionAbs=\"0\" YPositionAbs=\"0\" "
            "XSizeAbs=\"100\" YSizeAbs=\"200\">" +
            Control("upper", "XSizeAbs=\"100\" YSizeAbs=\"80\" YMinSizeAbs=\"20\"") +
            "<SubControl Class=\"Framework.SplitterV\" Name=\"splitV\" YPositionToControl=\"upper\" "
            "YPositionRel=\"1\" XSizeAbs=\"100\" YSizeAbs=\"4\"/>" +
            Control("lower",
                    "YPositionToControl=\"splitV\" YPositionRel=\"1\" XSizeAbs=\"100\" YSizeAbs=\"100\" "
                    "YMinSizeAbs=\"10\"") +
            "</SubControl>";
        Build("", sideBySide + stacked);
    }

    // Drags the splitter by the distance along its axis with the left button.
    void Drag(LSplitter& splitter, double distance)
    {
        const std::int32_t along = static_cast<std::int32_t>(distance);
        Enter(splitter);
        Press(splitter, 2, 2);
        if (splitter.IsHorizontal())
            Move(splitter, 2 + along, 2);
        else
            Move(splitter, 2, 2 + along);
        Release(splitter, 2, 2);
        Leave(splitter);
    }

    LControl& Child(const wchar_t* parent, const wchar_t* name) const
    {
        return *m_top->FindChild(parent)->FindChild(name);
    }
};

// A drag shares the room of the two neighbours, never taking either below its minimum; the
// neighbour after follows its layout, or, with a fixed size, gives up what the other gains.
TEST_F(LSplitterTest, DraggingResizesBothNeighboursWithinTheirMinimums)
{
    struct Case
    {
        bool horizontal;
        double distance;
        double before;
        double after;
    };
    const Case cases[] = {
        {true, 20, 120, 176},  {true, -50, 50, 246},  {true, -80, 40, 256},
        {true, 200, 266, 30},  {true, 0, 100, 196},   {false, 50, 130, 50},
        {false, 100, 170, 10}, {false, -70, 20, 160}, {false, -10, 70, 110},
    };
    for (const Case& test : cases)
    {
        Make();
        const wchar_t* parent = test.horizontal ? L"row" : L"column";
        auto& splitter = dynamic_cast<LSplitter&>(Child(parent, test.horizontal ? L"splitH" : L"splitV"));
        LControl& before = Child(parent, test.horizontal ? L"left" : L"upper");
        LControl& after = Child(parent, test.horizontal ? L"right" : L"lower");
        const auto size = [&test](const LControl& control)
        { return test.horizontal ? control.GetRect().width : control.GetRect().height; };
        const auto start = [&test](const LControl& control)
        { return test.horizontal ? control.GetRect().x : control.GetRect().y; };
        Drag(splitter, test.distance);
        EXPECT_EQ(size(before), test.before) << test.horizontal << " " << test.distance;
        EXPECT_EQ(size(after), test.after) << test.horizontal << " " << test.distance;
        EXPECT_EQ(start(splitter), test.before);
        EXPECT_EQ(start(after), test.before + 4.0);
        EXPECT_EQ(splitter.GetDragMode(), test.distance != 0.0 ? LSplitter::DragMode : 0);
    }
}

TEST_F(LSplitterTest, ADragIsNoClick)
{
    auto& splitter = dynamic_cast<LSplitter&>(Child(L"row", L"splitH"));
    const RCPtr<Orvo::Test::NotificationLog> log = MakeRC<Orvo::Test::NotificationLog>();
    log->Listen(splitter, {Nid::LeftClick});
    Drag(splitter, 10);
    EXPECT_TRUE(log->Take().empty());
    EXPECT_EQ(splitter.GetDragFlags(), LSplitter::HorizontalFlag);
}

} // namespace
} // namespace Orvo
