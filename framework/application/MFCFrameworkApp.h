#pragma once

#include "framework/application/HandOverQueue.h"
#include "framework/objectbase/RCPtr.h"
#include "framework/utilities/StringT.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Orvo
{

namespace Platform
{
class EventLoop;
class SingleInstanceGuard;
} // namespace Platform

class LApplicationBase;
class LControlFactory;
class LFrameworkApp;
class LStringTable;
class VersionRecord;

// The process's application shell: starts the window system and the skin resources, keeps one
// instance per user, reads the debug options of the command line, creates the application object
// and its main window, runs the loop and shuts everything down in order. main() makes exactly
// one (MFCFrameworkApp<application class>) and starts it.
class MFCFrameworkAppBase
{
public:
    // The debug console option of a command line: open the console, or send traces to a port
    // and, when given, a host.
    struct DebugConsoleOption
    {
        bool openConsole = false;
        std::optional<int> port;
        std::string host;
    };

    MFCFrameworkAppBase(const VersionRecord& version, std::string installerId);
    virtual ~MFCFrameworkAppBase();
    MFCFrameworkAppBase(const MFCFrameworkAppBase&) = delete;
    MFCFrameworkAppBase& operator=(const MFCFrameworkAppBase&) = delete;

    // The whole run; returns the exit code: -1 when the window system cannot start or another
    // instance took over, 1 otherwise. locale -1 takes the user's.
    int Start(const StringW& commandLine, std::int64_t locale);

    bool InitApplication();
    bool InitInstance();
    int Run();
    // More idle work wanted: true only while the application asks for it and count is below 2.
    bool OnIdle(std::int32_t count);
    // The idle contract for any application: the first call of a period (count 0) passes true,
    // and no period runs more than three calls.
    static bool OnIdle(LFrameworkApp* application, std::int32_t count);
    int ExitInstance();

    StringW GetFolder(std::int32_t pathId) const;
    StringW GetProductName() const;
    StringW GetCompanyName() const;
    StringW GetProductVersion() const;
    std::uint32_t GetLocaleID() const { return m_localeId; }
    const std::string& GetInstallerId() const { return m_installerId; }
    // The installer id followed by "_ControlPanel".
    std::string GetMainWindowClassName() const;

    Platform::EventLoop& GetEventLoop() const { return *m_loop; }
    const RCPtr<LApplicationBase>& GetApplication() const { return m_application; }

    static DebugConsoleOption ParseDebugConsoleOption(const std::string& commandLine);
    // The arguments after the program name joined by blanks; those holding blanks are quoted.
    static StringW JoinCommandLine(int argc, const char* const* argv);

protected:
    virtual RCPtr<LApplicationBase> CreateApplication(const RCPtr<LControlFactory>& factory,
                                                      const RCPtr<LStringTable>& strings,
                                                      const StringW& commandLine) = 0;

private:
    void ShowStartupError() const;
    void ReleaseApplication();
    // On the user-interface thread: activates the main window with each waiting hand-over.
    void ApplyHandOvers();

    const VersionRecord& m_version;
    const std::string m_installerId;
    bool m_toolkitStarted = false;
    RCPtr<LControlFactory> m_factory;
    RCPtr<LStringTable> m_stringTable;
    bool m_firstInstance = true;
    std::uint32_t m_localeId = 0;
    StringW m_commandLine;
    std::unique_ptr<Platform::EventLoop> m_loop;
    std::unique_ptr<Platform::SingleInstanceGuard> m_guard;
    HandOverQueue m_handOvers;
    RCPtr<LApplicationBase> m_application;
};

// The shell for one application class, which supplies the version record, the installer id and
// the constructor (factory, string table, command line, shell).
template <class TApplication> class MFCFrameworkApp : public MFCFrameworkAppBase
{
public:
    MFCFrameworkApp() : MFCFrameworkAppBase(TApplication::GetProgramVersion(), TApplication::InstallerId()) {}

protected:
    RCPtr<LApplicationBase> CreateApplication(const RCPtr<LControlFactory>& factory,
                                              const RCPtr<LStringTable>& strings,
                                              const StringW& commandLine) override
    {
        return MakeRC<TApplication>(factory, strings, commandLine, this);
    }
};

} // namespace Orvo
