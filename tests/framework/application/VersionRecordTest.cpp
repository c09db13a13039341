/*
 * Tests for how VersionRecord::GetText picks a translation: one matching the user's primary
 * language, then the system's, then the first English one, then the first listed. A key missing
 * from the chosen translation gives empty text. A record with no translations throws a
 * runtime_error carrying the startup error text.
 */
#include "framework/application/VersionRecord.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace Orvo
{
namespace
{

VersionRecord::Translation Translation(std::uint16_t language, const wchar_t* productName)
{
    // One translation with the given language, code page 1200 and a single ProductName entry.
    return {language, 1200, {{L"ProductName", productName}}};
}

TEST(VersionRecordTest, TranslationFollowsUserThenSystemThenEnglishThenFirst)
{
    const VersionRecord record(
        {Translation(0x0407, L"de"), Translation(0x0809, L"en-GB"), Translation(0x040C, L"fr")});
    struct Case
    {
        std::uint16_t user;
        std::uint16_t system;
        const wchar_t* expected;
    };
    // Matching uses the primary language only: 0x0807 & 0x3FF is 0x07, the same as German 0x0407.
    const Case cases[] = {
        {0x0807, 0x0409, L"de"},    // primary language only: Swiss German finds German
        {0x0411, 0x080C, L"fr"},    // the system's language when the user's is missing
        {0x0411, 0x0412, L"en-GB"}, // then the first English one
    };
    for (const Case& c : cases)
        EXPECT_TRUE(record.GetText(L"ProductName", c.user, c.system) == c.expected);

    const VersionRecord noEnglish({Translation(0x0407, L"de"), Translation(0x040C, L"fr")});
    // With neither language present and no English translation, the first listed translation,
    // German, is used.
    EXPECT_TRUE(noEnglish.GetText(L"ProductName", 0x0411, 0x0412) == L"de");
}

TEST(VersionRecordTest, MissingKeyIsEmptyAndMissingTranslationsRaise)
{
    const VersionRecord record({Translation(0x0409, L"Panel")});
    EXPECT_TRUE(record.GetText(L"CompanyName", 0x0409, 0x0409).IsEmpty());

    const VersionRecord empty({});
    try
    {
        empty.GetText(L"ProductName", 0x0409, 0x0409);
        FAIL() << "no error raised";
    }
    catch (const std::runtime_error& error)
    {
        // The whole message is compared, including its error code 900.
        EXPECT_EQ(std::string(error.what()),
                  "Runtime Error : The application encountered problems during startup and will now close.  "
                  "(Error code = 900) : Orvo::Version::Version : application\\Version : Line 130");
    }
}

} // namespace
} // namespace Orvo
