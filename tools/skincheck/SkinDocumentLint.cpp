/*
 * Reads the skin and string-table documents again with an event parser and reports by line what
 * the factory's reader tolerates. SkinLint keeps only the state that decides an element's meaning:
 * the Looks and Look flags, the current look list and the open control. Definitions objects warn
 * when a name is defined again and report an error when a name is referred to before it is
 * defined. Controls form a flat ControlNode tree whose sibling references are checked as each
 * SubControl closes, and whose skin-wide limit references are checked when the top-level Skin
 * closes.
 */
#include "tools/skincheck/SkinDocumentLint.h"

#include "framework/controlbase/LColorizer.h"
#include "framework/controlbase/SkinKeywords.h"
#include "framework/controlbase/SkinValues.h"
#include "framework/controlbase/XmlEventParser.h"

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

namespace Orvo::SkinDocumentLint
{

namespace
{

using namespace SkinRules;

// The definitions of one kind seen so far, by name, with the line of the first.
class Definitions
{
public:
    explicit Definitions(std::string kind) : m_kind(std::move(kind)) {}

    void Define(const Reporter& report, std::int64_t line, std::string_view name)
    {
        // emplace keeps the first line, so a redefinition can cite the definition that counts;
        // only first definitions enter the suggestion index.
        const auto [first, added] = m_lines.emplace(name, line);
        if (added)
            m_index.Add(name);
        else
            report(line, Severity::Warning,
                   m_kind + " " + Quote(name) + " is defined again; the first definition (line " +
                       std::to_string(first->second) + ") is the one used");
    }

    // A reference to a name that must be defined before it.
    bool Refer(const Reporter& report, SkinSuggestionBudget& budget, std::int64_t line, std::string_view name)
    {
        // Definitions are recorded as the document is read, so a name defined only on a later line
        // still gives this error.
        if (m_lines.contains(name))
            return true;
        report(line, Severity::Error,
               "no " + m_kind + " " + Quote(name) + " is defined before this line" +
                   m_index.Suggest(name, budget));
        return false;
    }

    bool Contains(std::string_view name) const { return m_lines.contains(name); }

private:
    std::string m_kind;
    // std::less<> lets a string_view look up a name without building a string.
    std::map<std::string, std::int64_t, std::less<>> m_lines;
    SkinNameIndex m_index;
};

// The skin document read again with its lines at hand, keeping just the reading state that
// decides what an element means (the in-looks flag, the current look and look list, the
// control context) and the names defined so far.
class SkinLint final : public IXmlEventSink
{
public:
    SkinLint(const Reporter& report, SkinSuggestionBudget& budget, SkinImageChecker& images,
             const std::set<std::string>& classes, std::string applicationName)
        : m_report(report), m_budget(budget), m_images(images), m_classes(classes), m_classIndex(classes),
          m_applicationName(std::move(applicationName))
    {
    }

    const std::vector<ControlNode>& GetControls() const { return m_nodes; }
    // Without a top-level skin the program has nothing to show.
    bool HasSkin() const { return m_topLevelRoot >= 0; }
    const std::string& GetApplicationName() const { return m_applicationName; }

    void StartElement(std::string_view name, const XmlAttributes& attributes) override
    {
        // Depth 1 is the document element, which is neither checked nor interpreted.
        if (++m_depth == 1)
            return;
        const SkinSchema::Element* element =
            CheckElement(m_report, m_budget, SkinSchema::DocumentKind::Skin, name, attributes);
        // A rejected element is skipped entirely, but its depth has already been counted, and
        // EndElement undoes that.
        if (element == nullptr)
            return;
        const std::int64_t line = attributes.GetLine();
        const auto text = [&attributes](std::string_view attribute)
        { return std::string(attributes.Find(attribute).value_or("")); };

        if (name == "Application")
        {
            if (CheckRequired(m_report, *element, attributes))
                m_applicationName = text("Name");
        }
        else if (name == "Colorizer")
            StartColorizer(*element, attributes);
        else if (name == "Part")
            StartPart(*element, attributes);
        else if (name == "Looks")
            m_inLooks = true;
        else if (name == "Look")
            StartLook(*element, attributes);
        else if (name == "ClientPart" || name == "NonClientPart" || name == "TextProperties")
        {
            if (!m_inLook)
                m_report(line, Severity::Warning, Quote(name) + " outside a Look definition has no effect");
            if (!CheckRequired(m_report, *element, attributes))
                return;
            // TextProperties names its part through TextForegroundPart; ClientPart and
            // NonClientPart use Name.
            m_parts.Refer(m_report, m_budget, line,
                          text(name == "TextProperties" ? "TextForegroundPart" : "Name"));
        }
        else if (name == "LookLists")
            m_context = -1;
        else if (name == "LookList")
            StartLookList(*element, attributes);
        else if (name == "Skin")
            StartSkin(*element, attributes);
        else if (name == "FontXLat")
        {
            CheckRequired(m_report, *element, attributes);
            if (m_context < 0)
                m_report(line, Severity::Warning, "'FontXLat' outside a skin has no effect");
        }
        else if (name == "SubControl")
            StartSubControl(attributes);
        else if (name == "CreateParamList")
        {
            if (m_context < 0)
                m_report(line, Severity::Warning, "'CreateParamList' outside a control has no effect");
        }
        else if (CheckRequired(m_report, *element, attributes) && name == "CreateParam" && text("ID").empty())
            m_report(line, Severity::Warning, "'CreateParam' with an empty ID is refused");
    }

    void EndElement(std::string_view name) override
    {
        // EndElement decrements for every element, including those StartElement skipped, so depth
        // stays paired with StartElement.
        if (--m_depth == 0)
            return;
        if (name == "Looks")
            m_inLooks = false;
        else if (name == "Skin" && m_context >= 0 && m_context == m_topLevelRoot)
        {
            // Closing the top-level Skin checks the root's children and then the limit references
            // of its whole subtree. Resetting the context makes later elements count as outside a
            // skin.
            CheckChildren(m_topLevelRoot);
            CheckControlReferences(m_topLevelRoot);
            m_context = -1;
        }
        else if (name == "SubControl" && !m_open.empty())
        {
            // The context returns to the closed control's parent, which is -1 when the control
            // opened outside a skin.
            const int node = m_open.back();
            m_open.pop_back();
            CheckChildren(node);
            m_context = m_nodes[static_cast<std::size_t>(node)].parent;
        }
    }

    void CharacterData(std::string_view) override {}

private:
    void StartColorizer(const SkinSchema::Element& element, const XmlAttributes& attributes)
    {
        if (!CheckRequired(m_report, element, attributes))
            return;
        const auto type = SkinKeywords::Find(SkinKeywords::ColorTypes, *attributes.Find("ColorType"));
        if (type && *type != LColorizer::Kind::Solid)
        {
            // Lists every missing gradient attribute, such as "GradientEndX, GradientEndY".
            std::string missing;
            for (const char* gradient :
                 {"GradientEndColor", "GradientStartX", "GradientStartY", "GradientEndX", "GradientEndY"})
                if (!attributes.Find(gradient))
                    missing += (missing.empty() ? "" : ", ") + std::string(gradient);
            if (!missing.empty())
                m_report(attributes.GetLine(), Severity::Warning,
                         "a gradient without " + missing + " is a solid colour");
        }
        m_colorizers.Define(m_report, attributes.GetLine(), *attributes.Find("Name"));
    }

    void StartPart(const SkinSchema::Element& element, const XmlAttributes& attributes)
    {
        const std::int64_t line = attributes.GetLine();
        bool hasColorizer = false;
        // The colorizer reference is checked before the required attributes, so a bad name is
        // reported even when the part is then rejected.
        if (const auto colorizer = attributes.Find("ColorizerName"))
            hasColorizer = m_colorizers.Refer(m_report, m_budget, line, *colorizer);
        if (!CheckRequired(m_report, element, attributes))
            return;
        const std::int32_t width = SkinValues::ReadIntOrHex(*attributes.Find("Width"));
        const std::int32_t height = SkinValues::ReadIntOrHex(*attributes.Find("Height"));
        const auto image = CheckImage(attributes, "ImageFile", "ImageLocX", "ImageLocY", width, height);
        // The mask is checked, but it does not count toward the part having content.
        CheckImage(attributes, "ColorizerMaskFile", "MaskLocX", "MaskLocY", width, height);
        const std::string name(*attributes.Find("Name"));
        // A part with neither an image nor a colorizer is left undefined, so later references to
        // it report errors too.
        if (!image && !hasColorizer)
        {
            m_report(line, Severity::Error,
                     "part " + Quote(name) + " has neither an image nor a colorizer: it defines nothing");
            return;
        }
        // A part of zero or negative size is reported but still defined.
        if (width <= 0 || height <= 0)
            m_report(line, Severity::Error,
                     "part " + Quote(name) + " has no area (" + std::to_string(width) + "x" +
                         std::to_string(height) + ")");
        m_parts.Define(m_report, line, name);
    }

    // Whether the part has the image (or mask) that the attributes give; checks its rectangle.
    bool CheckImage(const XmlAttributes& attributes, std::string_view fileAttribute,
                    std::string_view xAttribute, std::string_view yAttribute, std::int32_t width,
                    std::int32_t height)
    {
        const auto file = attributes.Find(fileAttribute);
        // A missing or empty file attribute means there is no image, and nothing is reported.
        if (!file || file->empty())
            return false;
        const auto x = attributes.Find(xAttribute);
        const auto y = attributes.Find(yAttribute);
        if (!x || !y)
        {
            // Names the first missing coordinate: X when both are missing.
            m_report(attributes.GetLine(), Severity::Error,
                     std::string(fileAttribute) + " without " + std::string(!x ? xAttribute : yAttribute) +
                         " is ignored");
            return false;
        }
        m_images.Check(attributes.GetLine(), std::string(*file), SkinValues::ReadIntOrHex(*x),
                       SkinValues::ReadIntOrHex(*y), width, height);
        return true;
    }

    void StartLook(const SkinSchema::Element& element, const XmlAttributes& attributes)
    {
        const std::int64_t line = attributes.GetLine();
        // Reset on every Look, so a ClientPart after a look-list entry or a rejected Look is
        // reported as being outside a definition.
        m_inLook = false;
        if (!CheckRequired(m_report, element, attributes))
            return;
        const std::string_view name = *attributes.Find("Name");
        // Inside Looks a Look defines a look; elsewhere it is a look-list entry that refers to
        // one.
        if (m_inLooks)
        {
            if (attributes.Find("Index"))
                m_report(line, Severity::Warning, "'Index' of a Look definition is ignored");
            m_looks.Define(m_report, line, name);
            m_inLook = true;
            return;
        }
        const auto index = attributes.Find("Index");
        if (!index)
        {
            m_report(line, Severity::Error, "look-list entry 'Look' without Index has no effect");
            return;
        }
        m_looks.Refer(m_report, m_budget, line, name);
        if (!m_currentLookList)
        {
            m_report(line, Severity::Warning, "look-list entry 'Look' outside a new LookList has no effect");
            return;
        }
        // Slots run from 0 to NumLooks - 1: with NumLooks 4, Index 4 is reported as outside slots
        // 0 to 3.
        const std::int32_t slot = SkinValues::ReadInt(*index);
        if (slot < 0 || slot >= m_currentLookList->second)
            m_report(line, Severity::Error,
                     "Index " + std::to_string(slot) + " lies outside look list " +
                         Quote(m_currentLookList->first) + " (slots 0 to " +
                         std::to_string(m_currentLookList->second - 1) + ")");
    }

    void StartLookList(const SkinSchema::Element& element, const XmlAttributes& attributes)
    {
        const std::int64_t line = attributes.GetLine();
        // Cleared before any check, so entries after a rejected or already-known LookList find no
        // current list.
        m_currentLookList.reset();
        if (!CheckRequired(m_report, element, attributes))
            return;
        const std::string name(*attributes.Find("Name"));
        const std::int32_t count = SkinValues::ReadIntOrHex(*attributes.Find("NumLooks"));
        if (m_context >= 0 && !m_nodes[static_cast<std::size_t>(m_context)].hasSkin)
            m_report(line, Severity::Warning,
                     "'LookList' before its control's Skin element has no skin to go to");
        // A known name opens no new list. At top level it is reported as defined again; inside a
        // control it is reused without a report. Either way, its Look entries are warned about.
        if (m_lookLists.Contains(name))
        {
            if (m_context < 0)
                m_lookLists.Define(m_report, line, name);
            return;
        }
        // NumLooks 0 passes, but it makes a list in which every Index is out of range.
        if (count < 0)
        {
            m_report(line, Severity::Error, "NumLooks " + std::to_string(count) + " makes no look list");
            return;
        }
        m_lookLists.Define(m_report, line, name);
        m_currentLookList.emplace(name, count);
    }

    void StartSkin(const SkinSchema::Element& element, const XmlAttributes& attributes)
    {
        const std::int64_t line = attributes.GetLine();
        if (!CheckRequired(m_report, element, attributes))
            return;
        // A Skin outside any control starts the top-level tree with a root named after the
        // application, of class "Application".
        if (m_context < 0)
        {
            m_skins.Define(m_report, line, *attributes.Find("Name"));
            ControlNode root;
            root.name = m_applicationName;
            root.className = "Application";
            root.line = line;
            m_nodes.push_back(std::move(root));
            m_context = m_topLevelRoot = static_cast<int>(m_nodes.size()) - 1;
            m_nodes.back().hasSkin = true;
            return;
        }
        // Inside a control, Skin marks that control as skinned, which a later LookList in the same
        // control checks.
        m_nodes[static_cast<std::size_t>(m_context)].hasSkin = true;
        if (const auto lookList = attributes.Find("LookList"))
            m_lookLists.Refer(m_report, m_budget, line, *lookList);
    }

    void StartSubControl(const XmlAttributes& attributes)
    {
        const std::int64_t line = attributes.GetLine();
        ControlNode node;
        // A missing Name or Class is stored as empty text; only the reader reports those.
        node.name = attributes.Find("Name").value_or("");
        node.className = attributes.Find("Class").value_or("");
        node.line = line;
        node.parent = m_context;
        // A SubControl without Class or Name, or outside a skin, stops the reader, which says so.
        if (attributes.Find("Class") && !m_classes.contains(node.className))
            m_report(line, Severity::Error,
                     "control class " + Quote(node.className) + " is not registered" +
                         m_classIndex.Suggest(node.className, m_budget));
        // LayoutOrder defaults to 0, so a reference between two siblings without one is warned
        // about as laid out after.
        node.layoutOrder = SkinValues::ReadIntOrHex(attributes.Find("LayoutOrder").value_or("0"));
        // Position and size references that are not keywords name siblings; min and max references
        // may name any control and are checked when the top-level Skin closes.
        for (const char* attribute : {"XPositionToControl", "YPositionToControl"})
            if (const auto reference = attributes.Find(attribute);
                reference && !SkinKeywords::Find(SkinKeywords::PositionReferences, *reference))
                node.siblingReferences.emplace_back(attribute, *reference);
        for (const char* attribute : {"XSizeToControl", "YSizeToControl"})
            if (const auto reference = attributes.Find(attribute);
                reference && !SkinKeywords::Find(SkinKeywords::SizeReferences, *reference))
                node.siblingReferences.emplace_back(attribute, *reference);
        for (const char* attribute :
             {"XMinSizeToControl", "YMinSizeToControl", "XMaxSizeToControl", "YMaxSizeToControl"})
            if (const auto reference = attributes.Find(attribute);
                reference && !SkinKeywords::Find(SkinKeywords::LimitReferences, *reference))
                node.controlReferences.emplace_back(attribute, *reference);
        m_nodes.push_back(std::move(node));
        const int index = static_cast<int>(m_nodes.size()) - 1;
        // Children are appended in document order; nodes are only ever appended, so their indexes
        // stay valid.
        if (m_context >= 0)
            m_nodes[static_cast<std::size_t>(m_context)].children.push_back(index);
        m_context = index;
        m_open.push_back(index);
    }

    // Siblings are found by name, and one positioned or sized by another is laid out after it.
    void CheckChildren(int parent)
    {
        const auto& children = m_nodes[static_cast<std::size_t>(parent)].children;
        std::map<std::string, const ControlNode*, std::less<>> byName;
        SkinNameIndex siblings;
        for (const int index : children)
        {
            const ControlNode& child = m_nodes[static_cast<std::size_t>(index)];
            // The first sibling of a name is the one the lookup keeps, as the warning states.
            if (const auto [first, added] = byName.emplace(child.name, &child); added)
                siblings.Add(child.name);
            else
                m_report(child.line, Severity::Warning,
                         "control " + Quote(child.name) + " has a sibling of the same name (line " +
                             std::to_string(first->second->line) + "); a lookup by name finds only one");
        }
        for (const int index : children)
        {
            const ControlNode& child = m_nodes[static_cast<std::size_t>(index)];
            for (const auto& [attribute, sibling] : child.siblingReferences)
            {
                const auto found = byName.find(sibling);
                // A control that names itself counts as naming no sibling.
                if (found == byName.end() || found->second == &child)
                    m_report(child.line, Severity::Error,
                             attribute + " names " + Quote(sibling) + ", which is no sibling of " +
                                 Quote(child.name) + siblings.Suggest(sibling, m_budget));
                else if (found->second->layoutOrder >= child.layoutOrder)
                    m_report(child.line, Severity::Warning,
                             attribute + " names " + Quote(sibling) + ", which is laid out after " +
                                 Quote(child.name) + " (LayoutOrder " +
                                 std::to_string(found->second->layoutOrder) + " is not below " +
                                 std::to_string(child.layoutOrder) + ")");
            }
        }
    }

    // Minimum and maximum sizes may follow any control of the skin.
    void CheckControlReferences(int root)
    {
        std::set<std::string> names;
        // Walks the whole subtree of root with an explicit stack; every name in it is a valid
        // target, the root's application name included.
        std::vector<int> pending{root};
        std::vector<int> all;
        while (!pending.empty())
        {
            const int index = pending.back();
            pending.pop_back();
            all.push_back(index);
            const ControlNode& node = m_nodes[static_cast<std::size_t>(index)];
            names.insert(node.name);
            pending.insert(pending.end(), node.children.begin(), node.children.end());
        }
        // Node indexes follow document order, so sorting them reports the errors in line order.
        std::sort(all.begin(), all.end());
        SkinNameIndex known(names);
        for (const int index : all)
        {
            const ControlNode& node = m_nodes[static_cast<std::size_t>(index)];
            for (const auto& [attribute, control] : node.controlReferences)
                if (!names.contains(control))
                    m_report(node.line, Severity::Error,
                             attribute + " names " + Quote(control) + ", which is no control of this skin" +
                                 known.Suggest(control, m_budget));
        }
    }

    // The reporter, budget, image checker and class set are held by reference and must outlive the
    // lint.
    const Reporter& m_report;
    SkinSuggestionBudget& m_budget;
    SkinImageChecker& m_images;
    const std::set<std::string>& m_classes;
    SkinNameIndex m_classIndex;
    std::string m_applicationName;
    int m_depth = 0;
    bool m_inLooks = false;
    // Parts and text of a look go to the look most recently defined.
    bool m_inLook = false;
    // The name and slot count of the LookList that Look entries go to; empty when there is no
    // usable new list.
    std::optional<std::pair<std::string, std::int32_t>> m_currentLookList;
    Definitions m_colorizers{"colorizer"};
    Definitions m_parts{"part"};
    Definitions m_looks{"look"};
    Definitions m_lookLists{"look list"};
    Definitions m_skins{"skin"};
    std::vector<ControlNode> m_nodes;
    // The index in m_nodes of the control whose elements are being read, or -1 outside any skin.
    int m_context = -1;
    int m_topLevelRoot = -1;
    std::vector<int> m_open;
};

// The string-table documents read again with their lines at hand.
class StringTableLint final : public IXmlEventSink
{
public:
    StringTableLint(const Reporter& report, SkinSuggestionBudget& budget, std::string file,
                    std::vector<TableDeclaration>& tables)
        : m_report(report), m_budget(budget), m_file(std::move(file)), m_tables(tables)
    {
        // Seeded from earlier documents, so a table declared in two documents is listed once, at
        // its first location.
        for (const TableDeclaration& table : m_tables)
            m_declared.insert(table.id);
    }

    void StartElement(std::string_view name, const XmlAttributes& attributes) override
    {
        if (++m_depth == 1)
            return;
        const SkinSchema::Element* element =
            CheckElement(m_report, m_budget, SkinSchema::DocumentKind::StringTable, name, attributes);
        if (element == nullptr)
            return;
        const std::int64_t line = attributes.GetLine();
        if (name == "StringTable")
        {
            m_table = std::string(attributes.Find("ID").value_or(""));
            if (m_declared.insert(*m_table).second)
                m_tables.push_back(TableDeclaration{*m_table, m_file, line});
        }
        else if (name == "String" && CheckRequired(m_report, *element, attributes))
        {
            m_string = *attributes.Find("ID");
            if (!m_table)
                m_report(line, Severity::Warning, "'String' outside a StringTable is kept nowhere");
        }
        else if (name == "Locale" && CheckRequired(m_report, *element, attributes))
        {
            const std::int32_t locale = SkinValues::ReadIntOrHex(*attributes.Find("LCID"));
            // The map belongs to this lint, which reads one document, so a repeated translation is
            // reported only within that document.
            const auto [first, added] =
                m_translations.emplace(std::make_tuple(m_table.value_or(""), m_string, locale), line);
            if (!added)
                m_report(line, Severity::Warning,
                         "string " + Quote(m_string) + " has a second text for this locale (first at line " +
                             std::to_string(first->second) + "); the two are joined");
        }
        else if (name == "Application")
            CheckRequired(m_report, *element, attributes);
    }

    // No state is unwound here: m_table and m_string stay set until the next StringTable or
    // String.
    void EndElement(std::string_view) override { --m_depth; }

    void CharacterData(std::string_view) override {}

private:
    const Reporter& m_report;
    SkinSuggestionBudget& m_budget;
    std::string m_file;
    std::vector<TableDeclaration>& m_tables;
    // The ids in m_tables, to find one without a walk through them all.
    std::set<std::string> m_declared;
    int m_depth = 0;
    std::optional<std::string> m_table;
    std::string m_string;
    std::map<std::tuple<std::string, std::string, std::int32_t>, std::int64_t> m_translations;
};

} // namespace

SkinOutline LintSkin(std::span<const unsigned char> document, const Reporter& report,
                     SkinSuggestionBudget& budget, SkinImageChecker& images,
                     const std::set<std::string>& controlClasses, std::string applicationName)
{
    SkinLint lint(report, budget, images, controlClasses, std::move(applicationName));
    XmlParseError ignored;
    // The parse error is not reported here; SkinChecker::Load reports the factory's parse
    // failures.
    const bool read = Succeeded(XmlEventParser::Parse(document, lint, ignored));
    // An unreadable document reports hasSkin as true, so the caller adds no missing-Skin error to
    // the parse failure.
    return SkinOutline{lint.GetControls(), lint.GetApplicationName(), !read || lint.HasSkin()};
}

void LintStringTables(std::span<const unsigned char> document, const Reporter& report,
                      SkinSuggestionBudget& budget, const std::string& file,
                      std::vector<TableDeclaration>& tables)
{
    StringTableLint lint(report, budget, file, tables);
    XmlParseError ignored;
    // New declarations are appended to the caller's vector, which is how both string documents'
    // tables reach the skin check.
    XmlEventParser::Parse(document, lint, ignored);
}

} // namespace Orvo::SkinDocumentLint
