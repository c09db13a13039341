/*
 * Drives randomized checks of the device panel. PanelStepGenerator makes random steps that either
 * change the simulated device or pick, wheel or switch something on the panel, and Describe turns
 * each step into readable text. FindUntruths compares a snapshot of the panel's controls with the
 * simulator's state and returns one sentence for each control that disagrees; an empty result
 * means the panel matches. Controls are looked up by name, and a hidden control counts as absent,
 * so a skin that leaves a control out is not blamed unless that control is required.
 */
#include "tests/app/model/PanelModel.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace Orvo::Test
{

namespace
{

// The texts the panel is expected to show and offer, in index order; ClockSourceText and the
// generator index into these arrays.
constexpr std::array<const char*, 6> Rates = {"44100", "48000", "88200", "96000", "176400", "192000"};
constexpr std::array<const char*, 7> PowerOfTwoSizes = {"32", "64", "128", "256", "512", "1024", "2048"};
constexpr std::array<const char*, 5> ClockSources = {"Internal", "S/PDIF Coax", "ADAT", "Word Clock",
                                                     "S/PDIF Optical"};

// Formats with no decimals, so 48000.0 becomes "48000" to match the sample-rate combo text.
std::string WholeNumber(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

// Whether a latency text shows the figure: one decimal below 10 ms, whole numbers above.
bool ShowsLatency(const std::optional<std::string>& text, double expected)
{
    // strtod reads the leading number and ignores what follows it, such as a unit; a text that
    // starts with no number fails.
    if (!text.has_value() || text->empty())
        return false;
    char* end = nullptr;
    const double shown = std::strtod(text->c_str(), &end);
    if (end == text->c_str())
        return false;
    // The tolerance covers the display's rounding. An expected 5.33 passes as "5.3" (difference
    // 0.03, limit 0.051), and an expected 12.4 passes as "12" (difference 0.4, limit 0.51).
    const double tolerance = expected < 10 ? 0.051 : 0.51;
    return std::fabs(shown - expected) <= tolerance;
}

bool HasFigure(const std::optional<std::string>& text)
{
    return text.has_value() && text->find_first_of("0123456789") != std::string::npos;
}

class Checker
{
public:
    Checker(const PanelSnapshot& panel, std::vector<std::string>& untruths)
        : m_panel(panel), m_untruths(untruths)
    {
    }

    // Returns null for both a missing and a hidden control, so every check treats them alike.
    const PanelSnapshot::Control* Shown(const std::string& name) const
    {
        const PanelSnapshot::Control* control = m_panel.Find(name);
        return control != nullptr && control->shown ? control : nullptr;
    }

    // Controls a skin may leave out are checked only where it shows them.
    void ExpectText(const std::string& name, const std::string& expected, bool required = false)
    {
        const PanelSnapshot::Control* control = Shown(name);
        if (control == nullptr && !required)
            return;
        // A required control that is missing compares as "(not shown)", which never equals a real
        // value and is always reported.
        const std::string shown = control != nullptr ? control->text.value_or("") : "(not shown)";
        if (shown != expected)
            m_untruths.push_back(name + " shows \"" + shown + "\", the device holds \"" + expected + "\"");
    }

    void ExpectEnabled(const std::string& name, bool enabled, const std::string& why)
    {
        // Enabled state is checked only on controls that are shown.
        const PanelSnapshot::Control* control = Shown(name);
        if (control != nullptr && control->enabled != enabled)
            m_untruths.push_back(name + (enabled ? " is disabled" : " is enabled") + " " + why);
    }

    void ExpectNoValue(const std::string& name)
    {
        const PanelSnapshot::Control* control = Shown(name);
        if (control != nullptr && HasFigure(control->text))
            m_untruths.push_back(name + " shows \"" + *control->text + "\" with no device attached");
    }

    void ExpectShown(const std::string& name, bool shown, const std::string& why)
    {
        // Compares whether the control is visible with whether it should be, and reports either
        // mismatch.
        if ((Shown(name) != nullptr) != shown)
            m_untruths.push_back(name + (shown ? " is hidden" : " is shown") + " " + why);
    }

    void ExpectLatency(const std::string& name, double expected)
    {
        const PanelSnapshot::Control* control = Shown(name);
        if (control != nullptr && !ShowsLatency(control->text, expected))
            m_untruths.push_back(name + " shows \"" + control->text.value_or("") +
                                 "\", the device's latency is " + std::to_string(expected));
    }

private:
    const PanelSnapshot& m_panel;
    std::vector<std::string>& m_untruths;
};

void CheckAttached(Checker& check, const SimulatorState& device)
{
    check.ExpectText("labelStreamingStatus", device.streaming ? "Streaming" : "Not Streaming", true);
    check.ExpectText("comboBoxSampleRate", WholeNumber(device.sampleRate));
    // The rate can be changed only when the device is not streaming, not pinned and on clock
    // source 0. For example, a stopped device on clock source 2 keeps the rate combo disabled.
    const bool rateFree = !device.streaming && device.clockSource == 0 && !device.pinned;
    check.ExpectEnabled("comboBoxSampleRate", rateFree, "while streaming, pinned or on an external clock");
    check.ExpectText("comboBoxClockSource", ClockSourceText(device.clockSource));
    check.ExpectEnabled("comboBoxClockSource", !device.streaming, "while streaming");
    // With linear buffers the size is shown by the slider panel's label; otherwise it is shown by
    // the combo box.
    if (device.linearBuffers)
    {
        check.ExpectText("panelBufferSize/labelValue", std::to_string(device.bufferSize));
        check.ExpectShown("panelBufferSize/slider", true, "with linear buffer sizes");
        check.ExpectEnabled("panelBufferSize/slider", true, "with the device attached");
    }
    else
    {
        check.ExpectText("comboBoxBuffer", std::to_string(device.bufferSize));
        check.ExpectEnabled("comboBoxBuffer", true, "with the device attached");
    }
    // A skin that offers no clock choice shows no clock warnings either.
    if (check.Shown("comboBoxClockSource") != nullptr)
    {
        const std::string status = "for clock status " + std::to_string(device.clockStatus);
        check.ExpectShown("labelClockExternalAbsent", device.clockStatus == 0, status);
        check.ExpectShown("labelClockRateMismatch", device.clockStatus == 2, status);
    }
    check.ExpectLatency("labelInputLatency", device.inputLatency);
    check.ExpectLatency("labelOutputLatency", device.outputLatency);
    // The round-trip figure is expected to be the sum of the input and output latencies.
    check.ExpectLatency("labelRoundTripLatency", device.inputLatency + device.outputLatency);
}

void CheckDetached(Checker& check)
{
    // A detached panel may keep any streaming text except "Streaming", so only that text is
    // reported.
    if (const PanelSnapshot::Control* streaming = check.Shown("labelStreamingStatus");
        streaming != nullptr && streaming->text == "Streaming")
        check.ExpectText("labelStreamingStatus", "Not Streaming");
    for (const char* name :
         {"comboBoxSampleRate", "comboBoxBuffer", "comboBoxClockSource", "panelBufferSize/slider"})
        check.ExpectEnabled(name, false, "with no device attached");
    // With no device attached, none of these may show a digit.
    for (const char* name :
         {"comboBoxSampleRate", "comboBoxBuffer", "comboBoxClockSource", "panelBufferSize/labelValue",
          "labelInputLatency", "labelOutputLatency", "labelRoundTripLatency"})
        check.ExpectNoValue(name);
    check.ExpectShown("labelClockExternalAbsent", false, "with no device attached");
    check.ExpectShown("labelClockRateMismatch", false, "with no device attached");
}

} // namespace

std::string PanelStep::Describe() const
{
    // Keyboard or mouse is named only for picks; the device step shows the simulator command it
    // stands for.
    switch (kind)
    {
    case Kind::Device:
        return "tavik-devicesim " + target;
    case Kind::PickRate:
        return std::string(keyboard ? "keyboard" : "mouse") + ": sample rate " + target;
    case Kind::PickBuffer:
        return std::string(keyboard ? "keyboard" : "mouse") + ": buffer size " + target;
    case Kind::WheelBuffer:
        return "wheel " + std::to_string(amount) + " over the buffer-size slider";
    case Kind::PickClock:
        return std::string(keyboard ? "keyboard" : "mouse") + ": clock source " + target;
    case Kind::SwitchSkin:
        return "Control+D";
    }
    // Reached only if kind holds a value outside the listed cases.
    return "?";
}

PanelStep PanelStepGenerator::DeviceStep()
{
    PanelStep step;
    // Cases 0 to 10 each name one simulator command; any other result falls to the default.
    switch (Below(12))
    {
    case 0:
        step.target = "plug";
        break;
    case 1:
        step.target = "unplug";
        break;
    case 2:
        step.target = "start";
        break;
    case 3:
        step.target = "stop";
        break;
    case 4:
        step.target = std::string("pin ") + Rates[static_cast<std::size_t>(Below(Rates.size()))];
        break;
    case 5:
        step.target = "unpin";
        break;
    case 6:
        step.target = "buffers linear";
        break;
    case 7:
        step.target = "buffers pow2";
        break;
    case 8:
        step.target = "clock " + std::to_string(Below(ClockSources.size()));
        break;
    case 9:
        step.target = Below(2) == 0 ? "external present" : "external absent";
        break;
    case 10:
        step.target = std::string("external rate ") + Rates[static_cast<std::size_t>(Below(Rates.size()))];
        break;
    default:
        // Back to a device a person can change, so picks are not all refused.
        step.target = Below(2) == 0 ? "plug" : "stop";
        break;
    }
    return step;
}

PanelStep PanelStepGenerator::Next()
{
    // Choices below 7 change the device; 7 to 10 pick a rate, 11 to 13 a buffer size, 14 and 15
    // move the wheel, 16 to 18 pick a clock source, and the rest switch skins.
    const int choice = Below(20);
    if (choice < 7)
        return DeviceStep();
    PanelStep step;
    // Drawn for every panel step, though Describe uses it only for picks.
    step.keyboard = Below(2) == 0;
    if (choice < 11)
    {
        step.kind = PanelStep::Kind::PickRate;
        step.target = Rates[static_cast<std::size_t>(Below(Rates.size()))];
    }
    else if (choice < 14)
    {
        step.kind = PanelStep::Kind::PickBuffer;
        step.target = PowerOfTwoSizes[static_cast<std::size_t>(Below(PowerOfTwoSizes.size()))];
    }
    else if (choice < 16)
    {
        step.kind = PanelStep::Kind::WheelBuffer;
        // The sign is drawn first and the size next, so the amount is 1 + Below(3) or its
        // negative.
        step.amount = Below(2) == 0 ? 1 + Below(3) : -1 - Below(3);
    }
    else if (choice < 19)
    {
        step.kind = PanelStep::Kind::PickClock;
        step.target = ClockSources[static_cast<std::size_t>(Below(ClockSources.size()))];
    }
    else
    {
        step.kind = PanelStep::Kind::SwitchSkin;
    }
    return step;
}

std::vector<PanelStep> PanelStepGenerator::Make(int count)
{
    std::vector<PanelStep> steps;
    // Each step is drawn independently of the ones before it.
    for (int i = 0; i < count; ++i)
        steps.push_back(Next());
    return steps;
}

std::string ClockSourceText(int index)
{
    // An index outside the array yields "?", which no combo text matches.
    return index >= 0 && static_cast<std::size_t>(index) < ClockSources.size()
               ? ClockSources[static_cast<std::size_t>(index)]
               : std::string("?");
}

std::vector<std::string> FindUntruths(const PanelSnapshot& panel, const SimulatorState& device)
{
    std::vector<std::string> untruths;
    Checker check(panel, untruths);
    // The attached label is required, so a skin without it is still reported.
    check.ExpectText("labelAttachedState", device.attached ? "Hardware Connected" : "Hardware Not Connected",
                     true);
    if (device.attached)
        CheckAttached(check, device);
    else
        CheckDetached(check);
    return untruths;
}

} // namespace Orvo::Test
