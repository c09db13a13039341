/*
 * Collects a skin's three documents, either from the resources built into the program or from a
 * folder, and loads them through the factory the program uses. It then lints each document again,
 * with line numbers. The string-table documents come first and gather table declarations, which
 * the skin document's check then matches against the control tree. Every finding passes through
 * Report, which drops repeats, and Run finally orders the findings by document and line.
 */
#include "tools/skincheck/SkinChecker.h"

#include "framework/application/FrameworkControlClasses.h"
#include "framework/controlbase/LStandInControl.h"
#include "framework/utilities/StringConversion.h"
#include "resources/EmbeddedResources.h"
#include "tools/skincheck/SkinDocumentLint.h"
#include "tools/skincheck/SkinImageChecker.h"
#include "tools/skincheck/SkinRules.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace Orvo
{

namespace
{

using SkinRules::Joined;
using SkinRules::Quote;
using SkinRules::Severity;

// The control panel's own classes, registered by the application after the framework's.
constexpr const char* PanelClasses[] = {
    "ControlPanel.MainControl",      "ControlPanel.Panel.DriverStandardProperties",
    "ControlPanel.View.Device",      "ControlPanel.Panel.SampleRate",
    "ControlPanel.Panel.BufferSize",
};

std::optional<std::vector<unsigned char>> ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    // A missing or unopenable file gives nullopt; an empty file gives an empty vector, which still
    // counts as found.
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace

// One document of the skin: where it is reported from, where the factory reads it and its bytes.
struct SkinChecker::Document
{
    std::string file;
    SkinSchema::DocumentKind kind;
    std::vector<unsigned char> bytes;
};

std::set<std::string> SkinChecker::GetControlPanelClasses()
{
    // A set, so a framework class that has a panel class's name is listed once.
    std::set<std::string> classes(std::begin(PanelClasses), std::end(PanelClasses));
    for (const FrameworkControlClass& controlClass : GetFrameworkControlClasses())
        classes.emplace(Narrow(StringW(controlClass.name)));
    return classes;
}

// m_factory's initializer reads m_options, so it depends on m_options being declared before
// m_factory in the class.
SkinChecker::SkinChecker(Options options)
    : m_options(std::move(options)),
      m_factory(MakeRC<LControlFactory>(StringW(m_options.application.c_str())))
{
    // "::" means the documents and pictures built into the control panel, as in the program.
    ResourceCatalog::Register(EmbeddedResources());
    // Every class stands in as a plain control, so a layout shows where each control lands.
    for (const std::string& name : m_options.controlClasses)
        m_factory->RegisterControlClass(StringW(name.c_str()), &LStandInControl::Create);
}

SkinChecker::~SkinChecker() = default;

void SkinChecker::Report(const std::string& file, std::int64_t line, SkinDiagnostic::Severity severity,
                         std::string message)
{
    // Repeats are matched on file, line and message, not on severity; the first report of a
    // finding is the one kept.
    if (m_reported.emplace(file, line, message).second)
        m_diagnostics.push_back(SkinDiagnostic{file, line, severity, std::move(message)});
}

void SkinChecker::CheckStringTableOwners(const std::vector<SkinDocumentLint::TableDeclaration>& tables,
                                         const SkinDocumentLint::SkinOutline& skin)
{
    // A control's texts are found by its parent's class (the application's name for a top-level
    // control) and its own name; a table named otherwise is never read.
    std::set<std::string> owners{"Framework", "|" + skin.applicationName};
    // Owner ids have the form "ParentClass|name", and a root's child uses the application name.
    // Under application Tavik, a top-level "volume" gives "Tavik|volume", and its child "knob", in
    // a volume of class "Panel", gives "Panel|knob".
    for (const SkinDocumentLint::ControlNode& node : skin.controls)
        if (node.parent >= 0)
        {
            const SkinDocumentLint::ControlNode& parent =
                skin.controls[static_cast<std::size_t>(node.parent)];
            owners.insert((parent.parent < 0 ? skin.applicationName : parent.className) + "|" + node.name);
        }
    SkinNameIndex known(owners);
    // Only tables collected before this call are checked; string tables are linted before the
    // skin, so that is every table found.
    for (const SkinDocumentLint::TableDeclaration& table : tables)
        if (!owners.contains(table.id))
            Report(table.file, table.line, Severity::Warning,
                   "string table " + Quote(table.id) + " belongs to no control of the skin" +
                       known.Suggest(table.id, m_suggestions));
}

int SkinChecker::GetExitStatus(bool strict) const
{
    // Returns 1 at the first qualifying finding; notes never fail the check.
    for (const SkinDiagnostic& diagnostic : m_diagnostics)
        if (diagnostic.severity == Severity::Error || (strict && diagnostic.severity == Severity::Warning))
            return 1;
    return 0;
}

bool SkinChecker::FindDocuments(std::vector<Document>& documents)
{
    // Both sources list the application strings, then the framework strings, then the skin; Load
    // relies on indexes 0, 1 and 2 in that order.
    if (m_options.source == "::")
    {
        const struct
        {
            const char* name;
            SkinSchema::DocumentKind kind;
        } embedded[] = {{"APP_STRINGS", SkinSchema::DocumentKind::StringTable},
                        {"FRAMEWORK_STRINGS", SkinSchema::DocumentKind::StringTable},
                        {"APP_SKINS", SkinSchema::DocumentKind::Skin}};
        for (const auto& [name, kind] : embedded)
        {
            const EmbeddedResource* resource = FindEmbeddedResource("ORVOXML", name);
            if (resource == nullptr)
            {
                // A missing embedded document stops the search at once, whereas the folder case
                // reports every missing file.
                Report(Joined("::", name), 0, Severity::Error, "no such embedded document");
                return false;
            }
            documents.push_back(
                Document{Joined("::", name), kind,
                         std::vector<unsigned char>(resource->data, resource->data + resource->size)});
        }
        return true;
    }
    const std::filesystem::path folder(m_options.source);
    std::filesystem::path appStrings = folder / "StringTables.xml";
    // The .in file is used only when StringTables.xml is absent. m_sourceLayout then changes both
    // how Load reads and how images are checked.
    if (const auto source = folder / "StringTables.xml.in";
        !std::filesystem::exists(appStrings) && std::filesystem::exists(source))
    {
        Report(
            source.string(), 0, Severity::Note,
            "StringTables.xml is generated from this file by the build; this file is checked in its place");
        appStrings = source;
        m_sourceLayout = true;
    }
    bool found = true;
    for (const auto& [path, kind] :
         {std::pair{appStrings, SkinSchema::DocumentKind::StringTable},
          std::pair{folder / "FrameworkStrings.xml", SkinSchema::DocumentKind::StringTable},
          std::pair{folder / "Skins.xml", SkinSchema::DocumentKind::Skin}})
    {
        auto bytes = ReadFile(path.string());
        if (!bytes)
        {
            Report(path.string(), 0, Severity::Error, "missing");
            found = false;
            continue;
        }
        documents.push_back(Document{path.string(), kind, std::move(*bytes)});
    }
    return found;
}

void SkinChecker::Load(const std::vector<Document>& documents)
{
    // Normally the factory reads the source (folder or "::") itself. In the source layout the
    // three files are passed by path, in FindDocuments' order.
    if (!m_sourceLayout)
        m_factory->LoadResources(StringW(m_options.source.c_str()), m_options.locale);
    else
    {
        // The factory reads a folder's StringTables.xml only; the source file is read in its place.
        m_factory->LoadStringTables(StringW(documents[0].file.c_str()), StringW(documents[1].file.c_str()),
                                    m_options.locale);
        m_factory->LoadSkins(StringW(documents[2].file.c_str()));
    }
    // The factory's parse failures become errors at its location and line; the same failure read
    // again for the locale fallback is dropped by Report.
    for (const auto& failure : m_factory->GetParseFailures())
        Report(failure.location.Convert().GetData(), failure.line, Severity::Error, failure.message);
}

void SkinChecker::Run()
{
    std::vector<Document> documents;
    // When a document is missing, nothing is loaded or linted; FindDocuments' errors alone remain,
    // so the exit status is 1.
    if (!FindDocuments(documents))
        return;
    Load(documents);

    std::vector<SkinDocumentLint::TableDeclaration> tables;
    for (const Document& document : documents)
    {
        // Each document reports through its own lambda, so every finding carries that document's
        // file name.
        const SkinRules::Reporter report =
            [this, &document](std::int64_t line, Severity severity, std::string message)
        { Report(document.file, line, severity, std::move(message)); };
        if (document.kind == SkinSchema::DocumentKind::StringTable)
        {
            SkinDocumentLint::LintStringTables(document.bytes, report, m_suggestions, document.file, tables);
            continue;
        }
        // Image paths are resolved under "::" or under the folder with a slash appended.
        SkinImageChecker images(m_options.source == "::" ? "::" : Joined(m_options.source, "/"),
                                m_sourceLayout, report);
        const SkinDocumentLint::SkinOutline outline = SkinDocumentLint::LintSkin(
            document.bytes, report, m_suggestions, images, m_options.controlClasses,
            m_factory->GetApplicationName().Convert().GetData());
        // LintSkin sets hasSkin for a document the parser could not read, so that case gets no
        // extra error on top of the parse failure.
        if (!outline.hasSkin)
            report(0, Severity::Error, "the document defines no top-level Skin");
        CheckStringTableOwners(tables, outline);
    }
    // The stable sort keeps report order among findings on the same line. A file that matches no
    // document gets documents.size() from find_if's end, so it sorts after every document.
    std::stable_sort(m_diagnostics.begin(), m_diagnostics.end(),
                     [&documents](const SkinDiagnostic& left, const SkinDiagnostic& right)
                     {
                         const auto order = [&documents](const std::string& file)
                         {
                             const auto found = std::find_if(documents.begin(), documents.end(),
                                                             [&file](const Document& document)
                                                             { return document.file == file; });
                             return std::distance(documents.begin(), found);
                         };
                         return std::pair(order(left.file), left.line) <
                                std::pair(order(right.file), right.line);
                     });
}

} // namespace Orvo
