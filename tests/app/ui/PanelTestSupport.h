#pragma once

#include "app/LApplication.h"
#include "app/ui/LBufferSizePanel.h"
#include "app/ui/LDeviceView.h"
#include "app/ui/LDriverStandardPropertiesPanel.h"
#include "app/ui/LMainControl.h"
#include "app/ui/LSampleRatePanel.h"
#include "framework/controls/LComboBox.h"
#include "framework/controls/LLabel.h"
#include "framework/platform/MessageBox.h"
#include "framework/renderer/LRecordingRenderer.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Tavik::UiTest
{

// Records what one notification identifier carries when a control sends it.
class SentLog : public Orvo::LNotificationClient
{
public:
    Orvo::HRESULT Receive(Orvo::LNotificationDistributor* sender, Orvo::LNotification* notification) override;

    std::vector<double> values;
    std::int32_t count = 0;
};

// The control panel's application started on the program's own skin and string tables, with
// folders, a registry store and a simulated device of the test's own, and its main control tree
// created as the main window would create it. Message boxes are answered with OK and recorded.
class PanelFixture : public ::testing::Test
{
protected:
    PanelFixture();
    ~PanelFixture() override;

    // Writes the registry store's keys after its header line.
    void WriteRegistry(const std::string& keys);
    // Starts the application and creates the main control tree; the engine's announcements wait
    // in the queue until Drain.
    void Start();
    // Releases the tree, the application and its engine, and starts them again.
    void Restart();
    void Stop();
    void Drain();
    // Runs tavik-devicesim against the test's simulated device; true when it succeeded.
    static bool DeviceSim(const std::vector<std::string>& arguments);
    // Delivers the queued announcements until `done` holds; false after a few seconds.
    bool DrainUntil(const std::function<bool()>& done);
    // Hands the main control an announcement as the engine posts it.
    void Announce(std::int32_t index, const Orvo::Variant& value);
    // Records the notification `identifier` of `source`.
    Orvo::RCPtr<SentLog> Listen(Orvo::LNotificationDistributor* source, const wchar_t* identifier);

    LMainControl& Main() { return *m_main; }
    LDeviceView& View();
    LDriverStandardPropertiesPanel& Properties();
    LSampleRatePanel& Rates();
    LBufferSizePanel& Buffers();
    Orvo::LComboBox& ClockComboBox();
    Orvo::LComboBox& RateComboBox();
    Orvo::LComboBox& SizeComboBox();
    // What the program's trace says the control shows: its text and state, and why it is disabled.
    static std::string Shown(const Orvo::LControl& control);
    // The rows of a combo box's list.
    static std::vector<std::string> Rows(Orvo::LComboBox& comboBox);
    static std::string Text(const Orvo::LControl& control);
    // Whether the panel shows the control, whatever size the skin gives it (the clock-status
    // labels have no text and so no size).
    static bool IsShown(const Orvo::LControl& control) { return control.GetLayout()->visible; }
    // A label of the device view or of one of its panels.
    Orvo::LLabel& Label(const wchar_t* name);
    // The device's value of an identifier relative to the root, read through the engine.
    Orvo::Variant DeviceValue(std::int32_t index);

    Orvo::Test::TemporaryFolder m_folder;
    Orvo::Test::ScopedEnvironment m_environment;
    std::string m_previousStoreFolder;
    std::vector<Orvo::Platform::MessageBox::Request> m_boxes;
    Orvo::Platform::MessageBox::ScopedPresenter m_presenter;
    Orvo::RCPtr<Orvo::LRecordingRenderer> m_measurer = Orvo::MakeRC<Orvo::LRecordingRenderer>();
    Orvo::RCPtr<LApplication> m_application;
    Orvo::RCPtr<LMainControl> m_main;
    std::vector<Orvo::RCPtr<SentLog>> m_logs;
};

} // namespace Tavik::UiTest
