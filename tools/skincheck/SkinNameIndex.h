#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Which known name a misspelt one was probably meant to be, with the work bounded however many
// names a skin defines and however many it gets wrong: a hostile skin must not make the check
// quadratic.
namespace Orvo
{

// The edit distances one check may compute for suggestions; once spent, findings come without.
class SkinSuggestionBudget
{
public:
    static constexpr std::size_t MaxComparisons = std::size_t{1} << 18;

    bool Spend()
    {
        if (m_spent == MaxComparisons)
            return false;
        ++m_spent;
        return true;
    }

    bool IsSpent() const { return m_spent == MaxComparisons; }
    std::size_t GetSpent() const { return m_spent; }

private:
    std::size_t m_spent = 0;
};

// The known names of one kind, by length, so that a misspelt name is compared only with those
// close enough in length to be a slip.
class SkinNameIndex
{
public:
    // Nobody is helped by a guess at a name longer than this.
    static constexpr std::size_t MaxNameLength = 48;
    // Past this many findings of one kind, the skin is wrong wholesale rather than by a slip.
    static constexpr std::size_t MaxSuggestedFindings = 32;

    SkinNameIndex() = default;

    template <class Names> explicit SkinNameIndex(const Names& names)
    {
        for (const auto& name : names)
            Add(name);
    }

    void Add(std::string_view name);

    // "; did you mean 'X'?" for the closest name that is close enough to be a slip, else nothing.
    std::string Suggest(std::string_view text, SkinSuggestionBudget& budget);

private:
    std::vector<std::vector<std::string>> m_byLength;
    std::size_t m_findings = 0;
};

} // namespace Orvo
