#pragma once

#include "framework/application/TreeDumpFile.h"
#include "framework/controlbase/IControlHost.h"
#include "framework/controlbase/LControlFactory.h"
#include "framework/controlbase/LHotKeyManager.h"
#include "framework/controlbase/LStringTable.h"
#include "framework/notification/LNotificationClient.h"
#include "framework/objectbase/RCPtr.h"
#include "framework/platform/CursorHandle.h"
#include "framework/renderer/LFont.h"
#include "framework/system/LClipboard.h"
#include "framework/utilities/Result.h"
#include "framework/utilities/StringT.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Orvo
{

class LIniFileManager;
class OSWindow;

// The framework's application object: keeps the command line, the control factory and the string
// table, registers the framework's control classes, chooses and applies the skin with its default
// font, runs the main loop with its idle dispatch of the notification queues and turns the exit
// request into the exiting state. It is the control host of the run from its creation to its end.
// The shell creates the one application object of a run and holds it until shut-down; its
// platform services come from the classes derived from it.
class LFrameworkApp : public LNotificationClient, public IControlHost
{
public:
    LFrameworkApp(const RCPtr<LControlFactory>& factory, const RCPtr<LStringTable>& strings,
                  const StringW& commandLine);
    ~LFrameworkApp() override;

    virtual HRESULT ProcessCommandLine(const StringW& commandLine);
    virtual HRESULT OnApplicationStarted(const StringW& commandLine);
    virtual HRESULT OnForwardedCommandLine(const StringW& commandLine);
    // Registers the framework's control classes and applies the stored skin; E_FAIL when any of
    // it fails or the factory holds no skin.
    virtual HRESULT RunApplicationStartup();
    // "CurrentSkinIndex" of the user settings; 0 without them or without the value.
    virtual std::int32_t GetCurrentSkinIndex();
    // Makes the skin current with its default font, applies it to every root window's control and
    // stores the index in the user settings. E_INVALIDARG outside the factory's skins; a failed
    // font query raises the failed-result error.
    virtual HRESULT SetSkin(std::int32_t skinIndex);
    // The font of controls whose skin gives none, before the skin's own settings.
    virtual HRESULT GetSystemFont(StringW& name, float& size, std::int32_t& style) const = 0;
    Platform::CursorHandle GetCursor(const StringW& name) override = 0;
    // The settings files' handle for which (0 application, 1 user settings); 0 when not available.
    virtual std::int32_t GetSettingsFile(std::int32_t which);
    virtual RCPtr<LIniFileManager> GetIniFileManager() const;
    virtual HRESULT HandleNotification(LNotificationDistributor* sender, LNotification* notification);
    virtual bool CanExit();
    virtual StringW GetMainControlName() const = 0;
    virtual std::int32_t ShowMessageBox(const StringW& text, const StringW& caption, std::uint32_t flags) = 0;

    // Delivers what start-up queued, runs the message loop and delivers what is left; an error
    // from the loop is shown and turned into an exit request.
    virtual std::int32_t RunMainLoop();
    // Runs the native loop until the quit message; returns its exit code.
    virtual std::int32_t RunMessageLoop() = 0;
    // Drains every notification centre, then every root window's queue (the last opened first),
    // delivering "NID_IDLE" when first is set, and paints what the windows have to repaint. True
    // when notifications are still queued.
    virtual bool ProcessIdle(bool first);
    // Leaves every distributor and stops notification recycling. Safe to repeat.
    virtual HRESULT Shutdown();

    bool IsExiting() const { return m_exiting; }
    const StringW& GetCommandLine() const { return m_commandLine; }
    const RCPtr<LControlFactory>& GetControlFactory() const { return m_factory; }
    const RCPtr<LStringTable>& GetStringTable() const { return m_stringTable; }

    LControlFactory* GetHostFactory() const override { return m_factory.Get(); }
    ConstRCPtr<LFont> GetDefaultFont() const override { return m_defaultFont; }
    // Null until start-up has made it, and again after shut-down.
    IClipboard* GetClipboard() const override { return m_clipboard.Get(); }
    // The application's hot keys ("GHK." entries of its string table); their commands come to
    // this object's Receive.
    const RCPtr<LHotKeyManager>& GetGlobalHotKeys() const { return m_globalHotKeys; }

    // Root windows join the list when they open and leave it when they close; the first is the
    // main window.
    void AddRootWindow(OSWindow* window);
    void RemoveRootWindow(OSWindow* window);
    const std::vector<OSWindow*>& GetRootWindows() const { return m_rootWindows; }

    HRESULT Receive(LNotificationDistributor* sender, LNotification* notification) override;

    // Posts "NID_APP_EXIT_REQ" to the "application" centre.
    static HRESULT PostExitRequest();

    // The start-up error texts of a string table, or the built-in ones when it lacks them.
    static void GetStartupErrorTexts(const LStringTable* strings, StringW& text, StringW& caption);

    static constexpr const wchar_t* CurrentSkinIndexKey = L"CurrentSkinIndex";
    static constexpr std::int32_t UserSettings = 1;

private:
    void RegisterControlClasses();
    void CreateClipboard();
    // The active root window, where edit requests go.
    IRootWindow* FindActiveWindow() const;

    RCPtr<LControlFactory> m_factory;
    RCPtr<LStringTable> m_stringTable;
    StringW m_commandLine;
    ConstRCPtr<LFont> m_defaultFont;
    RCPtr<LHotKeyManager> m_globalHotKeys = MakeRC<LHotKeyManager>();
    RCPtr<LClipboard> m_clipboard;
    // Back-references: each window removes itself before it goes.
    std::vector<OSWindow*> m_rootWindows;
    std::unique_ptr<TreeDumpFile> m_treeDump = TreeDumpFile::FromEnvironment();
    bool m_exiting = false;
    bool m_shutDown = false;
};

} // namespace Orvo
