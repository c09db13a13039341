#include "tools/skincheck/SkinNameIndex.h"

#include "tools/skincheck/SkinRules.h"

#include <algorithm>

namespace Orvo
{

namespace
{

// Edits (insertions, deletions, substitutions, swaps of neighbours) that turn one name into the
// other, or limit + 1 as soon as it is certain to be more than limit.
std::size_t EditDistance(std::string_view from, std::string_view to, std::size_t limit)
{
    // Three rows: a swap looks two rows back.
    std::vector<std::size_t> before(to.size() + 1);
    std::vector<std::size_t> previous(to.size() + 1);
    std::vector<std::size_t> current(to.size() + 1);
    for (std::size_t j = 0; j <= to.size(); ++j)
        previous[j] = j;
    std::size_t previousMinimum = 0;
    for (std::size_t i = 1; i <= from.size(); ++i)
    {
        current[0] = i;
        std::size_t rowMinimum = i;
        for (std::size_t j = 1; j <= to.size(); ++j)
        {
            const std::size_t cost = from[i - 1] == to[j - 1] ? 0 : 1;
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
            if (i > 1 && j > 1 && from[i - 1] == to[j - 2] && from[i - 2] == to[j - 1])
                current[j] = std::min(current[j], before[j - 2] + 1);
            rowMinimum = std::min(rowMinimum, current[j]);
        }
        // No later row goes below this row's minimum, nor (through a swap) below one more than
        // the row before's.
        if (rowMinimum > limit && previousMinimum >= limit)
            return limit + 1;
        previousMinimum = rowMinimum;
        std::swap(before, previous);
        std::swap(previous, current);
    }
    return std::min(previous[to.size()], limit + 1);
}

} // namespace

void SkinNameIndex::Add(std::string_view name)
{
    if (name.empty() || name.size() > MaxNameLength)
        return;
    if (m_byLength.size() <= name.size())
        m_byLength.resize(name.size() + 1);
    m_byLength[name.size()].emplace_back(name);
}

std::string SkinNameIndex::Suggest(std::string_view text, SkinSuggestionBudget& budget)
{
    if (text.empty() || text.size() > MaxNameLength || budget.IsSpent() || m_findings == MaxSuggestedFindings)
        return std::string();
    ++m_findings;
    // A slip changes a few characters of a long name, but never all of a short one.
    const std::size_t limit = std::min(std::max<std::size_t>(1, text.size() / 3), text.size() - 1);
    const std::string* best = nullptr;
    std::size_t bestDistance = limit + 1;
    const std::size_t shortest = text.size() - limit;
    const std::size_t longest = std::min(text.size() + limit + 1, m_byLength.size());
    for (std::size_t length = shortest; length < longest; ++length)
        for (const std::string& name : m_byLength[length])
        {
            if (name == text)
                continue;
            // Cut short, the closest so far might not be the closest: better no guess.
            if (!budget.Spend())
                return std::string();
            if (const std::size_t distance = EditDistance(text, name, bestDistance - 1);
                distance < bestDistance)
            {
                best = &name;
                bestDistance = distance;
            }
        }
    return best == nullptr ? std::string() : "; did you mean " + SkinRules::Quote(*best) + "?";
}

} // namespace Orvo
