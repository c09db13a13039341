#pragma once

#include "tools/skincheck/SkinDiagnostic.h"
#include "tools/skincheck/SkinNameIndex.h"
#include "tools/skincheck/SkinSchema.h"

#include "framework/controlbase/XmlEventParser.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// What the skin checker says about single elements, attributes and names, whatever they stand
// for: whether they are known and whether values read as their type.
namespace Orvo::SkinRules
{

using Severity = SkinDiagnostic::Severity;

// Reports one finding at a line of the document being checked.
using Reporter = std::function<void(std::int64_t line, Severity severity, std::string message)>;

// Two texts one after the other, appended rather than added: GCC 12 at -O3 misreads operator+ on a
// short literal as an overlapping copy (-Wrestrict).
inline std::string Joined(std::string_view first, std::string_view second)
{
    std::string joined;
    joined.reserve(first.size() + second.size());
    joined.append(first);
    joined.append(second);
    return joined;
}

inline std::string Quote(std::string_view text)
{
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.append(1, '\'').append(text).append(1, '\'');
    return quoted;
}

// Checks what every element has in common: whether it is known, whether its attributes are, and
// whether their values read as their types. The element's schema, or null for an unknown one.
const SkinSchema::Element* CheckElement(const Reporter& report, SkinSuggestionBudget& budget,
                                        SkinSchema::DocumentKind kind, std::string_view name,
                                        const XmlAttributes& attributes);

// Names missing attributes that the element cannot do without; true when none is missing.
bool CheckRequired(const Reporter& report, const SkinSchema::Element& element,
                   const XmlAttributes& attributes);

} // namespace Orvo::SkinRules
