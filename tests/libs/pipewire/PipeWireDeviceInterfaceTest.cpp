/*
 * Runs the built PipeWireDeviceInterface library against a private PipeWire server. The tests
 * check that each identifier reads the server's state, that writes reach the server's clock
 * settings and are reported once, and that refused writes change nothing. They also check that
 * changes made by other tools, daemon restarts and streams are reported in order. Each fixture
 * starts the server, then loads and connects the library, and TearDown unloads the library before
 * stopping the server. Changes made outside the library arrive asynchronously, so tests wait on
 * the report log or poll reads against a deadline before asserting.
 */
#include "tests/libs/pipewire/LoadedDeviceLibrary.h"
#include "tests/libs/pipewire/PrivatePipeWire.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <memory>
#include <thread>

namespace PipeWireDevice::Test
{
namespace
{

using DeviceSim::DeviceValue;
using Report = LoadedDeviceLibrary::Report;

// ORVO_BIN_DIR comes from the build, so every test loads the built shared object.
const std::string LibraryPath = std::string(ORVO_BIN_DIR) + "/PipeWireDeviceInterface.so";

// The three rates follow two integers. In the tests' expectations the first integer is the index
// of the current rate. The second is 3 when no other tool forces a rate and the forced rate's
// index when one does, e.g. (2, 2) with 96000 forced.
DeviceValue RateList(int32_t current, int32_t locked)
{
    return DeviceValue::MakeList({DeviceValue::Int32(current), DeviceValue::Int32(locked),
                                  DeviceValue::Double(44100), DeviceValue::Double(48000),
                                  DeviceValue::Double(96000)});
}

// Both entries hold the same figure, which the tests derive as quantum × 1000 / rate, e.g. 256 at
// 48000 gives about 5.333 ms.
DeviceValue Latencies(double milliseconds)
{
    return DeviceValue::MakeList({DeviceValue::Double(milliseconds), DeviceValue::Double(milliseconds)});
}

bool HasReport(const std::vector<Report>& reports, const Report& wanted)
{
    return std::find(reports.begin(), reports.end(), wanted) != reports.end();
}

// A private server with the library loaded and connected to it.
class PipeWireDeviceInterfaceTest : public ::testing::Test
{
protected:
    void SetUp() override { StartServer(false); }

    void StartServer(bool withSessionManager)
    {
        if (!PrivatePipeWire::IsInstalled())
            GTEST_SKIP() << "the pipewire program is not installed: scripts/setup.sh installs it";
        // A new server for every test keeps settings written by one test out of the next.
        m_server = std::make_unique<PrivatePipeWire>(withSessionManager);
        ASSERT_TRUE(m_server->Start())
            << "the private PipeWire daemon did not start; see " << m_server->GetFolder();
        m_library = std::make_unique<LoadedDeviceLibrary>(LibraryPath);
        ASSERT_TRUE(m_library->IsLoaded());
        ASSERT_TRUE(m_library->Connect());
    }

    void TearDown() override
    {
        // The library is unloaded before the server stops, so its release runs while the server is
        // still up.
        m_library.reset();
        m_server.reset();
    }

    // Waits until the library reads `value` for `id`: its loop has then handled the change.
    bool WaitForValue(int32_t id, const DeviceValue& value) const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Polling reads rather than waiting for reports also works where no report is expected,
        // such as after QUOR_DisconnectDevice.
        while (m_library->Read(id) != value)
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    std::unique_ptr<PrivatePipeWire> m_server;
    std::unique_ptr<LoadedDeviceLibrary> m_library;
};

TEST_F(PipeWireDeviceInterfaceTest, EachIdentifierReadsTheServersState)
{
    struct Case
    {
        int32_t id;
        DeviceValue value;
    };
    // The defaults of a new private server: quantum 256 within 32 to 2048, rate 48000 (index 1 of
    // the list), a single clock source, attached and not streaming.
    const Case cases[] = {
        {QUOR_PARAM_BUFFER_SIZE_RANGE,
         DeviceValue::MakeList({DeviceValue::Int32(32), DeviceValue::Int32(2048), DeviceValue::Int32(-1)})},
        {QUOR_PARAM_BUFFER_SIZE, DeviceValue::Int32(256)},
        {QUOR_PARAM_SAMPLE_RATE_LIST, RateList(1, 3)},
        {QUOR_PARAM_SAMPLE_RATE, DeviceValue::Double(48000)},
        {QUOR_PARAM_CLOCK_SOURCE, DeviceValue::Int32(0)},
        {QUOR_PARAM_CLOCK_STATUS, DeviceValue::Int32(1)},
        {QUOR_PARAM_CLOCK_SOURCE_LIST,
         DeviceValue::MakeList({DeviceValue::MakeList({DeviceValue::Int32(0), DeviceValue::Int32(0)})})},
        {QUOR_PARAM_STREAMING, DeviceValue::Bool(false)},
        {QUOR_PARAM_STREAMING_SESSIONS, DeviceValue::Int32(0)},
        {QUOR_PARAM_ATTACHED, DeviceValue::Bool(true)},
        {QUOR_PARAM_LATENCIES, Latencies(256 * 1000.0 / 48000)},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.id);
        DeviceValue value;
        EXPECT_EQ(m_library->Read(test.id, value), QUOR_S_OK);
        EXPECT_EQ(value, test.value);
    }
    // The versions: the server's and the client library's, packed like firmware versions.
    EXPECT_GT(m_library->Read(QUOR_PARAM_VERSION_FIRMWARE).GetExactInteger().value_or(0), 0x300);
    // Only a lower bound is checked, since the exact versions depend on the installed PipeWire.
    EXPECT_GT(m_library->Read(QUOR_PARAM_VERSION_PROTOCOL).GetExactInteger().value_or(0), 0x300);
}

TEST_F(PipeWireDeviceInterfaceTest, WritesReachTheServerAndAreReportedOnce)
{
    struct Case
    {
        int32_t id;
        DeviceValue value;
        const char* key;
        const char* written;
        std::vector<Report> reports;
    };
    // A rate write reports the list with its new current index before the rate itself. 44100 given
    // as an Int32 is accepted and reported back as a Double.
    const Case cases[] = {
        {QUOR_PARAM_SAMPLE_RATE,
         DeviceValue::Double(96000),
         "clock.force-rate",
         "96000",
         {{QUOR_PARAM_SAMPLE_RATE_LIST, RateList(2, 3)},
          {QUOR_PARAM_SAMPLE_RATE, DeviceValue::Double(96000)}}},
        {QUOR_PARAM_SAMPLE_RATE,
         DeviceValue::Int32(44100),
         "clock.force-rate",
         "44100",
         {{QUOR_PARAM_SAMPLE_RATE_LIST, RateList(0, 3)},
          {QUOR_PARAM_SAMPLE_RATE, DeviceValue::Double(44100)}}},
        {QUOR_PARAM_BUFFER_SIZE,
         DeviceValue::Int32(1024),
         "clock.force-quantum",
         "1024",
         {{QUOR_PARAM_BUFFER_SIZE, DeviceValue::Int32(1024)}}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.written);
        m_library->ClearReports();
        EXPECT_EQ(m_library->Write(test.id, test.value), QUOR_S_OK);
        EXPECT_EQ(m_server->ReadSetting(test.key), test.written);
        // The write waited for the server's answer, and the report came with it.
        EXPECT_EQ(m_library->GetReports(), test.reports);
        // Writing the value already in effect returns QUOR_S_FALSE.
        EXPECT_EQ(m_library->Write(test.id, test.value), QUOR_S_FALSE);
    }
    // The last two cases leave quantum 1024 at rate 44100, so the latency is 1024 × 1000 / 44100,
    // about 23.22 ms.
    EXPECT_EQ(m_library->Read(QUOR_PARAM_LATENCIES), Latencies(1024 * 1000.0 / 44100));
    // The rates the panel forced do not lock its own choice.
    EXPECT_EQ(m_library->Write(QUOR_PARAM_SAMPLE_RATE, DeviceValue::Double(48000)), QUOR_S_OK);
    // Clock source 0 is the only one and already selected, so selecting it again changes nothing.
    EXPECT_EQ(m_library->Write(QUOR_PARAM_CLOCK_SOURCE, DeviceValue::Int32(0)), QUOR_S_FALSE);
    m_library->ClearReports();
    // The forced quantum is still 1024 after the rate change, so rewriting it is a no-op that logs
    // no report.
    EXPECT_EQ(m_library->Write(QUOR_PARAM_BUFFER_SIZE, DeviceValue::Int32(1024)), QUOR_S_FALSE);
    EXPECT_TRUE(m_library->GetReports().empty());
}

TEST_F(PipeWireDeviceInterfaceTest, RefusedWritesLeaveTheServerAlone)
{
    struct Case
    {
        const char* what;
        int32_t id;
        DeviceValue value;
    };
    // Each case must return a negative code; the checks after the loop confirm that both forced
    // settings still read 0 and that nothing was reported.
    const Case cases[] = {
        {"a rate outside clock.allowed-rates", QUOR_PARAM_SAMPLE_RATE, DeviceValue::Double(32000)},
        {"a rate with a fraction", QUOR_PARAM_SAMPLE_RATE, DeviceValue::Double(48000.5)},
        {"a rate as text", QUOR_PARAM_SAMPLE_RATE, DeviceValue::Text("96000")},
        {"a quantum off the powers of two", QUOR_PARAM_BUFFER_SIZE, DeviceValue::Int32(384)},
        {"a quantum below clock.min-quantum", QUOR_PARAM_BUFFER_SIZE, DeviceValue::Int32(16)},
        {"a quantum above clock.max-quantum", QUOR_PARAM_BUFFER_SIZE, DeviceValue::Int32(4096)},
        {"a clock source that does not exist", QUOR_PARAM_CLOCK_SOURCE, DeviceValue::Int32(1)},
        {"a read-only identifier", QUOR_PARAM_STREAMING, DeviceValue::Bool(true)},
        {"the latencies", QUOR_PARAM_LATENCIES, Latencies(1)},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        EXPECT_LT(m_library->Write(test.id, test.value), 0);
    }
    // "0" is the forced-rate setting when no rate is forced, and the metadata test clears a forced
    // rate by writing it.
    EXPECT_EQ(m_server->ReadSetting("clock.force-rate"), "0");
    EXPECT_EQ(m_server->ReadSetting("clock.force-quantum"), "0");
    EXPECT_TRUE(m_library->GetReports().empty());
}

TEST_F(PipeWireDeviceInterfaceTest, ChangesMadeWithPwMetadataAreReportedInOrder)
{
    // Five writes through the server's metadata yield seven reports. Raising clock.min-quantum to
    // 64 changes the range, and clearing the forced rate returns to 48000 with the list unlocked.
    ASSERT_TRUE(m_server->WriteSetting("clock.force-quantum", "128"));
    ASSERT_TRUE(m_server->WriteSetting("clock.force-rate", "96000"));
    ASSERT_TRUE(m_server->WriteSetting("clock.force-quantum", "64"));
    ASSERT_TRUE(m_server->WriteSetting("clock.min-quantum", "64"));
    ASSERT_TRUE(m_server->WriteSetting("clock.force-rate", "0"));
    const std::vector<Report> expected = {
        {QUOR_PARAM_BUFFER_SIZE, DeviceValue::Int32(128)},
        // A rate forced by another tool locks the panel's rate choice at it.
        {QUOR_PARAM_SAMPLE_RATE_LIST, RateList(2, 2)},
        {QUOR_PARAM_SAMPLE_RATE, DeviceValue::Double(96000)},
        {QUOR_PARAM_BUFFER_SIZE, DeviceValue::Int32(64)},
        {QUOR_PARAM_BUFFER_SIZE_RANGE,
         DeviceValue::MakeList({DeviceValue::Int32(64), DeviceValue::Int32(2048), DeviceValue::Int32(-1)})},
        {QUOR_PARAM_SAMPLE_RATE_LIST, RateList(1, 3)},
        {QUOR_PARAM_SAMPLE_RATE, DeviceValue::Double(48000)},
    };
    // Waiting for at least the expected count and then comparing the whole log catches both
    // reordered reports and extra ones that arrived by then.
    EXPECT_TRUE(m_library->WaitForReports([&](const std::vector<Report>& reports)
                                          { return reports.size() >= expected.size(); }));
    EXPECT_EQ(m_library->GetReports(), expected);
}

TEST_F(PipeWireDeviceInterfaceTest, ARateForcedByAnotherToolRefusesOtherRates)
{
    ASSERT_TRUE(m_server->WriteSetting("clock.force-rate", "44100"));
    // RateList(0, 0) shows the library has seen the forced 44100 and locked the choice at index 0
    // before the writes are tried.
    ASSERT_TRUE(WaitForValue(QUOR_PARAM_SAMPLE_RATE_LIST, RateList(0, 0)));
    EXPECT_LT(m_library->Write(QUOR_PARAM_SAMPLE_RATE, DeviceValue::Double(96000)), 0);
    // The forced rate itself is already in effect, so requesting it changes nothing and the
    // setting keeps its value.
    EXPECT_EQ(m_library->Write(QUOR_PARAM_SAMPLE_RATE, DeviceValue::Double(44100)), QUOR_S_FALSE);
    EXPECT_EQ(m_server->ReadSetting("clock.force-rate"), "44100");
}

TEST_F(PipeWireDeviceInterfaceTest, TheServerGoingAwayAndComingBackIsReported)
{
    m_library->ClearReports();
    // Killing the daemon must produce exactly one report, the detachment.
    m_server->KillDaemon();
    ASSERT_TRUE(
        m_library->WaitForReports([](const std::vector<Report>& reports) { return !reports.empty(); }));
    EXPECT_EQ(m_library->GetReports(),
              (std::vector<Report>{{QUOR_PARAM_ATTACHED, DeviceValue::Bool(false)}}));
    DeviceValue rate;
    // While detached, reads return QUOR_S_FALSE with an empty value and writes fail.
    EXPECT_EQ(m_library->Read(QUOR_PARAM_SAMPLE_RATE, rate), QUOR_S_FALSE);
    EXPECT_TRUE(rate.IsEmpty());
    EXPECT_EQ(m_library->Read(QUOR_PARAM_ATTACHED), DeviceValue::Bool(false));
    EXPECT_LT(m_library->Write(QUOR_PARAM_SAMPLE_RATE, DeviceValue::Double(96000)), 0);

    m_library->ClearReports();
    ASSERT_TRUE(m_server->StartDaemon());
    ASSERT_TRUE(
        m_library->WaitForReports([](const std::vector<Report>& reports) { return reports.size() >= 12; }));
    const std::vector<Report> reports = m_library->GetReports();
    EXPECT_EQ(reports[0], (Report{QUOR_PARAM_ATTACHED, DeviceValue::Bool(true)}));
    for (int32_t id = 0; id <= QUOR_PARAM_STREAMING_SESSIONS; ++id)
        EXPECT_EQ(reports[static_cast<size_t>(id) + 1].id, id);
    // The restarted server reports its default 48000, and writes reach it again once it is
    // reattached.
    EXPECT_EQ(reports[QUOR_PARAM_SAMPLE_RATE + 1].value, DeviceValue::Double(48000));
    EXPECT_EQ(m_library->Write(QUOR_PARAM_SAMPLE_RATE, DeviceValue::Double(96000)), QUOR_S_OK);
    EXPECT_EQ(m_server->ReadSetting("clock.force-rate"), "96000");
}

TEST_F(PipeWireDeviceInterfaceTest, NothingIsReportedOnceTheHostLetGo)
{
    // Each way of letting go gets a new load. The rates differ, so each pass really changes the
    // forced rate: first 96000 from unforced, then 44100 from 96000.
    for (const bool release : {false, true})
    {
        SCOPED_TRACE(release ? "QUOR_ReleaseAll" : "QUOR_DisconnectDevice");
        m_library = std::make_unique<LoadedDeviceLibrary>(LibraryPath);
        ASSERT_TRUE(m_library->Connect());
        const std::string rate = release ? "44100" : "96000";
        EXPECT_EQ(release ? m_library->ReleaseAll() : m_library->Disconnect(), QUOR_S_OK);
        ASSERT_TRUE(m_server->WriteSetting("clock.force-rate", rate));
        if (!release)
        {
            // After QUOR_DisconnectDevice the library still follows the server, so reading the new
            // rate proves the change was handled even though no report was logged.
            ASSERT_TRUE(WaitForValue(QUOR_PARAM_SAMPLE_RATE, DeviceValue::Double(std::stod(rate))));
        }
        EXPECT_TRUE(m_library->GetReports().empty());
        // Unloading right after the release leaves nothing of the library behind.
        m_library->Unload();
        // RTLD_NOLOAD returns a handle only if the library is still mapped, so null shows that
        // Unload dropped the last reference.
        void* stillLoaded = dlopen(LibraryPath.c_str(), RTLD_NOW | RTLD_NOLOAD);
        EXPECT_EQ(stillLoaded, nullptr);
        if (stillLoaded != nullptr)
            dlclose(stillLoaded);
    }
    // Loaded again, it starts afresh.
    m_library = std::make_unique<LoadedDeviceLibrary>(LibraryPath);
    ASSERT_TRUE(m_library->Connect());
    // The new load reads from the server the 44100 that the second pass forced.
    EXPECT_EQ(m_library->Read(QUOR_PARAM_SAMPLE_RATE), DeviceValue::Double(44100));
}

TEST_F(PipeWireDeviceInterfaceTest, WithoutAServerTheDeviceIsDetachedUntilOneStarts)
{
    // The library goes before the daemon is killed, so the new load finds no server when it
    // connects.
    m_library.reset();
    m_server->KillDaemon();
    m_library = std::make_unique<LoadedDeviceLibrary>(LibraryPath);
    ASSERT_TRUE(m_library->Connect());
    EXPECT_EQ(m_library->Read(QUOR_PARAM_ATTACHED), DeviceValue::Bool(false));
    // While detached, parameter reads yield empty values.
    EXPECT_TRUE(m_library->Read(QUOR_PARAM_BUFFER_SIZE).IsEmpty());
    ASSERT_TRUE(m_server->StartDaemon());
    EXPECT_TRUE(m_library->WaitForReports(
        [](const std::vector<Report>& reports) {
            return HasReport(reports, {QUOR_PARAM_BUFFER_SIZE, DeviceValue::Int32(256)});
        }));
    // Attachment must be the first report once the server starts.
    EXPECT_EQ(m_library->GetReports().front(), (Report{QUOR_PARAM_ATTACHED, DeviceValue::Bool(true)}));
}

class PipeWireStreamingTest : public PipeWireDeviceInterfaceTest
{
protected:
    // This fixture also starts the session manager, which the stream needs in order to be linked.
    void SetUp() override { StartServer(true); }
};

TEST_F(PipeWireStreamingTest, ARunningStreamIsStreaming)
{
    const Report started{QUOR_PARAM_STREAMING, DeviceValue::Bool(true)};
    // Streaming, and whatever the library reported with it.
    const auto streaming = [&](const std::vector<Report>& reports)
    {
        const auto found = std::find(reports.begin(), reports.end(), started);
        // The report after streaming must have arrived too, since the check below reads it.
        return found != reports.end() && found + 1 != reports.end();
    };
    // WirePlumber 0.4 now and then leaves a stream unlinked ("no node available") when it appears
    // while WirePlumber itself is still settling; a stream started again then runs.
    bool running = false;
    // Up to three starts of four seconds each; a failed attempt stops its stream before the next
    // start.
    for (int attempt = 0; attempt < 3 && !running; ++attempt)
    {
        ASSERT_TRUE(m_server->StartStream());
        running = m_library->WaitForReports(streaming, std::chrono::seconds(4));
        if (!running)
            m_server->StopStream();
    }
    ASSERT_TRUE(running) << "the stream did not run:\n" << m_server->GetLogs();
    // Each start is reported as streaming, then as one more session.
    const std::vector<Report> reports = m_library->GetReports();
    // Indexing by 1 reads the report right after the first streaming report, which the wait
    // guaranteed exists.
    EXPECT_EQ(std::find(reports.begin(), reports.end(), started)[1],
              (Report{QUOR_PARAM_STREAMING_SESSIONS, DeviceValue::Int32(1)}));

    m_library->ClearReports();
    m_server->StopStream();
    EXPECT_TRUE(m_library->WaitForReports(
        [](const std::vector<Report>& reports) {
            return HasReport(reports, {QUOR_PARAM_STREAMING, DeviceValue::Bool(false)});
        }));
    // Stopping the stream reports that streaming ended but leaves the session count at one.
    EXPECT_EQ(m_library->Read(QUOR_PARAM_STREAMING_SESSIONS), DeviceValue::Int32(1));
}

} // namespace
} // namespace PipeWireDevice::Test
