/*
 * Checks the buffer size panel's two forms. A range of minimum, maximum and granularity becomes a
 * list of steps. With granularity -1 the steps are powers of two, shown in a combo box; otherwise
 * they are linear, shown on a slider with increment and decrement buttons and a value label. The
 * fixture starts the panel and listens for its BufferSizeChange notifications, so each test can
 * count and read the size requests the panel sends. The tests cover invalid ranges, how a device
 * size lands on a step, the step buttons, picks in either control, and paging through the open
 * list in a real window.
 */
#include "framework/controls/LButton.h"
#include "framework/controls/LListBox.h"
#include "framework/controls/LSlider.h"
#include "framework/notification/KeyCode.h"
#include "framework/notification/NotificationIds.h"
#include "framework/notification/NotificationParams.h"
#include "framework/platform/InputCodes.h"
#include "framework/system/LRootWindow.h"
#include "framework/utilities/ListLayout.h"
#include "tests/app/ui/PanelTestSupport.h"

#include <gtest/gtest.h>

namespace Tavik::UiTest
{
namespace
{

using Orvo::ListLayout;
using Orvo::Variant;

// Packs a range as the three-element list SetBufferSizeRange takes: minimum, maximum, granularity,
// where -1 asks for powers of two.
Variant Range(std::int32_t minimum, std::int32_t maximum, std::int32_t granularity)
{
    return ListLayout::MakeList({Variant(minimum), Variant(maximum), Variant(granularity)});
}

// The listener is attached after Start, so start-up traffic is never counted. m_requests->count
// and m_requests->values hold only the requests each test causes.
class LBufferSizePanelTest : public PanelFixture
{
protected:
    void SetUp() override
    {
        Start();
        m_requests = Listen(&Buffers(), Orvo::Nid::BufferSizeChange);
    }

    // Children are looked up by name and dereferenced at once, so these names must match the
    // panel's layout.
    Orvo::LComboBox& ComboBox() { return *Buffers().FindChild<Orvo::LComboBox>(L"comboBoxBuffer"); }
    Orvo::LSlider& Slider() { return *Buffers().FindChild<Orvo::LSlider>(L"slider"); }
    Orvo::LButton& Button(const wchar_t* name) { return *Buffers().FindChild<Orvo::LButton>(name); }

    Orvo::RCPtr<SentLog> m_requests;
};

TEST_F(LBufferSizePanelTest, RangesGiveTheirStepsInTheirForm)
{
    struct Case
    {
        const char* name;
        Variant range;
        bool linear;
        std::vector<std::uint32_t> sizes;
        std::vector<std::string> rows;
        // A range of one size has no form to keep, so it is taken again.
        Orvo::HRESULT again;
    };
    // Powers of two from 64 up to 1000 end with the maximum itself as the last step (1000), while
    // its row reads 1024. The linear range 100..900 in steps of 300 gives 100, 400 and 700, then
    // the maximum 900 as a shortened last step.
    const Case cases[] = {
        {"powers of two",
         Range(32, 2048, -1),
         false,
         {32, 64, 128, 256, 512, 1024, 2048},
         {"32", "64", "128", "256", "512", "1024", "2048"},
         Orvo::S_FALSE},
        {"powers of two held at the maximum",
         Range(64, 1000, -1),
         false,
         {64, 128, 256, 512, 1000},
         {"64", "128", "256", "512", "1024"},
         Orvo::S_FALSE},
        {"linear", Range(100, 900, 300), true, {100, 400, 700, 900}, {}, Orvo::S_FALSE},
        {"one size", Range(256, 256, 64), false, {256}, {"256"}, Orvo::S_OK},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Restart builds a fresh panel for each case, so the listener must be attached again to
        // the new panel.
        Restart();
        m_requests = Listen(&Buffers(), Orvo::Nid::BufferSizeChange);
        EXPECT_EQ(Buffers().SetBufferSizeRange(c.range), Orvo::S_OK);
        EXPECT_EQ(Buffers().IsLinear(), c.linear);
        // An ASSERT here keeps the loop below from indexing past the steps the panel actually has.
        ASSERT_EQ(Buffers().GetStepCount(), static_cast<std::int32_t>(c.sizes.size()));
        for (std::size_t step = 0; step < c.sizes.size(); ++step)
        {
            EXPECT_EQ(Buffers().StepToSize(static_cast<std::int32_t>(step)), c.sizes[step]) << step;
            EXPECT_EQ(Buffers().SizeToStep(c.sizes[step]), static_cast<std::int32_t>(step)) << step;
        }
        EXPECT_EQ(IsShown(ComboBox()), !c.linear);
        EXPECT_EQ(IsShown(Slider()), c.linear);
        EXPECT_EQ(IsShown(Button(L"buttonInc")), c.linear);
        EXPECT_EQ(IsShown(Button(L"buttonDec")), c.linear);
        EXPECT_EQ(IsShown(Label(L"labelValue")), c.linear);
        EXPECT_EQ(IsShown(Label(L"labelBufferSizePow2")), c.linear);
        EXPECT_EQ(IsShown(Label(L"labelBufferSize")), !c.linear);
        if (c.linear)
        {
            EXPECT_EQ(Slider().GetMinimum(), 0.0);
            // The slider runs over step indices 0..n-1, and its step is 1/n. For the linear case n
            // is 4, so the maximum is 3 and the step is 0.25.
            EXPECT_EQ(Slider().GetMaximum(), c.sizes.size() - 1.0);
            EXPECT_EQ(Slider().GetStep(), 1.0 / c.sizes.size());
        }
        else
            EXPECT_EQ(Rows(ComboBox()), c.rows);
        // A new range is no request.
        EXPECT_EQ(m_requests->count, 0);
        EXPECT_EQ(Buffers().SetBufferSizeRange(c.range), c.again);
    }
}

TEST_F(LBufferSizePanelTest, RangesThatOfferNoSizesAreRefused)
{
    // Each range is refused: a maximum below the minimum, a negative granularity other than -1, a
    // zero granularity, powers of two from 0, a linear range from 0 to INT32_MAX by 1, a list of
    // only two elements, and a bare number that is no list.
    const Variant cases[] = {Range(10, 5, 1),
                             Range(10, 20, -2),
                             Range(10, 20, 0),
                             Range(0, 64, -1),
                             Range(0, 2147483647, 1),
                             ListLayout::MakeList({Variant(std::int32_t{32}), Variant(std::int32_t{64})}),
                             Variant(std::int32_t{32})};
    // Sets a known state first: 256 is step 3 of the seven powers of two from 32 to 2048. Each
    // refusal must leave both the count and the step as they were.
    ASSERT_EQ(Buffers().SetBufferSizeRange(Range(32, 2048, -1)), Orvo::S_OK);
    ASSERT_EQ(Buffers().SetBufferSize(256), Orvo::S_OK);
    for (const Variant& range : cases)
    {
        EXPECT_EQ(Buffers().SetBufferSizeRange(range), Orvo::E_INVALIDARG);
        EXPECT_EQ(Buffers().GetStepCount(), 7);
        EXPECT_EQ(Buffers().GetCurrentStep(), 3);
    }
}

TEST_F(LBufferSizePanelTest, TheDevicesSizeIsShownAtItsNearestStepAndRequested)
{
    ASSERT_EQ(Buffers().SetBufferSizeRange(Range(100, 1000, 300)), Orvo::S_OK);
    // With steps 100, 400, 700 and 1000, a size lands on the first step at or above it, clamped to
    // the ends. 500 goes to 700, not to the closer 400; 5000 goes to 1000; 50 goes to 100.
    struct Case
    {
        std::int32_t size;
        Orvo::HRESULT result;
        std::int32_t step;
        const char* shown;
    };
    // Each case starts from the one before.
    const Case cases[] = {
        {500, Orvo::S_OK, 2, "700"},
        {5000, Orvo::S_OK, 3, "1000"},
        {1000, Orvo::S_FALSE, 3, "1000"},
        {50, Orvo::S_OK, 0, "100"},
    };
    // Only a size that moved the step (S_OK) is requested, and it is requested as the step's size.
    // S_FALSE for 1000 means step 3 was already shown, so it adds nothing.
    std::vector<double> requested;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(Buffers().SetBufferSize(c.size), c.result);
        EXPECT_EQ(Buffers().GetCurrentStep(), c.step);
        EXPECT_EQ(Text(Label(L"labelValue")), c.shown);
        if (c.result == Orvo::S_OK)
            requested.push_back(std::stod(c.shown));
    }
    EXPECT_EQ(m_requests->values, requested);
}

TEST_F(LBufferSizePanelTest, TheStepButtonsMoveOneStepInTheLinearFormOnly)
{
    ASSERT_EQ(Buffers().SetBufferSizeRange(Range(100, 1000, 300)), Orvo::S_OK);
    // Starting at step 0 of four: decrement at 0 stays put and sends nothing. Increment climbs to
    // 3. A fourth increment stays at 3 but still sends a request. Decrement then returns to 2.
    struct Case
    {
        const wchar_t* button;
        std::int32_t step;
        bool requests;
    };
    // Each case starts from the one before, at step 0.
    const Case cases[] = {
        {L"buttonDec", 0, false}, {L"buttonInc", 1, true}, {L"buttonInc", 2, true},
        {L"buttonInc", 3, true},  {L"buttonInc", 3, true}, {L"buttonDec", 2, true},
    };
    for (const Case& c : cases)
    {
        const std::int32_t before = m_requests->count;
        // One ButtonAutorepeat per case; each button acts on this notification.
        Button(c.button).SendNotification(Orvo::Nid::ButtonAutorepeat);
        EXPECT_EQ(Buffers().GetCurrentStep(), c.step);
        EXPECT_EQ(m_requests->count - before, c.requests ? 1 : 0);
        if (c.requests)
        {
            EXPECT_EQ(m_requests->values.back(), Buffers().StepToSize(c.step));
        }
    }
    // In the powers-of-two form the buttons are hidden. Notifications sent to them anyway change
    // neither the step nor the request count.
    ASSERT_EQ(Buffers().SetBufferSizeRange(Range(32, 2048, -1)), Orvo::S_OK);
    const std::int32_t step = Buffers().GetCurrentStep();
    const std::int32_t before = m_requests->count;
    for (const wchar_t* name : {L"buttonInc", L"buttonDec"})
        Button(name).SendNotification(Orvo::Nid::ButtonAutorepeat);
    EXPECT_EQ(Buffers().GetCurrentStep(), step);
    EXPECT_EQ(m_requests->count, before);
}

TEST_F(LBufferSizePanelTest, APickInTheComboBoxOrOnTheSliderRequestsItsSize)
{
    ASSERT_EQ(Buffers().SetBufferSizeRange(Range(32, 2048, -1)), Orvo::S_OK);
    // Row 5 of the sizes from 32 to 2048 is 1024.
    ComboBox().SetSelection(5);
    EXPECT_EQ(m_requests->values, (std::vector<double>{1024.0}));
    ASSERT_EQ(Buffers().SetBufferSizeRange(Range(100, 1000, 300)), Orvo::S_OK);
    // A slider value of 2/3 lands on step 2 of 100..1000 in steps of 300, which is 700. The label
    // follows the pick.
    Slider().SetValue(2.0 / 3.0);
    EXPECT_EQ(m_requests->values, (std::vector<double>{1024.0, 700.0}));
    EXPECT_EQ(Text(Label(L"labelValue")), "700");
}

// In the panel's window the list of a wide range of sizes opens with its bar; the paging keys
// scroll it a page at a time.
TEST_F(LBufferSizePanelTest, TheOpenListOfManySizesPagesWithItsBar)
{
    namespace VirtualKey = Orvo::Platform::VirtualKey;
    // A real root window hosts the application's main control, so the list opens at a size bounded
    // by the window. The powers of two from 16 to 8192 are ten rows, which must need the bar.
    const auto window = Orvo::MakeRC<Orvo::LRootWindow>(nullptr);
    window->SetSize(324, 200);
    ASSERT_EQ(window->HostControl(m_application->GetMainControlName()), Orvo::S_OK);
    // The device attaches first: until then the panel takes no input.
    Drain();
    // Walks the named children from the root down to the buffer panel; any wrong name here
    // dereferences null.
    auto& buffers = *window->GetRootControl()
                         ->FindChild(L"viewDevice")
                         ->FindChild(L"panelDriverStandardProperties")
                         ->FindChild<LBufferSizePanel>(L"panelBufferSize");
    ASSERT_EQ(buffers.SetBufferSizeRange(Range(16, 8192, -1)), Orvo::S_OK);
    auto& comboBox = *buffers.FindChild<Orvo::LComboBox>(L"comboBoxBuffer");
    ASSERT_EQ(comboBox.SetFocus(), Orvo::S_OK);
    ASSERT_EQ(comboBox.OpenOrClose(true), Orvo::S_OK);
    Orvo::LListBox& list = *comboBox.GetListBox();
    ASSERT_TRUE(list.IsVerticalBarShown());
    // Whole rows in the list's client area; a page is as many.
    const auto shown = static_cast<std::int32_t>(list.GetClientRect().height / list.GetRowHeight());
    // The top row when the list is scrolled to its end. For example, ten rows with four shown give
    // 6.
    const std::int32_t last = list.GetItemCount() - shown;
    list.EnsureVisible(0);
    // PageDown from the top moves one page, capped at the last top row. End goes to the last top
    // row. PageUp from there goes back one page, floored at 0. Home returns to 0.
    const struct
    {
        int key;
        std::int32_t top;
    } keys[] = {{VirtualKey::PageDown, std::min(shown, last)},
                {VirtualKey::End, last},
                {VirtualKey::PageUp, std::max(last - shown, 0)},
                {VirtualKey::Home, 0}};
    for (const auto& key : keys)
    {
        // Each key is built as a key-down code and sent through the window, so it goes where the
        // focused combo box and its open list receive input.
        const Orvo::KeyCode code = Orvo::KeyCode::FromVirtualKey(key.key, true, 0, 0);
        window->OnKey(Orvo::MakeRC<Orvo::LKeyParam>(code.GetWords(), true).Get());
        EXPECT_EQ(list.GetTopRow(), key.top) << key.key;
    }
    // Paging keys scroll the list without closing it.
    EXPECT_TRUE(comboBox.IsOpen());
    window->ReleaseInternalReferences();
}

} // namespace
} // namespace Tavik::UiTest
