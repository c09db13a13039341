#pragma once

#include "framework/controlbase/LControlFactory.h"
#include "framework/objectbase/RCPtr.h"
#include "tools/skincheck/SkinDiagnostic.h"
#include "tools/skincheck/SkinDocumentLint.h"
#include "tools/skincheck/SkinNameIndex.h"

#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace Orvo
{

// Reads a skin the way the control panel does at start-up (string tables with the locale
// fallback, then the skin) and checks what the reader forgives: unknown elements and attributes,
// values that do not read as their type, references to names not defined before, duplicate
// definitions of which only the first counts, images that cannot be opened, control classes that
// are not registered, and string tables that belong to no control. Made by the skin checker tool
// (and its tests) for one check.
class SkinChecker
{
public:
    struct Options
    {
        // A skin folder, or "::" for the documents built into the program.
        std::string source = "::";
        std::int32_t locale = 0x0409;
        std::string application = "Tavik";
        // The class names the program registers; a SubControl of another class fails to be created.
        std::set<std::string> controlClasses = GetControlPanelClasses();
    };

    // The classes the control panel registers at start-up: the framework's, then its own.
    static std::set<std::string> GetControlPanelClasses();

    explicit SkinChecker(Options options);
    ~SkinChecker();
    SkinChecker(const SkinChecker&) = delete;
    SkinChecker& operator=(const SkinChecker&) = delete;

    // Reads and checks the documents; the findings come in document order.
    void Run();

    const std::vector<SkinDiagnostic>& GetDiagnostics() const { return m_diagnostics; }
    // 1 with an error (or, when strict, a warning), otherwise 0.
    int GetExitStatus(bool strict) const;
    // What the program would have read.
    const LControlFactory& GetFactory() const { return *m_factory; }
    // Every class of the options is registered to a stand-in, so the skin's controls can be made.
    LControlFactory& GetFactory() { return *m_factory; }
    // The edit distances computed to suggest names, which no skin can drive past the budget.
    std::size_t GetEditDistanceCount() const { return m_suggestions.GetSpent(); }

    // The skin checker's own command-line status for a usage error.
    static constexpr int UsageStatus = 2;

private:
    struct Document;

    bool FindDocuments(std::vector<Document>& documents);
    void Load(const std::vector<Document>& documents);
    void Report(const std::string& file, std::int64_t line, SkinDiagnostic::Severity severity,
                std::string message);
    void CheckStringTableOwners(const std::vector<SkinDocumentLint::TableDeclaration>& tables,
                                const SkinDocumentLint::SkinOutline& skin);

    Options m_options;
    RCPtr<LControlFactory> m_factory;
    std::vector<SkinDiagnostic> m_diagnostics;
    SkinSuggestionBudget m_suggestions;
    // What was reported already: a string-table document read again for the locale fallback
    // fails again the same way.
    std::set<std::tuple<std::string, std::int64_t, std::string>> m_reported;
    // In the application's source folder StringTables.xml is made by the build from its .in file
    // and the picture is drawn by the build.
    bool m_sourceLayout = false;
};

} // namespace Orvo
