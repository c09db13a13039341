/*
 * Maps the device's driver standard properties onto the panel's children. Parameter values arrive
 * through SetParamValueLocal. User changes from the buffer-size and sample-rate panels and the
 * clock combo box go back out through WriteParam to the root module, and the global streaming
 * status comes from the default notification center. A buffer size or clock source that arrives
 * before its range or list is held as pending and applied once that arrives. Attachment, streaming
 * and external-clock state feed UpdateEnabled, and Initialize leaves the panel empty and held as
 * not attached until SetAttached(true).
 */
#include "app/ui/LDriverStandardPropertiesPanel.h"

#include "app/engine/IRootModule.h"
#include "app/engine/LRootModuleEngine.h"
#include "app/ui/LBufferSizePanel.h"
#include "app/ui/LSampleRatePanel.h"
#include "app/ui/PanelServices.h"
#include "framework/controls/LComboBox.h"
#include "framework/controls/LLabel.h"
#include "framework/controls/LListBox.h"
#include "framework/notification/LNotificationCenter.h"
#include "framework/notification/LNotificationCenterManager.h"
#include "framework/notification/NotificationIds.h"
#include "framework/objectbase/LHolder.h"
#include "framework/utilities/ListLayout.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

using namespace Orvo;

namespace Tavik
{

namespace
{

// Names passed with each CheckResult and FindRequiredChild call so a failing step can be
// identified; Owner is passed to each FindRequiredChild call.
constexpr const char* InitializeName = "Orvo::LDriverStandardPropertiesPanel::Initialize";
constexpr const char* SourceName = "UI\\Common\\DriverStandardPropertiesPanel";
constexpr const char* Owner = "LDriverStandardPropertiesPanel";

// Pairs a clock kind code with the string-table entry shown for it.
struct ClockKind
{
    std::int32_t code;
    const wchar_t* textID;
};

// The connectors a clock can come from, by the four-character code the device reports.
constexpr ClockKind ClockKinds[] = {
    {0, L"CLOCK_SOURCE_INTERNAL"},
    {0x73706466, L"CLOCK_SOURCE_SPDIF"},         // spdf
    {0x7370646F, L"CLOCK_SOURCE_SPDIF_OPTICAL"}, // spdo
    {0x77726463, L"CLOCK_SOURCE_WORDCLOCK"},     // wrdc
    {0x6164746F, L"CLOCK_SOURCE_ADAT"},          // adto
    {0x61647439, L"CLOCK_SOURCE_ADAT"},          // adt9
    {0x61736275, L"CLOCK_SOURCE_AES"},           // asbu
};

} // namespace

LDriverStandardPropertiesPanel::LDriverStandardPropertiesPanel(LControl* parent, const StringW& name)
    : LPanel(parent, name)
{
}

RCPtr<LControl> LDriverStandardPropertiesPanel::Create(const RCPtr<LControl>& parent,
                                                       const RCPtr<LControlDescriptor>& descriptor)
{
    return LControl::Create<LDriverStandardPropertiesPanel>(parent, descriptor);
}

const wchar_t* LDriverStandardPropertiesPanel::GetClockSourceTextID(std::int32_t kind)
{
    // Linear search in table order that returns the first match. Code 0 is the internal clock, and
    // two different ADAT codes share one text entry.
    for (const ClockKind& clockKind : ClockKinds)
    {
        if (clockKind.code == kind)
            return clockKind.textID;
    }
    return nullptr;
}

void LDriverStandardPropertiesPanel::Initialize()
{
    LPanel::Initialize();
    m_handler = MakeRC<LNotificationHandler<LDriverStandardPropertiesPanel>>(this);
    // As in the device view, a missing child or failed registration throws runtime_error. The
    // catch skips the remaining registrations, but the panel still gets its texts, latency
    // visibility, empty values and enabled state.
    try
    {
        FindChildren();
        CheckResult(m_handler->Register(&LDriverStandardPropertiesPanel::OnBufferSizeChange,
                                        m_bufferSizePanel.Get(), Nid::BufferSizeChange),
                    {InitializeName, SourceName, 76});
        CheckResult(m_handler->Register(&LDriverStandardPropertiesPanel::OnSampleRateChange,
                                        m_sampleRatePanel.Get(), Nid::SampleRateChange),
                    {InitializeName, SourceName, 77});
        CheckResult(m_handler->Register(&LDriverStandardPropertiesPanel::OnClockSelection,
                                        m_clockComboBox.Get(), Nid::SelectionChange),
                    {InitializeName, SourceName, 78});
        const RCPtr<LNotificationCenter> center = LNotificationCenterManager::GetDefaultCenter();
        CheckResult(m_handler->Register(&LDriverStandardPropertiesPanel::OnStreamingStatus, center.Get(),
                                        Nid::GlobalStreamingStatusChanged),
                    {InitializeName, SourceName, 79});
    }
    catch (const std::runtime_error&)
    {
    }
    GiveTextsToBareLabels();
    ShowLatencyLabels();
    // ShowNoValues and UpdateEnabled run while m_attached is still false, so the panel starts
    // empty and its controls are held as not attached.
    ShowNoValues();
    UpdateEnabled();
}

// The latencies are kept current for the device's sake; they are shown only where the skin asks
// for them.
void LDriverStandardPropertiesPanel::ShowLatencyLabels()
{
    // Only the exact text "true" shows the latency labels; any other value hides them.
    const bool shown = GetCreateParameter(ShowLatenciesParameter) == L"true";
    for (LLabel* label : {m_inputLatencyCaption.Get(), m_inputLatency.Get(), m_outputLatencyCaption.Get(),
                          m_outputLatency.Get(), m_roundTripCaption.Get(), m_roundTripLatency.Get()})
    {
        if (label != nullptr)
            label->SetVisible(shown);
    }
    // The units are rechecked after the figures' visibility changes, since they follow it.
    ShowLatencyUnits();
}

// A unit beside no figure reads as a value: the skin's unit labels (a figure's name and "Unit")
// show only with their figures.
void LDriverStandardPropertiesPanel::ShowLatencyUnits()
{
    for (const LLabel* figure : {m_inputLatency.Get(), m_outputLatency.Get(), m_roundTripLatency.Get()})
    {
        if (figure == nullptr)
            continue;
        // For a figure named labelInputLatency the unit is labelInputLatencyUnit. The unit shows
        // only while the figure is visible and has text, and a skin without the unit label is
        // skipped.
        if (LLabel* unit = FindChild<LLabel>(figure->GetName() + L"Unit"))
            unit->SetVisible(figure->GetLayout()->visible && !figure->GetLabel().IsEmpty());
    }
}

// A new skin keeps the children and their shown states; what the panel does not switch itself
// follows the new skin: children it no longer names go, the clock source box is shown or hidden
// as the skin says, and the latencies as its create parameter says.
void LDriverStandardPropertiesPanel::ApplyDescriptor(const RCPtr<LControlDescriptor>& descriptor)
{
    // Captured before the base call. On the first application, made while the panel is not yet
    // created, nothing further is done.
    const bool reapplying = IsCreated();
    LPanel::ApplyDescriptor(descriptor);
    if (!reapplying)
        return;
    // Children are collected first and removed afterwards, so the creation-order list is not
    // changed while it is being iterated.
    std::vector<LControl*> unnamed;
    for (const RCPtr<LControl>& child : GetChildren().GetCreationOrder())
    {
        const auto& named = descriptor->children;
        // A child counts as named when any child descriptor of the new descriptor carries its
        // name.
        if (std::none_of(named.begin(), named.end(),
                         [&child](const LControlDescriptor* childDescriptor)
                         { return childDescriptor->name == child->GetName(); }))
            unnamed.push_back(child.Get());
    }
    for (LControl* child : unnamed)
        RemoveChild(child);
    // Only the clock combo box takes its visibility from its descriptor's layout; the step is
    // skipped when the box has no descriptor or no layout.
    if (m_clockComboBox != nullptr && m_clockComboBox->GetDescriptor() &&
        m_clockComboBox->GetDescriptor()->layout)
        m_clockComboBox->SetVisible(m_clockComboBox->GetDescriptor()->layout->visible);
    ShowLatencyLabels();
}

// The warnings and captions are the panel's own words: a skin that shows them need not repeat
// them, and one that gives its own text keeps it.
void LDriverStandardPropertiesPanel::GiveTextsToBareLabels()
{
    const std::pair<LLabel*, const wchar_t*> texts[] = {
        {m_externalAbsent.Get(), L"CLOCK_WARNING_EXTERNAL_ABSENT"},
        {m_rateMismatch.Get(), L"CLOCK_WARNING_RATE_MISMATCH"},
        {m_inputLatencyCaption.Get(), L"LATENCY_INPUT"},
        {m_outputLatencyCaption.Get(), L"LATENCY_OUTPUT"},
        {m_roundTripCaption.Get(), L"LATENCY_ROUND_TRIP"},
    };
    for (const auto& [label, id] : texts)
    {
        // Only empty labels get the string-table text, so a skin's own text survives; a label the
        // skin lacks is skipped.
        if (label != nullptr && label->GetLabel().IsEmpty())
            label->SetText(PanelServices::GetText(id));
    }
}

void LDriverStandardPropertiesPanel::FindChildren()
{
    using PanelServices::FindRequiredChild;
    m_clockComboBox =
        FindRequiredChild<LComboBox>(*this, Owner, L"comboBoxClockSource", {InitializeName, SourceName, 40});
    m_bufferSizePanel = FindRequiredChild<LBufferSizePanel>(*this, Owner, L"panelBufferSize",
                                                            {InitializeName, SourceName, 43});
    m_sampleRatePanel = FindRequiredChild<LSampleRatePanel>(*this, Owner, L"panelSampleRate",
                                                            {InitializeName, SourceName, 46});
    const std::pair<RCPtr<LLabel>*, const wchar_t*> labels[] = {
        {&m_bufferInfo, L"labelBufferInfo"},
        {&m_externalAbsent, L"labelClockExternalAbsent"},
        {&m_rateMismatch, L"labelClockRateMismatch"},
        {&m_inputLatencyCaption, L"labelInputLatencyLabel"},
        {&m_inputLatency, L"labelInputLatency"},
        {&m_outputLatencyCaption, L"labelOutputLatencyLabel"},
        {&m_outputLatency, L"labelOutputLatency"},
        {&m_roundTripCaption, L"labelRoundTripLatencyLabel"},
        {&m_roundTripLatency, L"labelRoundTripLatency"},
    };
    // The check numbers continue the step of 3 from 40, 43 and 46. labelBufferInfo gets 49,
    // labelClockExternalAbsent gets 52, and the ninth label, labelRoundTripLatency, gets 73.
    int line = 49;
    for (const auto& [label, name] : labels)
    {
        *label = FindRequiredChild<LLabel>(*this, Owner, name, {InitializeName, SourceName, line});
        line += 3;
    }
}

// The clock status is shown once the device is known to be there and announces it.
void LDriverStandardPropertiesPanel::FinishCreation()
{
    // The buffer info label is made visible only after the base has finished creation.
    LPanel::FinishCreation();
    if (m_bufferInfo != nullptr)
        m_bufferInfo->SetVisible(true);
}

void LDriverStandardPropertiesPanel::SetAttached(bool attached)
{
    // Detaching clears every shown value. Attaching only lifts the hold, and the values reappear
    // as the device announces them again.
    m_attached = attached;
    if (!attached)
        ShowNoValues();
    UpdateEnabled();
}

// What the panel showed belongs to a device that is gone: nothing of it may stay, as it would
// read as the device's.
void LDriverStandardPropertiesPanel::ShowNoValues()
{
    if (m_sampleRatePanel != nullptr)
        m_sampleRatePanel->ShowNoRates();
    if (m_bufferSizePanel != nullptr)
        m_bufferSizePanel->ShowNoSize();
    if (m_clockComboBox != nullptr)
    {
        // With the selection at -1 and the edit text cleared, no old clock name stays in the box.
        m_clockComboBox->SetSelection(-1);
        m_clockComboBox->SetText(StringW());
    }
    for (LLabel* label : {m_inputLatency.Get(), m_outputLatency.Get(), m_roundTripLatency.Get()})
    {
        if (label != nullptr)
            label->SetText(StringW());
    }
    // The now-empty figures hide their units.
    ShowLatencyUnits();
    for (LLabel* warning : {m_externalAbsent.Get(), m_rateMismatch.Get()})
    {
        if (warning != nullptr)
            warning->SetVisible(false);
    }
    // Clearing these lifts the streaming and external-clock holds, so a later UpdateEnabled holds
    // the controls only for attachment.
    m_externalClock = false;
    m_streaming = false;
}

HRESULT LDriverStandardPropertiesPanel::Receive(LNotificationDistributor* sender, LNotification* notification)
{
    // Without a handler the notification goes straight to the base. Any dispatch result other than
    // S_OK ends handling here.
    const HRESULT result = m_handler ? m_handler->Dispatch(sender, notification) : S_OK;
    if (result != S_OK)
        return result;
    return LPanel::Receive(sender, notification);
}

HRESULT LDriverStandardPropertiesPanel::SetParamValueLocal(std::int32_t id, const Variant& value)
{
    switch (RelativeParamID(id, GetFirstParamID()))
    {
    case BufferSizeRange:
        // A buffer size that came earlier is applied when a range is accepted with a non-negative
        // result, but only on the first accepted range and only when that size is positive.
        // m_bufferRangeKnown is set only here, and only with a buffer-size panel present, which
        // the BufferSize case relies on when it calls the panel without a check.
        if (m_bufferSizePanel != nullptr && m_bufferSizePanel->SetBufferSizeRange(value) >= 0)
        {
            if (!m_bufferRangeKnown && m_pendingBufferSize > 0)
                m_bufferSizePanel->SetBufferSize(m_pendingBufferSize);
            m_bufferRangeKnown = true;
        }
        break;
    case BufferSize:
        // Before any range is known the size is only stored. The latencies are re-read from the
        // engine either way.
        if (m_bufferRangeKnown)
            m_bufferSizePanel->SetBufferSize(value.ToInt32());
        else
            m_pendingBufferSize = value.ToInt32();
        ShowLatencies();
        break;
    case SampleRateList:
        SetSampleRates(value);
        break;
    case SampleRate:
        if (m_sampleRatePanel != nullptr)
            m_sampleRatePanel->SetSampleRate(value.ToDouble());
        ShowLatencies();
        // The new rate is also sent on as SampleRateChanged, with the rate held in the
        // notification's parameter.
        SendNotification(Nid::SampleRateChanged, MakeRC<LHolder<double>>(value.ToDouble()).Get());
        break;
    case ClockSource:
        // Uses the same pending scheme as the buffer size: an index that arrives before the clock
        // list is stored until SetClockSources succeeds.
        if (m_clockListKnown)
            SelectClockSource(value.ToInt32());
        else
            m_pendingClockSource = value.ToInt32();
        break;
    case ClockStatus:
        ShowClockStatus(value.ToInt32());
        break;
    case ClockSourceList:
        if (SetClockSources(value) >= 0)
        {
            // The pending index is applied only on the first successful list and only when it is a
            // row of that list. The default NoPendingClockSource of 20 therefore selects nothing
            // unless the list has at least 21 rows.
            if (!m_clockListKnown && m_pendingClockSource >= 0 && m_clockComboBox != nullptr &&
                m_clockComboBox->GetListBox() != nullptr &&
                m_pendingClockSource < m_clockComboBox->GetListBox()->GetItemCount())
                SelectClockSource(m_pendingClockSource);
            m_clockListKnown = true;
        }
        break;
    default:
        // Unknown offsets throw logic_error.
        Throw<std::logic_error>(
            {"Orvo::LDriverStandardPropertiesPanel::SetParamValueLocal", SourceName, 338});
    }
    return S_OK;
}

// The list holds the current index, the locked index (none when past the rates) and the rates.
void LDriverStandardPropertiesPanel::SetSampleRates(const Variant& list)
{
    // Elements 0 and 1 are the two indices, so a list of 5 elements holds 3 rates at elements 2 to
    // 4.
    const std::int32_t count = ListLayout::GetCount(list) - 2;
    Array<double> rates;
    for (std::int32_t i = 0; i < count; ++i)
        rates.Add(ListLayout::GetElement(list, i + 2).ToDouble());
    const std::int32_t current = ListLayout::GetElement(list, 0).ToInt32();
    const std::int32_t pinned = ListLayout::GetElement(list, 1).ToInt32();
    // The unsigned comparison makes any negative locked index count as past the rates. With 3
    // rates, a locked index of 1 selects rate 1 and locks it, while -1 or 3 leaves the list
    // unlocked and selects the current index.
    const bool locked = static_cast<std::uint32_t>(pinned) < static_cast<std::uint32_t>(count);
    if (m_sampleRatePanel != nullptr)
        m_sampleRatePanel->SetSampleRates(rates, locked ? pinned : current, locked);
}

// The round trip adds the figures as the device gives them, before either is rounded.
void LDriverStandardPropertiesPanel::ShowLatencies()
{
    // Without an engine the figures keep their last text.
    LRootModuleEngine* engine = PanelServices::GetEngine();
    if (engine == nullptr)
        return;
    Variant latencies;
    engine->GetParamValueRel(IRootModule::LatenciesParamOffset, latencies);
    // Only a two-element list counts as known; otherwise all three figures are cleared. With an
    // input of 2.4 and an output of 3.3, the round trip is formatted from 5.7.
    const bool known = latencies.GetKind() == VariantKind::List && ListLayout::GetCount(latencies) == 2;
    const double input = ListLayout::GetElement(latencies, 0).ToDouble();
    const double output = ListLayout::GetElement(latencies, 1).ToDouble();
    const std::pair<LLabel*, double> shown[] = {{m_inputLatency.Get(), input},
                                                {m_outputLatency.Get(), output},
                                                {m_roundTripLatency.Get(), input + output}};
    for (const auto& [label, latency] : shown)
    {
        if (label != nullptr)
            label->SetText(known ? PanelServices::FormatLatency(latency) : StringW());
    }
    ShowLatencyUnits();
}

void LDriverStandardPropertiesPanel::SelectClockSource(std::int32_t index)
{
    if (m_clockComboBox != nullptr)
        m_clockComboBox->SetSelection(index);
    // Row 0 counts as the internal clock and every other row as external; the sample-rate panel
    // and UpdateEnabled both use this.
    m_externalClock = index != 0;
    if (m_sampleRatePanel != nullptr)
        m_sampleRatePanel->SetExternalClock(m_externalClock);
    UpdateEnabled();
}

// Without the device nothing can be set; a running stream holds the rate and the clock, and an
// external clock sets the rate.
void LDriverStandardPropertiesPanel::UpdateEnabled()
{
    namespace Reason = PanelServices::DisabledReason;
    // Not attached takes precedence over streaming, so a detached device that was streaming is
    // held as not attached.
    const wchar_t* held = !m_attached ? Reason::NotAttached : m_streaming ? Reason::Streaming : nullptr;
    if (m_sampleRatePanel != nullptr)
        m_sampleRatePanel->SetHold(held != nullptr   ? held
                                   : m_externalClock ? Reason::ExternalClock
                                                     : nullptr);
    PanelServices::HoldControl(m_clockComboBox.Get(), held);
    if (m_bufferSizePanel != nullptr)
        m_bufferSizePanel->SetHold(m_attached ? nullptr : Reason::NotAttached);
}

void LDriverStandardPropertiesPanel::ShowClockStatus(std::int32_t status)
{
    bool absentShown = false;
    bool mismatchShown = false;
    // Status 0 shows the absent-external-clock warning, 2 the rate-mismatch warning, and 1
    // neither. Any other status returns early and leaves both warnings as they were.
    switch (status)
    {
    case 0:
        absentShown = true;
        break;
    case 1:
        break;
    case 2:
        mismatchShown = true;
        break;
    default:
        return;
    }
    if (m_externalAbsent != nullptr)
        m_externalAbsent->SetVisible(absentShown);
    if (m_rateMismatch != nullptr)
        m_rateMismatch->SetVisible(mismatchShown);
}

HRESULT LDriverStandardPropertiesPanel::SetClockSources(const Variant& list)
{
    // A value that is not a list gives zero rows, which empties the combo box.
    const std::int32_t count = list.GetKind() == VariantKind::List ? ListLayout::GetCount(list) : 0;
    if (m_clockComboBox != nullptr)
        m_clockComboBox->SetItemCount(count);
    Array<DeviceValue::ClockSourceID> sources;
    for (std::int32_t i = 0; i < count; ++i)
    {
        // Each entry is itself a list of kind code and id, and the row index is the entry's
        // position.
        const Variant entry = ListLayout::GetElement(list, i);
        sources.Add(
            {i, ListLayout::GetElement(entry, 0).ToInt32(), ListLayout::GetElement(entry, 1).ToInt32()});
    }
    for (const DeviceValue::ClockSourceID& source : sources)
    {
        const wchar_t* textID = GetClockSourceTextID(source.kind);
        if (textID == nullptr)
            return E_FAIL;
        // Rows get their text in list order, so an unknown code stops at its own row and leaves
        // the earlier rows named.
        if (m_clockComboBox != nullptr && m_clockComboBox->GetListBox() != nullptr)
            m_clockComboBox->GetListBox()->SetItemText(source.index, PanelServices::GetText(textID));
    }
    return S_OK;
}

void LDriverStandardPropertiesPanel::WriteParam(std::int32_t offset, const Variant& value)
{
    // Walks to the topmost ancestor; when that ancestor is not a root module, the value is not
    // written.
    LControl* top = this;
    while (top->GetParent() != nullptr)
        top = top->GetParent();
    if (auto* root = dynamic_cast<IRootModule*>(top))
        root->NotifyParamValueChanged(
            root->GetFirstParamID() + IDevice::DriverStandardPropertiesOffset + offset, value);
}

HRESULT LDriverStandardPropertiesPanel::OnBufferSizeChange(LNotificationDistributor*,
                                                           LNotification* notification)
{
    // A parameter that is not a long holder is ignored, and the long is narrowed to 32 bits.
    if (const auto* size = notification->GetParameterAs<LHolder<long>>())
        WriteParam(BufferSize, Variant(static_cast<std::int32_t>(size->GetValue())));
    return S_FALSE;
}

HRESULT LDriverStandardPropertiesPanel::OnSampleRateChange(LNotificationDistributor*,
                                                           LNotification* notification)
{
    if (const auto* rate = notification->GetParameterAs<LHolder<double>>())
        WriteParam(SampleRate, Variant(rate->GetValue()));
    return S_FALSE;
}

HRESULT LDriverStandardPropertiesPanel::OnClockSelection(LNotificationDistributor*, LNotification*)
{
    // The combo box's selected index is written as the clock source, the same kind of index
    // SelectClockSource takes.
    if (m_clockComboBox != nullptr)
        WriteParam(ClockSource, Variant(m_clockComboBox->GetSelection()));
    return S_FALSE;
}

HRESULT LDriverStandardPropertiesPanel::OnStreamingStatus(LNotificationDistributor*,
                                                          LNotification* notification)
{
    // A running stream holds the sample-rate and clock controls through UpdateEnabled; a parameter
    // of another type is ignored.
    if (const auto* streaming = notification->GetParameterAs<LHolder<bool>>())
    {
        m_streaming = streaming->GetValue();
        UpdateEnabled();
    }
    return S_FALSE;
}

} // namespace Tavik
