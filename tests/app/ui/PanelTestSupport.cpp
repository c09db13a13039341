/*
 * Implements the panel fixture. Its constructor points the environment, the registry store and the
 * font measurement at test-owned objects, and it answers message boxes with 1 while recording
 * them. The destructor restores the store folder and the renderer. Start registers the embedded
 * resources, starts the application and creates the main control. Stop releases them and the
 * notification center manager in that order, and Restart chains the two. Notifications posted
 * meanwhile wait until Drain or DrainUntil processes the default center's queue. The accessors
 * find controls by their skin names and dereference the result unchecked.
 */
#include "tests/app/ui/PanelTestSupport.h"

#include "app/engine/LRootModuleEngine.h"
#include "app/ui/ShownStateTrace.h"
#include "framework/controlbase/LControlFactory.h"
#include "framework/controls/LListBox.h"
#include "framework/notification/LNotification.h"
#include "framework/notification/LNotificationCenter.h"
#include "framework/notification/LNotificationCenterManager.h"
#include "framework/notification/NotificationIds.h"
#include "framework/objectbase/LHolder.h"
#include "framework/objectbase/LPair.h"
#include "framework/renderer/LFont.h"
#include "framework/utilities/LRegistryKey.h"
#include "framework/utilities/ResourceCatalog.h"
#include "framework/utilities/StringConversion.h"
#include "resources/EmbeddedResources.h"
#include "tests/support/ChildProcess.h"

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>

using namespace Orvo;

namespace Tavik::UiTest
{

// Every notification is counted. Only a double or long parameter adds a value (a long is widened
// to double), so count can exceed values.size().
HRESULT SentLog::Receive(LNotificationDistributor*, LNotification* notification)
{
    ++count;
    if (const auto* rate = notification->GetParameterAs<LHolder<double>>())
        values.push_back(rate->GetValue());
    else if (const auto* size = notification->GetParameterAs<LHolder<long>>())
        values.push_back(static_cast<double>(size->GetValue()));
    return S_OK;
}

// Members initialise in declaration order, so m_folder exists before its path builds the
// environment variables.
PanelFixture::PanelFixture()
    : m_environment({{"TAVIK_SIM_DIR", m_folder.GetPath() + "/sim"},
                     {"XDG_CONFIG_HOME", m_folder.GetPath() + "/config"},
                     {"XDG_DATA_HOME", m_folder.GetPath() + "/data"},
                     {"XDG_STATE_HOME", m_folder.GetPath() + "/state"}}),
      m_previousStoreFolder(LRegistryKey::GetStoreFolder()),
      m_presenter(
          [this](const Platform::MessageBox::Request& request)
          {
              // Returning 1 answers every box the same way, whatever buttons its flags ask for.
              m_boxes.push_back(request);
              return 1;
          })
{
    LRegistryKey::SetStoreFolder(m_folder.GetPath());
    LFont::SetMeasurementRenderer(m_measurer.Get());
}

PanelFixture::~PanelFixture()
{
    // Logs are unregistered before Stop releases the controls they listen to.
    for (const RCPtr<SentLog>& log : m_logs)
        log->UnregisterFromAll();
    Stop();
    LFont::SetMeasurementRenderer(nullptr);
    LRegistryKey::SetStoreFolder(m_previousStoreFolder);
}

// Opening the stream truncates the file, so each call replaces the whole store.
void PanelFixture::WriteRegistry(const std::string& keys)
{
    std::ofstream store(LRegistryKey::GetStoreFile(LRegistryKey::LocalMachine));
    store << "orvo-registry-store 1\n" << keys;
}

void PanelFixture::Start()
{
    ResourceCatalog::Register(EmbeddedResources());
    const auto factory = MakeRC<LControlFactory>(L"Tavik");
    ASSERT_GE(factory->LoadResources(LControlFactory::ResourceBase, 0x0409), 0);
    m_application = MakeRC<LApplication>(factory, factory->GetApplicationStringTable(), StringW(), nullptr);
    ASSERT_EQ(m_application->RunApplicationStartup(), S_OK);
    m_main = RCPtr<LMainControl>(dynamic_cast<LMainControl*>(
        factory->CreateTopLevelControl(m_application->GetMainControlName(), nullptr).Get()));
    ASSERT_NE(m_main, nullptr);
}

// Both steps are guarded by null checks, so Stop can run again from Restart and then from the
// destructor.
void PanelFixture::Stop()
{
    if (m_main != nullptr)
        m_main->ReleaseInternalReferences();
    m_main = nullptr;
    if (m_application != nullptr)
        m_application->Shutdown();
    m_application = nullptr;
    LNotificationCenterManager::ReleaseInstance();
}

void PanelFixture::Restart()
{
    Stop();
    Start();
}

// Passes stop at the first Process call that returns false, or after 10.
void PanelFixture::Drain()
{
    // What the delivered notifications post in turn is delivered too, as further idle passes would.
    for (int pass = 0; pass < 10 && LNotificationCenterManager::GetDefaultCenter()->Process(false); ++pass)
    {
    }
}

bool PanelFixture::DeviceSim(const std::vector<std::string>& arguments)
{
    // Only an exit code of 0 within 10 seconds counts as success.
    std::vector<std::string> command = {ORVO_BIN_DIR "/tavik-devicesim"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    Orvo::Test::ChildProcess tool(command);
    return tool.WaitForExit(std::chrono::seconds(10)) == 0;
}

// done is tested before each pause, so a condition that already holds returns true without
// draining. Otherwise the loop sleeps 5 ms, drains, and gives up after 5 seconds.
bool PanelFixture::DrainUntil(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Drain();
    }
    return true;
}

void PanelFixture::Announce(std::int32_t index, const Variant& value)
{
    // The index is converted to unsigned, so -1 arrives as 4294967295.
    const auto change = MakeRC<LPair<unsigned int, Variant>>(static_cast<unsigned int>(index), value);
    LNotificationCenterManager::GetDefaultCenter()->Distribute(
        LNotification::Create(Nid::ParamModuleStateChange, change.Get()).Get());
}

RCPtr<SentLog> PanelFixture::Listen(LNotificationDistributor* source, const wchar_t* identifier)
{
    auto log = MakeRC<SentLog>();
    // A failed registration is only a non-fatal expectation, and the log is kept anyway.
    EXPECT_NE(log->Register(source, identifier), nullptr);
    m_logs.push_back(log);
    return log;
}

LDeviceView& PanelFixture::View()
{
    return *m_main->FindChild<LDeviceView>(L"viewDevice");
}

LDriverStandardPropertiesPanel& PanelFixture::Properties()
{
    return *View().FindChild<LDriverStandardPropertiesPanel>(L"panelDriverStandardProperties");
}

LSampleRatePanel& PanelFixture::Rates()
{
    return *Properties().FindChild<LSampleRatePanel>(L"panelSampleRate");
}

LBufferSizePanel& PanelFixture::Buffers()
{
    return *Properties().FindChild<LBufferSizePanel>(L"panelBufferSize");
}

LComboBox& PanelFixture::ClockComboBox()
{
    return *Properties().FindChild<LComboBox>(L"comboBoxClockSource");
}

LComboBox& PanelFixture::RateComboBox()
{
    return *Rates().FindChild<LComboBox>(L"comboBoxSampleRate");
}

LComboBox& PanelFixture::SizeComboBox()
{
    return *Buffers().FindChild<LComboBox>(L"comboBoxBuffer");
}

std::string PanelFixture::Shown(const LControl& control)
{
    return ShownStateTrace::Describe(control);
}

std::vector<std::string> PanelFixture::Rows(LComboBox& comboBox)
{
    std::vector<std::string> rows;
    const LListBox* list = comboBox.GetListBox();
    // A combo box with no list box yields no rows.
    for (std::int32_t i = 0; list != nullptr && i < list->GetItemCount(); ++i)
        rows.push_back(Narrow(list->GetItemText(i)));
    return rows;
}

std::string PanelFixture::Text(const LControl& control)
{
    return Narrow(control.GetLabel());
}

LLabel& PanelFixture::Label(const wchar_t* name)
{
    // Parents are searched in this order, and the first label with the name wins.
    for (const LControl* parent : {static_cast<LControl*>(&View()), static_cast<LControl*>(&Properties()),
                                   static_cast<LControl*>(&Buffers()), static_cast<LControl*>(&Rates())})
    {
        if (LLabel* label = parent->FindChild<LLabel>(name))
            return *label;
    }
    throw std::logic_error("the panel has no label " + Narrow(StringW(name)));
}

// The engine's return code is not checked; the caller gets whatever the engine left in the
// default-constructed Variant.
Variant PanelFixture::DeviceValue(std::int32_t index)
{
    Variant value;
    m_application->GetEngine()->GetParamValueRel(index, value);
    return value;
}

} // namespace Tavik::UiTest
