/*
 * Runs the control panel's application object on top of the framework base. ProcessCommandLine
 * reads the pending skin, picks the display scale and handles renderer_gdi before start-up.
 * RunApplicationStartup registers the panel classes and skin commands, then creates the engine.
 * Skin changes arrive three ways: the first GetCurrentSkinIndex call, forwarded command lines, and
 * notifications. All three resolve a skin name through FindSkin. The two settings files are opened
 * lazily through GetSettingsFile, cached as handles (0 meaning none), and closed in Shutdown.
 */
#include "app/LApplication.h"

#include "app/ProgramOptions.h"
#include "app/ProgramVersion.h"
#include "app/engine/LRootModuleEngine.h"
#include "app/ui/LBufferSizePanel.h"
#include "app/ui/LDeviceView.h"
#include "app/ui/LDriverStandardPropertiesPanel.h"
#include "app/ui/LMainControl.h"
#include "app/ui/LSampleRatePanel.h"
#include "framework/application/LIniFileManager.h"
#include "framework/application/LMainWindow.h"
#include "framework/notification/LNotification.h"
#include "framework/notification/LNotificationCenter.h"
#include "framework/notification/LNotificationCenterManager.h"
#include "framework/objectbase/DebugTracer.h"
#include "framework/platform/DisplayDensity.h"
#include "framework/renderer/DisplayScale.h"
#include "framework/system/LRootWindow.h"
#include "framework/utilities/StringConversion.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cwchar>
#include <string_view>
#include <utility>

using namespace Orvo;

namespace Tavik
{

namespace
{

// Cursors the panel never uses, so it has none to show for them.
constexpr std::array<std::wstring_view, 6> NullCursors = {L"UI_CURSOR_SPLIT_V",  L"UI_CURSOR_SPLIT_H",
                                                          L"UI_CURSOR_ROTATE",   L"UI_CURSOR_MAG",
                                                          L"UI_CURSOR_MAG_PLUS", L"UI_CURSOR_MAG_MINUS"};

} // namespace

const VersionRecord& LApplication::GetProgramVersion()
{
    return ProgramVersionRecord();
}

LApplication::LApplication(const RCPtr<LControlFactory>& factory, const RCPtr<LStringTable>& strings,
                           const StringW& commandLine, MFCFrameworkAppBase* shell)
    : LApplicationBase(factory, strings, commandLine, GetProgramVersion(), shell)
{
}

LApplication::~LApplication() = default;

HRESULT LApplication::ProcessCommandLine(const StringW& commandLine)
{
    const std::string text = Narrow(commandLine);
    // The skin is only stored here. GetCurrentSkinIndex consumes it later, when the base asks
    // which skin to start with.
    if (const auto skin = FindOptionValue(text, SkinOption))
        m_requestedSkin = *skin;
    ChooseDisplayScale(FindOptionValue(text, ScaleOption));
    // FindOptions splits on "-" as well as "/", so "--renderer_gdi" yields an empty option
    // followed by "renderer_gdi". Only the second one matches.
    for (const std::string& option : FindOptions(text))
    {
        if (option == "renderer_gdi")
        {
            // A zero handle means the settings file could not be opened, and the switch is then
            // skipped silently.
            const std::int32_t settings = GetSettingsFile(0);
            if (settings != 0)
            {
                // The key is written to the file and flushed at once. The already cached
                // m_rendererType is not touched.
                GetIniFileManager()->SetInt(settings, RendererTypeKey, DefaultRendererType);
                GetIniFileManager()->Write(settings);
            }
        }
    }
    return S_OK;
}

HRESULT LApplication::RunApplicationStartup()
{
    const HRESULT result = LApplicationBase::RunApplicationStartup();
    // A negative HRESULT is a failure. The panel classes and the engine are only set up once the
    // base start-up has succeeded.
    if (result < 0)
        return result;
    static constexpr std::pair<const wchar_t*, ControlCreateFunction> PanelClasses[] = {
        {LMainControl::ClassName, &LMainControl::Create},
        {LDriverStandardPropertiesPanel::ClassName, &LDriverStandardPropertiesPanel::Create},
        {LDeviceView::ClassName, &LDeviceView::Create},
        {LSampleRatePanel::ClassName, &LSampleRatePanel::Create},
        {LBufferSizePanel::ClassName, &LBufferSizePanel::Create},
    };
    // All five panel classes must be registered before the factory can build controls with these
    // class names.
    for (const auto& [name, create] : PanelClasses)
        GetControlFactory()->RegisterControlClass(name, create);
    // A context menu's item sends its command to the application's centre.
    for (const auto& [command, skin] : SkinCommands)
        Register(LNotificationCenterManager::GetDefaultCenter().Get(), command);
    m_engine = MakeRC<LRootModuleEngine>(StringW(Installer));
    // The engine is created with the installer identifier as its text and initialised with 0.
    m_engine->Initialize(0);
    return result;
}

HRESULT LApplication::Shutdown()
{
    // The base shuts down first, and the engine's internal references are released after that.
    LApplicationBase::Shutdown();
    if (m_engine)
    {
        m_engine->ReleaseInternalReferences();
        m_engine = nullptr;
    }
    // Both settings handles are closed when open and reset to 0. A later GetSettingsFile would
    // therefore open the file again.
    for (std::int32_t* handle : {&m_appSettings, &m_userSettings})
    {
        if (*handle != 0)
            GetIniFileManager()->Close(*handle, 0);
        *handle = 0;
    }
    return S_OK;
}

bool LApplication::ProcessIdle(bool first)
{
    const bool more = LApplicationBase::ProcessIdle(first);
    const LMainWindow* window = GetMainWindow();
    // Each link in the chain is tested before it is dereferenced. A pass made before the root
    // control exists just skips the trace.
    if (window != nullptr && window->GetRootWindow() != nullptr && window->GetRootWindow()->GetRootControl())
        m_shownState.Update(*window->GetRootWindow()->GetRootControl());
    return more;
}

// A scale given on the command line wins; otherwise the desktop says how dense its screen is.
void LApplication::ChooseDisplayScale(const std::optional<std::string>& option)
{
    if (option)
    {
        if (const auto scale = ProgramOptions::ParseScale(*option))
        {
            DisplayScale::Set(*scale);
            DebugTracer::Instance().TraceLine(1, "Display scale %g (--scale)", *scale);
            // A valid command-line scale returns early, so screen detection is never consulted.
            return;
        }
        // An invalid value is reported and then falls through to detection rather than aborting.
        std::fprintf(stderr, "%s; the screen's own scale is used.\n",
                     ProgramOptions::ScaleMistake(*option).c_str());
    }
    const Platform::DisplayDensity::Reading reading = Platform::DisplayDensity::Detect();
    DisplayScale::Set(reading.scale);
    DebugTracer::Instance().TraceLine(1, "Display scale %g (%s)", reading.scale, reading.source.c_str());
}

std::int32_t LApplication::GetCurrentSkinIndex()
{
    // Only the start-up asks with a requested skin pending; later switches name their own.
    const std::string requested = std::exchange(m_requestedSkin, std::string());
    if (!requested.empty())
    {
        // An unknown name has already been reported by FindRequestedSkin. The stored skin is used
        // instead.
        if (const std::int32_t index = FindRequestedSkin(requested); index >= 0)
            return index;
    }
    return LApplicationBase::GetCurrentSkinIndex();
}

// A later start's --skin switches the running panel, as the user asked of the program.
HRESULT LApplication::OnForwardedCommandLine(const StringW& commandLine)
{
    if (const auto skin = FindOptionValue(Narrow(commandLine), SkinOption))
    {
        // An unknown skin leaves the running panel on its current skin.
        if (const std::int32_t index = FindRequestedSkin(*skin); index >= 0)
            SetSkin(index);
    }
    return S_OK;
}

std::int32_t LApplication::FindRequestedSkin(const std::string& name) const
{
    const std::int32_t index = FindSkin(StringW(name.c_str()));
    if (index >= 0)
        return index;
    std::string names;
    for (std::int32_t i = 0; i < GetControlFactory()->GetSkinCount(); ++i)
        names.append(i == 0 ? "" : ", ").append(Narrow(GetControlFactory()->GetSkin(i)->skin->name));
    std::fprintf(stderr, "There is no skin \"%s\" (the skins are %s); the panel keeps its own.\n",
                 name.c_str(), names.c_str());
    return -1;
}

std::int32_t LApplication::FindSkin(const StringW& name) const
{
    // A linear scan that returns the first skin whose name matches exactly.
    for (std::int32_t i = 0; i < GetControlFactory()->GetSkinCount(); ++i)
    {
        if (GetControlFactory()->GetSkin(i)->skin->name == name)
            return i;
    }
    return -1;
}

HRESULT LApplication::HandleNotification(LNotificationDistributor* sender, LNotification* notification)
{
    const wchar_t* command = notification != nullptr ? notification->GetIdentifier() : nullptr;
    if (command != nullptr && std::wcscmp(command, NextSkinCommand) == 0)
    {
        const std::int32_t count = GetControlFactory()->GetSkinCount();
        // std::max guards against taking the remainder by zero when there are no skins. For
        // example, with 2 skins and current index 1, (1+1)%2 gives 0 and wraps round to the first
        // skin.
        SetSkin((GetControlFactory()->GetCurrentSkinIndex() + 1) % std::max(count, 1));
        return S_OK;
    }
    for (const auto& [skinCommand, skin] : SkinCommands)
    {
        if (command != nullptr && std::wcscmp(command, skinCommand) == 0)
        {
            // A command whose skin is not loaded is still consumed, and returns S_OK without
            // changing anything.
            if (const std::int32_t index = FindSkin(skin); index >= 0)
                SetSkin(index);
            return S_OK;
        }
    }
    // Identifiers that are neither skin commands nor a null notification go to the base.
    return LApplicationBase::HandleNotification(sender, notification);
}

StringW LApplication::GetCurrentSkinCommand() const
{
    const RCPtr<LControlDescriptor> skin = GetControlFactory()->GetCurrentSkin();
    for (const auto& [command, name] : SkinCommands)
    {
        // Gives an empty string when no skin is current or when the current skin has no
        // context-menu command.
        if (skin && skin->skin && skin->skin->name == name)
            return command;
    }
    return {};
}

std::optional<std::string> LApplication::FindOptionValue(const std::string& commandLine,
                                                         std::string_view option)
{
    for (std::size_t at = commandLine.find(option); at != std::string::npos;
         at = commandLine.find(option, at + 1))
    {
        // The match only counts at the start of the line or right after a blank, so text such as
        // "x--skin=" inside another word is skipped.
        if (at != 0 && commandLine[at - 1] != ' ')
            continue;
        const std::size_t start = at + option.size();
        const std::size_t end = commandLine.find(' ', start);
        // The value runs to the next blank or to the end. For example, "a --skin=Dark b" with
        // "--skin=" gives "Dark".
        return commandLine.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }
    return std::nullopt;
}

StringW LApplication::GetFolder(std::int32_t pathId) const
{
    // Folder identifiers 2 and 3 are resolved under the company name and installer identifier.
    // These are the two ids used for the settings files.
    if (pathId == 2 || pathId == 3)
        return ResolveFolder(pathId, Narrow(GetCompanyName()), Installer);
    return LApplicationBase::GetFolder(pathId);
}

Orvo::Platform::CursorHandle LApplication::GetCursor(const StringW& name)
{
    for (const std::wstring_view nullCursor : NullCursors)
    {
        // The name is compared by its explicit length, not as a null-terminated string. A listed
        // cursor gets an empty handle.
        if (std::wstring_view(name.GetData(), static_cast<std::size_t>(name.GetLength())) == nullCursor)
            return {};
    }
    // The drag-and-drop cursors come from the system theme until the program carries its own.
    return LApplicationBase::GetCursor(name);
}

std::int32_t LApplication::GetRendererType()
{
    // The value is read from the settings file once and then cached for the rest of the run.
    if (!m_rendererType)
    {
        std::int32_t value = DefaultRendererType;
        const std::int32_t settings = GetSettingsFile(0);
        // A missing file or a failed read both fall back to DefaultRendererType (1).
        if (settings == 0 ||
            GetIniFileManager()->GetInt(settings, RendererTypeKey, DefaultRendererType, value) < 0)
            value = DefaultRendererType;
        m_rendererType = value;
    }
    return *m_rendererType;
}

std::int32_t LApplication::GetSettingsFile(std::int32_t which)
{
    switch (which)
    {
    case 0:
        // 0 maps to folder 2 and AppSettings.ini, and 1 maps to folder 3 and UserSettings.ini.
        // Each has its own cached handle.
        return OpenSettingsFile(m_appSettings, 2, AppSettingsFile);
    case 1:
        return OpenSettingsFile(m_userSettings, 3, UserSettingsFile);
    default:
        return 0;
    }
}

std::int32_t LApplication::OpenSettingsFile(std::int32_t& handle, std::int32_t folderId, const wchar_t* name)
{
    // A handle of 0 means not yet opened. A failed open leaves it at 0, so the next call tries
    // again.
    if (handle == 0)
    {
        const StringW folder = GetFolder(folderId);
        if (folder.IsEmpty())
            return 0;
        // The folder and file name are joined with "/".
        const StringW path = StringW(Narrow(folder).append("/").append(Narrow(StringW(name))).c_str());
        std::int32_t opened = 0;
        if (GetIniFileManager()->Open(path, GetSettingsVersion(), GetProductName(), opened) >= 0)
            handle = opened;
    }
    return handle;
}

std::vector<std::string> LApplication::FindOptions(const std::string& commandLine)
{
    std::vector<std::string> options;
    std::size_t position = commandLine.find_first_of("-/");
    while (position != std::string::npos)
    {
        const std::size_t start = position + 1;
        // An option ends at the next "-", "/" or blank. A value containing "-" is therefore split
        // into several options.
        std::size_t end = commandLine.find_first_of("-/ ", start);
        if (end == std::string::npos)
            end = commandLine.size();
        options.push_back(commandLine.substr(start, end - start));
        // The next search starts at the delimiter itself, so a "-" that ended one option also
        // starts the next.
        position = end < commandLine.size() ? commandLine.find_first_of("-/", end) : std::string::npos;
    }
    return options;
}

} // namespace Tavik
