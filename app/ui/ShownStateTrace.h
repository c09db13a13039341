#pragma once

#include "framework/controlbase/LControl.h"

#include <map>
#include <string>

namespace Tavik
{

// What the panel shows of the device, written to the trace one line per control whose text or
// state changed since the last look:
//
//   Shown <control>: "<text>" <enabled|disabled|hidden>[ (<why disabled>)]
//
// so that a test driving the real program can compare the window with the device from the
// program's standard error: the last line of a control is what the window shows now. The
// application looks after every idle pass; the controls are found by name, in either skin.
class ShownStateTrace
{
public:
    static constexpr const wchar_t* Controls[] = {
        L"labelAttachedState",
        L"labelStreamingStatus",
        L"comboBoxSampleRate",
        L"comboBoxBuffer",
        L"labelValue",
        L"slider",
        L"comboBoxClockSource",
        L"labelClockExternalAbsent",
        L"labelClockRateMismatch",
        L"labelInputLatency",
        L"labelOutputLatency",
        L"labelRoundTripLatency",
    };

    // Traces what changed under `root`, the main control.
    void Update(const Orvo::LControl& root);
    // The line's text after "Shown <control>: " for a control as it is now.
    static std::string Describe(const Orvo::LControl& control);

private:
    std::map<std::wstring, std::string> m_traced;
};

} // namespace Tavik
