#pragma once

#include "framework/application/LFrameworkApp.h"
#include "framework/platform/CursorHandle.h"
#include "framework/platform/MonotonicClock.h"
#include "framework/platform/SystemTime.h"
#include "framework/platform/WindowGeometry.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace Orvo
{

namespace Platform
{
class CursorSet;
}

class LIniFileManager;
class LLayoutDescriptor;
class LMainWindow;
class MFCFrameworkAppBase;
class VersionRecord;

// The platform services of the application object: folders, version texts, cursors, fonts, the
// work area, time, key state, message boxes, the main window and its run loop, and the exit
// request that closes it. The shell creates the application object (a class derived from this
// one) for one run and releases it after shut-down.
class LApplicationBase : public LFrameworkApp
{
public:
    // shell may be null (tests of the services that need no run loop).
    LApplicationBase(const RCPtr<LControlFactory>& factory, const RCPtr<LStringTable>& strings,
                     const StringW& commandLine, const VersionRecord& version, MFCFrameworkAppBase* shell);
    ~LApplicationBase() override;

    HRESULT HandleNotification(LNotificationDistributor* sender, LNotification* notification) override;
    HRESULT RunApplicationStartup() override;
    std::int32_t RunMessageLoop() override;
    HRESULT Shutdown() override;
    std::int32_t ShowMessageBox(const StringW& text, const StringW& caption, std::uint32_t flags) override;

    virtual StringW GetCompanyName() const;
    virtual StringW GetProductName() const;
    virtual StringW GetApplicationName() const;
    virtual StringW GetProductVersion() const;
    Platform::CursorHandle GetCursor(const StringW& name) override;
    virtual std::uint32_t GetLocaleID() const;
    HRESULT GetSystemFont(StringW& name, float& size, std::int32_t& style) const override;
    virtual HRESULT GetWorkArea(Platform::Rect& area) const;
    // Ids 0 to 4 (program, "::", shared data, user data, documents); others raise the
    // out-of-range error.
    virtual StringW GetFolder(std::int32_t pathId) const;
    double GetElapsedSeconds() const override;
    static std::uint32_t GetMilliseconds();
    HRESULT GetSystemTime(Platform::SystemTime::Fields& fields) const;
    HRESULT GetKeyState(std::int32_t virtualKey, bool& down, bool& toggled) const;
    RCPtr<LIniFileManager> GetIniFileManager() const override;
    std::int32_t ShowCursor(bool show);
    HRESULT SetCursorPos(std::int32_t x, std::int32_t y);

    // Creates the main window from the main control's descriptor, restores its placement and
    // starts its timer; E_FAIL when the window system refuses it.
    virtual HRESULT CreateMainWindow(std::int32_t rendererType);
    // The renderer kind of the main window (0 OpenGL, 1 2D, 2 Direct3D).
    virtual std::int32_t GetRendererType() = 0;
    // Gives the main window the skin's main control; E_FAIL without a window or without the
    // control.
    HRESULT HostMainControl();
    LMainWindow* GetMainWindow() const { return m_mainWindow.get(); }
    void ShowMainWindow();
    // Raises the main window for a later start and hands over its command line.
    void ActivateMainWindow(const std::string& commandLine);

    // A fixed-size window (minimum equal to maximum on both axes) or one sized by named controls
    // on every limit cannot be resized by the user.
    static bool IsResizable(const LLayoutDescriptor& layout);
    // The folder for ids 0 to 4; ids 2 and 3 end in "<company>/<leaf>".
    static StringW ResolveFolder(std::int32_t pathId, std::string_view company, std::string_view leaf);

protected:
    const VersionRecord& GetVersionRecord() const { return m_version; }
    MFCFrameworkAppBase* GetShell() const { return m_shell; }

private:
    const VersionRecord& m_version;
    MFCFrameworkAppBase* m_shell;
    RCPtr<LIniFileManager> m_iniFileManager;
    // Reading the clock advances its total, which stays a query for callers.
    mutable Platform::MonotonicClock m_clock;
    std::unique_ptr<LMainWindow> m_mainWindow;
    std::unique_ptr<Platform::CursorSet> m_cursors;
};

} // namespace Orvo
