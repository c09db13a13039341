#include "libs/deviceinterface/SimulatorSession.h"

#include "libs/deviceinterface/ControlProtocol.h"

#include <cstring>

namespace DeviceSim
{

namespace
{

QUOR_DeviceDescription MakeDescription()
{
    // Tag, layout version, device index and serial number; the host treats it as opaque.
    QUOR_DeviceDescription description{};
    const char tag[8] = {'T', 'A', 'V', 'I', 'K', 'S', 'I', 'M'};
    const uint32_t layoutVersion = 1;
    const uint32_t index = 0;
    const char serial[] = "SIM-000001";
    std::memcpy(description.bytes, tag, sizeof tag);
    std::memcpy(description.bytes + 8, &layoutVersion, sizeof layoutVersion);
    std::memcpy(description.bytes + 12, &index, sizeof index);
    std::memcpy(description.bytes + 16, serial, sizeof serial);
    return description;
}

} // namespace

SimulatorSession::SimulatorSession(const SimulatorPaths& paths)
    : m_device(DeviceStateFile(paths.stateFile).Load()), m_saver(DeviceStateFile(paths.stateFile)),
      m_server(paths.socketFile, [this](std::string_view line) { return ExecuteCommand(line); })
{
    m_saver.Start();
    m_reporter.Start();
    // Without a socket (another simulator serves this user) the device still works for its host.
    m_server.Start();
}

SimulatorSession::~SimulatorSession()
{
    Shutdown();
}

bool SimulatorSession::Shutdown()
{
    if (IsOnReportingThread())
        return false;
    m_server.Stop();
    m_reporter.Stop();
    m_saver.Stop();
    return true;
}

const QUOR_DeviceDescription& SimulatorSession::GetDescription()
{
    static const QUOR_DeviceDescription description = MakeDescription();
    return description;
}

bool SimulatorSession::Describes(const QUOR_DeviceDescription* desc)
{
    return desc != nullptr && std::memcmp(desc->bytes, GetDescription().bytes, sizeof desc->bytes) == 0;
}

void SimulatorSession::Connect(QUOR_ReportCallback callback, void* context)
{
    m_reporter.Connect(callback, context, 0);
}

template <typename Change> auto SimulatorSession::Mutate(Change&& change)
{
    std::lock_guard lock(m_deviceMutex);
    const Snapshot before = TakeSnapshot();
    const SimulatedDevice::Settings settingsBefore = m_device.GetCurrentSettings();
    auto result = change(m_device);
    const Snapshot after = TakeSnapshot();

    std::vector<ChangeReporter::Report> reports;
    for (size_t i = 0; i < after.size(); ++i)
        // While unplugged the values are unavailable, not changed: only the attached state goes out.
        if (after[i] != before[i] && !after[i].IsEmpty())
            reports.push_back({SimulatedDevice::ReportedParams[i], after[i]});
    // Under the device lock too, so the saver never sees older settings after newer ones.
    if (!(m_device.GetCurrentSettings() == settingsBefore))
        m_saver.Save(m_device.GetCurrentSettings());
    // Posting under the device lock keeps the reports in the order of the changes.
    m_reporter.Post(std::move(reports));
    return result;
}

DeviceValue SimulatorSession::Read(int32_t id)
{
    std::lock_guard lock(m_deviceMutex);
    return m_device.Read(id);
}

int32_t SimulatorSession::Write(int32_t id, const DeviceValue& value)
{
    return Mutate([&](SimulatedDevice& device) { return device.Write(id, value); });
}

int32_t SimulatorSession::Request(int32_t first, int32_t count)
{
    if (count < 0 || static_cast<int64_t>(first) + count > INT32_MAX)
        return QUOR_E_INVALIDARG;
    std::vector<ChangeReporter::Report> reports;
    std::lock_guard lock(m_deviceMutex);
    for (int32_t id : SimulatedDevice::ReportedParams)
    {
        DeviceValue value = m_device.Read(id);
        if (id >= first && id < first + count && !value.IsEmpty())
            reports.push_back({id, std::move(value)});
    }
    m_reporter.Post(std::move(reports));
    return QUOR_S_OK;
}

std::string SimulatorSession::ExecuteCommand(std::string_view line)
{
    return Mutate([&](SimulatedDevice& device) { return ControlProtocol::Execute(line, device); });
}

SimulatorSession::Snapshot SimulatorSession::TakeSnapshot() const
{
    Snapshot snapshot;
    for (size_t i = 0; i < snapshot.size(); ++i)
        snapshot[i] = m_device.Read(SimulatedDevice::ReportedParams[i]);
    return snapshot;
}

} // namespace DeviceSim
