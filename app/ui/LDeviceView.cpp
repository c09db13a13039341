/*
 * Runs the device view. It finds its labels and support button, registers for the button's clicks
 * and for the support-page failure notification, creates its versions and audio-status modules,
 * and shows the driver version read from the registry. Parameter values arrive through
 * SetParamValueChild. Attachment arrives through SetAttached, which also passes it on to the
 * driver standard properties panel. Notifications go first to the view's own handler, and reach
 * the scroll view base only when that handler gives S_OK. A click opens the support page, and a
 * failure, reported at once or later through the default notification center, ends in
 * ReportSupportPageNotOpened.
 */
#include "app/ui/LDeviceView.h"

#include "app/engine/LAudioStatus.h"
#include "app/engine/LRootModuleEngine.h"
#include "app/engine/LVersions.h"
#include "app/ui/IPanelHost.h"
#include "app/ui/LDriverStandardPropertiesPanel.h"
#include "app/ui/PanelServices.h"
#include "framework/application/LFrameworkApp.h"
#include "framework/controlbase/IContextMenu.h"
#include "framework/controlbase/LMenuDescriptor.h"
#include "framework/controlbase/LMenuItemDescriptor.h"
#include "framework/controls/LButton.h"
#include "framework/controls/LLabel.h"
#include "framework/notification/LNotification.h"
#include "framework/notification/LNotificationCenter.h"
#include "framework/notification/LNotificationCenterManager.h"
#include "framework/notification/NotificationIds.h"
#include "framework/objectbase/DebugTracer.h"
#include "framework/objectbase/VariantEx.h"
#include "framework/platform/UrlOpener.h"
#include "framework/utilities/LRegistryKey.h"
#include "framework/utilities/StringConversion.h"

#include <cstdio>
#include <stdexcept>

using namespace Orvo;

namespace Tavik
{

namespace
{

// Names passed with each CheckResult and FindRequiredChild call so that a failing step can be
// identified; the numbers beside them tell the individual checks apart.
constexpr const char* InitializeName = "Orvo::LDeviceView::Initialize";
constexpr const char* SourceName = "UI\\DeviceView";

// The text value `name` of the key at `path`, or empty.
StringW ReadRegistryText(const StringW& path, const wchar_t* name)
{
    // Reads from the local machine hive. A failed open, a missing value or a value without text
    // all give an empty string, which callers treat as not found.
    LRegistryKey key(LRegistryKey::LocalMachine, path);
    VariantEx value;
    if (Failed(key.Open()) || Failed(key.GetValue(name, value)) || value.GetText() == nullptr)
        return StringW();
    return StringW(value.GetText());
}

} // namespace

LDeviceView::LDeviceView(LControl* parent, const StringW& name) : LScrollView(parent, name) {}

RCPtr<LControl> LDeviceView::Create(const RCPtr<LControl>& parent,
                                    const RCPtr<LControlDescriptor>& descriptor)
{
    return LControl::Create<LDeviceView>(parent, descriptor);
}

void LDeviceView::OnContextMenu(IContextMenu& menu)
{
    // Without a panel host or a menu, the items are left as they are.
    const IPanelHost* host = PanelServices::GetHost();
    LMenuDescriptor* items = menu.GetMenu();
    if (host == nullptr || items == nullptr)
        return;
    const StringW current = host->GetCurrentSkinCommand();
    for (std::int32_t index = 0; index < items->GetItemCount(); ++index)
    {
        LMenuItemDescriptor* item = items->GetItem(index);
        // Items with no command keep their checked state. Every other item is checked exactly when
        // its command equals the host's current skin command, so the check follows the skin in
        // use.
        if (item != nullptr && !item->GetCommand().IsEmpty())
            item->SetChecked(item->GetCommand() == current);
    }
}

void LDeviceView::Initialize()
{
    // The base initialization runs first, and the handler exists before FindChildren so the found
    // button can be registered with it.
    LScrollView::Initialize();
    m_handler = MakeRC<LNotificationHandler<LDeviceView>>(this);
    // A missing required child or a failed registration throws runtime_error, which is caught
    // here. The remaining registrations are skipped, but the modules are still created and the
    // version is still shown.
    try
    {
        FindChildren();
        CheckResult(m_handler->Register(&LDeviceView::OnSupportClick, m_support.Get(), Nid::LeftClick),
                    {InitializeName, SourceName, 56});
        CheckResult(m_handler->Register(&LDeviceView::OnSupportPageNotOpened,
                                        LNotificationCenterManager::GetDefaultCenter().Get(),
                                        SupportPageNotOpened),
                    {InitializeName, SourceName, 57});
    }
    catch (const std::runtime_error&)
    {
    }
    // The result of ShowDriverVersion is not used; a failed lookup leaves the version label with
    // the text the skin gave it.
    m_versions = CreateParamModule<LVersions>();
    m_audioStatus = CreateParamModule<LAudioStatus>();
    ShowDriverVersion();
}

void LDeviceView::FindChildren()
{
    using PanelServices::FindRequiredChild;
    m_properties = FindRequiredChild<LDriverStandardPropertiesPanel>(
        *this, "LDeviceView", L"panelDriverStandardProperties", {InitializeName, SourceName, 40});
    m_productName = FindRequiredChild<LLabel>(*this, "LDeviceView", L"labelProductName",
                                              {InitializeName, SourceName, 43});
    m_streamingStatus = FindRequiredChild<LLabel>(*this, "LDeviceView", L"labelStreamingStatus",
                                                  {InitializeName, SourceName, 46});
    m_attachedState = FindRequiredChild<LLabel>(*this, "LDeviceView", L"labelAttachedState",
                                                {InitializeName, SourceName, 49});
    m_versionNumber = FindRequiredChild<LLabel>(*this, "LDeviceView", L"labelVersionNumber",
                                                {InitializeName, SourceName, 52});
    // The support link once lived on a panel of its own, whose name its message keeps.
    m_support = FindRequiredChild<LButton>(*this, "LSupportPanel", L"buttonSupport",
                                           {InitializeName, SourceName, 55});
}

HRESULT LDeviceView::ShowDriverVersion()
{
    const IPanelHost* host = PanelServices::GetHost();
    if (host == nullptr)
        return E_FAIL;
    // Two lookups: the host's installer id names a key under DriversKeyPath that gives the product
    // code, and that product code names the uninstall entry whose DisplayVersion is shown. For
    // installer id X and product code P, the keys read are DriversKeyPath\X and
    // UninstallKeyPath\P.
    const StringW productCode = ReadRegistryText(
        StringW(LRootModuleEngine::DriversKeyPath) + L"\\" + host->GetInstallerId(), L"ProductCode");
    if (productCode.IsEmpty())
        return E_FAIL;
    const StringW version =
        ReadRegistryText(StringW(UninstallKeyPath) + L"\\" + productCode, L"DisplayVersion");
    // An empty version still returns S_OK but leaves the label unchanged.
    if (!version.IsEmpty())
        ShowLabel(m_versionNumber.Get(), version);
    return S_OK;
}

HRESULT LDeviceView::Receive(LNotificationDistributor* sender, LNotification* notification)
{
    // Without a handler the notification goes straight to the base. Any dispatch result other than
    // S_OK ends handling here.
    const HRESULT result = m_handler ? m_handler->Dispatch(sender, notification) : S_OK;
    if (result != S_OK)
        return result;
    return LScrollView::Receive(sender, notification);
}

HRESULT LDeviceView::SetParamValueChild(std::int32_t id, const Variant& value)
{
    // Identifiers are taken relative to the view's first one.
    switch (RelativeParamID(id, GetFirstParamID()))
    {
    case AudioStatusOffset:
        // A true value shows the streaming text and anything else shows the not-streaming text;
        // both come from the string table through ShowText.
        ShowText(m_streamingStatus.Get(),
                 value.ToBool() ? L"STREAMING_STATUS_STREAMING" : L"STREAMING_STATUS_NOT_STREAMING");
        break;
    // Known identifiers that the view does not display are accepted and ignored.
    case VersionsOffset:
    case VersionsOffset + 1:
    case AudioStatusOffset + 1:
        break;
    default:
        // Any other offset throws logic_error rather than returning a failure code.
        Throw<std::logic_error>({"Orvo::LDeviceView::SetParamValueChild", SourceName, 159});
    }
    return S_OK;
}

// A device that is gone streams nothing, whatever it last reported.
void LDeviceView::SetAttached(bool attached)
{
    ShowText(m_attachedState.Get(), attached ? L"ATTACHED_STATE_ATTACHED" : L"ATTACHED_STATE_NOT_ATTACHED");
    if (!attached)
        ShowText(m_streamingStatus.Get(), L"STREAMING_STATUS_NOT_STREAMING");
    // The properties member is held through its interface. The cast reaches the panel's own
    // SetAttached, and a member of another type is skipped.
    if (auto* properties = dynamic_cast<LDriverStandardPropertiesPanel*>(m_properties.Get()))
        properties->SetAttached(attached);
}

void LDeviceView::ShowText(LLabel* label, const wchar_t* textID)
{
    // A label the skin does not have is skipped.
    if (label != nullptr)
        ShowLabel(label, PanelServices::GetText(textID));
}

// The device's states and the driver version also go to the trace, where a session's changes
// can be followed.
void LDeviceView::ShowLabel(LLabel* label, const StringW& text)
{
    // Traces only when SetText reports true, at level 1, as the label's name followed by the text.
    if (label != nullptr && label->SetText(text))
        DebugTracer::Instance().TraceLine(1, "%s: %s", Narrow(label->GetName()).c_str(),
                                          Narrow(text).c_str());
}

HRESULT LDeviceView::OnSupportClick(LNotificationDistributor* sender, LNotification*)
{
    // Clicks from any other sender are ignored, and S_FALSE is returned either way.
    if (sender != m_support.Get())
        return S_FALSE;
    // The opener ends on a thread of its own: its failure comes back through the queue.
    const RCPtr<LNotificationCenter> center = LNotificationCenterManager::GetDefaultCenter();
    // The lambda captures the center pointer by value so it can still post after this handler has
    // returned. A successful open posts nothing.
    const auto outcome = [center](bool opened)
    {
        if (!opened && center)
            center->Post(LNotification::Create(SupportPageNotOpened));
    };
    // When Open itself returns false, the failure is reported here directly instead of through the
    // queue.
    if (!Platform::UrlOpener().Open(Narrow(PanelServices::GetText(L"URL_SUPPORT")), outcome))
        ReportSupportPageNotOpened();
    return S_FALSE;
}

HRESULT LDeviceView::OnSupportPageNotOpened(LNotificationDistributor*, LNotification*)
{
    // Reached through the SupportPageNotOpened notification that the opener's callback posts and
    // that Initialize registered for.
    ReportSupportPageNotOpened();
    return S_FALSE;
}

// Without a program for web links the click would do nothing at all: the user gets the address.
void LDeviceView::ReportSupportPageNotOpened()
{
    // The address goes to standard error and, when an application exists, into a warning message
    // box under the panel error caption.
    const StringW address = PanelServices::GetText(L"URL_SUPPORT");
    std::fprintf(stderr, "The support page could not be opened (xdg-open is missing or failed): %s\n",
                 Narrow(address).c_str());
    if (LFrameworkApp* application = PanelServices::GetApplication())
        application->ShowMessageBox(PanelServices::GetText(L"SUPPORT_PAGE_NOT_OPENED_MESSAGE") + L"\n" +
                                        address,
                                    PanelServices::GetText(L"PANEL_ERROR_CAPTION"), WarningIcon);
}

} // namespace Tavik
