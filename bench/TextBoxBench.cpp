// From a key handed to the window bridge to the changed rectangle on screen, in a focused text box
// holding 1 000 characters: a typed character (inserted, then taken out again untimed) and the
// Left and Right arrows (the caret moving back and forth). Reports the median and the 99th
// percentile of that time, and how many pixels one key puts on screen (the text box's rectangle
// at most, never the whole window). Runs on SDL's offscreen driver when there is no display.
#include "bench/BenchWindow.h"
#include "framework/controls/LTextBox.h"
#include "framework/platform/InputCodes.h"
#include "framework/system/LRootWindow.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{

using namespace Orvo;
using Bench::BenchWindow;
namespace Key = Platform::VirtualKey;

constexpr int BoxWidth = 300;
constexpr int BoxHeight = 24;
constexpr int TextLength = 1000;

std::string LookXml(const std::string& name, const std::string& part)
{
    return "<Look Name=\"" + name + "\"><ClientPart Name=\"" + part +
           "\" OffsetLeft=\"0\" OffsetTop=\"0\" OffsetRight=\"0\" OffsetBottom=\"0\"/>"
           "<TextProperties TextLeftRel=\"0\" TextLeftAbs=\"3\" TextRightRel=\"1\" TextRightAbs=\"-3\" "
           "TextHAlign=\"0\" TextTopRel=\"0\" TextTopAbs=\"0\" TextBottomRel=\"1\" TextBottomAbs=\"0\" "
           "TextVAlign=\"0.5\" TextForegroundPart=\"Ink\"/></Look>";
}

// A panel-sized window: a background and a text box of 300 x 24 whose twelve slots are white,
// with a blue selection.
std::string Skin()
{
    std::string list = "<LookList Name=\"TextBox\" NumLooks=\"12\">";
    for (int slot = 0; slot < 12; ++slot)
        list += "<Look Name=\"" + std::string(slot == 10 || slot == 11 ? "Selection" : "Field") +
                "\" Index=\"" + std::to_string(slot) + "\"/>";
    list += "</LookList>";
    return R"(<Orvo_Skin_Definitions>
<Colorizer Name="Ink" ColorType="SolidFill" Color="0xFF000000"/>
<Colorizer Name="White" ColorType="SolidFill" Color="0xFFFFFFFF"/>
<Colorizer Name="Blue" ColorType="SolidFill" Color="0xFF3060D0"/>
<Colorizer Name="Grey" ColorType="SolidFill" Color="0xFF808080"/>
<Part Name="Ink" Width="8" Height="8" ResizeType="Tile" ColorizerName="Ink" ColorizerAlphaMod="1"/>
<Part Name="White" Width="8" Height="8" ResizeType="Tile" ColorizerName="White" ColorizerAlphaMod="1"/>
<Part Name="Blue" Width="8" Height="8" ResizeType="Tile" ColorizerName="Blue" ColorizerAlphaMod="1"/>
<Part Name="Grey" Width="8" Height="8" ResizeType="Tile" ColorizerName="Grey" ColorizerAlphaMod="1"/>
<Looks>
<Look Name="Grey"><ClientPart Name="Grey" OffsetLeft="0" OffsetTop="0" OffsetRight="0" OffsetBottom="0"/></Look>
)" + LookXml("Field", "White") +
           LookXml("Selection", "Blue") + R"(
</Looks>
<LookLists>
<LookList Name="Background" NumLooks="1"><Look Name="Grey" Index="0"/></LookList>
)" + list + R"(
</LookLists>
<Skins><Skin Name="Bench">
<SubControl Class="Bench.Control" Name="top" XSizeAbs="324" YSizeAbs="200"><Skin Name="top" LookList="Background"/>
<SubControl Class="Framework.TextBox" Name="box" TabStop="1" XPositionAbs="12" YPositionAbs="88" XSizeAbs=")" +
           std::to_string(BoxWidth) + "\" YSizeAbs=\"" + std::to_string(BoxHeight) +
           R"("><Skin Name="box" LookList="TextBox"/></SubControl>
</SubControl>
</Skin></Skins></Orvo_Skin_Definitions>)";
}

Platform::WindowEvent KeyEvent(int virtualKey, bool down)
{
    Platform::WindowEvent event;
    event.kind = Platform::WindowEvent::Key;
    event.virtualKey = virtualKey;
    event.down = down;
    return event;
}

Platform::WindowEvent TextEvent(const char* text)
{
    Platform::WindowEvent event;
    event.kind = Platform::WindowEvent::Text;
    event.text = text;
    return event;
}

// The window with the text box focused, its text typed in full and the caret in the middle.
LTextBox* OpenTextBox(BenchWindow& bench, const char* title, benchmark::State& state)
{
    OSWindow* window = bench.Open(title, state);
    if (window == nullptr)
        return nullptr;
    auto* box = window->GetRootWindow()->GetRootControl()->FindChild<LTextBox>(L"box");
    if (box == nullptr || box->SetFocus() != S_OK)
    {
        state.SkipWithError("no text box");
        return nullptr;
    }
    std::wstring text;
    for (int index = 0; index < TextLength; ++index)
        text += static_cast<wchar_t>(L'a' + index % 26);
    box->SetText(StringW(text.c_str()));
    box->SetCaret(TextLength / 2);
    window->ProcessIdle(false);
    return box;
}

void ReportPixels(benchmark::State& state, long long presentedPixels)
{
    state.counters["presented_px"] = static_cast<double>(presentedPixels);
    state.counters["box_px"] = static_cast<double>(BoxWidth) * BoxHeight;
    state.counters["window_px"] = static_cast<double>(BenchWindow::Width) * BenchWindow::Height;
}

void TypeToPresent(benchmark::State& state)
{
    const std::string skin = Skin();
    BenchWindow bench(skin, {{LTextBox::ClassName, &LTextBox::Create}});
    LTextBox* box = OpenTextBox(bench, "text box typing", state);
    if (box == nullptr)
        return;
    long long presentedPixels = 0;
    for (auto _ : state)
    {
        bench.SendTimed(TextEvent("x"));
        presentedPixels = bench.GetPresentedPixels();
        state.PauseTiming();
        bench.Send(KeyEvent(Key::Back, true));
        bench.Send(KeyEvent(Key::Back, false));
        state.ResumeTiming();
    }
    if (box->GetLabel().GetLength() != TextLength)
        state.SkipWithError("the text did not keep its length");
    bench.ReportLatency(state);
    ReportPixels(state, presentedPixels);
}
BENCHMARK(TypeToPresent)->Unit(benchmark::kMicrosecond);

// Left and Right in turn, so the caret stays in the middle of the text.
void ArrowToPresent(benchmark::State& state)
{
    const std::string skin = Skin();
    BenchWindow bench(skin, {{LTextBox::ClassName, &LTextBox::Create}});
    LTextBox* box = OpenTextBox(bench, "text box arrows", state);
    if (box == nullptr)
        return;
    long long presentedPixels = 0;
    bool right = false;
    for (auto _ : state)
    {
        const int key = right ? Key::Right : Key::Left;
        bench.SendTimed(KeyEvent(key, true));
        presentedPixels = bench.GetPresentedPixels();
        state.PauseTiming();
        bench.Send(KeyEvent(key, false));
        right = !right;
        state.ResumeTiming();
    }
    if (box->GetCaretPosition() < TextLength / 2 - 1 || box->GetCaretPosition() > TextLength / 2)
        state.SkipWithError("the caret wandered off");
    bench.ReportLatency(state);
    ReportPixels(state, presentedPixels);
}
BENCHMARK(ArrowToPresent)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
