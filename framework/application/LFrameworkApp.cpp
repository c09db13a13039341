/*
 * Implements the framework's application object, which is the control host for its whole life.
 * Start-up enables notification recycling, then registers the control classes, makes the
 * clipboard, loads the hot keys and applies the stored skin, which needs the registered classes.
 * The main loop runs one idle pass before and after the native loop, and each idle pass drains the
 * notification centres, then the root windows' queues. Root windows are tracked as raw
 * back-pointers that windows add and remove themselves. Shutdown undoes start-up once: it detaches
 * the hot keys, releases the clipboard, leaves every distributor and disables recycling.
 */
#include "framework/application/LFrameworkApp.h"

#include "framework/application/FrameworkControlClasses.h"
#include "framework/application/LIniFileManager.h"
#include "framework/controlbase/LControlFactory.h"
#include "framework/controlbase/LStringTable.h"
#include "framework/notification/LNotification.h"
#include "framework/notification/LNotificationCenterManager.h"
#include "framework/notification/NotificationIds.h"
#include "framework/objectbase/DebugTracer.h"
#include "framework/platform/CursorSet.h"
#include "framework/renderer/LFontFileInfo.h"
#include "framework/system/OSWindow.h"
#include "framework/utilities/Exception.h"

#include <algorithm>
#include <cwchar>
#include <exception>

namespace Orvo
{

namespace
{

// These are the flags of the error box shown when the message loop throws.
constexpr std::uint32_t ErrorIcon = 0x10;
// This file name appears in the error raised by a failed result.
constexpr const char* SourceFile = "Application\\FrameworkApp";
// Hot keys are read from string-table entries under this prefix.
constexpr const wchar_t* GlobalHotKeyPrefix = L"GHK";

// The wait cursor while a skin is applied; the previous cursor comes back when it goes.
class WaitCursor
{
public:
    // MakeCurrent gives back the cursor it replaced, which the destructor puts back, so nested
    // waits restore in order.
    explicit WaitCursor(LFrameworkApp& application)
        : m_previous(Platform::CursorSet::MakeCurrent(application.GetCursor(L"UI_CURSOR_WAIT")))
    {
    }
    ~WaitCursor() { Platform::CursorSet::MakeCurrent(m_previous); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    Platform::CursorHandle m_previous;
};

} // namespace

LFrameworkApp::LFrameworkApp(const RCPtr<LControlFactory>& factory, const RCPtr<LStringTable>& strings,
                             const StringW& commandLine)
    : m_factory(factory), m_stringTable(strings), m_commandLine(commandLine)
{
    // The constructor makes this object the current host; the destructor clears it only while it
    // still is.
    IControlHost::SetCurrent(this);
}

LFrameworkApp::~LFrameworkApp()
{
    // The hot-key manager is reference counted and may outlive this object, so its receiver is
    // cleared first.
    m_globalHotKeys->SetReceiver(nullptr);
    if (IControlHost::GetCurrent() == this)
        IControlHost::SetCurrent(nullptr);
}

HRESULT LFrameworkApp::ProcessCommandLine(const StringW&)
{
    return S_OK;
}

HRESULT LFrameworkApp::OnApplicationStarted(const StringW&)
{
    return S_OK;
}

HRESULT LFrameworkApp::OnForwardedCommandLine(const StringW&)
{
    return S_OK;
}

HRESULT LFrameworkApp::RunApplicationStartup()
{
    LNotification::EnableRecycling();
    try
    {
        // Classes must be registered before SetSkin applies the skin to any window's control.
        RegisterControlClasses();
        CreateClipboard();
        m_globalHotKeys->Load(m_factory->GetApplicationStringTable().Get(), GlobalHotKeyPrefix);
        m_globalHotKeys->SetReceiver(this);
        const std::int32_t count = m_factory->GetSkinCount();
        // This check also keeps the clamp below valid, since a count of 0 would give an upper
        // bound below the lower one.
        if (count == 0)
        {
            DebugTracer::Instance().TraceLine(0, "The skin document holds no skin");
            return E_FAIL;
        }
        // A stored index that no longer names a skin (fewer skins, or a hand-edited file) falls
        // back to the nearest one rather than stopping the program.
        const std::int32_t index = std::clamp(GetCurrentSkinIndex(), 0, count - 1);
        return SetSkin(index) < 0 ? E_FAIL : S_OK;
    }
    catch (const std::exception& error)
    {
        DebugTracer::Instance().TraceLine(0, "%s", error.what());
        return E_FAIL;
    }
}

void LFrameworkApp::RegisterControlClasses()
{
    for (const FrameworkControlClass& controlClass : GetFrameworkControlClasses())
    {
        // A failing registration throws with the entry's own line number.
        CheckResult(m_factory->RegisterControlClass(controlClass.name, controlClass.create),
                    ThrowSite{"Orvo::LFrameworkApp::RunApplicationStartup", SourceFile, controlClass.line});
    }
}

// A clipboard that cannot register for the edit requests still serves the controls' own copy and
// paste; the program runs on.
void LFrameworkApp::CreateClipboard()
{
    // A clipboard that already exists is kept.
    if (m_clipboard)
        return;
    // The clipboard asks for the active window on each request and holds this object, so Shutdown
    // releases it before the object goes.
    m_clipboard = MakeRC<LClipboard>(LNotificationCenterManager::GetDefaultCenter().Get(),
                                     [this] { return FindActiveWindow(); });
    if (m_clipboard->Initialize() < 0)
        DebugTracer::Instance().TraceLine(0, "The clipboard could not register for the edit requests");
}

IRootWindow* LFrameworkApp::FindActiveWindow() const
{
    for (OSWindow* window : m_rootWindows)
    {
        // The first active window in list order wins.
        if (window->IsActive())
            return window->GetRootWindow().Get();
    }
    return nullptr;
}

std::int32_t LFrameworkApp::GetCurrentSkinIndex()
{
    const std::int32_t settings = GetSettingsFile(UserSettings);
    const RCPtr<LIniFileManager> manager = GetIniFileManager();
    std::int32_t index = 0;
    // A missing settings file, a missing manager or a failed read each give 0.
    if (settings == 0 || !manager || manager->GetInt(settings, CurrentSkinIndexKey, 0, index) < 0)
        return 0;
    return index;
}

HRESULT LFrameworkApp::SetSkin(std::int32_t skinIndex)
{
    // The check runs before anything changes, so a bad index leaves the current skin in place.
    if (skinIndex < 0 || skinIndex >= m_factory->GetSkinCount())
        return E_INVALIDARG;
    StringW fontName;
    float fontSize = 0.0f;
    std::int32_t fontStyle = 0;
    CheckResult(GetSystemFont(fontName, fontSize, fontStyle),
                ThrowSite{"Orvo::LFrameworkApp::SetSkin", SourceFile, 223});
    // Text drawn with a font whose family is not installed falls back to the system font's family.
    LFontFileInfo::SetSystemFontName(fontName);
    m_factory->SetCurrentSkinIndex(skinIndex);
    // The variables hold the system font when the skin's font is read into them.
    m_factory->GetSkinFont(fontName, fontSize, fontStyle);
    m_defaultFont = LFont::GetFont(fontName, fontSize, fontStyle);
    for (OSWindow* window : m_rootWindows)
    {
        // A wait cursor is set and restored around each window in turn.
        const WaitCursor wait(*this);
        window->ReapplyControl();
        // The new skin is on screen before its index goes to the disk, which may take a while.
        window->PaintInvalid();
    }
    const std::int32_t settings = GetSettingsFile(UserSettings);
    const RCPtr<LIniFileManager> manager = GetIniFileManager();
    if (settings != 0 && manager)
    {
        // The write results are not checked; the skin stays applied either way.
        manager->SetInt(settings, CurrentSkinIndexKey, skinIndex);
        manager->Write(settings);
    }
    return S_OK;
}

std::int32_t LFrameworkApp::GetSettingsFile(std::int32_t)
{
    // By default there are no settings files, so the skin index is neither read nor stored.
    return 0;
}

RCPtr<LIniFileManager> LFrameworkApp::GetIniFileManager() const
{
    return nullptr;
}

void LFrameworkApp::AddRootWindow(OSWindow* window)
{
    m_rootWindows.push_back(window);
    // Each root window shares the application's hot-key manager until it is removed.
    window->GetRootWindow()->SetGlobalHotKeys(m_globalHotKeys.Get());
}

void LFrameworkApp::RemoveRootWindow(OSWindow* window)
{
    window->GetRootWindow()->SetGlobalHotKeys(nullptr);
    // Every entry for the window is removed, including duplicates.
    std::erase(m_rootWindows, window);
}

HRESULT LFrameworkApp::HandleNotification(LNotificationDistributor*, LNotification* notification)
{
    if (notification != nullptr && notification->GetIdentifier() != nullptr &&
        std::wcscmp(notification->GetIdentifier(), Nid::AppExitReq) == 0)
        m_exiting = true;
    return S_OK;
}

bool LFrameworkApp::CanExit()
{
    return true;
}

std::int32_t LFrameworkApp::RunMainLoop()
{
    // This first pass delivers what start-up queued.
    ProcessIdle(true);
    try
    {
        // The loop's exit code is not used; RunMainLoop always returns 0.
        RunMessageLoop();
    }
    catch (const std::exception& error)
    {
        DebugTracer::Instance().TraceLine(0, "%s", error.what());
        StringW text;
        StringW caption;
        GetStartupErrorTexts(m_stringTable.Get(), text, caption);
        ShowMessageBox(text, caption, ErrorIcon);
        // The idle pass that follows drains the centres, which can deliver this request.
        PostExitRequest();
    }
    ProcessIdle(true);
    return 0;
}

bool LFrameworkApp::ProcessIdle(bool first)
{
    bool more = LNotificationCenterManager::GetInstance()->ProcessAllCenters(first);
    // A window may close itself in its idle pass, which takes it off the list.
    const std::vector<OSWindow*> windows = m_rootWindows;
    for (auto window = windows.rbegin(); window != windows.rend(); ++window)
    {
        // A window removed earlier in this pass is skipped.
        if (std::find(m_rootWindows.begin(), m_rootWindows.end(), *window) != m_rootWindows.end())
            more = (*window)->ProcessIdle(first) || more;
    }
    if (m_treeDump)
        m_treeDump->Update(m_rootWindows);
    return more;
}

HRESULT LFrameworkApp::Shutdown()
{
    // A repeated call returns S_OK without doing anything.
    if (m_shutDown)
        return S_OK;
    m_shutDown = true;
    m_globalHotKeys->SetReceiver(nullptr);
    if (m_clipboard)
    {
        m_clipboard->ReleaseInternalReferences();
        m_clipboard = nullptr;
    }
    UnregisterFromAll();
    LNotification::DisableRecycling();
    return S_OK;
}

HRESULT LFrameworkApp::Receive(LNotificationDistributor* sender, LNotification* notification)
{
    // Hot-key commands and registered notifications both arrive here and take the same path as
    // HandleNotification.
    return HandleNotification(sender, notification);
}

HRESULT LFrameworkApp::PostExitRequest()
{
    return LNotificationCenterManager::GetDefaultCenter()->Post(LNotification::Create(Nid::AppExitReq));
}

void LFrameworkApp::GetStartupErrorTexts(const LStringTable* strings, StringW& text, StringW& caption)
{
    // Each text falls back on its own, so a table with only the caption still gets the built-in
    // text.
    if (strings == nullptr || !strings->GetString(L"STARTUP_ERROR", text))
        text = L"The application encountered problems during startup and will now close.";
    if (strings == nullptr || !strings->GetString(L"STARTUP_ERROR_CAPTION", caption))
        caption = L"Error";
}

} // namespace Orvo
