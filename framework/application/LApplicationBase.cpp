/*
 * Implements the application object's platform services over the shell's event loop. Most queries
 * pass straight to a platform helper, while the shell, when present, supplies the run loop, the
 * work area and the locale. The constructor loads the settings library, and start-up adds a
 * registration for the exit request. When CanExit allows it, that request posts the window's close
 * ahead of the loop's quit. CreateMainWindow must run before HostMainControl and ShowMainWindow,
 * which fail or do nothing without a window. Shutdown closes and releases the window and cursors
 * after the base class has left its distributors.
 */
#include "framework/application/LApplicationBase.h"

#include "framework/application/LIniFileManager.h"
#include "framework/application/LMainWindow.h"
#include "framework/application/MFCFrameworkApp.h"
#include "framework/application/VersionRecord.h"
#include "framework/controlbase/LControlFactory.h"
#include "framework/notification/LNotificationCenterManager.h"
#include "framework/notification/NotificationIds.h"
#include "framework/objectbase/DebugTracer.h"
#include "framework/platform/CursorSet.h"
#include "framework/platform/EventLoop.h"
#include "framework/platform/InputState.h"
#include "framework/platform/LocaleInfo.h"
#include "framework/platform/MessageBox.h"
#include "framework/platform/PlacementStore.h"
#include "framework/platform/UserFolders.h"
#include "framework/renderer/DisplayScale.h"
#include "framework/renderer/LRenderer.h"
#include "framework/utilities/Exception.h"
#include "framework/utilities/StringConversion.h"

#include <cwchar>

namespace Orvo
{

namespace
{

// Two limits count as equal only when all three fields match, so a named-control limit never
// equals an absolute one.
bool IsFixed(const AxisLimit& minimum, const AxisLimit& maximum)
{
    return minimum.refersToControl == maximum.refersToControl && minimum.absolute == maximum.absolute &&
           minimum.relative == maximum.relative;
}

} // namespace

LApplicationBase::LApplicationBase(const RCPtr<LControlFactory>& factory, const RCPtr<LStringTable>& strings,
                                   const StringW& commandLine, const VersionRecord& version,
                                   MFCFrameworkAppBase* shell)
    : LFrameworkApp(factory, strings, commandLine), m_version(version), m_shell(shell),
      m_iniFileManager(MakeRC<LIniFileManager>())
{
    // The result is not checked; per the interface, every later settings operation then gives
    // E_FAIL.
    m_iniFileManager->Load(StringW());
}

LApplicationBase::~LApplicationBase() = default;

HRESULT LApplicationBase::HandleNotification(LNotificationDistributor* sender, LNotification* notification)
{
    // Anything but the exit request, including a null notification or identifier, goes unchanged
    // to the base class.
    if (notification == nullptr || notification->GetIdentifier() == nullptr ||
        std::wcscmp(notification->GetIdentifier(), Nid::AppExitReq) != 0)
        return LFrameworkApp::HandleNotification(sender, notification);
    DebugTracer::Instance().TraceLine(1, "NID_APP_EXIT_REQ");
    // A refusal returns before the base class runs, so the exiting state stays false and the loop
    // keeps running.
    if (!CanExit())
        return S_OK;
    // The base class sets the exiting state.
    LFrameworkApp::HandleNotification(sender, notification);
    if (m_shell != nullptr)
    {
        // The window closes before the loop ends, as a close message queued ahead of the quit.
        Platform::EventLoop& loop = m_shell->GetEventLoop();
        loop.Post(
            [this]
            {
                // The window is checked when the task runs, not when it is posted.
                if (m_mainWindow)
                    m_mainWindow->Close();
            });
        loop.Quit(0);
    }
    return S_OK;
}

HRESULT LApplicationBase::RunApplicationStartup()
{
    if (LFrameworkApp::RunApplicationStartup() < 0)
        return E_FAIL;
    // Without this registration the exit request never reaches HandleNotification and the loop
    // cannot be stopped by it.
    if (Register(LNotificationCenterManager::GetDefaultCenter().Get(), Nid::AppExitReq) == nullptr)
        return E_FAIL;
    return S_OK;
}

std::int32_t LApplicationBase::RunMessageLoop()
{
    // Without a shell there is no loop to run, and the exit code is 0.
    if (m_shell == nullptr)
        return 0;
    std::int32_t count = 0;
    return m_shell->GetEventLoop().Run(
        [this, &count](bool first)
        {
            // The first call after idle begins resets the count, and each later call adds one, so
            // OnIdle sees 0, 1, 2 and so on until the next first call. The count is held by
            // reference and lives until Run returns.
            count = first ? 0 : count + 1;
            return m_shell->OnIdle(count);
        });
}

HRESULT LApplicationBase::Shutdown()
{
    // The base class releases the clipboard and leaves the distributors first; the window and the
    // cursor set go last.
    LFrameworkApp::Shutdown();
    if (m_mainWindow)
        m_mainWindow->Close();
    m_mainWindow.reset();
    m_cursors.reset();
    return S_OK;
}

std::int32_t LApplicationBase::ShowMessageBox(const StringW& text, const StringW& caption,
                                              std::uint32_t flags)
{
    Platform::MessageBox::Request request;
    request.text = Narrow(text);
    request.caption = Narrow(caption);
    request.flags = flags;
    // With no main window the box has no owner.
    request.owner = m_mainWindow ? m_mainWindow->GetNativeWindow() : nullptr;
    // The box keeps the loop from drawing until it closes: a window that has not drawn yet would
    // stay black behind it.
    if (m_mainWindow)
        m_mainWindow->PaintInvalid();
    return Platform::MessageBox::Show(request);
}

StringW LApplicationBase::GetCompanyName() const
{
    return m_version.GetText(L"CompanyName");
}

StringW LApplicationBase::GetProductName() const
{
    return m_version.GetText(L"ProductName");
}

StringW LApplicationBase::GetApplicationName() const
{
    // The application name is the product name unless a derived class overrides it.
    return GetProductName();
}

StringW LApplicationBase::GetProductVersion() const
{
    return m_version.GetText(L"ProductVersion");
}

Platform::CursorHandle LApplicationBase::GetCursor(const StringW& name)
{
    // The cursor set is made on first use and shared with ShowCursor.
    if (!m_cursors)
        m_cursors = std::make_unique<Platform::CursorSet>();
    return m_cursors->GetForName(Narrow(name));
}

std::uint32_t LApplicationBase::GetLocaleID() const
{
    // Without a shell only the low 16 bits of the user default are kept; for example, 0x00020407
    // gives 0x0407.
    return m_shell != nullptr ? m_shell->GetLocaleID() : Platform::LocaleInfo::UserDefaultLcid() & 0xFFFF;
}

HRESULT LApplicationBase::GetSystemFont(StringW& name, float& size, std::int32_t& style) const
{
    // The desktop's icon-title font: the framework's sans face at the desktop's 9 points.
    name = L"Liberation Sans";
    size = 9.0f;
    // The values are fixed, so the result is always S_OK.
    style = 0;
    return S_OK;
}

HRESULT LApplicationBase::GetWorkArea(Platform::Rect& area) const
{
    // The work area comes from the shell's loop; without a shell area is left unchanged.
    if (m_shell == nullptr)
        return E_FAIL;
    area = m_shell->GetEventLoop().GetWorkArea();
    return S_OK;
}

StringW LApplicationBase::GetFolder(std::int32_t pathId) const
{
    // The company and product names, narrowed, form the last two parts of the folders for ids 2
    // and 3.
    return ResolveFolder(pathId, Narrow(GetCompanyName()), Narrow(GetProductName()));
}

double LApplicationBase::GetElapsedSeconds() const
{
    // Reading needs the mutable clock, which lets this stay const.
    return m_clock.ElapsedSeconds();
}

std::uint32_t LApplicationBase::GetMilliseconds()
{
    return Platform::MonotonicClock::Milliseconds();
}

HRESULT LApplicationBase::GetSystemTime(Platform::SystemTime::Fields& fields) const
{
    fields = Platform::SystemTime::Now();
    return S_OK;
}

HRESULT LApplicationBase::GetKeyState(std::int32_t virtualKey, bool& down, bool& toggled) const
{
    const auto state = Platform::InputState::Query(virtualKey);
    down = state.down;
    toggled = state.toggled;
    return S_OK;
}

RCPtr<LIniFileManager> LApplicationBase::GetIniFileManager() const
{
    return m_iniFileManager;
}

std::int32_t LApplicationBase::ShowCursor(bool show)
{
    if (!m_cursors)
        m_cursors = std::make_unique<Platform::CursorSet>();
    return m_cursors->Show(show);
}

HRESULT LApplicationBase::SetCursorPos(std::int32_t x, std::int32_t y)
{
    // The platform's success flag becomes S_OK, and its failure becomes E_FAIL.
    return Platform::CursorSet::MovePointer(x, y) ? S_OK : E_FAIL;
}

HRESULT LApplicationBase::CreateMainWindow(std::int32_t rendererType)
{
    // The OpenGL back-end draws one device pixel per skin unit; a larger window with input scaled
    // to it would draw the panel into a corner and miss every click.
    if (rendererType == static_cast<std::int32_t>(RendererKind::OpenGL) && DisplayScale::Get() != 1.0)
    {
        DebugTracer::Instance().TraceLine(
            1, "Display scale %g not used: the OpenGL renderer draws at scale 1", DisplayScale::Get());
        DisplayScale::Set(1.0);
    }
    const RCPtr<LControlDescriptor> descriptor =
        GetControlFactory()->FindControlDescriptor(GetMainControlName());
    // A missing descriptor or layout throws even without a shell, before the E_FAIL check.
    if (!descriptor || !descriptor->layout)
    {
        ThrowNullPointer<std::runtime_error>(
            "Invalid Control Name", ThrowSite{"Orvo::LApplicationBase<class LApplication>::CreateMainWindow",
                                              "include\\../Application/ApplicationBaseWin", 1236});
    }
    if (m_shell == nullptr)
        return E_FAIL;
    const LLayoutDescriptor& layout = *descriptor->layout;
    Platform::WindowDescription description;
    description.title = Narrow(GetCompanyName());
    const double scale = DisplayScale::Get();
    // The position is taken unscaled and truncated, while the size is scaled and rounded: a layout
    // of 800 by 600 at scale 1.5 gives a client area of 1200 by 900.
    description.client = {
        static_cast<int>(layout.positionX.absolute), static_cast<int>(layout.positionY.absolute),
        RoundToInt(layout.sizeX.absolute * scale), RoundToInt(layout.sizeY.absolute * scale)};
    description.resizable = IsResizable(layout);
    std::string error;
    // The placement store's folder comes from the company name and the shell's installer id; on
    // failure the reason lands in error.
    m_mainWindow = LMainWindow::Create(m_shell->GetEventLoop(), description,
                                       Platform::PlacementStore(Platform::PlacementStore::DefaultFolder(
                                           Narrow(GetCompanyName()), m_shell->GetInstallerId())),
                                       *this, rendererType, &error);
    if (!m_mainWindow)
    {
        DebugTracer::Instance().TraceLine(0, "The main window could not be created: %s", error.c_str());
        return E_FAIL;
    }
    // The stored placement is applied only after the window exists.
    m_mainWindow->RestorePlacement();
    return S_OK;
}

HRESULT LApplicationBase::HostMainControl()
{
    // The control is looked up by the same main control name the window was sized from.
    return m_mainWindow ? m_mainWindow->HostControl(GetMainControlName()) : E_FAIL;
}

void LApplicationBase::ShowMainWindow()
{
    if (m_mainWindow)
        m_mainWindow->Show(IWindowOSServices::ShowCommand::Show);
}

void LApplicationBase::ActivateMainWindow(const std::string& commandLine)
{
    if (m_mainWindow)
        m_mainWindow->Activate(commandLine);
}

bool LApplicationBase::IsResizable(const LLayoutDescriptor& layout)
{
    // Example: minimum and maximum both 400 by 300 absolute with no named control gives noMinimum
    // false and fixed true, so the window is not resizable. All limits zero gives noMinimum true,
    // so the window stays resizable even though minimum equals maximum.
    const bool noMinimum = layout.minX.absolute == 0 && layout.minX.relative == 0 &&
                           layout.minY.absolute == 0 && layout.minY.relative == 0;
    const bool fixed = IsFixed(layout.minX, layout.maxX) && IsFixed(layout.minY, layout.maxY);
    // All four limits must name controls for this case; three named limits are not enough.
    const bool allNamed = layout.minX.refersToControl && layout.minY.refersToControl &&
                          layout.maxX.refersToControl && layout.maxY.refersToControl;
    return !((!noMinimum && fixed) || allNamed);
}

StringW LApplicationBase::ResolveFolder(std::int32_t pathId, std::string_view company, std::string_view leaf)
{
    const auto folder = Platform::UserFolders::Folder(pathId, company, leaf);
    // The platform gives no folder for an unknown id, and that becomes the out-of-range error.
    if (!folder)
    {
        Throw<std::out_of_range>("Unknown Path ID.",
                                 ThrowSite{"Orvo::MFCFrameworkApp<class LApplication>::GetFolder",
                                           "include\\../Application/ApplicationBaseWin", 572});
    }
    return StringW(folder->c_str());
}

} // namespace Orvo
