#pragma once

#include "framework/controlbase/LControlDescriptor.h"
#include "framework/controlbase/LLookDescriptor.h"
#include "framework/controlbase/StringLess.h"
#include "framework/objectbase/RCPtr.h"
#include "framework/utilities/RCPtrArray.h"
#include "framework/utilities/Result.h"
#include "framework/utilities/StringT.h"

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Orvo
{

class IRootWindow;
class LSkinReader;

// The one object that knows the skin: it reads the skin and string-table documents, owns every
// descriptor they produce, maps control class names to create functions and creates controls
// from descriptors. The application makes one at start-up and keeps it for the life of the
// program; everything here runs on the user-interface thread.
class LControlFactory : public virtual LRefCountedObject
{
public:
    template <class T> using NameMap = std::map<StringW, RCPtr<T>, StringLess>;

    // A document that could not be read: where it came from, the parser's (or the reader's)
    // reason and the line at which reading stopped.
    struct ParseFailure
    {
        StringW location;
        std::string message;
        std::int64_t line = 0;
    };

    // The names of the embedded documents and of the files of a skin folder.
    static constexpr const wchar_t* ResourceBase = L"::";
    static constexpr const wchar_t* SkinsResource = L"::APP_SKINS";
    static constexpr const wchar_t* AppStringsResource = L"::APP_STRINGS";
    static constexpr const wchar_t* FrameworkStringsResource = L"::FRAMEWORK_STRINGS";
    static constexpr const wchar_t* SkinsFile = L"Skins.xml";
    static constexpr const wchar_t* AppStringsFile = L"StringTables.xml";
    static constexpr const wchar_t* FrameworkStringsFile = L"FrameworkStrings.xml";
    static constexpr std::int32_t EnglishLocale = 0x0009;

    explicit LControlFactory(const StringW& applicationName);
    ~LControlFactory() override;

    // "::" reads the embedded documents; any other base is a folder holding the three files.
    // String tables first (their failure is returned at once), then the skin.
    HRESULT LoadResources(const StringW& base, std::int32_t locale);
    // A location opening with "::" names an embedded document, anything else a file.
    HRESULT LoadSkins(const StringW& location);
    // Keeps the texts of one locale, falling back to the primary language and then English.
    // Documents that cannot be found or read are skipped; the failure is recorded.
    HRESULT LoadStringTables(const StringW& applicationLocation, const StringW& frameworkLocation,
                             std::int32_t locale);

    // One document already in memory (a skin being edited, a fuzzer's input); location only
    // names it in the failure record. The string tables keep the given locale's texts, with no
    // fallback; matches counts the translations that had it.
    HRESULT LoadSkinsFromMemory(std::span<const unsigned char> document, const StringW& location);
    HRESULT LoadStringTablesFromMemory(std::span<const unsigned char> document, const StringW& location,
                                       std::int32_t locale, std::int32_t& matches);

    // S_OK; a class already registered keeps its first create function.
    HRESULT RegisterControlClass(const StringW& className, ControlCreateFunction create);
    // Caches the function in the descriptor; an unregistered class raises a runtime error.
    ControlCreateFunction GetControlCreateFunction(LControlDescriptor& descriptor) const;

    // Through the descriptor's create function (looked up and cached on first use).
    RCPtr<LControl> CreateControl(const RCPtr<LControl>& parent,
                                  const RCPtr<LControlDescriptor>& descriptor) const;
    // The named top-level control of the current skin, shown, created without a parent and
    // attached to the window (when there is one). Null when the skin has no such control.
    RCPtr<LControl> CreateTopLevelControl(const StringW& name, IRootWindow* window) const;
    // Makes the control apply the current skin's descriptor of its name again; E_FAIL when there
    // is no control or no such descriptor.
    HRESULT ReapplyDescriptor(LControl* control) const;

    // The last child of the current skin's root with this name; only top-level controls.
    RCPtr<LControlDescriptor> FindControlDescriptor(const StringW& name) const;
    // A template stamped out under a new name and layout, sharing everything else.
    RCPtr<LControlDescriptor> CloneControlDescriptor(const LControlDescriptor& source,
                                                     const RCPtr<LLayoutDescriptor>& layout,
                                                     const StringW& name) const;
    // Overrides the given font settings with the current skin's; true when nothing changed.
    bool GetSkinFont(StringW& fontName, float& fontSize, std::int32_t& fontStyle) const;

    std::int32_t GetCurrentSkinIndex() const { return m_currentSkinIndex; }
    void SetCurrentSkinIndex(std::int32_t index) { m_currentSkinIndex = index; }
    std::int32_t GetSkinCount() const { return m_skins.GetCount(); }
    // The root descriptor of a top-level skin, or null outside the range.
    RCPtr<LControlDescriptor> GetSkin(std::int32_t index) const;
    RCPtr<LControlDescriptor> GetCurrentSkin() const { return GetSkin(m_currentSkinIndex); }

    // The table of a control: keyed by its parent's class, or by the application name for a
    // control without a parent. Null when the documents have none.
    RCPtr<LStringTable> GetStringTable(const LControlDescriptor* parentDescriptor,
                                       const StringW& controlName) const;
    RCPtr<LStringTable> GetApplicationStringTable() const;
    RCPtr<LStringTable> GetFrameworkStringTable() const;
    RCPtr<LStringTable> FindStringTable(const StringW& id) const;

    const StringW& GetApplicationName() const { return m_applicationName; }
    std::int32_t GetLocale() const { return m_locale; }
    const StringW& GetBaseLocation() const { return m_baseLocation; }
    const NameMap<LColorizer>& GetColorizers() const { return m_colorizers; }
    const NameMap<LVisualPartDescriptor>& GetParts() const { return m_parts; }
    const NameMap<LLookDescriptor>& GetLooks() const { return m_looks; }
    const NameMap<LLookList>& GetLookLists() const { return m_lookLists; }
    const NameMap<LStringTable>& GetStringTables() const { return m_stringTables; }
    const std::map<StringW, StringW, StringLess>& GetFontTranslations() const { return m_fontTranslations; }

    // The most recent failure, or null when every document so far was read.
    const ParseFailure* GetLastParseFailure() const;
    // Every failure since construction, oldest first.
    const std::vector<ParseFailure>& GetParseFailures() const { return m_parseFailures; }

private:
    friend class LSkinReader;

    enum class DocumentKind
    {
        Skin,
        StringTable,
    };

    // Reads the document at location; the number of matching Locale elements of a string-table
    // document goes to matches.
    HRESULT ReadDocument(const StringW& location, DocumentKind kind, std::int32_t* matches);
    HRESULT ParseDocument(std::span<const unsigned char> document, const StringW& location, DocumentKind kind,
                          std::int32_t* matches);
    HRESULT ReadStringTableDocument(const StringW& location, std::int32_t locale, std::int32_t& matches);

    StringW m_applicationName;
    std::int32_t m_locale = EnglishLocale;
    StringW m_baseLocation;
    RCPtrArray<LControlDescriptor> m_skins;
    std::int32_t m_currentSkinIndex = 0;
    std::map<StringW, ControlCreateFunction, StringLess> m_classes;
    NameMap<LStringTable> m_stringTables;
    NameMap<LColorizer> m_colorizers;
    NameMap<LVisualPartDescriptor> m_parts;
    NameMap<LLookDescriptor> m_looks;
    NameMap<LLookList> m_lookLists;
    std::map<StringW, StringW, StringLess> m_fontTranslations;
    std::vector<ParseFailure> m_parseFailures;
    // The reading state persists from one document to the next.
    std::unique_ptr<LSkinReader> m_reader;
};

} // namespace Orvo
