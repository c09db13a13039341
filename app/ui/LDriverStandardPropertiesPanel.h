#pragma once

#include "app/engine/IDriverStandardProperties.h"
#include "framework/controls/LPanel.h"
#include "framework/notification/LNotificationHandler.h"
#include "framework/utilities/Array.h"

#include <cstdint>

namespace Orvo
{
class LComboBox;
class LLabel;
} // namespace Orvo

namespace Tavik
{

class LBufferSizePanel;
class LSampleRatePanel;

// The parsed clock-source list of the device.
namespace DeviceValue
{

struct ClockSourceID
{
    std::int32_t index;
    std::int32_t kind;
    std::int32_t id;
};

} // namespace DeviceValue

// The panel "panelDriverStandardProperties" and the driver standard properties module of the user
// interface's module tree: shows buffer size, sample rate, clock source, clock status and the
// (hidden) latencies through its children, and writes the user's choices through the main
// control. Until the device is attached it shows none of them and takes no input; a disabled
// control's tooltip says why it is disabled. The latencies stay hidden unless the descriptor's SHOW_LATENCIES
// is "True". Owned by the device view.
class LDriverStandardPropertiesPanel : public Orvo::LPanel, public IDriverStandardProperties
{
public:
    static constexpr const wchar_t* ClassName = L"ControlPanel.Panel.DriverStandardProperties";
    // Offsets of the panel's identifiers from its first one.
    enum Param : std::int32_t
    {
        BufferSizeRange = 0,
        BufferSize = 1,
        SampleRateList = 2,
        SampleRate = 3,
        ClockSource = 4,
        ClockStatus = 5,
        ClockSourceList = 6,
    };
    // A pending clock source that selects nothing unless the first list is longer.
    static constexpr std::int32_t NoPendingClockSource = 20;
    // Create parameter: "True" keeps the latency labels (captions and values) visible.
    static constexpr const wchar_t* ShowLatenciesParameter = L"SHOW_LATENCIES";

    LDriverStandardPropertiesPanel(Orvo::LControl* parent, const Orvo::StringW& name);

    static Orvo::RCPtr<Orvo::LControl> Create(const Orvo::RCPtr<Orvo::LControl>& parent,
                                              const Orvo::RCPtr<Orvo::LControlDescriptor>& descriptor);
    // The string-table entry shown for a clock kind code, or null for an unknown code.
    static const wchar_t* GetClockSourceTextID(std::int32_t kind);

    Orvo::HRESULT Receive(Orvo::LNotificationDistributor* sender, Orvo::LNotification* notification) override;
    Orvo::HRESULT SetParamValueLocal(std::int32_t id, const Orvo::Variant& value) override;

    // Whether the device is there: without it the panel shows none of its values and takes no
    // input; a device that comes back has every value announced again.
    void SetAttached(bool attached);
    bool IsAttached() const { return m_attached; }

    void ShowClockStatus(std::int32_t status);
    // 0, or E_FAIL at the first unknown kind code, whose row and those after it keep no text.
    Orvo::HRESULT SetClockSources(const Orvo::Variant& list);
    void SelectClockSource(std::int32_t index);

    std::int32_t GetPendingBufferSize() const { return m_pendingBufferSize; }
    bool IsBufferRangeKnown() const { return m_bufferRangeKnown; }
    std::int32_t GetPendingClockSource() const { return m_pendingClockSource; }
    bool IsClockListKnown() const { return m_clockListKnown; }

    void ApplyDescriptor(const Orvo::RCPtr<Orvo::LControlDescriptor>& descriptor) override;

protected:
    void Initialize() override;
    void FinishCreation() override;

private:
    void FindChildren();
    void GiveTextsToBareLabels();
    void ShowLatencyLabels();
    void ShowLatencyUnits();
    void ShowLatencies();
    void ShowNoValues();
    void UpdateEnabled();
    void SetSampleRates(const Orvo::Variant& list);
    // Writes identifier first + offset through the user interface's root module.
    void WriteParam(std::int32_t offset, const Orvo::Variant& value);
    Orvo::HRESULT OnBufferSizeChange(Orvo::LNotificationDistributor* sender,
                                     Orvo::LNotification* notification);
    Orvo::HRESULT OnSampleRateChange(Orvo::LNotificationDistributor* sender,
                                     Orvo::LNotification* notification);
    Orvo::HRESULT OnClockSelection(Orvo::LNotificationDistributor* sender, Orvo::LNotification* notification);
    Orvo::HRESULT OnStreamingStatus(Orvo::LNotificationDistributor* sender,
                                    Orvo::LNotification* notification);

    Orvo::RCPtr<Orvo::LNotificationHandler<LDriverStandardPropertiesPanel>> m_handler;
    Orvo::RCPtr<Orvo::LComboBox> m_clockComboBox;
    Orvo::RCPtr<Orvo::LLabel> m_bufferInfo;
    Orvo::RCPtr<Orvo::LLabel> m_externalAbsent;
    Orvo::RCPtr<Orvo::LLabel> m_rateMismatch;
    Orvo::RCPtr<Orvo::LLabel> m_inputLatencyCaption;
    Orvo::RCPtr<Orvo::LLabel> m_inputLatency;
    Orvo::RCPtr<Orvo::LLabel> m_outputLatencyCaption;
    Orvo::RCPtr<Orvo::LLabel> m_outputLatency;
    Orvo::RCPtr<Orvo::LLabel> m_roundTripCaption;
    Orvo::RCPtr<Orvo::LLabel> m_roundTripLatency;
    Orvo::RCPtr<LSampleRatePanel> m_sampleRatePanel;
    Orvo::RCPtr<LBufferSizePanel> m_bufferSizePanel;
    std::int32_t m_pendingBufferSize = 0;
    bool m_bufferRangeKnown = false;
    std::int32_t m_pendingClockSource = NoPendingClockSource;
    bool m_clockListKnown = false;
    bool m_externalClock = false;
    bool m_streaming = false;
    bool m_attached = false;
};

} // namespace Tavik
