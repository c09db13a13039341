/*
 * Picks one translation of the version record by language and looks up a single text in it.
 * Languages are compared by their primary part only, so every English sublanguage matches the
 * English constant. The search tries the user's language, then the system's, then English, and
 * falls back to the first translation. The one-argument overload passes the user's default locale
 * as both languages.
 */
#include "framework/application/VersionRecord.h"

#include "framework/platform/LocaleInfo.h"
#include "framework/utilities/Exception.h"

namespace Orvo
{

namespace
{

constexpr std::uint16_t PrimaryLanguage(std::uint16_t language)
{
    // Keeps the low ten bits and drops the sublanguage bits above them.
    return language & 0x3FF;
}

constexpr std::uint16_t English = 9;
constexpr int NoTranslationList = 900;

} // namespace

VersionRecord::VersionRecord(std::vector<Translation> translations) : m_translations(std::move(translations))
{
}

StringW VersionRecord::GetText(const wchar_t* key, std::uint16_t userLanguage,
                               std::uint16_t systemLanguage) const
{
    // An empty list would leave nothing to fall back on, so it throws before any lookup.
    if (m_translations.empty())
    {
        Throw<std::runtime_error>(
            StringU8::Format(
                "The application encountered problems during startup and will now close.  (Error code = %d)",
                NoTranslationList)
                .GetData(),
            ThrowSite{"Orvo::Version::Version", "application\\Version", 130});
    }
    const Translation* chosen = nullptr;
    // The inner break only ends the scan of translations; the check after it ends this outer loop
    // at the first language that matched.
    for (const std::uint16_t wanted :
         {PrimaryLanguage(userLanguage), PrimaryLanguage(systemLanguage), English})
    {
        for (const Translation& translation : m_translations)
        {
            if (PrimaryLanguage(translation.language) == wanted)
            {
                chosen = &translation;
                break;
            }
        }
        if (chosen != nullptr)
            break;
    }
    if (chosen == nullptr)
        chosen = &m_translations.front();
    const auto text = chosen->texts.find(key);
    // A translation without the key gives an empty string rather than a text from another
    // translation.
    return text == chosen->texts.end() ? StringW() : text->second;
}

StringW VersionRecord::GetText(const wchar_t* key) const
{
    const auto language = static_cast<std::uint16_t>(Platform::LocaleInfo::UserDefaultLcid());
    return GetText(key, language, language);
}

} // namespace Orvo
