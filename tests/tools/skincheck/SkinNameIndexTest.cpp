#include "tools/skincheck/SkinNameIndex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace Orvo;

std::string Meant(const std::string& name)
{
    return "; did you mean '" + name + "'?";
}

TEST(SkinNameIndexTest, SuggestsTheClosestNameWithinASlip)
{
    const std::string tooLong(SkinNameIndex::MaxNameLength + 1, 'a');
    const struct
    {
        std::vector<std::string> names;
        std::string text;
        std::string suggestion;
    } cases[] = {
        {{"Part", "Look"}, "Prat", Meant("Part")},
        {{"ColorizerName"}, "ColourizerName", Meant("ColorizerName")},
        {{"Tile", "Stretch"}, "Tiles", Meant("Tile")},
        // The closest name wins though a farther one within the limit comes first; of two as
        // close, the first.
        {{"ButtonXYZ", "ButtonABC", "ButtonABD"}, "ButtonABE", Meant("ButtonABC")},
        {{"abcdefghixyz", "abcdefghijkl"}, "abcdefghijkz", Meant("abcdefghijkl")},
        // A short name is never wholly replaced, and a slip keeps most of a long one.
        {{"ab"}, "cd", ""},
        {{"LookList"}, "LaakLost", ""},
        {{"Part"}, "Part", ""},
        {{"Part"}, "", ""},
        {{tooLong}, tooLong.substr(1), ""},
        {{tooLong.substr(1)}, tooLong, ""},
    };
    for (const auto& c : cases)
    {
        SkinNameIndex index(c.names);
        SkinSuggestionBudget budget;
        EXPECT_EQ(index.Suggest(c.text, budget), c.suggestion) << c.text;
    }
}

TEST(SkinNameIndexTest, StopsSuggestingWhenAKindOrTheBudgetIsExhausted)
{
    SkinNameIndex parts(std::vector<std::string>{"Part"});
    SkinSuggestionBudget budget;
    for (std::size_t i = 0; i < SkinNameIndex::MaxSuggestedFindings; ++i)
        EXPECT_EQ(parts.Suggest("Prat", budget), Meant("Part"));
    EXPECT_EQ(parts.Suggest("Prat", budget), "");
    EXPECT_EQ(budget.GetSpent(), SkinNameIndex::MaxSuggestedFindings);

    // Cut short by the budget, the closest name found so far might not be the closest.
    std::vector<std::string> names;
    for (std::size_t i = 0; i <= SkinSuggestionBudget::MaxComparisons; ++i)
        names.push_back(std::to_string(1000000 + i).insert(0, 1, 'n'));
    SkinNameIndex many(names);
    SkinSuggestionBudget small;
    EXPECT_EQ(many.Suggest("n0000000", small), "");
    EXPECT_TRUE(small.IsSpent());
    SkinNameIndex looks(std::vector<std::string>{"Look"});
    EXPECT_EQ(looks.Suggest("Lokk", small), "");
}

} // namespace
