#include "tools/skincheck/SkinChecker.h"

#include "framework/controlbase/SkinKeywords.h"
#include "framework/controlbase/SkinValues.h"
#include "framework/controlbase/XmlEventParser.h"
#include "framework/renderer/LBitmap.h"
#include "resources/EmbeddedResources.h"
#include "tools/skincheck/SkinSchema.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <span>

namespace Orvo
{

namespace
{

using Severity = SkinDiagnostic::Severity;
using SkinSchema::ValueType;

// Reports one finding at a line of the document being checked.
using Reporter = std::function<void(std::int64_t line, Severity severity, std::string message)>;

std::string Quote(std::string_view text)
{
    return "'" + std::string(text) + "'";
}

// Edits (insertions, deletions, substitutions, swaps of neighbours) that turn one name into the other.
std::size_t EditDistance(std::string_view from, std::string_view to)
{
    std::vector<std::vector<std::size_t>> d(from.size() + 1, std::vector<std::size_t>(to.size() + 1));
    for (std::size_t i = 0; i <= from.size(); ++i)
        d[i][0] = i;
    for (std::size_t j = 0; j <= to.size(); ++j)
        d[0][j] = j;
    for (std::size_t i = 1; i <= from.size(); ++i)
        for (std::size_t j = 1; j <= to.size(); ++j)
        {
            const std::size_t cost = from[i - 1] == to[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            if (i > 1 && j > 1 && from[i - 1] == to[j - 2] && from[i - 2] == to[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[from.size()][to.size()];
}

// "; did you mean 'X'?" for the closest candidate that is close enough to be a slip, else nothing.
template <class Names> std::string Suggestion(const Names& candidates, std::string_view text)
{
    if (text.empty())
        return std::string();
    // A slip changes a few characters of a long name, but never all of a short one.
    const std::size_t limit = std::min(std::max<std::size_t>(1, text.size() / 3), text.size() - 1);
    std::string best;
    std::size_t bestDistance = limit + 1;
    for (const auto& candidate : candidates)
    {
        const std::string_view name(candidate);
        const std::size_t longer = std::max(name.size(), text.size());
        if (name == text || longer - std::min(name.size(), text.size()) > limit)
            continue;
        const std::size_t distance = EditDistance(text, name);
        if (distance < bestDistance)
        {
            best = name;
            bestDistance = distance;
        }
    }
    return best.empty() ? std::string() : "; did you mean " + Quote(best) + "?";
}

template <class Map> std::vector<std::string> KeysOf(const Map& map)
{
    std::vector<std::string> keys;
    for (const auto& entry : map)
        keys.push_back(entry.first);
    return keys;
}

template <class T, std::size_t N>
std::vector<std::string_view> KeywordsOf(const SkinKeywords::Keyword<T> (&table)[N])
{
    std::vector<std::string_view> words;
    for (const auto& keyword : table)
        words.push_back(keyword.text);
    return words;
}

bool IsDigits(std::string_view text, bool hexadecimal)
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(),
                       [hexadecimal](char c) {
                           return (c >= '0' && c <= '9') ||
                                  (hexadecimal && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
                       });
}

bool IsDecimalInt(std::string_view text)
{
    if (!text.empty() && (text[0] == '+' || text[0] == '-'))
        text.remove_prefix(1);
    return IsDigits(text, false);
}

bool IsIntOrHex(std::string_view text)
{
    if (text.starts_with("0x"))
        return text.size() <= 6 && IsDigits(text.substr(2), true);
    return IsDecimalInt(text);
}

// Sign, digits with an optional fraction (or a fraction alone), optional exponent; nothing else.
bool IsReal(std::string_view text)
{
    if (!text.empty() && (text[0] == '+' || text[0] == '-'))
        text.remove_prefix(1);
    const auto digits = [&text]
    {
        std::size_t count = 0;
        while (count < text.size() && text[count] >= '0' && text[count] <= '9')
            ++count;
        text.remove_prefix(count);
        return count;
    };
    std::size_t mantissa = digits();
    if (text.starts_with('.'))
    {
        text.remove_prefix(1);
        mantissa += digits();
    }
    if (mantissa == 0)
        return false;
    if (text.starts_with('e') || text.starts_with('E'))
    {
        text.remove_prefix(1);
        if (!text.empty() && (text[0] == '+' || text[0] == '-'))
            text.remove_prefix(1);
        if (digits() == 0)
            return false;
    }
    return text.empty();
}

std::string ColorText(std::string_view text)
{
    const ColorF color = SkinValues::ReadColor(text);
    const auto byte = [](float component) { return static_cast<unsigned>(component * 255.0f + 0.5f); };
    char hex[16];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X%02X", byte(color.alpha), byte(color.red), byte(color.green),
                  byte(color.blue));
    return hex;
}

template <class T, std::size_t N>
void CheckKeyword(const Reporter& report, std::int64_t line, std::string_view attribute,
                  std::string_view value, const SkinKeywords::Keyword<T> (&table)[N],
                  std::string_view outcome)
{
    for (const auto& keyword : table)
        if (keyword.text == value)
            return;
    std::string known;
    for (const auto& keyword : table)
        known += (known.empty() ? "" : ", ") + std::string(keyword.text);
    report(line, Severity::Warning,
           std::string(attribute) + "=" + Quote(value) + " is none of " + known + ": " +
               std::string(outcome) + Suggestion(KeywordsOf(table), value));
}

// Whether a value reads as what it says; sibling and control names are checked with the tree.
void CheckValue(const Reporter& report, std::int64_t line, const SkinSchema::Attribute& attribute,
                std::string_view value)
{
    const std::string shown = std::string(attribute.name) + "=" + Quote(value);
    switch (attribute.type)
    {
    case ValueType::Text:
        return;
    case ValueType::Bool:
        if (value != "True" && value != "False")
            report(line, Severity::Error, shown + " is neither 'True' nor 'False': read as False");
        return;
    case ValueType::Int:
        if (!IsDecimalInt(value))
            report(line, Severity::Error,
                   shown + " is not a decimal integer: read as " +
                       std::to_string(SkinValues::ReadInt(value)));
        return;
    case ValueType::IntOrHex:
        if (!IsIntOrHex(value))
            report(line, Severity::Error,
                   shown +
                       " is neither a decimal integer nor 0x and up to four hexadecimal digits: read as " +
                       std::to_string(SkinValues::ReadIntOrHex(value)));
        return;
    case ValueType::Real:
        if (!IsReal(value))
        {
            char read[32];
            std::snprintf(read, sizeof read, "%g", static_cast<double>(SkinValues::ReadReal(value)));
            report(line, Severity::Error, shown + " is not a decimal number: read as " + read);
        }
        return;
    case ValueType::Color:
    {
        std::string_view digits = value;
        if (digits.starts_with("0x") || digits.starts_with("0X"))
            digits.remove_prefix(2);
        if (!IsDigits(digits, true) || (digits.size() != 8 && digits.size() != 6 && digits.size() != 2))
            report(line, Severity::Error,
                   shown + " is not a colour (AARRGGBB, RRGGBB or AA in hexadecimal): read as " +
                       ColorText(value));
        else if (digits.size() == 6)
            report(line, Severity::Warning, shown + " gives no alpha, so the colour is fully transparent");
        return;
    }
    case ValueType::ColorType:
        CheckKeyword(report, line, attribute.name, value, SkinKeywords::ColorTypes, "read as SolidFill");
        return;
    case ValueType::ResizeType:
        CheckKeyword(report, line, attribute.name, value, SkinKeywords::ResizeTypes, "read as Stretch");
        return;
    case ValueType::TextOverflowX:
        CheckKeyword(report, line, attribute.name, value, SkinKeywords::TextOverflowsX, "left at Clip");
        return;
    case ValueType::TextOverflowY:
        CheckKeyword(report, line, attribute.name, value, SkinKeywords::TextOverflowsY, "left at Clip");
        return;
    case ValueType::PositionReference:
    case ValueType::SizeReference:
    case ValueType::LimitReference:
        return;
    }
}

// Checks what every element has in common: whether it is known, whether its attributes are, and
// whether their values read as their types. The element's schema, or null for an unknown one.
const SkinSchema::Element* CheckElement(const Reporter& report, SkinSchema::DocumentKind kind,
                                        std::string_view name, const XmlAttributes& attributes)
{
    const std::int64_t line = attributes.GetLine();
    const SkinSchema::Element* element = SkinSchema::FindElement(kind, name);
    if (element == nullptr)
    {
        std::vector<std::string_view> known;
        for (const auto& candidate : SkinSchema::GetElements(kind))
            known.push_back(candidate.name);
        report(line, Severity::Warning,
               "unknown element " + Quote(name) + " is ignored" + Suggestion(known, name));
        return nullptr;
    }
    attributes.ForEach(
        [&](std::string_view attributeName, std::string_view value)
        {
            if (const SkinSchema::Attribute* attribute = SkinSchema::FindAttribute(*element, attributeName))
            {
                CheckValue(report, line, *attribute, value);
                return;
            }
            std::vector<std::string_view> known;
            for (const auto& candidate : element->attributes)
                known.push_back(candidate.name);
            report(line, Severity::Warning,
                   "unknown attribute " + Quote(attributeName) + " of " + Quote(name) + " is ignored" +
                       Suggestion(known, attributeName));
        });
    return element;
}

// Names missing attributes that the element cannot do without; true when none is missing.
bool CheckRequired(const Reporter& report, const SkinSchema::Element& element,
                   const XmlAttributes& attributes)
{
    std::string missing;
    for (const auto& attribute : element.attributes)
        if (attribute.required && !attributes.Find(attribute.name))
            missing += (missing.empty() ? "" : ", ") + std::string(attribute.name);
    if (missing.empty())
        return true;
    report(attributes.GetLine(), Severity::Error,
           Quote(element.name) + " without " + missing + " has no effect");
    return false;
}

// The definitions of one kind seen so far, by name, with the line of the first.
class Definitions
{
public:
    explicit Definitions(std::string kind) : m_kind(std::move(kind)) {}

    void Define(const Reporter& report, std::int64_t line, std::string_view name)
    {
        const auto [first, added] = m_lines.emplace(name, line);
        if (!added)
            report(line, Severity::Warning,
                   m_kind + " " + Quote(name) + " is defined again; the first definition (line " +
                       std::to_string(first->second) + ") is the one used");
    }

    // A reference to a name that must be defined before it.
    bool Refer(const Reporter& report, std::int64_t line, std::string_view name) const
    {
        if (m_lines.contains(std::string(name)))
            return true;
        report(line, Severity::Error,
               "no " + m_kind + " " + Quote(name) + " is defined before this line" +
                   Suggestion(KeysOf(m_lines), name));
        return false;
    }

    bool Contains(std::string_view name) const { return m_lines.contains(std::string(name)); }

private:
    std::string m_kind;
    std::map<std::string, std::int64_t, std::less<>> m_lines;
};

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

// Checks an image part's rectangle in its picture, opening every picture once.
class ImageChecker
{
public:
    ImageChecker(std::string base, bool sourceLayout, const Reporter& report)
        : m_base(std::move(base)), m_sourceLayout(sourceLayout), m_report(report)
    {
    }

    void Check(std::int64_t line, const std::string& file, std::int32_t x, std::int32_t y, std::int32_t width,
               std::int32_t height)
    {
        const RCPtr<LBitmap> bitmap = Open(line, file);
        if (!bitmap)
            return;
        if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > bitmap->GetWidth() ||
            y + height > bitmap->GetHeight())
            m_report(line, Severity::Error,
                     "rectangle " + std::to_string(x) + "," + std::to_string(y) + "," +
                         std::to_string(width) + "x" + std::to_string(height) + " lies outside " +
                         Quote(file) + " (" + std::to_string(bitmap->GetWidth()) + "x" +
                         std::to_string(bitmap->GetHeight()) + ")");
    }

private:
    RCPtr<LBitmap> Open(std::int64_t line, const std::string& file)
    {
        if (const auto found = m_opened.find(file); found != m_opened.end())
            return found->second;
        RCPtr<LBitmap> bitmap = LBitmap::Load(StringW((m_base + file).c_str()));
        if (!bitmap && m_sourceLayout)
        {
            // The application's picture is drawn by the build; this program carries the same one.
            bitmap = LBitmap::Load(StringW(("::" + file).c_str()));
            if (bitmap)
                m_report(line, Severity::Note,
                         Quote(file) +
                             " is drawn by the build: checked against the picture built into skincheck");
        }
        if (!bitmap)
            m_report(line, Severity::Error, "image " + Quote(file) + " cannot be opened");
        m_opened.emplace(file, bitmap);
        return bitmap;
    }

    std::string m_base;
    bool m_sourceLayout;
    const Reporter& m_report;
    std::map<std::string, RCPtr<LBitmap>> m_opened;
};

// The skin document read again with its lines at hand, keeping just the reading state that
// decides what an element means (the in-looks flag, the current look and look list, the
// control context) and the names defined so far.
class SkinLint : public IXmlEventSink
{
public:
    SkinLint(const Reporter& report, ImageChecker& images, const std::set<std::string>& classes,
             std::string applicationName)
        : m_report(report), m_images(images), m_classes(classes),
          m_applicationName(std::move(applicationName))
    {
    }

    const std::vector<ControlNode>& GetControls() const { return m_nodes; }
    // Without a top-level skin the program has nothing to show.
    bool HasSkin() const { return m_topLevelRoot >= 0; }
    const std::string& GetApplicationName() const { return m_applicationName; }

    void StartElement(std::string_view name, const XmlAttributes& attributes) override
    {
        if (++m_depth == 1)
            return;
        const SkinSchema::Element* element =
            CheckElement(m_report, SkinSchema::DocumentKind::Skin, name, attributes);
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
            m_parts.Refer(m_report, line, text(name == "TextProperties" ? "TextForegroundPart" : "Name"));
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
        if (--m_depth == 0)
            return;
        if (name == "Looks")
            m_inLooks = false;
        else if (name == "Skin" && m_context >= 0 && m_context == m_topLevelRoot)
        {
            CheckChildren(m_topLevelRoot);
            CheckControlReferences(m_topLevelRoot);
            m_context = -1;
        }
        else if (name == "SubControl" && !m_open.empty())
        {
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
        if (const auto colorizer = attributes.Find("ColorizerName"))
            hasColorizer = m_colorizers.Refer(m_report, line, *colorizer);
        if (!CheckRequired(m_report, element, attributes))
            return;
        const std::int32_t width = SkinValues::ReadIntOrHex(*attributes.Find("Width"));
        const std::int32_t height = SkinValues::ReadIntOrHex(*attributes.Find("Height"));
        const auto image = CheckImage(attributes, "ImageFile", "ImageLocX", "ImageLocY", width, height);
        CheckImage(attributes, "ColorizerMaskFile", "MaskLocX", "MaskLocY", width, height);
        const std::string name(*attributes.Find("Name"));
        if (!image && !hasColorizer)
        {
            m_report(line, Severity::Error,
                     "part " + Quote(name) + " has neither an image nor a colorizer: it defines nothing");
            return;
        }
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
        if (!file || file->empty())
            return false;
        const auto x = attributes.Find(xAttribute);
        const auto y = attributes.Find(yAttribute);
        if (!x || !y)
        {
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
        m_inLook = false;
        if (!CheckRequired(m_report, element, attributes))
            return;
        const std::string_view name = *attributes.Find("Name");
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
        m_looks.Refer(m_report, line, name);
        if (!m_currentLookList)
        {
            m_report(line, Severity::Warning, "look-list entry 'Look' outside a new LookList has no effect");
            return;
        }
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
        m_currentLookList.reset();
        if (!CheckRequired(m_report, element, attributes))
            return;
        const std::string name(*attributes.Find("Name"));
        const std::int32_t count = SkinValues::ReadIntOrHex(*attributes.Find("NumLooks"));
        if (m_context >= 0 && !m_nodes[static_cast<std::size_t>(m_context)].hasSkin)
            m_report(line, Severity::Warning,
                     "'LookList' before its control's Skin element has no skin to go to");
        if (m_lookLists.Contains(name))
        {
            if (m_context < 0)
                m_lookLists.Define(m_report, line, name);
            return;
        }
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
        m_nodes[static_cast<std::size_t>(m_context)].hasSkin = true;
        if (const auto lookList = attributes.Find("LookList"))
            m_lookLists.Refer(m_report, line, *lookList);
    }

    void StartSubControl(const XmlAttributes& attributes)
    {
        const std::int64_t line = attributes.GetLine();
        ControlNode node;
        node.name = attributes.Find("Name").value_or("");
        node.className = attributes.Find("Class").value_or("");
        node.line = line;
        node.parent = m_context;
        // A SubControl without Class or Name, or outside a skin, stops the reader, which says so.
        if (attributes.Find("Class") && !m_classes.contains(node.className))
            m_report(line, Severity::Error,
                     "control class " + Quote(node.className) + " is not registered" +
                         Suggestion(m_classes, node.className));
        node.layoutOrder = SkinValues::ReadIntOrHex(attributes.Find("LayoutOrder").value_or("0"));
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
        for (const int index : children)
        {
            const ControlNode& child = m_nodes[static_cast<std::size_t>(index)];
            if (const auto [first, added] = byName.emplace(child.name, &child); !added)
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
                if (found == byName.end() || found->second == &child)
                    m_report(child.line, Severity::Error,
                             attribute + " names " + Quote(sibling) + ", which is no sibling of " +
                                 Quote(child.name) + Suggestion(KeysOf(byName), sibling));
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
        std::sort(all.begin(), all.end());
        for (const int index : all)
        {
            const ControlNode& node = m_nodes[static_cast<std::size_t>(index)];
            for (const auto& [attribute, control] : node.controlReferences)
                if (!names.contains(control))
                    m_report(node.line, Severity::Error,
                             attribute + " names " + Quote(control) + ", which is no control of this skin" +
                                 Suggestion(names, control));
        }
    }

    const Reporter& m_report;
    ImageChecker& m_images;
    const std::set<std::string>& m_classes;
    std::string m_applicationName;
    int m_depth = 0;
    bool m_inLooks = false;
    // Parts and text of a look go to the look most recently defined.
    bool m_inLook = false;
    std::optional<std::pair<std::string, std::int32_t>> m_currentLookList;
    Definitions m_colorizers{"colorizer"};
    Definitions m_parts{"part"};
    Definitions m_looks{"look"};
    Definitions m_lookLists{"look list"};
    Definitions m_skins{"skin"};
    std::vector<ControlNode> m_nodes;
    int m_context = -1;
    int m_topLevelRoot = -1;
    std::vector<int> m_open;
};

// A string table as the string-table document declares it.
struct TableDeclaration
{
    std::string id;
    std::string file;
    std::int64_t line = 0;
};

class StringTableLint : public IXmlEventSink
{
public:
    StringTableLint(const Reporter& report, std::string file, std::vector<TableDeclaration>& tables)
        : m_report(report), m_file(std::move(file)), m_tables(tables)
    {
    }

    void StartElement(std::string_view name, const XmlAttributes& attributes) override
    {
        if (++m_depth == 1)
            return;
        const SkinSchema::Element* element =
            CheckElement(m_report, SkinSchema::DocumentKind::StringTable, name, attributes);
        if (element == nullptr)
            return;
        const std::int64_t line = attributes.GetLine();
        if (name == "StringTable")
        {
            m_table = std::string(attributes.Find("ID").value_or(""));
            if (std::none_of(m_tables.begin(), m_tables.end(),
                             [this](const TableDeclaration& table) { return table.id == m_table; }))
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

    void EndElement(std::string_view) override { --m_depth; }

    void CharacterData(std::string_view) override {}

private:
    const Reporter& m_report;
    std::string m_file;
    std::vector<TableDeclaration>& m_tables;
    int m_depth = 0;
    std::optional<std::string> m_table;
    std::string m_string;
    std::map<std::tuple<std::string, std::string, std::int32_t>, std::int64_t> m_translations;
};

// The classes the control panel registers at start-up: the framework's, then its own panels.
constexpr const char* ControlPanelClasses[] = {
    "Framework.Button",
    "Framework.OverlayButton",
    "Framework.ListBox",
    "Framework.listboxNoScroll",
    "Framework.ListBoxItem",
    "Framework.CheckedListBox",
    "Framework.CheckedListBoxItem",
    "Framework.ListBoxWithIcons",
    "Framework.listbox2ColumnSortable",
    "Framework.ScrollBar",
    "Framework.ScrollChannel",
    "Framework.ComboBox",
    "Framework.ComboTextBox",
    "Framework.CheckedComboBox",
    "Framework.ComboBoxWithIcons",
    "Framework.ComboSlider",
    "Framework.ComboSlider.DropDownPanel",
    "Framework.Slider",
    "Framework.Knob",
    "Framework.TabControl",
    "Framework.Label",
    "Framework.TextBox",
    "Framework.NumericUpDown",
    "Framework.Panel",
    "Framework.ToolTip",
    "Framework.PopupMenu",
    "Framework.MenuItem",
    "Framework.ComboMenu",
    "Framework.MainMenu",
    "Framework.FileDropper",
    "Framework.StatusBar",
    "Framework.SplitterH",
    "Framework.SplitterV",
    "Framework.LevelMeter",
    "Framework.ProgressBar",
    "ControlPanel.MainControl",
    "ControlPanel.Panel.DriverStandardProperties",
    "ControlPanel.View.Device",
    "ControlPanel.Panel.SampleRate",
    "ControlPanel.Panel.BufferSize",
};

std::optional<std::vector<unsigned char>> ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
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

std::string SkinDiagnostic::ToString() const
{
    static constexpr const char* severities[] = {"note", "warning", "error"};
    return file + ":" + std::to_string(line) + ": " + severities[static_cast<int>(severity)] + ": " + message;
}

std::set<std::string> SkinChecker::GetControlPanelClasses()
{
    return std::set<std::string>(std::begin(ControlPanelClasses), std::end(ControlPanelClasses));
}

SkinChecker::SkinChecker(Options options)
    : m_options(std::move(options)), m_factory(new LControlFactory(StringW(m_options.application.c_str())))
{
}

SkinChecker::~SkinChecker() = default;

void SkinChecker::Report(const std::string& file, std::int64_t line, SkinDiagnostic::Severity severity,
                         std::string message)
{
    SkinDiagnostic diagnostic{file, line, severity, std::move(message)};
    const auto same = [&diagnostic](const SkinDiagnostic& other)
    {
        return other.file == diagnostic.file && other.line == diagnostic.line &&
               other.message == diagnostic.message;
    };
    // A string-table document read again for the locale fallback fails again the same way.
    if (std::none_of(m_diagnostics.begin(), m_diagnostics.end(), same))
        m_diagnostics.push_back(std::move(diagnostic));
}

int SkinChecker::GetExitStatus(bool strict) const
{
    for (const SkinDiagnostic& diagnostic : m_diagnostics)
        if (diagnostic.severity == Severity::Error || (strict && diagnostic.severity == Severity::Warning))
            return 1;
    return 0;
}

bool SkinChecker::FindDocuments(std::vector<Document>& documents)
{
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
                Report(std::string("::") + name, 0, Severity::Error, "no such embedded document");
                return false;
            }
            documents.push_back(
                Document{std::string("::") + name, kind,
                         std::vector<unsigned char>(resource->data, resource->data + resource->size)});
        }
        return true;
    }
    const std::filesystem::path folder(m_options.source);
    std::filesystem::path appStrings = folder / "StringTables.xml";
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
    if (!m_sourceLayout)
        m_factory->LoadResources(StringW(m_options.source.c_str()), m_options.locale);
    else
    {
        // The factory reads a folder's StringTables.xml only; the source file is read in its place.
        m_factory->LoadStringTables(StringW(documents[0].file.c_str()), StringW(documents[1].file.c_str()),
                                    m_options.locale);
        m_factory->LoadSkins(StringW(documents[2].file.c_str()));
    }
    for (const auto& failure : m_factory->GetParseFailures())
        Report(failure.location.Convert().GetData(), failure.line, Severity::Error, failure.message);
}

void SkinChecker::Run()
{
    std::vector<Document> documents;
    if (!FindDocuments(documents))
        return;
    Load(documents);

    std::vector<TableDeclaration> tables;
    std::string applicationName = m_options.application;
    for (const Document& document : documents)
    {
        const Reporter report = [this, &document](std::int64_t line, Severity severity, std::string message)
        { Report(document.file, line, severity, std::move(message)); };
        XmlParseError ignored;
        if (document.kind == SkinSchema::DocumentKind::StringTable)
        {
            StringTableLint lint(report, document.file, tables);
            XmlEventParser::Parse(document.bytes, lint, ignored);
            continue;
        }
        const std::string base = m_options.source == "::" ? "::" : m_options.source + "/";
        ImageChecker images(base, m_sourceLayout, report);
        SkinLint lint(report, images, m_options.controlClasses,
                      m_factory->GetApplicationName().Convert().GetData());
        if (Succeeded(XmlEventParser::Parse(document.bytes, lint, ignored)) && !lint.HasSkin())
            report(0, Severity::Error, "the document defines no top-level Skin");

        // A control's texts are found by its parent's class (the application's name for a
        // top-level control) and its own name; a table named otherwise is never read.
        std::set<std::string> owners{"Framework", "|" + lint.GetApplicationName()};
        for (const ControlNode& node : lint.GetControls())
            if (node.parent >= 0)
            {
                const ControlNode& parent = lint.GetControls()[static_cast<std::size_t>(node.parent)];
                owners.insert((parent.parent < 0 ? lint.GetApplicationName() : parent.className) + "|" +
                              node.name);
            }
        for (const TableDeclaration& table : tables)
            if (!owners.contains(table.id))
                Report(table.file, table.line, Severity::Warning,
                       "string table " + Quote(table.id) + " belongs to no control of the skin" +
                           Suggestion(owners, table.id));
    }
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
