/*
 * Runs a throwaway PipeWire server inside a temporary folder. The constructor points the XDG and
 * D-Bus variables into that folder, creates its run, state and config subfolders and writes
 * pipewire.conf. Start optionally launches a session bus first and waits for its socket, then
 * starts the daemon and, with the bus, WirePlumber. Reads and writes of settings go through
 * pw-metadata on the "settings" metadata, with its output captured in a file under the folder.
 * Each child process sits behind a unique_ptr that StopProcess kills and clears, so a later stop
 * or the destructor finds it already gone.
 */
#include "tests/libs/pipewire/PrivatePipeWire.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <signal.h>
#include <sstream>
#include <thread>

namespace PipeWireDevice::Test
{

namespace
{

// StartTimeout bounds every PollUntil wait. ToolTimeout bounds both reaping a killed process and
// each pw-metadata run.
constexpr std::chrono::seconds StartTimeout{15};
constexpr std::chrono::seconds ToolTimeout{5};
constexpr std::chrono::milliseconds PollInterval{20};
// Silence is mono 16-bit at 8000 Hz for 120 s: 8000 * 120 * 2 = 1,920,000 data bytes.
constexpr uint32_t SilenceRate = 8000;
constexpr uint32_t SilenceSeconds = 120;

// done is tested before the deadline, so a condition that already holds returns true at once.
// Otherwise it is retried every 20 ms and gives false once 15 s have passed.
bool PollUntil(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + StartTimeout;
    while (!done())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(PollInterval);
    }
    return true;
}

// Accepts an empty pointer and leaves the pointer empty, so stopping the same process twice
// (KillDaemon, then the destructor) does nothing the second time.
void StopProcess(std::unique_ptr<Orvo::Test::ChildProcess>& process)
{
    if (!process)
        return;
    process->Signal(SIGKILL);
    process->WaitForExit(ToolTimeout);
    process.reset();
}

// Splits PATH on ':', skips empty entries and asks access for the execute bit. An unset PATH reads
// as empty and gives false.
bool IsOnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':'))
        if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0)
            return true;
    return false;
}

// Writes the lowest byte first: 8000 (0x1F40) over 4 bytes gives 0x40, 0x1F, 0x00, 0x00.
void PutLittleEndian(std::ofstream& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

} // namespace

// These entries read m_folder, which works only because m_folder is declared before m_environment
// and members are initialized in declaration order. The bus address is the same socket path that
// Start passes to dbus-daemon.
PrivatePipeWire::PrivatePipeWire(bool withSessionManager)
    : m_environment({{"XDG_RUNTIME_DIR", m_folder.GetPath() + "/run"},
                     {"XDG_STATE_HOME", m_folder.GetPath() + "/state"},
                     {"XDG_CONFIG_HOME", m_folder.GetPath() + "/config"},
                     {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + m_folder.GetPath() + "/run/bus"},
                     {"PIPEWIRE_RUNTIME_DIR", std::nullopt},
                     {"PIPEWIRE_REMOTE", std::nullopt},
                     {"PIPEWIRE_CONFIG_DIR", std::nullopt},
                     {"TAVIK_PIPEWIRE_DEVICE", std::nullopt}}),
      m_withSessionManager(withSessionManager)
{
    // create_directories leaves the mode to the umask, so chmod sets 0700, the mode the XDG base
    // directory rules require of a runtime folder.
    for (const char* folder : {"/run", "/state", "/config"})
    {
        std::filesystem::create_directories(m_folder.GetPath() + folder);
        chmod((m_folder.GetPath() + folder).c_str(), 0700);
    }
    WriteConfiguration();
}

// Stops clients before what they connect to: the stream, then WirePlumber, then the daemon, and
// the bus last.
PrivatePipeWire::~PrivatePipeWire()
{
    StopProcess(m_stream);
    StopProcess(m_sessionManager);
    StopProcess(m_daemon);
    StopProcess(m_bus);
}

// Requires both pipewire and pw-metadata to be executable somewhere on PATH.
bool PrivatePipeWire::IsInstalled()
{
    return IsOnPath("pipewire") && IsOnPath("pw-metadata");
}

void PrivatePipeWire::WriteConfiguration() const
{
    std::ofstream config(m_folder.GetPath() + "/pipewire.conf");
    // The test-visible values are rate 48000, allowed rates 44100, 48000 and 96000, and quantum
    // 256 within 32..2048. The dummy driver and the null sink give the graph a clock and an output
    // with no hardware.
    config << "context.properties = {\n"
              "    core.daemon = true\n"
              "    core.name = pipewire-0\n"
              "    default.clock.rate = 48000\n"
              "    default.clock.allowed-rates = [ 44100 48000 96000 ]\n"
              "    default.clock.quantum = 256\n"
              "    default.clock.min-quantum = 32\n"
              "    default.clock.max-quantum = 2048\n"
              "    mem.allow-mlock = false\n"
              "}\n"
              "context.spa-libs = {\n"
              "    audio.convert.* = audioconvert/libspa-audioconvert\n"
              "    support.* = support/libspa-support\n"
              "}\n"
              "context.modules = [\n"
              "    { name = libpipewire-module-protocol-native }\n"
              "    { name = libpipewire-module-access }\n"
              "    { name = libpipewire-module-metadata }\n"
              "    { name = libpipewire-module-spa-node-factory }\n"
              "    { name = libpipewire-module-client-node }\n"
              "    { name = libpipewire-module-client-device }\n"
              "    { name = libpipewire-module-adapter }\n"
              "    { name = libpipewire-module-link-factory }\n"
              "    { name = libpipewire-module-session-manager }\n"
              "]\n"
              "context.objects = [\n"
              "    { factory = spa-node-factory args = { factory.name = support.node.driver\n"
              "        node.name = Dummy-Driver node.group = pipewire.dummy priority.driver = 20000 } }\n"
              "    { factory = adapter args = { factory.name = support.null-audio-sink\n"
              "        node.name = test-sink media.class = Audio/Sink audio.position = [ FL FR ] } }\n"
              "]\n";
}

void PrivatePipeWire::WriteSilence() const
{
    // Builds a 44-byte WAV header. The RIFF size is 36 + dataSize, and the 16-byte fmt chunk gives
    // PCM (1), one channel, 8000 Hz, 16000 bytes per second, block align 2 and 16 bits. The zero
    // samples follow.
    const uint32_t dataSize = SilenceRate * SilenceSeconds * 2;
    std::ofstream wave(m_folder.GetPath() + "/silence.wav", std::ios::binary);
    wave << "RIFF";
    PutLittleEndian(wave, 36 + dataSize, 4);
    wave << "WAVEfmt ";
    PutLittleEndian(wave, 16, 4);
    PutLittleEndian(wave, 1, 2);
    PutLittleEndian(wave, 1, 2);
    PutLittleEndian(wave, SilenceRate, 4);
    PutLittleEndian(wave, SilenceRate * 2, 4);
    PutLittleEndian(wave, 2, 2);
    PutLittleEndian(wave, 16, 2);
    wave << "data";
    PutLittleEndian(wave, dataSize, 4);
    const std::string zeros(dataSize, '\0');
    wave.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
}

bool PrivatePipeWire::Start()
{
    // The bus must exist before the daemon and WirePlumber, which reach it through
    // DBUS_SESSION_BUS_ADDRESS. Its socket file appearing is taken as the bus being ready.
    if (m_withSessionManager)
    {
        m_bus = std::make_unique<Orvo::Test::ChildProcess>(
            std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--nopidfile",
                                     "--address=unix:path=" + m_folder.GetPath() + "/run/bus"},
            m_folder.GetPath() + "/dbus.log");
        if (!m_bus->IsStarted() ||
            !PollUntil([this] { return std::filesystem::exists(m_folder.GetPath() + "/run/bus"); }))
            return false;
    }
    if (!StartDaemon())
        return false;
    if (m_withSessionManager)
    {
        // WirePlumber is only checked for having started; nothing waits for it to reach the graph.
        m_sessionManager = std::make_unique<Orvo::Test::ChildProcess>(
            std::vector<std::string>{"wireplumber"}, m_folder.GetPath() + "/wireplumber.log");
        if (!m_sessionManager->IsStarted())
            return false;
    }
    return true;
}

void PrivatePipeWire::KillDaemon()
{
    StopProcess(m_daemon);
    // The socket stays behind a killed daemon; the next one takes it over.
}

// Also used on its own to restart after KillDaemon. The daemon counts as ready once its process
// has not exited and pw-metadata can read clock.rate from the settings metadata.
bool PrivatePipeWire::StartDaemon()
{
    m_daemon = std::make_unique<Orvo::Test::ChildProcess>(
        std::vector<std::string>{"pipewire", "-c", m_folder.GetPath() + "/pipewire.conf"},
        m_folder.GetPath() + "/pipewire.log");
    return m_daemon->IsStarted() &&
           PollUntil(
               [this]
               { return !m_daemon->WaitForExit(std::chrono::milliseconds(0)) && ReadSetting("clock.rate"); });
}

std::optional<std::string> PrivatePipeWire::RunMetadataTool(const std::string& name,
                                                            const std::vector<std::string>& arguments) const
{
    // Gives "pw-metadata -n <name>" followed by the arguments. Every call overwrites the same
    // output file, and any WaitForExit result other than 0 yields nothing.
    std::vector<std::string> command = {"pw-metadata", "-n", name};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const std::string output = m_folder.GetPath() + "/pw-metadata.out";
    Orvo::Test::ChildProcess tool(command, output);
    if (tool.WaitForExit(ToolTimeout) != 0)
        return std::nullopt;
    std::ifstream in(output);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::optional<std::string> PrivatePipeWire::ReadSetting(const std::string& key) const
{
    // The "0" argument asks about object id 0 for that key only.
    const std::optional<std::string> listing = RunMetadataTool("settings", {"0", key});
    if (!listing)
        return std::nullopt;
    // update: id:0 key:'clock.rate' value:'48000' type:''
    const std::string opening = "key:'" + key + "' value:'";
    // Takes the text between "key:'<key>' value:'" and the next "' type:". For the sample line
    // above that is 48000. A listing without the key, or a failed tool, gives nothing.
    const size_t start = listing->find(opening);
    if (start == std::string::npos)
        return std::nullopt;
    const size_t valueStart = start + opening.size();
    const size_t valueEnd = listing->find("' type:", valueStart);
    if (valueEnd == std::string::npos)
        return std::nullopt;
    return listing->substr(valueStart, valueEnd - valueStart);
}

bool PrivatePipeWire::WriteSetting(const std::string& key, const std::string& value) const
{
    // Success means only that pw-metadata exited with 0; the value is not read back.
    return RunMetadataTool("settings", {"0", key, value}).has_value();
}

bool PrivatePipeWire::StartStream()
{
    // The file is rewritten on every call. At 120 s long, the playback normally outlasts a test
    // until StopStream kills it.
    WriteSilence();
    m_stream = std::make_unique<Orvo::Test::ChildProcess>(
        std::vector<std::string>{"pw-cat", "--playback", m_folder.GetPath() + "/silence.wav"},
        m_folder.GetPath() + "/pw-cat.log");
    return m_stream->IsStarted();
}

std::string PrivatePipeWire::GetLogs() const
{
    std::string logs;
    // A log that was never created, such as wireplumber.log without a session manager, is skipped.
    // Each log present gets its own heading.
    for (const char* name : {"dbus.log", "pipewire.log", "wireplumber.log", "pw-cat.log"})
    {
        std::ifstream in(m_folder.GetPath() + "/" + name);
        if (!in)
            continue;
        logs.append("== ").append(name).append(" ==\n");
        logs.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return logs;
}

void PrivatePipeWire::StopStream()
{
    StopProcess(m_stream);
}

} // namespace PipeWireDevice::Test
