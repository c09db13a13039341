/*
 * Checks how LocaleInfo maps POSIX locale names to Windows locale identifiers, and which
 * environment variable decides the user's default. ScopedEnvironment sets or unsets the listed
 * variables for each test.
 */
#include "framework/platform/LocaleInfo.h"

#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace Orvo::Platform
{
namespace
{

TEST(LocaleInfoTest, MapsLocaleNamesToWindowsIdentifiers)
{
    // The codeset after the dot and a modifier after @ are ignored. An unknown region keeps its
    // language's identifier, as de_XX matches de_DE. C, POSIX, C.UTF-8, an unknown language and
    // the empty name all give 0x0409.
    const struct
    {
        const char* name;
        std::uint32_t lcid;
    } cases[] = {
        {"de_DE.UTF-8", 0x0407}, {"de_AT", 0x0C07}, {"de_XX.UTF-8@euro", 0x0407},
        {"en_GB.UTF-8", 0x0809}, {"fr_CA", 0x0C0C}, {"ja_JP.eucJP", 0x0411},
        {"zh_TW.UTF-8", 0x0404}, {"pt_BR", 0x0416}, {"nb_NO", 0x0414},
        {"C", 0x0409},           {"POSIX", 0x0409}, {"C.UTF-8", 0x0409},
        {"xx_YY", 0x0409},       {"", 0x0409},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LocaleInfo::LcidFromLocaleName(c.name), c.lcid) << c.name;
}

TEST(LocaleInfoTest, MessagesLocaleWinsOverLangAndEmptyValuesAreSkipped)
{
    // LC_ALL wins over LC_MESSAGES, which wins over LANG. An empty value is skipped as if it were
    // unset.
    Orvo::Test::ScopedEnvironment environment{
        {"LC_ALL", std::nullopt}, {"LC_MESSAGES", std::nullopt}, {"LANG", "fr_FR.UTF-8"}};
    EXPECT_EQ(LocaleInfo::UserDefaultLcid(), 0x040Cu);
    environment.Set("LC_MESSAGES", "de_DE.UTF-8");
    EXPECT_EQ(LocaleInfo::UserDefaultLcid(), 0x0407u);
    environment.Set("LC_ALL", "");
    EXPECT_EQ(LocaleInfo::UserDefaultLcid(), 0x0407u);
    environment.Set("LC_ALL", "it_IT");
    EXPECT_EQ(LocaleInfo::UserDefaultLcid(), 0x0410u);
}

TEST(LocaleInfoTest, NoLocaleMeansEnglishUnitedStates)
{
    // With all three variables unset, the result is the EnglishUnitedStates constant.
    Orvo::Test::ScopedEnvironment environment{
        {"LC_ALL", std::nullopt}, {"LC_MESSAGES", std::nullopt}, {"LANG", std::nullopt}};
    EXPECT_EQ(LocaleInfo::UserDefaultLcid(), LocaleInfo::EnglishUnitedStates);
}

} // namespace
} // namespace Orvo::Platform
