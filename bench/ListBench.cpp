// A combo box with 9 rows opened and its list drawn by the 2D renderer (no window), and a list
// box of 100 or 10 000 rows scrolled by one page, which only re-labels the item controls that
// show the rows: the cost should not grow with the rows. Counters: the list's item controls.
#include "bench/BenchRootWindow.h"
#include "framework/controlbase/IControlHost.h"
#include "framework/controlbase/LControl.h"
#include "framework/controlbase/LControlFactory.h"
#include "framework/controls/LButton.h"
#include "framework/controls/LComboBox.h"
#include "framework/controls/LListBox.h"
#include "framework/controls/LListBoxItem.h"
#include "framework/controls/LPanel.h"
#include "framework/controls/LScrollbar.h"
#include "framework/renderer/LFont.h"
#include "framework/renderer/LGDIRenderContextInfo.h"
#include "framework/renderer/LGDIRenderer.h"

#include <benchmark/benchmark.h>

#include <span>
#include <string>

namespace
{

using namespace Orvo;
using Bench::BenchRootWindow;

// A combo box whose list opens below it, and a list box 10 rows high with a vertical bar.
constexpr const char* SkinDocument = R"(<Orvo_Skin_Definitions>
<Colorizers><Colorizer Name="Grey" ColorType="SolidFill" Color="0xFF808080"/>
<Colorizer Name="Blue" ColorType="SolidFill" Color="0xFF3060C0"/>
<Colorizer Name="Ink" ColorType="SolidFill" Color="0xFF000000"/></Colorizers>
<Parts><Part Name="Grey" Width="8" Height="8" ResizeType="Tile" ColorizerName="Grey"/>
<Part Name="Blue" Width="8" Height="8" ResizeType="Tile" ColorizerName="Blue"/>
<Part Name="Ink" Width="4" Height="4" ResizeType="Tile" ColorizerName="Ink"/></Parts>
<Looks><Look Name="Grey"><ClientPart Name="Grey" OffsetLeft="0" OffsetTop="0" OffsetRight="0" OffsetBottom="0"/></Look>
<Look Name="Row"><ClientPart Name="Grey" OffsetLeft="0" OffsetTop="0" OffsetRight="0" OffsetBottom="0"/><TextProperties TextLeftRel="0" TextLeftAbs="4" TextRightRel="1" TextRightAbs="-4" TextHAlign="0" TextTopRel="0" TextTopAbs="0" TextBottomRel="1" TextBottomAbs="0" TextVAlign="0.5" TextForegroundPart="Ink"/></Look>
<Look Name="Selected"><ClientPart Name="Blue" OffsetLeft="0" OffsetTop="0" OffsetRight="0" OffsetBottom="0"/><TextProperties TextLeftRel="0" TextLeftAbs="4" TextRightRel="1" TextRightAbs="-4" TextHAlign="0" TextTopRel="0" TextTopAbs="0" TextBottomRel="1" TextBottomAbs="0" TextVAlign="0.5" TextForegroundPart="Ink"/></Look></Looks>
<LookLists><LookList Name="Grey" NumLooks="1"><Look Name="Grey" Index="0"/></LookList>
<LookList Name="Row" NumLooks="14"><Look Name="Row" Index="0"/><Look Name="Row" Index="1"/><Look Name="Row" Index="2"/><Look Name="Row" Index="3"/><Look Name="Row" Index="4"/><Look Name="Row" Index="5"/><Look Name="Row" Index="6"/><Look Name="Selected" Index="7"/><Look Name="Selected" Index="8"/><Look Name="Selected" Index="9"/><Look Name="Selected" Index="10"/><Look Name="Selected" Index="11"/><Look Name="Selected" Index="12"/><Look Name="Selected" Index="13"/></LookList></LookLists>
<Skins><Skin Name="Bench">
<SubControl Class="Bench.Control" Name="top" XSizeAbs="324" YSizeAbs="200"><Skin Name="top" LookList="Grey"/>
  <SubControl Class="Framework.ComboBox" Name="combo" TabStop="1" XPositionAbs="10" YPositionAbs="10" XSizeAbs="100" YSizeAbs="20"><Skin Name="combo" LookList="Grey"/>
    <SubControl Class="Framework.ListBox" Name="listBox" TabStop="-1" IsVisible="False" ClipToParent="False" YPositionToControl="Parent" YPositionRel="1" XSizeAbs="100" YSizeAbs="40"><Skin Name="listBox" LookList="Grey"/>
      <SubControl Class="Framework.ListBoxItem" Name="templateItem" TabStop="-1" XSizeToControl="Client" XSizeRel="1" XSizeAbs="0" YSizeAbs="16"><Skin Name="templateItem" LookList="Row"/></SubControl>
    </SubControl>
  </SubControl>
  <SubControl Class="Framework.ListBox" Name="list" TabStop="2" XPositionAbs="120" YPositionAbs="10" XSizeAbs="180" YSizeAbs="160"><Skin Name="list" LookList="Grey"/>
    <SubControl Class="Framework.ScrollBar" Name="vBar" TabStop="-1" XIsDocked="True" YIsDocked="True" XPositionToControl="Client" XPositionRel="1" XPositionAbs="0" YPositionAbs="0" XSizeAbs="12" YSizeToControl="Client" YSizeRel="1" YSizeAbs="0"><Skin Name="vBar" LookList="Grey"/>
      <SubControl Class="Framework.ScrollChannel" Name="channel" TabStop="-1" XSizeToControl="Client" XSizeRel="1" XSizeAbs="0" YSizeToControl="Client" YSizeRel="1" YSizeAbs="0"><Skin Name="channel" LookList="Grey"/>
        <SubControl Class="Framework.Button" Name="thumb" TabStop="-1" XSizeToControl="Client" XSizeRel="1" XSizeAbs="0" YSizeAbs="12"><Skin Name="thumb" LookList="Grey"/></SubControl>
      </SubControl>
    </SubControl>
    <SubControl Class="Framework.ListBoxItem" Name="templateItem" TabStop="-1" XSizeToControl="Client" XSizeRel="1" XSizeAbs="0" YSizeAbs="16"><Skin Name="templateItem" LookList="Row"/></SubControl>
  </SubControl>
</SubControl>
</Skin></Skins></Orvo_Skin_Definitions>)";

// The framework's list classes, text measured by the 2D renderer, and a window of the panel's
// size that remembers focus, capture and popup.
class ListHost : public IControlHost, public BenchRootWindow
{
public:
    // Each class named in the skin gets a creator before the skin is loaded, and the control tree
    // is built only after a skin is chosen; the render context is set up last.
    ListHost()
    {
        // The host is made current before any control exists, and the destructor undoes this last.
        IControlHost::SetCurrent(this);
        LFont::SetMeasurementRenderer(m_renderer.Get());
        // "Bench.Control" and "Framework.ScrollChannel" have no classes of their own and are
        // created as a plain LControl and an LPanel.
        m_factory->RegisterControlClass(L"Bench.Control", &LControl::Create<LControl>);
        m_factory->RegisterControlClass(LButton::ClassName, &LButton::Create);
        m_factory->RegisterControlClass(LScrollbar::ClassName, &LScrollbar::Create);
        m_factory->RegisterControlClass(L"Framework.ScrollChannel", &LPanel::Create);
        m_factory->RegisterControlClass(LListBox::ClassName, &LListBox::Create);
        m_factory->RegisterControlClass(LListBoxItem::ClassName, &LListBoxItem::Create);
        m_factory->RegisterControlClass(LComboBox::ClassName, &LComboBox::Create);
        // The span views this string's bytes without the terminating null, and the string lives
        // only until the constructor returns.
        const std::string document = SkinDocument;
        m_factory->LoadSkinsFromMemory(
            std::span<const unsigned char>(reinterpret_cast<const unsigned char*>(document.data()),
                                           document.size()),
            L"bench.xml");
        // Index 0 is the document's only skin, "Bench".
        m_factory->SetCurrentSkinIndex(0);
        // Builds "top" with the combo box (its list box hidden below it) and the list box with its
        // vertical bar.
        m_top = m_factory->CreateTopLevelControl(L"top", this);
        // The render context covers the whole window, Width by Height, from its top-left corner.
        m_renderer->InitRenderContextInfo({0, 0, static_cast<int>(Width), static_cast<int>(Height)}, nullptr,
                                          m_info);
    }
    ~ListHost() override
    {
        // Teardown runs in reverse: the controls go first, then the measurement renderer, then the
        // current host.
        Release(m_top);
        LFont::SetMeasurementRenderer(nullptr);
        IControlHost::SetCurrent(nullptr);
    }
    // The host is registered as current by its address, so a copy would leave that registration
    // pointing at the wrong object.
    ListHost(const ListHost&) = delete;
    ListHost& operator=(const ListHost&) = delete;

    LControl& GetTop() const { return *m_top; }

    // Draws one control where it lies in the window.
    void Draw(LControl& control)
    {
        // The origin stays fractional for the drawing rectangle but is rounded for the pixel
        // update region. For example, origin (10.4, 30.6) and size 100 x 40 give the area {10, 31,
        // 100, 40}.
        const PointD origin = control.GetOriginInTopLevel();
        const PointL corner = RoundPoint(origin);
        const RectL area{corner.x, corner.y, RoundToInt(control.GetRect().width),
                         RoundToInt(control.GetRect().height)};
        // The update region is given as left, top, right, bottom, so width and height are added:
        // {10, 31, 110, 71} for the example above.
        m_info->SetUpdateRegion({{area.x, area.y, area.x + area.width, area.y + area.height}});
        m_renderer->BeginDraw(m_info);
        const RectD rect{origin.x, origin.y, control.GetRect().width, control.GetRect().height};
        // The outer state clips to the whole window and the inner one to the control's rectangle,
        // with clipping switched on only there; both are popped in reverse order.
        m_renderer->PushState({0, 0, 0, 0}, {0, 0, Width, Height}, nullptr, false);
        m_renderer->PushState(rect, rect, nullptr, true);
        // The control receives the single rounded area as its dirty region.
        control.Draw(*m_renderer, std::span<const RectL>(&area, 1));
        m_renderer->PopState();
        m_renderer->PopState();
        m_renderer->EndDraw();
    }

    LControlFactory* GetHostFactory() const override { return m_factory.Get(); }
    // All controls share a 9 point font, looked up again on each call.
    ConstRCPtr<LFont> GetDefaultFont() const override { return LFont::GetFont(L"Liberation Sans", 9.0f, 0); }
    // The clock is frozen at zero, so nothing that depends on time advances between iterations.
    double GetElapsedSeconds() const override { return 0.0; }

private:
    // These members are initialised before the constructor body runs, which uses them; m_info is
    // filled by InitRenderContextInfo.
    RCPtr<LControlFactory> m_factory = MakeRC<LControlFactory>(L"Bench");
    RCPtr<LGDIRenderer> m_renderer = MakeRC<LGDIRenderer>();
    RCPtr<LRenderContextInfo> m_info;
    RCPtr<LControl> m_top;
};

// The count is set first so that every index from 0 to rows - 1 exists when its text is set; the
// labels read "Row 0", "Row 1" and so on.
void FillRows(LListBox& list, std::int32_t rows)
{
    list.SetItemCount(rows);
    for (std::int32_t row = 0; row < rows; ++row)
        list.SetItemText(row, StringW((L"Row " + std::to_wstring(row)).c_str()));
}

// A press-free open: rows placed below the face, the label's row selected, the list shown and
// drawn; then closed again outside the timing.
void BM_OpenComboBoxWithNineRows(benchmark::State& state)
{
    // The host lives for the whole benchmark, so its controls survive every iteration.
    ListHost host;
    auto& combo = *host.GetTop().FindChild<LComboBox>(L"combo");
    FillRows(*combo.GetListBox(), 9);
    // Row 4 is the fifth of the nine rows and stays selected across every open.
    combo.SetSelection(4);
    for (auto _ : state)
    {
        // Only the open and the drawing of the shown list box are timed.
        combo.OpenOrClose(true);
        host.Draw(*combo.GetListBox());
        // Closing is kept out of the timing, so each iteration starts again from a closed combo
        // box.
        state.PauseTiming();
        combo.OpenOrClose(false);
        state.ResumeTiming();
    }
    // The pool size is the number of item controls the list keeps, reported once after the loop.
    state.counters["items"] = combo.GetListBox()->GetPoolSize();
}
BENCHMARK(BM_OpenComboBoxWithNineRows)->Unit(benchmark::kMicrosecond);

// One page down, then one page up: every item control shows another row.
void BM_ScrollListByOnePage(benchmark::State& state)
{
    // A separate host, so this list's state does not carry over from the combo benchmark.
    ListHost host;
    auto& list = *host.GetTop().FindChild<LListBox>(L"list");
    FillRows(list, static_cast<std::int32_t>(state.range(0)));
    // One page is the height of the list's view client area; the offset alternates between 0 and
    // that height.
    const double page = list.GetViewClientRect().height;
    bool down = false;
    for (auto _ : state)
    {
        // The flag is flipped before use, so the first iteration scrolls down and the next one
        // back up.
        down = !down;
        list.SetScrollOffset({0.0, down ? page : 0.0});
    }
    // A pool size that is the same for 100 and 10 000 rows shows the item controls are reused
    // rather than created per row.
    state.counters["items"] = list.GetPoolSize();
}
// The two row counts test whether the cost of a page scroll grows with the number of rows.
BENCHMARK(BM_ScrollListByOnePage)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

// Supplies main, which runs both benchmarks.
BENCHMARK_MAIN();
