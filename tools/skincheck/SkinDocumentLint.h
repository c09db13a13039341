#pragma once

#include "tools/skincheck/SkinImageChecker.h"
#include "tools/skincheck/SkinRules.h"

#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

// The skin and string-table documents read once more, this time with their lines at hand, by
// the skin checker: element by element, keeping only the reading state that decides what an
// element means and the names defined so far.
namespace Orvo::SkinDocumentLint
{

// A control declared by a SubControl, or the root of a top-level skin, as far as checks need it.
struct ControlNode
{
    std::string name;
    std::string className;
    std::int64_t line = 0;
    // Index into the node list; -1 for a skin root.
    int parent = -1;
    std::vector<int> children;
    std::int32_t layoutOrder = 0;
    bool hasSkin = false;
    // Sibling names given by position and size references, with the attribute that gives them.
    std::vector<std::pair<std::string, std::string>> siblingReferences;
    // Control names given by minimum and maximum references.
    std::vector<std::pair<std::string, std::string>> controlReferences;
};

// What the skin document declares that the string tables refer to.
struct SkinOutline
{
    std::vector<ControlNode> controls;
    std::string applicationName;
    // Without a top-level skin the program has nothing to show; a document that could not be read
    // to its end counts as having one, the reader's own error says enough.
    bool hasSkin = false;
};

// A string table as the string-table document declares it.
struct TableDeclaration
{
    std::string id;
    std::string file;
    std::int64_t line = 0;
};

// Checks the skin document element by element; reports go to report, pictures to images.
SkinOutline LintSkin(std::span<const unsigned char> document, const SkinRules::Reporter& report,
                     SkinSuggestionBudget& budget, SkinImageChecker& images,
                     const std::set<std::string>& controlClasses, std::string applicationName);

// Adds the tables the document declares to tables (the first declaration of each).
void LintStringTables(std::span<const unsigned char> document, const SkinRules::Reporter& report,
                      SkinSuggestionBudget& budget, const std::string& file,
                      std::vector<TableDeclaration>& tables);

} // namespace Orvo::SkinDocumentLint
