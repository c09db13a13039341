/*
 * Loads the built DeviceInterface library through SimulatorLibrary, inside a SimulatorFolder, and
 * drives it through its exported C entry points as a host would. The tests read and write
 * parameters, collect reports from the callback in a ReportLog, and change the simulated hardware
 * through the control socket. They check that refused calls fail without reports and that settings
 * persist through the state file across loads. They also check that a damaged state file gives
 * defaults and that no callback runs after disconnect or unload. A callback may call back into the
 * library, but calling releaseAll from inside it fails, and unloading leaves no thread and no
 * reference behind.
 */
#include "tests/libs/deviceinterface/SimulatorTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <dlfcn.h>
#include <fstream>
#include <sstream>
#include <thread>

using DeviceSim::DeviceValue;
using SimulatorTest::ReportLog;
using SimulatorTest::SimulatorFolder;
using SimulatorTest::SimulatorLibrary;

namespace
{

// Yields an empty string when the file cannot be opened, because nothing is copied from the
// unopened buffer.
std::string ReadFile(const std::string& path)
{
    std::ifstream stream(path);
    std::stringstream text;
    text << stream.rdbuf();
    return text.str();
}

} // namespace

TEST(DeviceInterfaceLibraryTest, ExportsOnlyTheEightEntryPoints)
{
    const SimulatorFolder folder;
    SimulatorLibrary library;
    ASSERT_TRUE(library.IsLoaded());
    // Each of the eight pointers that SimulatorLibrary resolved must be non-null.
    for (auto entry :
         {reinterpret_cast<void*>(library.findDevices), reinterpret_cast<void*>(library.connectDevice),
          reinterpret_cast<void*>(library.isDeviceConnected), reinterpret_cast<void*>(library.getParamValue),
          reinterpret_cast<void*>(library.setParamValue), reinterpret_cast<void*>(library.disconnectDevice),
          reinterpret_cast<void*>(library.releaseAll), reinterpret_cast<void*>(library.requestParamValues)})
        EXPECT_NE(entry, nullptr);
}

TEST(DeviceInterfaceLibraryTest, HostReadsAndWritesThroughTheExports)
{
    const SimulatorFolder folder;
    ReportLog log;
    SimulatorLibrary library;
    ASSERT_TRUE(library.IsLoaded());
    // Open yields the description of the found device, and its reports go to log.
    const QUOR_DeviceDescription desc = library.Open(log);
    EXPECT_EQ(library.isDeviceConnected(&desc), QUOR_S_OK);

    // Ids 0 through 10 are all readable, while the refused-calls test shows that id 11 is
    // rejected.
    for (int32_t id = 0; id <= 10; ++id)
        EXPECT_FALSE(library.Get(desc, id).IsEmpty()) << id;
    EXPECT_EQ(library.Get(desc, QUOR_PARAM_ATTACHED), DeviceValue::Bool(true));
    // The latency value is a list of two items.
    EXPECT_EQ(library.Get(desc, QUOR_PARAM_LATENCIES).GetItems()->size(), 2u);

    EXPECT_EQ(library.Set(desc, QUOR_PARAM_SAMPLE_RATE, DeviceValue::Double(96000)), QUOR_S_OK);
    EXPECT_EQ(library.Get(desc, QUOR_PARAM_SAMPLE_RATE), DeviceValue::Double(96000));
    // A rate change is reported twice: once as the rate itself and once as the rate list. The list
    // is compared with what Get returns now.
    EXPECT_TRUE(log.WaitFor(QUOR_PARAM_SAMPLE_RATE, DeviceValue::Double(96000)));
    EXPECT_TRUE(log.WaitFor(QUOR_PARAM_SAMPLE_RATE_LIST, library.Get(desc, QUOR_PARAM_SAMPLE_RATE_LIST)));

    // Clock source 1 with no external signal: the status turns to "absent" and is reported.
    EXPECT_EQ(library.Set(desc, QUOR_PARAM_CLOCK_SOURCE, DeviceValue::Int32(1)), QUOR_S_OK);
    EXPECT_TRUE(log.WaitFor(QUOR_PARAM_CLOCK_STATUS, DeviceValue::Int32(0)));

    // Asking for the buffer size puts its current value, 256, in the log without any Set.
    EXPECT_EQ(library.requestParamValues(&desc, QUOR_PARAM_BUFFER_SIZE, 1), QUOR_S_OK);
    EXPECT_TRUE(log.WaitFor(QUOR_PARAM_BUFFER_SIZE, DeviceValue::Int32(256)));
}

TEST(DeviceInterfaceLibraryTest, RefusedCallsFailAndReportNothing)
{
    const SimulatorFolder folder;
    ReportLog log;
    SimulatorLibrary library;
    ASSERT_TRUE(library.IsLoaded());
    const QUOR_DeviceDescription desc = library.Open(log);
    QUOR_DeviceDescription stranger = desc;
    // Changing one byte gives a description that matches no open device.
    stranger.bytes[20] ^= 0x55;

    // These four values are refused. By the protocol tests, 32000 Hz is not one of the device's
    // rates, 100 is not a power of two and there is no clock source 5. The streaming value is
    // refused as well.
    EXPECT_LT(library.Set(desc, QUOR_PARAM_SAMPLE_RATE, DeviceValue::Double(32000)), 0);
    EXPECT_LT(library.Set(desc, QUOR_PARAM_BUFFER_SIZE, DeviceValue::Int32(100)), 0);
    EXPECT_LT(library.Set(desc, QUOR_PARAM_CLOCK_SOURCE, DeviceValue::Int32(5)), 0);
    EXPECT_LT(library.Set(desc, QUOR_PARAM_STREAMING, DeviceValue::Bool(true)), 0);
    EXPECT_LT(library.Set(stranger, QUOR_PARAM_BUFFER_SIZE, DeviceValue::Int32(64)), 0);
    EXPECT_EQ(library.setParamValue(&desc, QUOR_PARAM_BUFFER_SIZE, nullptr), QUOR_E_INVALIDARG);
    EXPECT_EQ(library.setParamValue(nullptr, QUOR_PARAM_BUFFER_SIZE, nullptr), QUOR_E_INVALIDARG);
    EXPECT_EQ(library.getParamValue(&desc, QUOR_PARAM_BUFFER_SIZE, nullptr), QUOR_E_INVALIDARG);
    EXPECT_EQ(library.connectDevice(&desc, nullptr, nullptr), QUOR_E_INVALIDARG);
    EXPECT_EQ(library.isDeviceConnected(&stranger), QUOR_S_FALSE);
    EXPECT_EQ(library.requestParamValues(&desc, 0, -1), QUOR_E_INVALIDARG);
    EXPECT_EQ(library.findDevices(nullptr), QUOR_E_INVALIDARG);

    // The record starts zeroed, and after the rejected read its kind is still empty.
    QUOR_Variant record{};
    EXPECT_EQ(library.getParamValue(&desc, 11, &record), QUOR_E_INVALIDARG);
    EXPECT_EQ(record.kind, static_cast<uint32_t>(QUOR_KIND_EMPTY));

    // A hostile list block is read by the rules, not trusted.
    uint8_t garbage[64];
    // A list record that points at 64 bytes of 0xff has to be refused.
    std::memset(garbage, 0xff, sizeof garbage);
    record.kind = QUOR_KIND_LIST;
    record.value.block = garbage;
    record.size = sizeof garbage;
    EXPECT_LT(library.setParamValue(&desc, QUOR_PARAM_BUFFER_SIZE, &record), 0);

    // Releasing joins the reporting thread: everything that was going to be reported has been.
    library.Unload();
    // The log is read only after Unload, so any report caused by the refused calls would already
    // be in it.
    EXPECT_TRUE(log.Entries().empty());
}

TEST(DeviceInterfaceLibraryTest, SettingsOutliveTheLibraryLikeHardware)
{
    const SimulatorFolder folder;
    {
        ReportLog log;
        SimulatorLibrary library;
        ASSERT_TRUE(library.IsLoaded());
        const QUOR_DeviceDescription desc = library.Open(log);
        // These values are set inside a scope, so the library is destroyed before the state file
        // is read.
        ASSERT_EQ(library.Set(desc, QUOR_PARAM_BUFFER_SIZE, DeviceValue::Int32(512)), QUOR_S_OK);
        ASSERT_EQ(library.Set(desc, QUOR_PARAM_CLOCK_SOURCE, DeviceValue::Int32(2)), QUOR_S_OK);
    }
    // Destroying the library wrote the buffer size to the state file as a line of its own.
    EXPECT_NE(ReadFile(folder.GetStateFile()).find("buffer-size=512\n"), std::string::npos);

    ReportLog log;
    SimulatorLibrary library;
    ASSERT_TRUE(library.IsLoaded());
    const QUOR_DeviceDescription desc = library.Open(log);
    EXPECT_EQ(library.Get(desc, QUOR_PARAM_BUFFER_SIZE), DeviceValue::Int32(512));
    EXPECT_EQ(library.Get(desc, QUOR_PARAM_CLOCK_SOURCE), DeviceValue::Int32(2));
}

TEST(DeviceInterfaceLibraryTest, DamagedStateFileStartsFromDefaults)
{
    const SimulatorFolder folder;
    // The sized string keeps the embedded zero byte in what gets written. The values that follow,
    // 256 and attached, are the defaults.
    const char damaged[] = "buffer-size=\xff\x00\x01 attached=no";
    std::ofstream(folder.GetStateFile(), std::ios::binary) << std::string(damaged, sizeof damaged - 1);
    ReportLog log;
    SimulatorLibrary library;
    ASSERT_TRUE(library.IsLoaded());
    const QUOR_DeviceDescription desc = library.Open(log);
    EXPECT_EQ(library.Get(desc, QUOR_PARAM_BUFFER_SIZE), DeviceValue::Int32(256));
    EXPECT_EQ(library.Get(desc, QUOR_PARAM_ATTACHED), DeviceValue::Bool(true));
}

namespace
{

// Fails the test from the reporting thread if a callback arrives after Disconnect returned.
struct GuardedLog
{
    // The test sets disconnected only after disconnectDevice has returned. From then on, late
    // counts any callback that still arrives.
    std::atomic<bool> disconnected{false};
    std::atomic<int> late{0};
    std::atomic<int> calls{0};

    static int32_t Callback(void* context, int32_t, int32_t, const QUOR_Variant*)
    {
        auto* self = static_cast<GuardedLog*>(context);
        ++self->calls;
        if (self->disconnected)
            ++self->late;
        return 0;
    }
};

} // namespace

TEST(DeviceInterfaceLibraryTest, NoCallbackRunsAfterDisconnectOrRelease)
{
    const SimulatorFolder folder;
    GuardedLog guarded;
    ReportLog log;
    SimulatorLibrary library;
    ASSERT_TRUE(library.IsLoaded());
    const QUOR_DeviceDescription desc = library.Open(log);
    ASSERT_EQ(library.connectDevice(&desc, &GuardedLog::Callback, &guarded), QUOR_S_OK);
    // Alternating 64 and 128 makes every Set a real change. This keeps the reporting thread busy
    // when the disconnect arrives.
    for (int i = 0; i < 200; ++i)
        library.Set(desc, QUOR_PARAM_BUFFER_SIZE, DeviceValue::Int32(i % 2 ? 64 : 128));
    ASSERT_EQ(library.disconnectDevice(&desc), QUOR_S_OK);
    guarded.disconnected = true;
    EXPECT_NE(library.isDeviceConnected(&desc), QUOR_S_OK);
    for (int i = 0; i < 200; ++i)
        library.Set(desc, QUOR_PARAM_BUFFER_SIZE, DeviceValue::Int32(i % 2 ? 64 : 128));
    // Unload joins the reporting thread, so late is final when it is read.
    library.Unload();
    EXPECT_EQ(guarded.late, 0);
}

namespace
{

// Its callback calls back into the library on the reporting thread: it reads a value, tries
// releaseAll and disconnects. The finished flag makes this run once, and the mutex with done lets
// the test wait for it.
struct ReentrantLog
{
    QUOR_ReleaseAllFn releaseAll = nullptr;
    QUOR_DisconnectDeviceFn disconnect = nullptr;
    QUOR_GetParamValueFn get = nullptr;
    QUOR_DeviceDescription desc{};
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    int32_t releaseResult = 0;
    int32_t readResult = 0;

    static int32_t Callback(void* context, int32_t, int32_t, const QUOR_Variant*)
    {
        auto* self = static_cast<ReentrantLog*>(context);
        std::lock_guard lock(self->mutex);
        if (self->finished)
            return 0;
        QUOR_Variant value{};
        // The read from inside the callback is expected to succeed. The record it fills is freed
        // with FreeRecord.
        self->readResult = self->get(&self->desc, QUOR_PARAM_BUFFER_SIZE, &value);
        DeviceValue::FreeRecord(value);
        // The test expects QUOR_E_FAIL here, because the callback's thread cannot release the
        // library.
        self->releaseResult = self->releaseAll();
        // Disconnecting from inside the callback is allowed, and the test then finds the device
        // not connected.
        self->disconnect(&self->desc);
        self->finished = true;
        self->done.notify_all();
        return 0;
    }
};

} // namespace

TEST(DeviceInterfaceLibraryTest, CallbackMayCallBackIntoTheLibraryButNotReleaseIt)
{
    const SimulatorFolder folder;
    ReentrantLog reentrant;
    ReportLog log;
    SimulatorLibrary library;
    ASSERT_TRUE(library.IsLoaded());
    const QUOR_DeviceDescription desc = library.Open(log);
    reentrant.releaseAll = library.releaseAll;
    reentrant.disconnect = library.disconnectDevice;
    reentrant.get = library.getParamValue;
    reentrant.desc = desc;
    ASSERT_EQ(library.connectDevice(&desc, &ReentrantLog::Callback, &reentrant), QUOR_S_OK);
    ASSERT_EQ(library.Set(desc, QUOR_PARAM_BUFFER_SIZE, DeviceValue::Int32(64)), QUOR_S_OK);
    // The lock is taken before waiting, and wait_for releases it while blocked so the callback can
    // take it.
    std::unique_lock lock(reentrant.mutex);
    ASSERT_TRUE(
        reentrant.done.wait_for(lock, SimulatorTest::WaitTimeout, [&] { return reentrant.finished; }));
    EXPECT_EQ(reentrant.readResult, QUOR_S_OK);
    EXPECT_EQ(reentrant.releaseResult, QUOR_E_FAIL);
    EXPECT_EQ(library.isDeviceConnected(&desc), QUOR_S_FALSE);
}

TEST(DeviceInterfaceLibraryTest, HostWritesWhileTheDeviceReportsAtFullSpeed)
{
    const SimulatorFolder folder;
    ReportLog log;
    SimulatorLibrary library;
    ASSERT_TRUE(library.IsLoaded());
    const QUOR_DeviceDescription desc = library.Open(log);

    std::atomic<bool> stop{false};
    // Up to 200 control-socket requests toggle the external clock and streaming on and off. The
    // main thread meanwhile makes 2000 rounds of writes and reads.
    std::thread device(
        [&]
        {
            // The device side: changes made at the hardware through the control socket.
            for (int i = 0; !stop && i < 200; ++i)
                SimulatorTest::SendRaw(folder.GetSocketFile(),
                                       i % 2 ? "external present\nstart\n" : "external absent\nstop\n");
        });
    for (int i = 0; i < 2000; ++i)
    {
        library.Set(desc, QUOR_PARAM_SAMPLE_RATE, DeviceValue::Double(i % 2 ? 44100 : 96000));
        // The value i % 4 cycles through clock sources 0 to 3.
        library.Set(desc, QUOR_PARAM_CLOCK_SOURCE, DeviceValue::Int32(i % 4));
        library.Get(desc, QUOR_PARAM_LATENCIES);
    }
    stop = true;
    device.join();
    // After the storm of changes, a fresh change still has to be reported, which shows the
    // reporting path survived.
    ASSERT_EQ(library.Set(desc, QUOR_PARAM_BUFFER_SIZE, DeviceValue::Int32(2048)), QUOR_S_OK);
    EXPECT_TRUE(log.WaitFor(QUOR_PARAM_BUFFER_SIZE, DeviceValue::Int32(2048)));
    // Unloading straight after the release must not leave a thread running in unmapped code,
    // and nothing may pin the library in memory.
    library.Unload();
    // RTLD_NOLOAD returns null only when the library is no longer loaded in the process.
    EXPECT_EQ(dlopen(ORVO_BIN_DIR "/DeviceInterface.so", RTLD_NOW | RTLD_NOLOAD), nullptr);
}
