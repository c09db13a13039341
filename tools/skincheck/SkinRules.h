#pragma once

#include "tools/skincheck/SkinDiagnostic.h"
#include "tools/skincheck/SkinSchema.h"

#include "framework/controlbase/XmlEventParser.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// What the skin checker says about single elements, attributes and names, whatever they stand
// for: whether they are known, whether values read as their type, and which known name a
// misspelt one was probably meant to be.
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

// Edits (insertions, deletions, substitutions, swaps of neighbours) that turn one name into the other.
std::size_t EditDistance(std::string_view from, std::string_view to);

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

// Checks what every element has in common: whether it is known, whether its attributes are, and
// whether their values read as their types. The element's schema, or null for an unknown one.
const SkinSchema::Element* CheckElement(const Reporter& report, SkinSchema::DocumentKind kind,
                                        std::string_view name, const XmlAttributes& attributes);

// Names missing attributes that the element cannot do without; true when none is missing.
bool CheckRequired(const Reporter& report, const SkinSchema::Element& element,
                   const XmlAttributes& attributes);

} // namespace Orvo::SkinRules
