/*
 * Helpers for tests that drive the device simulator from outside. SimulatorFolder points the
 * simulator's override environment variable at a temporary folder for its own lifetime.
 * SimulatorLibrary loads DeviceInterface.so with dlopen and resolves its QUOR_ exports by name.
 * ReportLog gathers the values the library reports through its callback, so a test can wait on
 * them from its own thread. RunTool spawns the tavik-devicesim program and captures its output,
 * and SendRaw talks to the control socket directly. Get and Set take the description that Open
 * returns, so Open must run first, and the ReportLog given to Open is the one that later receives
 * reports.
 */
#include "tests/libs/deviceinterface/SimulatorTestSupport.h"

#include "libs/deviceinterface/SimulatorPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Passed to posix_spawn so the tool inherits this process's environment, including any override
// variable a live SimulatorFolder has set.
extern char** environ;

namespace SimulatorTest
{

SimulatorFolder::SimulatorFolder()
{
    // m_folder is built before this body runs, so GetPath already names the folder; the third
    // argument 1 overwrites any earlier value of the variable.
    setenv(DeviceSim::SimulatorPaths::OverrideVariable, GetPath().c_str(), 1);
}

SimulatorFolder::~SimulatorFolder()
{
    // The variable is removed rather than restored, so any value it held before construction does
    // not come back.
    unsetenv(DeviceSim::SimulatorPaths::OverrideVariable);
}

SimulatorLibrary::SimulatorLibrary()
{
    // RTLD_NOW resolves every symbol at load time, so a missing dependency fails here and not at
    // the first call. On failure all function pointers keep their null defaults and IsLoaded
    // reports false.
    m_handle = dlopen(ORVO_BIN_DIR "/DeviceInterface.so", RTLD_NOW | RTLD_LOCAL);
    if (m_handle == nullptr)
        return;
    // dlsym yields null for an absent export. Open, Get and Set call these pointers without
    // checking them, so they require a loaded library that has every export.
    findDevices = reinterpret_cast<QUOR_FindDevicesFn>(dlsym(m_handle, "QUOR_FindDevices"));
    connectDevice = reinterpret_cast<QUOR_ConnectDeviceFn>(dlsym(m_handle, "QUOR_ConnectDevice"));
    isDeviceConnected = reinterpret_cast<QUOR_IsDeviceConnectedFn>(dlsym(m_handle, "QUOR_IsDeviceConnected"));
    getParamValue = reinterpret_cast<QUOR_GetParamValueFn>(dlsym(m_handle, "QUOR_GetParamValue"));
    setParamValue = reinterpret_cast<QUOR_SetParamValueFn>(dlsym(m_handle, "QUOR_SetParamValue"));
    disconnectDevice = reinterpret_cast<QUOR_DisconnectDeviceFn>(dlsym(m_handle, "QUOR_DisconnectDevice"));
    releaseAll = reinterpret_cast<QUOR_ReleaseAllFn>(dlsym(m_handle, "QUOR_ReleaseAll"));
    requestParamValues =
        reinterpret_cast<QUOR_RequestParamValuesFn>(dlsym(m_handle, "QUOR_RequestParamValues"));
}

SimulatorLibrary::~SimulatorLibrary()
{
    // Unload returns early once the handle is cleared, so a test that already called it leaves
    // nothing for the destructor to do.
    Unload();
}

void SimulatorLibrary::Unload()
{
    if (m_handle == nullptr)
        return;
    // releaseAll must run before dlclose, while the library's code is still mapped.
    if (releaseAll != nullptr)
        releaseAll();
    dlclose(m_handle);
    // Cleared so that a second Unload, such as the destructor's, returns early instead of closing
    // the handle twice.
    m_handle = nullptr;
}

// Fetches the device list as a byte record, copies its first sizeof desc.bytes bytes into the
// description and frees the record. It then connects with ReportLog::Callback and &log as context,
// so reports from the library land in `log`. EXPECT is used, so a failed step is recorded and the
// function still returns.
QUOR_DeviceDescription SimulatorLibrary::Open(ReportLog& log)
{
    QUOR_DeviceDescription desc{};
    QUOR_Variant devices{};
    EXPECT_EQ(findDevices(&devices), QUOR_S_OK);
    EXPECT_EQ(devices.kind, static_cast<uint32_t>(QUOR_KIND_BYTES));
    // The copy is made only when the block holds a whole description; a shorter one leaves desc
    // zeroed, and that zeroed description is what gets connected.
    if (devices.size >= sizeof desc.bytes)
        std::memcpy(desc.bytes, devices.value.block, sizeof desc.bytes);
    DeviceSim::DeviceValue::FreeRecord(devices);
    // The callback later receives this address as its context, so `log` must outlive the
    // connection.
    EXPECT_EQ(connectDevice(&desc, &ReportLog::Callback, &log), QUOR_S_OK);
    return desc;
}

// The status from getParamValue is discarded; the value comes only from what the library left in
// the record, which is freed once it has been read.
DeviceSim::DeviceValue SimulatorLibrary::Get(const QUOR_DeviceDescription& desc, int32_t id)
{
    QUOR_Variant record{};
    getParamValue(&desc, id, &record);
    DeviceSim::DeviceValue value = DeviceSim::DeviceValue::ReadRecord(record);
    DeviceSim::DeviceValue::FreeRecord(record);
    return value;
}

// Encodes `value` into a temporary record, hands it to the library, frees it afterwards and
// returns the library's status unchanged.
int32_t SimulatorLibrary::Set(const QUOR_DeviceDescription& desc, int32_t id,
                              const DeviceSim::DeviceValue& value)
{
    QUOR_Variant record{};
    value.WriteRecord(record);
    const int32_t result = setParamValue(&desc, id, &record);
    DeviceSim::DeviceValue::FreeRecord(record);
    return result;
}

// Runs on the library's thread, and the device argument is ignored. The record is converted and
// appended under the mutex. Waiters are notified after the lock is released, so a woken WaitFor
// can take it at once. The callback always returns 0.
int32_t ReportLog::Callback(void* context, int32_t, int32_t id, const QUOR_Variant* value)
{
    auto* log = static_cast<ReportLog*>(context);
    {
        std::lock_guard lock(log->m_mutex);
        log->m_entries.push_back({id, DeviceSim::DeviceValue::ReadRecord(*value)});
    }
    log->m_arrived.notify_all();
    return 0;
}

// Scans the whole log rather than only new entries, so a report that arrived before this call
// still counts. The predicate is checked again on every wakeup, and wait_for returns its final
// result once WaitTimeout (10 s) runs out.
bool ReportLog::WaitFor(int32_t id, const DeviceSim::DeviceValue& value)
{
    std::unique_lock lock(m_mutex);
    return m_arrived.wait_for(lock, WaitTimeout,
                              [&]
                              {
                                  for (const Entry& entry : m_entries)
                                      if (entry.id == id && entry.value == value)
                                          return true;
                                  return false;
                              });
}

// Returns a copy taken under the lock, so the caller can iterate over it while the callback keeps
// appending.
std::vector<ReportLog::Entry> ReportLog::Entries() const
{
    std::lock_guard lock(m_mutex);
    return m_entries;
}

namespace
{

// Reads until read returns 0 (end of file) or -1 (error). On a pipe, end of file comes only after
// every write end is closed.
std::string ReadAll(int fd)
{
    std::string text;
    char buffer[4096];
    ssize_t count = 0;
    while ((count = read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(count));
    return text;
}

} // namespace

// Spawns the tool with its stdout and stderr redirected into two pipes, waits up to WaitTimeout
// for it to exit, then drains both pipes. exitCode stays -1 when a pipe cannot be made, the spawn
// fails, or the child ends by a signal, including the SIGKILL sent on timeout.
ToolResult RunTool(const std::vector<std::string>& arguments)
{
    ToolResult result;
    int outPipe[2];
    int errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, dup2 moves the write ends onto descriptors 1 and 2, and the read ends are
    // closed there so the child holds no copy of them.
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, outPipe[0]);
    posix_spawn_file_actions_addclose(&actions, errPipe[0]);

    const std::string program = ORVO_BIN_DIR "/tavik-devicesim";
    // argv[0] is the program path. const_cast is needed because posix_spawn takes char* const*;
    // the strings stay alive until after the call.
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its own write ends, or ReadAll would never see end of file while the
    // parent itself still holds the pipes open.
    close(outPipe[1]);
    close(errPipe[1]);
    if (spawned == 0)
    {
        // The tool's replies are small, so the pipes never fill; only a hang needs the deadline.
        const auto deadline = std::chrono::steady_clock::now() + WaitTimeout;
        int status = 0;
        // Polls every 5 ms with WNOHANG instead of blocking in waitpid, so the deadline can be
        // enforced.
        while (waitpid(pid, &status, WNOHANG) == 0)
        {
            if (std::chrono::steady_clock::now() > deadline)
            {
                kill(pid, SIGKILL);
                // Reaps the killed child so it does not remain a zombie; status then describes a
                // signal, which leaves exitCode at -1.
                waitpid(pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (WIFEXITED(status))
            result.exitCode = WEXITSTATUS(status);
        result.out = ReadAll(outPipe[0]);
        result.err = ReadAll(errPipe[0]);
    }
    close(outPipe[0]);
    close(errPipe[0]);
    return result;
}

// Connects to the Unix socket and sends every byte, reading any replies already waiting between
// sends. It then half-closes its side and keeps reading until the server closes, recv fails, or 5
// s pass with nothing to read. The reply is empty when the connection fails.
std::string SendRaw(const std::string& socketPath, const std::string& bytes)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The size + 1 copies the terminating null as well, so socketPath must fit in sun_path with
    // room for it.
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    std::string reply;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
    {
        size_t sent = 0;
        while (sent < bytes.size())
        {
            // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of SIGPIPE,
            // which would otherwise end the test process.
            const ssize_t count = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (count <= 0)
                break;
            sent += static_cast<size_t>(count);
            // Drain replies as we go, so the server never blocks on a full socket.
            char buffer[4096];
            ssize_t got = 0;
            // MSG_DONTWAIT makes recv return -1 as soon as nothing is waiting, which ends this
            // inner loop without stalling the sends.
            while ((got = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0)
                reply.append(buffer, static_cast<size_t>(got));
        }
        // SHUT_WR tells the server that no more bytes are coming, while the read side stays open
        // for its replies.
        shutdown(fd, SHUT_WR);
        pollfd wait{fd, POLLIN, 0};
        // poll returns 0 after 5000 ms of silence, ending the loop; recv returning 0 means the
        // server closed the connection.
        while (poll(&wait, 1, 5000) > 0)
        {
            char buffer[4096];
            const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            reply.append(buffer, static_cast<size_t>(got));
        }
    }
    close(fd);
    return reply;
}

} // namespace SimulatorTest
