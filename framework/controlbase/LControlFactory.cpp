/*
 * Loads skin and string-table documents and turns skin descriptors into controls. A document comes
 * from an embedded resource when its location starts with "::", otherwise from a file. Every load
 * passes through ParseDocument, which hands the bytes to the LSkinReader built in the constructor
 * and adds any failure to m_parseFailures. LoadResources reads the string tables before the skins,
 * and m_locale carries the locale that matched for the application strings into the framework
 * read. Controls come from create functions registered per class name; each is looked up on first
 * use and cached in its descriptor.
 */
#include "framework/controlbase/LControlFactory.h"

#include "framework/controlbase/LColorizer.h"
#include "framework/controlbase/LControl.h"
#include "framework/controlbase/LSkinReader.h"
#include "framework/controlbase/LStringTable.h"
#include "framework/controlbase/LVisualPartDescriptor.h"
#include "framework/utilities/Exception.h"
#include "framework/utilities/ResourceCatalog.h"

#include <fstream>
#include <new>
#include <vector>

namespace Orvo
{

namespace
{

// Far beyond any skin; a larger file is refused instead of being read into memory.
constexpr std::streamoff MaxDocumentBytes = 16 * 1024 * 1024;

constexpr std::int32_t TraditionalChineseLocale = 0x7C04;

// Goes through StringU8 and copies exactly GetLength() bytes, so the result does not depend on a
// terminator.
std::string Utf8(const StringW& text)
{
    const StringU8 converted = text.Convert();
    return std::string(converted.GetData(), static_cast<std::size_t>(converted.GetLength()));
}

bool IsResourceLocation(const StringW& location)
{
    // The length check comes first so that a one-character location is never indexed at position
    // 1.
    return location.GetLength() >= 2 && location.GetData()[0] == L':' && location.GetData()[1] == L':';
}

// "::app skins.xml" names the resource APP_SKINS_XML.
std::string ResourceName(const StringW& location)
{
    std::string name = Utf8(location.Mid(2));
    for (char& c : name)
    {
        if (c == '.' || c == ' ')
            c = '_';
        else if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return name;
}

// The primary language, except for the Chinese (traditional) locales of Taiwan, Hong Kong and
// Macao, whose texts are filed under the traditional-script identifier.
std::int32_t FallbackLocale(std::int32_t locale)
{
    if (locale == 1028 || locale == 3076 || locale == 5124)
        return TraditionalChineseLocale;
    // Outside the listed values, only the low byte survives, so 0x0409 gives 0x09.
    return locale & 0xFF;
}

} // namespace

LControlFactory::LControlFactory(const StringW& applicationName)
    : m_applicationName(applicationName), m_reader(std::make_unique<LSkinReader>(*this))
{
}

LControlFactory::~LControlFactory() = default;

HRESULT LControlFactory::LoadResources(const StringW& base, std::int32_t locale)
{
    // The embedded set uses fixed resource names, so no separator is added.
    if (base == ResourceBase)
    {
        m_baseLocation = ResourceBase;
        const HRESULT result = LoadStringTables(AppStringsResource, FrameworkStringsResource, locale);
        return Failed(result) ? result : LoadSkins(SkinsResource);
    }
    m_baseLocation = base;
    // Appends '/' only when it is missing, so "skins" and "skins/" both give "skins/".
    if (m_baseLocation.IsEmpty() || m_baseLocation.GetData()[m_baseLocation.GetLength() - 1] != L'/')
        m_baseLocation += L"/";
    const HRESULT result =
        LoadStringTables(m_baseLocation + AppStringsFile, m_baseLocation + FrameworkStringsFile, locale);
    return Failed(result) ? result : LoadSkins(m_baseLocation + SkinsFile);
}

HRESULT LControlFactory::LoadSkins(const StringW& location)
{
    return ReadDocument(location, DocumentKind::Skin, nullptr);
}

HRESULT LControlFactory::LoadStringTables(const StringW& applicationLocation,
                                          const StringW& frameworkLocation, std::int32_t locale)
{
    std::int32_t matches = 0;
    // Candidates are tried in order and the first with any match wins. A failed read is already
    // recorded in m_parseFailures and moves on to the next candidate; only E_OUTOFMEMORY stops the
    // load.
    const std::int32_t applicationLocales[] = {locale, FallbackLocale(locale), EnglishLocale};
    for (const std::int32_t candidate : applicationLocales)
    {
        if (ReadStringTableDocument(applicationLocation, candidate, matches) == E_OUTOFMEMORY)
            return E_OUTOFMEMORY;
        if (matches > 0)
            break;
    }
    // m_locale still holds the last application candidate that was read, so framework strings use
    // the locale that matched, or EnglishLocale if none did.
    if (ReadStringTableDocument(frameworkLocation, m_locale, matches) == E_OUTOFMEMORY)
        return E_OUTOFMEMORY;
    if (matches == 0 && ReadStringTableDocument(frameworkLocation, EnglishLocale, matches) == E_OUTOFMEMORY)
        return E_OUTOFMEMORY;
    return S_OK;
}

HRESULT LControlFactory::ReadStringTableDocument(const StringW& location, std::int32_t locale,
                                                 std::int32_t& matches)
{
    // Set before parsing and left in place afterwards, because LoadStringTables reads it back for
    // the framework document.
    m_locale = locale;
    matches = 0;
    return ReadDocument(location, DocumentKind::StringTable, &matches);
}

HRESULT LControlFactory::ReadDocument(const StringW& location, DocumentKind kind, std::int32_t* matches)
{
    std::span<const unsigned char> document;
    std::vector<unsigned char> fileBytes;
    if (IsResourceLocation(location))
    {
        const EmbeddedResource* resource = ResourceCatalog::Find("ORVOXML", ResourceName(location));
        if (resource == nullptr || resource->size == 0)
        {
            m_parseFailures.push_back(ParseFailure{location, "no such embedded document", 0});
            return E_FAIL;
        }
        // The span points into the embedded resource itself; no copy is made.
        document = std::span(resource->data, resource->size);
    }
    else
    {
        // Opening at the end lets tellg report the size. A stream that failed to open gives -1,
        // which is reported as "cannot be opened".
        std::ifstream file(Utf8(location), std::ios::binary | std::ios::ate);
        const std::streamoff size = file ? static_cast<std::streamoff>(file.tellg()) : -1;
        if (size < 0 || size > MaxDocumentBytes)
        {
            m_parseFailures.push_back(ParseFailure{
                location, size < 0 ? "cannot be opened" : "larger than a skin document can be", 0});
            return E_FAIL;
        }
        try
        {
            // A failed allocation returns E_OUTOFMEMORY without recording a parse failure.
            fileBytes.resize(static_cast<std::size_t>(size));
        }
        catch (const std::bad_alloc&)
        {
            return E_OUTOFMEMORY;
        }
        // Rewinds from the end position set by std::ios::ate; without it the read would fail at
        // once.
        file.seekg(0);
        if (!file.read(reinterpret_cast<char*>(fileBytes.data()), size))
        {
            m_parseFailures.push_back(ParseFailure{location, "cannot be read", 0});
            return E_FAIL;
        }
        // fileBytes is a local and outlives the ParseDocument call below, which is all the span
        // needs.
        document = fileBytes;
    }

    return ParseDocument(document, location, kind, matches);
}

HRESULT LControlFactory::ParseDocument(std::span<const unsigned char> document, const StringW& location,
                                       DocumentKind kind, std::int32_t* matches)
{
    XmlParseError error;
    HRESULT result = S_OK;
    if (kind == DocumentKind::Skin)
    {
        result = m_reader->ReadSkin(document, error);
        // Reset after every skin read, even a failed one, so the current skin goes back to index
        // 0.
        m_currentSkinIndex = 0;
    }
    else
        result = m_reader->ReadStringTables(document, error, *matches);
    if (Failed(result))
        m_parseFailures.push_back(ParseFailure{location, error.message, error.line});
    return result;
}

HRESULT LControlFactory::LoadSkinsFromMemory(std::span<const unsigned char> document, const StringW& location)
{
    return ParseDocument(document, location, DocumentKind::Skin, nullptr);
}

HRESULT LControlFactory::LoadStringTablesFromMemory(std::span<const unsigned char> document,
                                                    const StringW& location, std::int32_t locale,
                                                    std::int32_t& matches)
{
    m_locale = locale;
    // Same preparation as ReadStringTableDocument, for a document already in memory.
    matches = 0;
    return ParseDocument(document, location, DocumentKind::StringTable, &matches);
}

HRESULT LControlFactory::RegisterControlClass(const StringW& className, ControlCreateFunction create)
{
    m_classes.emplace(className, create);
    return S_OK;
}

ControlCreateFunction LControlFactory::GetControlCreateFunction(LControlDescriptor& descriptor) const
{
    // An unregistered class name throws std::runtime_error rather than returning null.
    const auto found = m_classes.find(descriptor.className);
    if (found == m_classes.end())
        Throw<std::runtime_error>(
            ThrowSite{"Orvo::LControlFactory::GetControlCreateFunction", "ControlBase\\ControlFactory", 50});
    // Cached in the descriptor, so every later control made from it skips the map lookup, even
    // though the factory is const.
    descriptor.createFunction = found->second;
    return found->second;
}

RCPtr<LControl> LControlFactory::CreateControl(const RCPtr<LControl>& parent,
                                               const RCPtr<LControlDescriptor>& descriptor) const
{
    // descriptor must be non-null; it is dereferenced unchecked.
    ControlCreateFunction create = descriptor->createFunction;
    if (create == nullptr)
        create = GetControlCreateFunction(*descriptor);
    return create(parent, descriptor);
}

RCPtr<LControl> LControlFactory::CreateTopLevelControl(const StringW& name, IRootWindow* window) const
{
    const RCPtr<LControlDescriptor> descriptor = FindControlDescriptor(name);
    if (!descriptor)
        return nullptr;
    if (descriptor->layout)
        descriptor->layout->visible = true;
    RCPtr<LControl> control = CreateControl(nullptr, descriptor);
    // A null window, or a null control from the create function, skips the attach.
    if (control && window != nullptr)
        control->AttachToRootWindow(window);
    return control;
}

HRESULT LControlFactory::ReapplyDescriptor(LControl* control) const
{
    if (control == nullptr)
        return E_FAIL;
    // Only top-level descriptors of the current skin are searched, so a nested control's name
    // finds nothing and gives E_FAIL.
    const RCPtr<LControlDescriptor> descriptor = FindControlDescriptor(control->GetName());
    if (!descriptor)
        return E_FAIL;
    control->ApplyDescriptor(descriptor);
    return S_OK;
}

RCPtr<LControlDescriptor> LControlFactory::FindControlDescriptor(const StringW& name) const
{
    const RCPtr<LControlDescriptor> root = GetCurrentSkin();
    if (!root)
        return nullptr;
    // The search runs backwards, so with duplicate names the later one wins. Children named "Main"
    // at indices 1 and 4 return index 4.
    for (std::int32_t i = root->children.GetCount() - 1; i >= 0; --i)
        if (root->children[i]->name == name)
            return root->children[i];
    return nullptr;
}

RCPtr<LControlDescriptor> LControlFactory::CloneControlDescriptor(const LControlDescriptor& source,
                                                                  const RCPtr<LLayoutDescriptor>& layout,
                                                                  const StringW& name) const
{
    auto clone = MakeRC<LControlDescriptor>();
    clone->className = source.className;
    clone->name = name;
    // The clone shares the source's parent, children, skin and parameters but is not added to the
    // parent's children. Only the name and layout differ.
    clone->parent = source.parent;
    clone->children = source.children;
    clone->skin = source.skin;
    clone->layout = layout;
    clone->createParameters = source.createParameters;
    clone->createFunction = source.createFunction;
    return clone;
}

bool LControlFactory::GetSkinFont(StringW& fontName, float& fontSize, std::int32_t& fontStyle) const
{
    const RCPtr<LControlDescriptor> root = GetCurrentSkin();
    // With no skin, or a skin with no descriptor, the caller's values stay as they are and the
    // result is true.
    if (!root || !root->skin)
        return true;
    const LSkinDescriptor& skin = *root->skin;
    bool unchanged = true;
    // A name counts as a change only when it differs. Size and style count whenever given, so a
    // skin size of 12 over a caller's 12 still returns false.
    if (!skin.fontName.IsEmpty() && !(skin.fontName == fontName))
    {
        fontName = skin.fontName;
        unchanged = false;
    }
    // Sizes below 1 mean the skin gives none.
    if (skin.fontSize >= 1.0f)
    {
        fontSize = skin.fontSize;
        unchanged = false;
    }
    if (skin.fontStyle != LSkinDescriptor::FontStyleNotGiven)
    {
        fontStyle = skin.fontStyle;
        unchanged = false;
    }
    return unchanged;
}

RCPtr<LControlDescriptor> LControlFactory::GetSkin(std::int32_t index) const
{
    // Out-of-range indices, negative included, give null instead of failing.
    if (index < 0 || index >= m_skins.GetCount())
        return nullptr;
    return m_skins[index];
}

RCPtr<LStringTable> LControlFactory::GetStringTable(const LControlDescriptor* parentDescriptor,
                                                    const StringW& controlName) const
{
    // Key is "owner|control". For a parent of class "Dialog" and control "Ok" this gives
    // "Dialog|Ok"; with no parent the application name is the owner.
    const StringW& owner = parentDescriptor != nullptr ? parentDescriptor->className : m_applicationName;
    return FindStringTable(owner + L"|" + controlName);
}

RCPtr<LStringTable> LControlFactory::GetApplicationStringTable() const
{
    // The leading bar keeps this key apart from the per-control keys; for application "Viewer" it
    // is "|Viewer".
    return FindStringTable(StringW(L"|") + m_applicationName);
}

RCPtr<LStringTable> LControlFactory::GetFrameworkStringTable() const
{
    return FindStringTable(L"Framework");
}

RCPtr<LStringTable> LControlFactory::FindStringTable(const StringW& id) const
{
    const auto found = m_stringTables.find(id);
    return found != m_stringTables.end() ? found->second : nullptr;
}

const LControlFactory::ParseFailure* LControlFactory::GetLastParseFailure() const
{
    // The pointer is into m_parseFailures and is invalid after the next failure is appended.
    return m_parseFailures.empty() ? nullptr : &m_parseFailures.back();
}

} // namespace Orvo
