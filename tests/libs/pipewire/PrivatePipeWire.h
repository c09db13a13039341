#pragma once

#include "tests/support/ChildProcess.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TemporaryFolder.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace PipeWireDevice::Test
{

// An audio server of the test's own: a PipeWire daemon on a private runtime folder and
// configuration (a driver node and a null audio sink), optionally with a private session bus and
// WirePlumber so that streams run. The test process's environment points at it while the object
// lives, so the library and pw-metadata reach it and nothing else; every process it started is
// killed by its id when it goes away.
class PrivatePipeWire
{
public:
    explicit PrivatePipeWire(bool withSessionManager = false);
    ~PrivatePipeWire();
    PrivatePipeWire(const PrivatePipeWire&) = delete;
    PrivatePipeWire& operator=(const PrivatePipeWire&) = delete;

    // False when the pipewire program is not installed; tests then skip.
    static bool IsInstalled();
    // Starts the daemon (and the session manager) and waits until it answers.
    bool Start();
    // Kills the daemon outright, as a crash would, and reaps it.
    void KillDaemon();
    bool StartDaemon();

    // The "settings" metadata as pw-metadata sees it.
    std::optional<std::string> ReadSetting(const std::string& key) const;
    bool WriteSetting(const std::string& key, const std::string& value) const;

    // A pw-cat playback of silence, running until StopStream.
    bool StartStream();
    void StopStream();

    const std::string& GetFolder() const { return m_folder.GetPath(); }
    // What the started programs printed, for the message of a failed test.
    std::string GetLogs() const;

private:
    // pw-metadata on the metadata `name`; its output, or nothing when it failed.
    std::optional<std::string> RunMetadataTool(const std::string& name,
                                               const std::vector<std::string>& arguments) const;
    void WriteConfiguration() const;
    void WriteSilence() const;

    Orvo::Test::TemporaryFolder m_folder;
    Orvo::Test::ScopedEnvironment m_environment;
    bool m_withSessionManager;
    std::unique_ptr<Orvo::Test::ChildProcess> m_bus;
    std::unique_ptr<Orvo::Test::ChildProcess> m_daemon;
    std::unique_ptr<Orvo::Test::ChildProcess> m_sessionManager;
    std::unique_ptr<Orvo::Test::ChildProcess> m_stream;
};

} // namespace PipeWireDevice::Test
