/*
 * Exercises the simulator's command-line tool end to end. Each fixture test loads the library,
 * opens a device through it, runs the tool as a child process with RunTool, and checks three
 * things: the exit code, the text on standard output and error, and the changes the library
 * reports to ReportLog. WaitFor blocks until a given parameter/value pair has been reported, so
 * tool commands and reports line up without sleeps. The tests show four exit codes: 0 for success,
 * 1 when the device refuses a value, 2 for a usage error, and 3 when no simulator listens. The
 * standalone tests create only a SimulatorFolder and open no library.
 */
#include "tests/libs/deviceinterface/SimulatorTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <random>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using DeviceSim::DeviceValue;
using SimulatorTest::ReportLog;
using SimulatorTest::RunTool;
using SimulatorTest::SimulatorFolder;
using SimulatorTest::SimulatorLibrary;

namespace
{

// Each test gets a fresh folder, log and library-opened device, so state left by one test never
// leaks into the next.
class DeviceSimToolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Asserting before Open stops the test at once when the library failed to load, instead of
        // failing later on an unopened descriptor.
        ASSERT_TRUE(m_library.IsLoaded());
        // m_desc is the handle every later Get and Set in the tests passes back to the library.
        m_desc = m_library.Open(m_log);
    }

    // Declared in this order so the library is released before the log it reports to goes.
    SimulatorFolder m_folder;
    ReportLog m_log;
    SimulatorLibrary m_library;
    QUOR_DeviceDescription m_desc{};
};

} // namespace

TEST_F(DeviceSimToolTest, PrintsTheWholeState)
{
    const SimulatorTest::ToolResult result = RunTool({"state"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("attached: yes\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("sample rate: 48000 Hz\n"), std::string::npos) << result.out;
    EXPECT_NE(
        result.out.find("clock sources: 0 Internal, 1 S/PDIF Coax, 2 ADAT, 3 Word Clock, 4 S/PDIF Optical\n"),
        std::string::npos)
        << result.out;
    // The state command prints only the state and no acknowledgement line.
    EXPECT_EQ(result.out.find("ok"), std::string::npos);
}

TEST_F(DeviceSimToolTest, HotPlugIsReportedAndUnpluggedDeviceRefusesWrites)
{
    ASSERT_EQ(RunTool({"unplug"}).exitCode, 0);
    EXPECT_TRUE(m_log.WaitFor(QUOR_PARAM_ATTACHED, DeviceValue::Bool(false)));
    // While unplugged, writes fail with QUOR_E_FAIL and only the attached flag still reads back;
    // other values read as empty.
    EXPECT_EQ(m_library.Set(m_desc, QUOR_PARAM_BUFFER_SIZE, DeviceValue::Int32(64)), QUOR_E_FAIL);
    EXPECT_EQ(m_library.Get(m_desc, QUOR_PARAM_ATTACHED), DeviceValue::Bool(false));
    EXPECT_TRUE(m_library.Get(m_desc, QUOR_PARAM_BUFFER_SIZE).IsEmpty());

    ASSERT_EQ(RunTool({"plug"}).exitCode, 0);
    EXPECT_TRUE(m_log.WaitFor(QUOR_PARAM_ATTACHED, DeviceValue::Bool(true)));
    // Coming back, the device announces everything, as on a fresh connection.
    EXPECT_TRUE(m_log.WaitFor(QUOR_PARAM_BUFFER_SIZE, DeviceValue::Int32(256)));
    // Streaming reads false after the replug.
    EXPECT_TRUE(m_log.WaitFor(QUOR_PARAM_STREAMING, DeviceValue::Bool(false)));
}

TEST_F(DeviceSimToolTest, DeviceSideChangesAreReported)
{
    ASSERT_EQ(RunTool({"start"}).exitCode, 0);
    EXPECT_TRUE(m_log.WaitFor(QUOR_PARAM_STREAMING, DeviceValue::Bool(true)));
    // Starting streams once counts one session.
    EXPECT_TRUE(m_log.WaitFor(QUOR_PARAM_STREAMING_SESSIONS, DeviceValue::Int32(1)));

    // With clock source 3 and no external signal, the status is 0. Once an external clock appears
    // at 96000 while the device runs at 48000, it turns 2. When the device rate is set to match,
    // it turns 1.
    ASSERT_EQ(m_library.Set(m_desc, QUOR_PARAM_CLOCK_SOURCE, DeviceValue::Int32(3)), QUOR_S_OK);
    EXPECT_TRUE(m_log.WaitFor(QUOR_PARAM_CLOCK_STATUS, DeviceValue::Int32(0)));
    ASSERT_EQ(RunTool({"external", "rate", "96000"}).exitCode, 0);
    ASSERT_EQ(RunTool({"external", "present"}).exitCode, 0);
    EXPECT_TRUE(m_log.WaitFor(QUOR_PARAM_CLOCK_STATUS, DeviceValue::Int32(2)));
    ASSERT_EQ(m_library.Set(m_desc, QUOR_PARAM_SAMPLE_RATE, DeviceValue::Double(96000)), QUOR_S_OK);
    EXPECT_TRUE(m_log.WaitFor(QUOR_PARAM_CLOCK_STATUS, DeviceValue::Int32(1)));

    // Pinning moves the device to the pinned rate and reports it; any other rate is then refused
    // with QUOR_E_FAIL, even through the library.
    ASSERT_EQ(RunTool({"pin", "44100"}).exitCode, 0);
    EXPECT_TRUE(m_log.WaitFor(QUOR_PARAM_SAMPLE_RATE, DeviceValue::Double(44100)));
    EXPECT_EQ(m_library.Set(m_desc, QUOR_PARAM_SAMPLE_RATE, DeviceValue::Double(48000)), QUOR_E_FAIL);

    // In the linear form the range's third element is the step size, 32, between the minimum 32
    // and the maximum 2048.
    ASSERT_EQ(RunTool({"buffers", "linear"}).exitCode, 0);
    EXPECT_TRUE(m_log.WaitFor(
        QUOR_PARAM_BUFFER_SIZE_RANGE,
        DeviceValue::MakeList({DeviceValue::Int32(32), DeviceValue::Int32(2048), DeviceValue::Int32(32)})));
}

TEST_F(DeviceSimToolTest, BadCommandsExplainThemselvesAndFail)
{
    struct Case
    {
        std::vector<std::string> arguments;
        int exitCode;
        const char* message;
    };
    // Exit 1 marks a well-formed command the device refuses; exit 2 marks usage errors found in
    // the tool itself. A 300-character argument and an argument holding a newline are both refused
    // before anything reaches the simulator. With no arguments at all only the exit code is
    // checked.
    const Case cases[] = {
        {{"frobnicate"}, 2, "tavik-devicesim: unknown command 'frobnicate' (try 'help')\n"},
        {{"pin", "12345"}, 1, "tavik-devicesim: the device has no sample rate of that value\n"},
        {{"external", "rate", "fast"}, 2, "tavik-devicesim: not a rate: 'fast'\n"},
        {{"buffers"}, 2, "tavik-devicesim: bad arguments for 'buffers' (try 'help')\n"},
        {{"--frobnicate"}, 2, "tavik-devicesim: unknown command '--frobnicate' (try 'help')\n"},
        {{std::string(300, 'x')}, 2, "tavik-devicesim: the command is too long or spans lines\n"},
        {{"state\nunplug"}, 2, "tavik-devicesim: the command is too long or spans lines\n"},
        {{}, 2, nullptr},
    };
    for (const Case& c : cases)
    {
        const SimulatorTest::ToolResult result = RunTool(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        if (c.message != nullptr)
        {
            EXPECT_EQ(result.err, c.message);
        }
    }
    // None of the bad commands reached the device; for example the "unplug" hidden after a newline
    // did not detach it.
    EXPECT_EQ(m_library.Get(m_desc, QUOR_PARAM_ATTACHED), DeviceValue::Bool(true));
    EXPECT_EQ(RunTool({"help"}).exitCode, 0);
}

TEST_F(DeviceSimToolTest, SocketIsPrivateAndSurvivesGarbage)
{
    // The control socket must exist as a socket, not a link, with owner-only read and write
    // (0600).
    struct stat info
    {
    };
    ASSERT_EQ(lstat(m_folder.GetSocketFile().c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // The fixed seed makes the 64 KiB of garbage the same on every run. Its reply is ignored; what
    // matters is that the simulator keeps serving afterwards.
    std::mt19937 random(7);
    std::string garbage(64 * 1024, '\0');
    for (char& c : garbage)
        c = static_cast<char>(random());
    SimulatorTest::SendRaw(m_folder.GetSocketFile(), garbage);

    // A 10000-character line is answered with a single error, and the following "state" line on
    // the same connection is still answered normally.
    const std::string overlong =
        SimulatorTest::SendRaw(m_folder.GetSocketFile(), std::string(10000, 'a') + "\nstate\n");
    EXPECT_EQ(overlong.rfind("error: line too long (at most 256 characters)\n", 0), 0u)
        << overlong.substr(0, 80);
    EXPECT_NE(overlong.find("attached: yes\n"), std::string::npos);

    // Carriage returns from a terminal program are tolerated; replies come one per line.
    EXPECT_EQ(SimulatorTest::SendRaw(m_folder.GetSocketFile(), "stop\r\n\nnope\n"),
              "ok\nerror: empty command (try 'help')\nerror: unknown command 'nope' (try 'help')\n");
    // After all the raw traffic, a normal tool run still succeeds.
    EXPECT_EQ(RunTool({"state"}).exitCode, 0);
}

TEST_F(DeviceSimToolTest, SlowClientsDoNotHoldUpTheTool)
{
    // A client that sends a byte now and then, never a whole line, must not make the tool give up
    // (exit 3) on a command that the simulator would carry out later.
    const int slow = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The copy includes the terminating NUL of the path.
    std::memcpy(address.sun_path, m_folder.GetSocketFile().c_str(), m_folder.GetSocketFile().size() + 1);
    ASSERT_EQ(connect(slow, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    std::atomic<bool> stop{false};
    std::thread trickle(
        [&]
        {
            // The loop ends early when the test sets stop or when a send fails. MSG_NOSIGNAL turns
            // a closed connection into a failed send rather than a SIGPIPE.
            for (int i = 0; i < 40 && !stop && send(slow, "x", 1, MSG_NOSIGNAL) == 1; ++i)
                usleep(150000);
        });
    const SimulatorTest::ToolResult result = RunTool({"unplug"});
    // stop is set before join, so the trickling thread ends within one sleep instead of running
    // all 40 rounds.
    stop = true;
    trickle.join();
    close(slow);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // The unplug really took effect while the slow client stayed connected.
    EXPECT_EQ(m_library.Get(m_desc, QUOR_PARAM_ATTACHED), DeviceValue::Bool(false));
}

TEST(DeviceSimToolAloneTest, HelpAndVersionNeedNoSimulator)
{
    // Only a folder is set up here; no library is loaded and nothing listens on its socket.
    const SimulatorFolder folder;
    for (const char* option : {"--help", "-h", "help"})
    {
        const SimulatorTest::ToolResult result = RunTool({option});
        EXPECT_EQ(result.exitCode, 0) << option;
        // All three spellings of help print the same usage text, and it includes the "external
        // rate" form.
        EXPECT_EQ(result.out.rfind("usage: tavik-devicesim <command>", 0), 0u) << result.out;
        EXPECT_NE(result.out.find("external rate <hz>"), std::string::npos) << result.out;
    }
    const SimulatorTest::ToolResult version = RunTool({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("tavik-devicesim ", 0), 0u) << version.out;
    // Unknown commands are refused with exit 2 even when no simulator runs.
    EXPECT_EQ(RunTool({"frobnicate"}).exitCode, 2);
}

TEST(DeviceSimToolAloneTest, SaysSoWhenNoSimulatorRuns)
{
    const SimulatorFolder folder;
    const SimulatorTest::ToolResult result = RunTool({"state"});
    // With nothing listening, the tool exits 3 and names the socket path it tried.
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.err, "tavik-devicesim: no simulator is running (nothing listens on " +
                              folder.GetSocketFile() + ")\n");
}
