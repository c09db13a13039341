#include "framework/application/LFrameworkApp.h"

#include "framework/controlbase/LControlFactory.h"
#include "framework/controlbase/LStringTable.h"
#include "framework/notification/LNotification.h"
#include "framework/notification/LNotificationCenterManager.h"
#include "framework/notification/NotificationIds.h"
#include "framework/objectbase/DebugTracer.h"

#include <cwchar>
#include <exception>

namespace Orvo
{

namespace
{

constexpr std::uint32_t ErrorIcon = 0x10;

} // namespace

LFrameworkApp::LFrameworkApp(const RCPtr<LControlFactory>& factory, const RCPtr<LStringTable>& strings,
                             const StringW& commandLine)
    : m_factory(factory), m_stringTable(strings), m_commandLine(commandLine)
{
}

LFrameworkApp::~LFrameworkApp() = default;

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
    return S_OK;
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
    ProcessIdle(true);
    try
    {
        RunMessageLoop();
    }
    catch (const std::exception& error)
    {
        DebugTracer::Instance().TraceLine(0, "%s", error.what());
        StringW text;
        StringW caption;
        GetStartupErrorTexts(m_stringTable.Get(), text, caption);
        ShowMessageBox(text, caption, ErrorIcon);
        PostExitRequest();
    }
    ProcessIdle(true);
    return 0;
}

bool LFrameworkApp::ProcessIdle(bool first)
{
    // Root windows join the idle pass here once the window bridge hosts them.
    return LNotificationCenterManager::GetInstance()->ProcessAllCenters(first);
}

HRESULT LFrameworkApp::Shutdown()
{
    if (m_shutDown)
        return S_OK;
    m_shutDown = true;
    UnregisterFromAll();
    LNotification::DisableRecycling();
    return S_OK;
}

HRESULT LFrameworkApp::Receive(LNotificationDistributor* sender, LNotification* notification)
{
    return HandleNotification(sender, notification);
}

HRESULT LFrameworkApp::PostExitRequest()
{
    return LNotificationCenterManager::GetDefaultCenter()->Post(LNotification::Create(Nid::AppExitReq));
}

void LFrameworkApp::GetStartupErrorTexts(const LStringTable* strings, StringW& text, StringW& caption)
{
    if (strings == nullptr || !strings->GetString(L"STARTUP_ERROR", text))
        text = L"The application encountered problems during startup and will now close.";
    if (strings == nullptr || !strings->GetString(L"STARTUP_ERROR_CAPTION", caption))
        caption = L"Error";
}

} // namespace Orvo
