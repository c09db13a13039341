/*
 * Maps a POSIX locale name to a Windows LCID through a fixed table of language and territory
 * pairs. UserDefaultLcid takes the first set, non-empty locale variable and hands it to
 * LcidFromLocaleName, which strips codeset and modifier, splits language from territory and
 * searches the table, falling back to the language's default row and then to English (US).
 */
#include "framework/platform/LocaleInfo.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace Orvo::Platform
{
namespace
{

struct LocaleEntry
{
    std::string_view language;
    std::string_view territory; // empty: the language's default
    std::uint32_t lcid;
};

// A row with a territory matches only that territory; a row with an empty territory is its
// language's fallback. Each language has at most one fallback row, so the order of rows decides
// nothing.
constexpr std::array<LocaleEntry, 64> Locales{{
    {"ar", "", 0x0401},   {"bg", "", 0x0402},   {"ca", "", 0x0403},   {"zh", "TW", 0x0404},
    {"zh", "CN", 0x0804}, {"zh", "HK", 0x0C04}, {"zh", "SG", 0x1004}, {"zh", "", 0x0804},
    {"cs", "", 0x0405},   {"da", "", 0x0406},   {"de", "DE", 0x0407}, {"de", "CH", 0x0807},
    {"de", "AT", 0x0C07}, {"de", "LU", 0x1007}, {"de", "", 0x0407},   {"el", "", 0x0408},
    {"en", "US", 0x0409}, {"en", "GB", 0x0809}, {"en", "AU", 0x0C09}, {"en", "CA", 0x1009},
    {"en", "NZ", 0x1409}, {"en", "IE", 0x1809}, {"en", "ZA", 0x1C09}, {"en", "", 0x0409},
    {"es", "ES", 0x0C0A}, {"es", "MX", 0x080A}, {"es", "AR", 0x2C0A}, {"es", "", 0x0C0A},
    {"fi", "", 0x040B},   {"fr", "FR", 0x040C}, {"fr", "BE", 0x080C}, {"fr", "CA", 0x0C0C},
    {"fr", "CH", 0x100C}, {"fr", "", 0x040C},   {"he", "", 0x040D},   {"hu", "", 0x040E},
    {"is", "", 0x040F},   {"it", "IT", 0x0410}, {"it", "CH", 0x0810}, {"it", "", 0x0410},
    {"ja", "", 0x0411},   {"ko", "", 0x0412},   {"nl", "NL", 0x0413}, {"nl", "BE", 0x0813},
    {"nl", "", 0x0413},   {"nb", "", 0x0414},   {"no", "", 0x0414},   {"nn", "", 0x0814},
    {"pl", "", 0x0415},   {"pt", "BR", 0x0416}, {"pt", "PT", 0x0816}, {"pt", "", 0x0816},
    {"ro", "", 0x0418},   {"ru", "", 0x0419},   {"hr", "", 0x041A},   {"sk", "", 0x041B},
    {"sv", "", 0x041D},   {"th", "", 0x041E},   {"tr", "", 0x041F},   {"uk", "", 0x0422},
    {"sl", "", 0x0424},   {"et", "", 0x0425},   {"lv", "", 0x0426},   {"lt", "", 0x0427},
}};

} // namespace

std::uint32_t LocaleInfo::UserDefaultLcid()
{
    // The first variable set and not empty decides the result, even when it maps to English:
    // LC_ALL=C with LANG=de_DE gives 0x0409.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char* value = std::getenv(variable);
        if (value != nullptr && value[0] != '\0')
            return LcidFromLocaleName(value);
    }
    return EnglishUnitedStates;
}

std::uint32_t LocaleInfo::LcidFromLocaleName(std::string_view name)
{
    // language[_territory][.codeset][@modifier]
    name = name.substr(0, std::min(name.find('.'), name.find('@')));
    const std::size_t underscore = name.find('_');
    const std::string_view language = name.substr(0, underscore);
    const std::string_view territory =
        underscore == std::string_view::npos ? std::string_view() : name.substr(underscore + 1);

    const LocaleEntry* languageDefault = nullptr;
    for (const LocaleEntry& entry : Locales)
    {
        if (entry.language != language)
            continue;
        // "de_CH" skips the de/DE row and returns 0x0807 at de/CH; "de_BE" matches no territory
        // and ends with the de fallback, 0x0407.
        if (!territory.empty() && entry.territory == territory)
            return entry.lcid;
        if (entry.territory.empty())
            languageDefault = &entry;
    }
    // Names with no row for their language, such as "C" and "POSIX", end here.
    return languageDefault != nullptr ? languageDefault->lcid : EnglishUnitedStates;
}

} // namespace Orvo::Platform
