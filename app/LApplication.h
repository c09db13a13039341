#pragma once

#include "app/ui/IPanelHost.h"
#include "app/ui/ShownStateTrace.h"
#include "framework/application/LApplicationBase.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Orvo
{
class MFCFrameworkAppBase;
}

namespace Tavik
{

class LRootModuleEngine;

// The control panel's application object: its settings files and renderer choice, its folders
// under the installer identifier, its cursors, its device engine and its main control. The shell
// creates it for the run and releases it at exit.
class LApplication : public Orvo::LApplicationBase, public IPanelHost
{
public:
    static constexpr const char* Installer = "{7D1C52A4-3E0B-4F6A-9C1D-2B8E5F0A6C13}";
    static constexpr const wchar_t* AppSettingsFile = L"AppSettings.ini";
    static constexpr const wchar_t* UserSettingsFile = L"UserSettings.ini";
    static constexpr const wchar_t* RendererTypeKey = L"RendererType";
    static constexpr std::int32_t DefaultRendererType = 1;
    // "--skin=NAME": the skin to start with (and keep); "--scale=FACTOR": the display scale.
    static constexpr std::string_view SkinOption = "--skin=";
    static constexpr std::string_view ScaleOption = "--scale=";
    // The hot key's command (string table entry GHK.NID_NEXT_SKIN): the next skin, round.
    static constexpr const wchar_t* NextSkinCommand = L"NID_NEXT_SKIN";
    // The context menu's commands, each naming its skin.
    static constexpr std::pair<const wchar_t*, const wchar_t*> SkinCommands[] = {
        {L"NID_SHOW_STANDARD_SKIN", L"TavikDefault"},
        {L"NID_SHOW_DETAILED_SKIN", L"TavikDetailed"},
    };

    static const Orvo::VersionRecord& GetProgramVersion();
    static std::string InstallerId() { return Installer; }

    LApplication(const Orvo::RCPtr<Orvo::LControlFactory>& factory,
                 const Orvo::RCPtr<Orvo::LStringTable>& strings, const Orvo::StringW& commandLine,
                 Orvo::MFCFrameworkAppBase* shell);
    ~LApplication() override;

    Orvo::HRESULT ProcessCommandLine(const Orvo::StringW& commandLine) override;
    Orvo::HRESULT RunApplicationStartup() override;
    // The skin named by --skin when there is one; otherwise the stored one.
    std::int32_t GetCurrentSkinIndex() override;
    // A later start's --skin applies that skin.
    Orvo::HRESULT OnForwardedCommandLine(const Orvo::StringW& commandLine) override;
    Orvo::HRESULT HandleNotification(Orvo::LNotificationDistributor* sender,
                                     Orvo::LNotification* notification) override;
    Orvo::HRESULT Shutdown() override;
    // Also traces what the panel shows once the pass has applied what it delivered.
    bool ProcessIdle(bool first) override;
    bool CanExit() override { return true; }
    LRootModuleEngine* GetEngine() const override { return m_engine.Get(); }
    Orvo::StringW GetInstallerId() const override { return Orvo::StringW(Installer); }
    Orvo::StringW GetCurrentSkinCommand() const override;
    Orvo::StringW GetMainControlName() const override { return L"mainControl"; }
    Orvo::StringW GetSettingsVersion() const { return L"1_0_0"; }
    Orvo::StringW GetFolder(std::int32_t pathId) const override;
    Orvo::Platform::CursorHandle GetCursor(const Orvo::StringW& name) override;
    std::int32_t GetRendererType() override;
    // 0 the application settings, 1 the user settings, opened on first use; 0 for other values
    // and for a file that cannot be opened.
    std::int32_t GetSettingsFile(std::int32_t which) override;

    // The options of a command line: each text after a "-" or "/" up to the next "-", "/" or
    // blank.
    static std::vector<std::string> FindOptions(const std::string& commandLine);
    // The text after an option such as "--skin=" up to the next blank, when the command line
    // holds the option as a word of its own.
    static std::optional<std::string> FindOptionValue(const std::string& commandLine,
                                                      std::string_view option);
    // The index of the skin of that name, or -1.
    std::int32_t FindSkin(const Orvo::StringW& name) const;

private:
    void ChooseDisplayScale(const std::optional<std::string>& option);
    // The index of the named skin; -1, with the skins listed on standard error, when none has it.
    std::int32_t FindRequestedSkin(const std::string& name) const;
    std::int32_t OpenSettingsFile(std::int32_t& handle, std::int32_t folderId, const wchar_t* name);

    Orvo::RCPtr<LRootModuleEngine> m_engine;
    std::int32_t m_appSettings = 0;
    std::int32_t m_userSettings = 0;
    std::optional<std::int32_t> m_rendererType;
    std::string m_requestedSkin;
    ShownStateTrace m_shownState;
};

} // namespace Tavik
