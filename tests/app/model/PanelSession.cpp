/*
 * Runs the control panel and a simulated device in a private temporary folder, then plays steps
 * against it. Play starts the program, waits for the device to show as connected, and after each
 * step polls until the control-tree dump and the device state agree. Input goes through XTest at
 * window-relative positions taken from the dump, and device commands go through the simulator
 * tool. The session's state is shared by all its methods: the folder, the window id, the running
 * program and the count of performed steps. Any failure carries a context of device state, window
 * tree and recent trace lines.
 */
#include "tests/app/model/PanelSession.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>

namespace Orvo::Test
{

namespace
{

using namespace std::chrono_literals;

constexpr const char* WindowTitle = "Orvo Tavik";
// Generous for the sanitizer builds; a truthful window usually settles within one idle pass.
constexpr auto SettleTimeout = 5000ms;
constexpr auto PollInterval = 40ms;

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Returns the last `lines` lines, counting back from the end. For "a\nb\nc\n" and 1 line: at goes
// 6, then 5, then 3, so the result is "c\n". With fewer newlines than asked, rfind reaches npos
// and the whole text is returned.
std::string Tail(const std::string& text, std::size_t lines)
{
    std::size_t at = text.size();
    for (std::size_t n = 0; n <= lines && at != std::string::npos && at > 0; ++n)
        at = text.rfind('\n', at - 1);
    return at == std::string::npos ? text : text.substr(at + 1);
}

bool IsRow(const PanelSnapshot::Control& control)
{
    return control.shown && control.className.find("ListBoxItem") != std::string::npos;
}

// An empty text never matches, so a combo showing no text gives -1.
int IndexOf(const std::vector<const PanelSnapshot::Control*>& rows, const std::optional<std::string>& text)
{
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        if (text.has_value() && rows[i]->text == text)
            return static_cast<int>(i);
    }
    return -1;
}

// Walks the indices until ClockSourceText returns "?", so an unknown text gives -1.
int ClockSourceIndex(const std::string& text)
{
    for (int index = 0; ClockSourceText(index) != "?"; ++index)
    {
        if (ClockSourceText(index) == text)
            return index;
    }
    return -1;
}

} // namespace

// m_folder is declared before m_environment, so its path exists when these variables are built.
// The runtime folder is created with mode 0700 because only the folder itself is made for the
// session.
PanelSession::PanelSession()
    : m_environment({{"XDG_RUNTIME_DIR", m_folder.GetPath() + "/runtime"},
                     {"XDG_STATE_HOME", m_folder.GetPath() + "/state"},
                     {"XDG_CONFIG_HOME", m_folder.GetPath() + "/config"},
                     {"XDG_DATA_HOME", m_folder.GetPath() + "/data"},
                     {"ORVO_TREE_DUMP", m_folder.GetPath() + "/tree.txt"},
                     {"ORVO_MESSAGE_BOX_ANSWER", "1"},
                     // A failure quotes the program's last traces.
                     {"ORVO_TRACE", "1"}})
{
    ::mkdir((m_folder.GetPath() + "/runtime").c_str(), 0700);
}

PanelSession::~PanelSession() = default;

std::optional<PanelSession::Failure> PanelSession::Play(const std::vector<PanelStep>& steps)
{
    std::string why;
    // Every early failure is reported as step 0, with the context appended.
    if (!Start(why))
        return Failure{0, "the panel did not start: " + why + "\n" + Context()};
    std::optional<SimulatorState> device;
    if (const auto untruths = WaitForTruth(device); !untruths.empty())
        return Failure{0, "at start: " + untruths.front() + "\n" + Context()};
    for (std::size_t i = 0; i < steps.size(); ++i)
    {
        // Dereferencing is sound here: WaitForTruth returns no untruths only after readings in
        // which the device state was read.
        const SimulatorState before = *device;
        const Outcome outcome = Perform(steps[i]);
        m_performed += outcome.performed ? 1 : 0;
        if (outcome.failure)
            return Failure{i, *outcome.failure + "\n" + Context()};
        const auto untruths = WaitForTruth(device);
        if (!untruths.empty())
        {
            std::string what;
            for (const std::string& untruth : untruths)
                what += untruth + "\n";
            return Failure{i, what + Context()};
        }
        // Only performed steps are checked for a reaction. A skipped step, such as one aimed at a
        // hidden control, can only fail through the truth check above.
        if (const auto ignored = outcome.performed ? CheckReaction(steps[i], before, *device) : std::nullopt)
            return Failure{i, *ignored + "\n" + Context()};
    }
    // After all steps, closing the window must end the program with status 1. A timeout or any
    // other status becomes a failure at index steps.size(), one past the last step.
    m_x11.RequestClose(m_window);
    const std::optional<int> exitCode = m_program->WaitForExit(10000ms);
    if (exitCode != 1)
    {
        return Failure{steps.size(), "closing the window ended the program with " +
                                         (exitCode ? "status " + std::to_string(*exitCode) : "nothing") +
                                         ", not status 1\n" + Context()};
    }
    return std::nullopt;
}

bool PanelSession::Start(std::string& why)
{
    if (!m_x11.IsConnected() || !m_input.IsReady())
    {
        why = "no display or no XTEST";
        return false;
    }
    m_program = std::make_unique<ChildProcess>(std::vector<std::string>{ORVO_BIN_DIR "/TavikControlPanel"},
                                               m_folder.GetPath() + "/trace.txt");
    const auto window = m_x11.FindWindow(WindowTitle, 15000ms);
    if (!window.has_value())
    {
        // A zero wait reports whether the program has already ended, so the message can tell a
        // crash from a hang.
        const std::optional<int> ended = m_program->WaitForExit(0ms);
        why = "no window; the program " +
              (ended ? "ended with status " + std::to_string(*ended) : "still runs") + "; top-level windows:";
        for (const X11Client::TopLevel& topLevel : m_x11.GetTopLevels())
            why += " \"" + topLevel.title + "\"" + (topLevel.mapped ? " (mapped)" : "");
        return false;
    }
    m_window = *window;
    // WaitFor returns the last snapshot even on timeout, so the label is checked again afterwards.
    const auto attached = WaitFor(
        [](const PanelSnapshot& panel)
        {
            const auto* label = panel.Find("labelAttachedState");
            return label != nullptr && label->text == "Hardware Connected";
        },
        15000ms);
    if (!attached || attached->Find("labelAttachedState")->text != "Hardware Connected")
    {
        why = "the device never showed as connected";
        return false;
    }
    return true;
}

PanelSession::Outcome PanelSession::Perform(const PanelStep& step)
{
    switch (step.kind)
    {
    case PanelStep::Kind::Device:
        DeviceCommand(step.target);
        return {true, std::nullopt};
    case PanelStep::Kind::PickRate:
        return PickRow("comboBoxSampleRate", step.target, step.keyboard);
    case PanelStep::Kind::PickBuffer:
        return PickRow("comboBoxBuffer", step.target, step.keyboard);
    case PanelStep::Kind::PickClock:
        return PickRow("comboBoxClockSource", step.target, step.keyboard);
    case PanelStep::Kind::WheelBuffer:
        return Wheel(step.amount);
    case PanelStep::Kind::SwitchSkin:
    {
        // A skin switch is detected as any change in the dumped tree text within three seconds. If
        // either snapshot is missing, no failure is reported.
        const auto before = Snapshot();
        m_input.PressKey("Control_L");
        m_input.TapKey("d");
        m_input.ReleaseKey("Control_L");
        const auto after =
            WaitFor([&](const PanelSnapshot& panel) { return panel.GetText() != before->GetText(); }, 3000ms);
        if (before && after && after->GetText() == before->GetText())
            return {true, "Control+D did not switch the skin"};
        return {true, std::nullopt};
    }
    }
    return {};
}

PanelSession::Outcome PanelSession::PickRow(const std::string& comboName, const std::string& text,
                                            bool keyboard)
{
    const auto panel = Snapshot();
    const PanelSnapshot::Control* combo = panel ? panel->Find(comboName) : nullptr;
    // Returning an empty Outcome marks the step as skipped, not failed.
    if (combo == nullptr || !combo->shown || !combo->enabled)
        return {};
    const std::optional<std::string> shownBefore = combo->text;
    const std::string listName = comboName + "/listBox";
    // The combo is opened by clicking its centre. Its list is then looked up as "combo/listBox" in
    // later snapshots.
    ClickAt(combo->x + combo->width / 2, combo->y + combo->height / 2);
    const auto open = WaitFor(
        [&](const PanelSnapshot& now)
        {
            const auto* list = now.Find(listName);
            return list != nullptr && list->shown;
        },
        3000ms);
    const PanelSnapshot::Control* list = open ? open->Find(listName) : nullptr;
    if (list == nullptr || !list->shown)
        return {true, "the enabled " + comboName + " did not open when clicked"};
    std::vector<const PanelSnapshot::Control*> rows;
    for (const PanelSnapshot::Control* child : open->ChildrenOf(*list))
    {
        if (IsRow(*child))
            rows.push_back(child);
    }
    const int target = IndexOf(rows, text);
    const bool offered = target >= 0;
    if (!offered)
    {
        // The device does not offer it: close the list as a person would.
        m_input.TapKey("Escape");
    }
    else
    {
        const PanelSnapshot::Control* row = rows[static_cast<std::size_t>(target)];
        // A row counts as in view only when it lies wholly inside the list's bounds. A row partly
        // or fully outside is reached by keyboard.
        const bool rowInView = row->y >= list->y && row->y + row->height <= list->y + list->height;
        if (keyboard || !rowInView)
        {
            // Keyboard moves start from the row that shows the combo's current text, or from row 0
            // when that text is not a row. For example, from row 1 to row 4 that is three Down
            // presses, then Return.
            const int current = std::max(IndexOf(rows, shownBefore), 0);
            for (int i = current; i < target; ++i)
                m_input.TapKey("Down");
            for (int i = current; i > target; --i)
                m_input.TapKey("Up");
            m_input.TapKey("Return");
        }
        else
        {
            ClickAt(row->x + row->width / 2, row->y + row->height / 2);
        }
    }
    // Both paths, a pick and an Escape, must close the list. A list still open is closed with
    // Escape so that later steps start clean.
    const auto closed = WaitFor(
        [&](const PanelSnapshot& now)
        {
            const auto* shown = now.Find(listName);
            return shown == nullptr || !shown->shown;
        },
        3000ms);
    const auto* stillOpen = closed ? closed->Find(listName) : nullptr;
    if (stillOpen != nullptr && stillOpen->shown)
    {
        m_input.TapKey("Escape");
        return {true, "the list of " + comboName + " stayed open after the pick"};
    }
    // An unoffered row counts as not performed, so CheckReaction does not expect the device to
    // change.
    return {offered, std::nullopt};
}

PanelSession::Outcome PanelSession::Wheel(int notches)
{
    const auto panel = Snapshot();
    const PanelSnapshot::Control* slider = panel ? panel->Find("panelBufferSize/slider") : nullptr;
    if (slider == nullptr || !slider->shown || !slider->enabled)
        return {};
    // Only the pointer is moved, not clicked. X buttons 4 and 5 are then sent as wheel notches, up
    // for a positive amount.
    MoveToWindow(slider->x + slider->width / 2, slider->y + slider->height / 2);
    for (int i = 0; i < std::abs(notches); ++i)
        m_input.Click(notches > 0 ? 4 : 5);
    return {true, std::nullopt};
}

std::vector<std::string> PanelSession::WaitForTruth(std::optional<SimulatorState>& device)
{
    std::vector<std::string> untruths = {"nothing read yet"};
    // Two readings in a row must agree, so that a window caught on its way elsewhere fails.
    int truthfulReadings = 0;
    const auto deadline = std::chrono::steady_clock::now() + SettleTimeout;
    // Two truthful readings in a row are needed. For example, readings false, true, true succeed,
    // but true, false, true resets the count. On timeout the last reading's untruths are returned.
    while (truthfulReadings < 2 && std::chrono::steady_clock::now() < deadline)
    {
        // A program that has ended is reported at once, without waiting out the deadline.
        if (m_program->WaitForExit(0ms).has_value())
            return {"the program ended"};
        device = DeviceState();
        const auto panel = Snapshot();
        if (!device || !panel)
            untruths = {"no device state or no window tree"};
        else
            untruths = FindUntruths(*panel, *device);
        truthfulReadings = untruths.empty() ? truthfulReadings + 1 : 0;
        if (truthfulReadings < 2)
            std::this_thread::sleep_for(PollInterval);
    }
    return truthfulReadings >= 2 ? std::vector<std::string>{} : untruths;
}

std::optional<std::string> PanelSession::CheckReaction(const PanelStep& step, const SimulatorState& before,
                                                       const SimulatorState& after) const
{
    // A detached device is not expected to react to anything.
    if (!before.attached)
        return std::nullopt;
    switch (step.kind)
    {
    case PanelStep::Kind::PickRate:
        // A rate pick is checked only when the device is not streaming, uses clock source 0 and is
        // not pinned. The rounded rate must then equal the row's text read as a number.
        if (!before.streaming && before.clockSource == 0 && !before.pinned &&
            std::lround(after.sampleRate) != std::stol(step.target))
            return "picking " + step.target + " in the enabled rate box left the device at " +
                   std::to_string(std::lround(after.sampleRate));
        break;
    case PanelStep::Kind::PickBuffer:
        // With linear buffer sizes, a pick is not expected to take effect; only the wheel is.
        if (!before.linearBuffers && after.bufferSize != std::stoi(step.target))
            return "picking " + step.target + " in the buffer box left the device at " +
                   std::to_string(after.bufferSize);
        break;
    case PanelStep::Kind::PickClock:
        if (!before.streaming && after.clockSource != ClockSourceIndex(step.target))
            return "picking " + step.target + " in the enabled clock box left the device at source " +
                   std::to_string(after.clockSource);
        break;
    case PanelStep::Kind::WheelBuffer:
    {
        // A wheel step is expected to move the size only when it is not already at the limit in
        // its direction: below 2048 for up, above 32 for down.
        const bool roomToMove = step.amount > 0 ? before.bufferSize < 2048 : before.bufferSize > 32;
        if (before.linearBuffers && roomToMove && after.bufferSize == before.bufferSize)
            return "the wheel over the buffer slider left the device's size at " +
                   std::to_string(after.bufferSize);
        break;
    }
    default:
        break;
    }
    return std::nullopt;
}

std::optional<PanelSnapshot> PanelSession::Snapshot() const
{
    return PanelSnapshot::Read(m_folder.GetPath() + "/tree.txt");
}

std::optional<SimulatorState> PanelSession::DeviceState()
{
    std::string output;
    if (!DeviceCommand("state", &output))
        return std::nullopt;
    return SimulatorState::Parse(output);
}

// The command is split on whitespace into separate arguments. The tool's output is written to a
// file in the session folder and read back. The call succeeds only on exit status 0 within ten
// seconds.
bool PanelSession::DeviceCommand(const std::string& command, std::string* output)
{
    const std::string outputPath = m_folder.GetPath() + "/devicesim.txt";
    std::vector<std::string> arguments = {ORVO_BIN_DIR "/tavik-devicesim"};
    std::istringstream words(command);
    for (std::string word; words >> word;)
        arguments.push_back(word);
    ChildProcess tool(arguments, outputPath);
    const bool succeeded = tool.WaitForExit(10000ms) == 0;
    if (output != nullptr)
        *output = ReadFile(outputPath);
    return succeeded;
}

// Snapshot coordinates are relative to the window, so the window's origin is added and the sum is
// rounded to whole pixels for XTest.
bool PanelSession::MoveToWindow(double x, double y)
{
    const auto geometry = m_x11.GetGeometry(m_window);
    if (!geometry)
        return false;
    return m_input.MoveTo(geometry->x + static_cast<int>(std::lround(x)),
                          geometry->y + static_cast<int>(std::lround(y)));
}

bool PanelSession::ClickAt(double x, double y, unsigned int button)
{
    return MoveToWindow(x, y) && m_input.Click(button);
}

template <typename Condition>
std::optional<PanelSnapshot> PanelSession::WaitFor(Condition condition,
                                                   std::chrono::milliseconds timeout) const
{
    // The condition is tried once before any sleep, so a state that already holds returns without
    // delay.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::optional<PanelSnapshot> panel = Snapshot();
    while (!(panel && condition(*panel)) && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for(PollInterval);
        panel = Snapshot();
    }
    return panel;
}

// The state command's result is ignored here: a failing tool still yields whatever output it
// wrote.
std::string PanelSession::Context()
{
    std::string output;
    DeviceCommand("state", &output);
    const auto panel = Snapshot();
    return "device:\n" + output + "window (" +
           (panel ? "focus " + panel->GetFocus() : std::string("no tree")) + "):\n" +
           (panel ? panel->GetText() : std::string()) + "trace (last lines):\n" +
           Tail(ReadFile(m_folder.GetPath() + "/trace.txt"), 15);
}

} // namespace Orvo::Test
