#pragma once

#include "framework/controlbase/LControlFactory.h"
#include "framework/controlbase/LStringTable.h"
#include "framework/notification/LNotificationClient.h"
#include "framework/objectbase/RCPtr.h"
#include "framework/utilities/Result.h"
#include "framework/utilities/StringT.h"

namespace Orvo
{

// The framework's application object: keeps the command line, the control factory and the string
// table, runs the main loop with its idle dispatch of the notification queues and turns the exit
// request into the exiting state. The shell creates the one application object of a run and holds
// it until shut-down; its platform services come from the classes derived from it.
class LFrameworkApp : public LNotificationClient
{
public:
    LFrameworkApp(const RCPtr<LControlFactory>& factory, const RCPtr<LStringTable>& strings,
                  const StringW& commandLine);
    ~LFrameworkApp() override;

    virtual HRESULT ProcessCommandLine(const StringW& commandLine);
    virtual HRESULT OnApplicationStarted(const StringW& commandLine);
    virtual HRESULT OnForwardedCommandLine(const StringW& commandLine);
    virtual HRESULT RunApplicationStartup();
    virtual HRESULT HandleNotification(LNotificationDistributor* sender, LNotification* notification);
    virtual bool CanExit();
    virtual StringW GetMainControlName() const = 0;
    virtual std::int32_t ShowMessageBox(const StringW& text, const StringW& caption, std::uint32_t flags) = 0;

    // Delivers what start-up queued, runs the message loop and delivers what is left; an error
    // from the loop is shown and turned into an exit request.
    virtual std::int32_t RunMainLoop();
    // Runs the native loop until the quit message; returns its exit code.
    virtual std::int32_t RunMessageLoop() = 0;
    // Drains every notification centre, delivering "NID_IDLE" when first is set. True when
    // notifications are still queued.
    virtual bool ProcessIdle(bool first);
    // Leaves every distributor and stops notification recycling. Safe to repeat.
    virtual HRESULT Shutdown();

    bool IsExiting() const { return m_exiting; }
    const StringW& GetCommandLine() const { return m_commandLine; }
    const RCPtr<LControlFactory>& GetControlFactory() const { return m_factory; }
    const RCPtr<LStringTable>& GetStringTable() const { return m_stringTable; }

    HRESULT Receive(LNotificationDistributor* sender, LNotification* notification) override;

    // Posts "NID_APP_EXIT_REQ" to the "application" centre.
    static HRESULT PostExitRequest();

    // The start-up error texts of a string table, or the built-in ones when it lacks them.
    static void GetStartupErrorTexts(const LStringTable* strings, StringW& text, StringW& caption);

private:
    RCPtr<LControlFactory> m_factory;
    RCPtr<LStringTable> m_stringTable;
    StringW m_commandLine;
    bool m_exiting = false;
    bool m_shutDown = false;
};

} // namespace Orvo
