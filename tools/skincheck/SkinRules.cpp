/*
 * Checks one element of a skin or string-table document against the schema. CheckElement looks the
 * element up and warns about unknown elements and attributes, offering suggested names. It sends
 * each known attribute through CheckValue, which tests the text against the attribute's value type
 * with small hand-written parsers. Each malformed value is reported together with what the
 * SkinValues readers make of it, and every suggestion draws on the one SkinSuggestionBudget passed
 * in. CheckRequired takes a schema Element, such as CheckElement's non-null result, and reports
 * all missing required attributes in one message.
 */
#include "tools/skincheck/SkinRules.h"

#include "framework/controlbase/SkinKeywords.h"
#include "framework/controlbase/SkinValues.h"

#include <algorithm>
#include <cstdio>

namespace Orvo::SkinRules
{

namespace
{

using SkinSchema::ValueType;

// True only for a non-empty run of ASCII digits, plus a-f and A-F when hexadecimal; an empty view
// is false, so a bare sign or a lone "0x" fails the callers below.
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
    // One leading sign is allowed: "+12" and "-3" pass, "-" alone leaves an empty view and fails,
    // and "--3" fails on the second sign.
    if (!text.empty() && (text[0] == '+' || text[0] == '-'))
        text.remove_prefix(1);
    return IsDigits(text, false);
}

bool IsIntOrHex(std::string_view text)
{
    // Only lowercase "0x" selects hexadecimal, and the size limit of 6 allows at most four digits
    // after it, so "0xFFFF" passes and "0x10000" fails; "0X1F" falls through to the decimal test
    // and fails.
    if (text.starts_with("0x"))
        return text.size() <= 6 && IsDigits(text.substr(2), true);
    return IsDecimalInt(text);
}

// Sign, digits with an optional fraction (or a fraction alone), optional exponent; nothing else.
bool IsReal(std::string_view text)
{
    if (!text.empty() && (text[0] == '+' || text[0] == '-'))
        text.remove_prefix(1);
    // Consumes the longest run of decimal digits from the front of text and returns its length;
    // text is captured by reference, so each call advances the same view.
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
    // At least one digit on either side of the point is needed: "5." and ".5" pass, while "." and
    // "e3" fail.
    if (mantissa == 0)
        return false;
    if (text.starts_with('e') || text.starts_with('E'))
    {
        text.remove_prefix(1);
        if (!text.empty() && (text[0] == '+' || text[0] == '-'))
            text.remove_prefix(1);
        // An exponent marker must be followed by digits, so "1e" and "1e+" fail while "1E-3"
        // passes.
        if (digits() == 0)
            return false;
    }
    // Anything left over, such as a trailing space or "1.5f", makes the text fail.
    return text.empty();
}

std::string ColorText(std::string_view text)
{
    const ColorF color = SkinValues::ReadColor(text);
    // Rounds each component from 0..1 to 0..255, so 0.5 gives 128 and prints as 80; alpha comes
    // first, matching the AARRGGBB form the colour check accepts.
    const auto byte = [](float component) { return static_cast<unsigned>(component * 255.0f + 0.5f); };
    char hex[16];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X%02X", byte(color.alpha), byte(color.red), byte(color.green),
                  byte(color.blue));
    return hex;
}

template <class T, std::size_t N>
void CheckKeyword(const Reporter& report, SkinSuggestionBudget& budget, std::int64_t line,
                  std::string_view attribute, std::string_view value,
                  const SkinKeywords::Keyword<T> (&table)[N], std::string_view outcome)
{
    // Matching is exact and case-sensitive, and a known keyword ends the check without a report.
    for (const auto& keyword : table)
        if (keyword.text == value)
            return;
    std::string known;
    SkinNameIndex words;
    for (const auto& keyword : table)
    {
        // The warning lists every keyword in table order, comma-separated, and appends the closest
        // names found within the shared suggestion budget.
        known += (known.empty() ? "" : ", ") + std::string(keyword.text);
        words.Add(keyword.text);
    }
    report(line, Severity::Warning,
           std::string(attribute) + "=" + Quote(value) + " is none of " + known + ": " +
               std::string(outcome) + words.Suggest(value, budget));
}

// Whether a value reads as what it says; sibling and control names are checked with the tree.
void CheckValue(const Reporter& report, SkinSuggestionBudget& budget, std::int64_t line,
                const SkinSchema::Attribute& attribute, std::string_view value)
{
    // Built once because every message below starts with name='value'.
    const std::string shown = std::string(attribute.name) + "=" + Quote(value);
    switch (attribute.type)
    {
    case ValueType::Text:
        return;
    case ValueType::Bool:
        // Case matters: "true" or "1" is reported.
        if (value != "True" && value != "False")
            report(line, Severity::Error, shown + " is neither 'True' nor 'False': read as False");
        return;
    case ValueType::Int:
        // Hexadecimal is not accepted for this type, so "0x10" is reported along with whatever
        // ReadInt makes of it.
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
            // %g prints the value the reader gets in short form, so 0.5 shows as 0.5 and 1e20 as
            // 1e+20.
            std::snprintf(read, sizeof read, "%g", static_cast<double>(SkinValues::ReadReal(value)));
            report(line, Severity::Error, shown + " is not a decimal number: read as " + read);
        }
        return;
    case ValueType::Color:
    {
        std::string_view digits = value;
        // Unlike IsIntOrHex, both cases of the prefix are stripped here, and the prefix is
        // optional.
        if (digits.starts_with("0x") || digits.starts_with("0X"))
            digits.remove_prefix(2);
        // Only 8, 6 or 2 hexadecimal digits are accepted, and the error shows ColorText of the
        // whole value as the reader reads it; six digits pass but earn a warning because they
        // carry no alpha byte.
        if (!IsDigits(digits, true) || (digits.size() != 8 && digits.size() != 6 && digits.size() != 2))
            report(line, Severity::Error,
                   shown + " is not a colour (AARRGGBB, RRGGBB or AA in hexadecimal): read as " +
                       ColorText(value));
        else if (digits.size() == 6)
            report(line, Severity::Warning, shown + " gives no alpha, so the colour is fully transparent");
        return;
    }
    case ValueType::ColorType:
        // Each keyword type has its own table and its own text for what an unknown value falls
        // back to.
        CheckKeyword(report, budget, line, attribute.name, value, SkinKeywords::ColorTypes,
                     "read as SolidFill");
        return;
    case ValueType::ResizeType:
        CheckKeyword(report, budget, line, attribute.name, value, SkinKeywords::ResizeTypes,
                     "read as Stretch");
        return;
    case ValueType::TextOverflowX:
        CheckKeyword(report, budget, line, attribute.name, value, SkinKeywords::TextOverflowsX,
                     "left at Clip");
        return;
    case ValueType::TextOverflowY:
        CheckKeyword(report, budget, line, attribute.name, value, SkinKeywords::TextOverflowsY,
                     "left at Clip");
        return;
    case ValueType::PositionReference:
    case ValueType::SizeReference:
    case ValueType::LimitReference:
        return;
    }
}

} // namespace

// Findings for the element and all of its attributes carry the single line reported by the
// attribute list.
const SkinSchema::Element* CheckElement(const Reporter& report, SkinSuggestionBudget& budget,
                                        SkinSchema::DocumentKind kind, std::string_view name,
                                        const XmlAttributes& attributes)
{
    const std::int64_t line = attributes.GetLine();
    const SkinSchema::Element* element = SkinSchema::FindElement(kind, name);
    // An unknown element is reported once and its attributes are not checked; returning null
    // leaves the caller no schema to pass to CheckRequired.
    if (element == nullptr)
    {
        SkinNameIndex known;
        for (const auto& candidate : SkinSchema::GetElements(kind))
            known.Add(candidate.name);
        report(line, Severity::Warning,
               "unknown element " + Quote(name) + " is ignored" + known.Suggest(name, budget));
        return nullptr;
    }
    attributes.ForEach(
        [&](std::string_view attributeName, std::string_view value)
        {
            // Attributes are looked up only in this element's schema, so a name valid on another
            // element still counts as unknown here, and an element with an empty attribute list
            // reports every attribute it has.
            if (const SkinSchema::Attribute* attribute = SkinSchema::FindAttribute(*element, attributeName))
            {
                CheckValue(report, budget, line, *attribute, value);
                return;
            }
            SkinNameIndex known;
            for (const auto& candidate : element->attributes)
                known.Add(candidate.name);
            report(line, Severity::Warning,
                   "unknown attribute " + Quote(attributeName) + " of " + Quote(name) + " is ignored" +
                       known.Suggest(attributeName, budget));
        });
    return element;
}

// Gathers every missing required attribute, in schema order, into one error rather than one per
// attribute, and returns false so the caller can tell the element has no effect.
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

} // namespace Orvo::SkinRules
