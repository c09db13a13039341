/*
 * Checks how string tables are filled and looked up. LStringTable stores values by exact ID, and
 * LControlFactory reads StringTable documents from memory or from files. The factory keeps only
 * the translation for one locale, falls back by language and then to English, and files each table
 * under a "class|control" key. The fixture gives every test a factory named "Tavik" and a
 * temporary folder, so documents are written to disk before LoadStringTables reads them back.
 * Broken or empty documents are skipped, and their parse errors are recorded on the factory.
 */
#include "framework/controlbase/LStringTable.h"
#include "framework/controlbase/LControlDescriptor.h"
#include "framework/controlbase/LControlFactory.h"
#include "tests/support/TemporaryFolder.h"

#include "SkinTestText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>

namespace
{

using namespace Orvo;

using Orvo::Test::Bytes;
using Orvo::Test::Narrow;

// Returns "<default>" when the table is null or when GetString leaves the value alone. This lets a
// test tell an absent ID apart from an empty translation.
std::string Text(const RCPtr<LStringTable>& table, const wchar_t* id)
{
    StringW value(L"<default>");
    if (table)
        table->GetString(id, value);
    return Narrow(value);
}

TEST(LStringTableTest, GetStringLeavesTheDefaultWhenAbsent)
{
    auto table = MakeRC<LStringTable>();
    // An empty ID is refused. The first set of an ID gives S_OK, and overwriting it gives S_FALSE
    // with the last value kept. Lookup is case-sensitive, so "label" misses "LABEL".
    EXPECT_EQ(table->SetValue(L"", L"x"), E_INVALIDARG);
    EXPECT_EQ(table->SetValue(L"LABEL", L"one"), S_OK);
    EXPECT_EQ(table->SetValue(L"LABEL", L"two"), S_FALSE);
    EXPECT_EQ(Text(table, L"LABEL"), "two");
    EXPECT_EQ(Text(table, L"label"), "<default>");
}

class StringTableReadingTest : public ::testing::Test
{
protected:
    // Starting at -1 makes a load that never writes the count fail the comparison. The count is
    // the number of Locale entries kept, not the number of strings.
    std::int32_t Read(std::string_view document, std::int32_t locale)
    {
        std::int32_t matches = -1;
        EXPECT_EQ(m_factory->LoadStringTablesFromMemory(Bytes(document), L"t.xml", locale, matches), S_OK);
        return matches;
    }

    // Writes a document into the temporary folder and returns its path.
    StringW Write(const std::string& name, std::string_view document)
    {
        const std::string path = m_folder.Path() + "/" + name;
        // Binary mode writes the document byte for byte, so line breaks and parse-error line
        // numbers match the text as given.
        std::ofstream(path, std::ios::binary) << document;
        return StringW(path.c_str());
    }

    Orvo::Test::TemporaryFolder m_folder;
    // The name given here is the application name used in table keys such as "|Tavik" and
    // "Tavik|mainControl", until a document's Application element replaces it, as "App" does
    // below.
    RCPtr<LControlFactory> m_factory{MakeRC<LControlFactory>(L"Tavik")};
};

TEST_F(StringTableReadingTest, OnlyTheChosenLocaleIsKeptAsWritten)
{
    const std::string_view document =
        "<Root><Application Name=\"App\"/><StringTable ID=\"|App\">"
        "<String ID=\"A\"><Locale LCID=\"9\">one</Locale><Locale LCID=\"0x0007\">eins"
        "</Locale><Locale LCID=\"0x0009\">+two</Locale></String>"
        "<String ID=\"B\"><Locale LCID=\"0x0009\">\n    spaced &amp; kept\n  </Locale>"
        "</String>"
        "<String ID=\"C\"/><String ID=\"D\"><Locale LCID=\"0x0007\">nur</Locale></String>"
        "<String ID=\"E\"><Locale LCID=\"0x0009\">x<b>y</b>z</Locale></String>"
        "</StringTable><StringTable><String ID=\"X\"><Locale LCID=\"9\">anon</Locale>"
        "</String></StringTable></Root>";
    // Locale 9 keeps two entries of A (decimal "9" and hex "0x0009" are the same locale), plus one
    // each of B, E and X: 5 in all.
    EXPECT_EQ(Read(document, 0x0009), 5);
    EXPECT_EQ(Narrow(m_factory->GetApplicationName()), "App");
    const auto table = m_factory->GetApplicationStringTable();
    ASSERT_TRUE(table);
    // Every Locale entry that matches is appended in document order, so "one" and "+two" join.
    EXPECT_EQ(Text(table, L"A"), "one+two");
    // Whitespace inside the Locale element survives as written, and the &amp; entity is decoded.
    EXPECT_EQ(Text(table, L"B"), "\n    spaced & kept\n  ");
    // C has no Locale at all and D has only German, so neither table entry is set and the default
    // stays.
    EXPECT_EQ(Text(table, L"C"), "<default>");
    EXPECT_EQ(Text(table, L"D"), "<default>");
    EXPECT_EQ(Text(table, L"E"), "xy") << "text after a nested element's end is not the translation's";
    // A StringTable with no ID is filed under the empty name.
    EXPECT_EQ(Text(m_factory->FindStringTable(L""), L"X"), "anon");
}

TEST_F(StringTableReadingTest, ControlTablesAreKeyedByParentClassOrApplication)
{
    Read("<R><StringTable ID=\"Tavik|mainControl\"><String ID=\"LABEL\"><Locale "
         "LCID=\"9\">Title</Locale></String>"
         "</StringTable><StringTable ID=\"Framework.Panel|mainControl\"><String ID=\"LABEL\"><Locale "
         "LCID=\"9\">"
         "Inner</Locale></String></StringTable></R>",
         0x0009);
    // A null descriptor uses the application name as the class part, so the key becomes
    // "Tavik|mainControl".
    EXPECT_EQ(Text(m_factory->GetStringTable(nullptr, L"mainControl"), L"LABEL"), "Title");
    auto panel = MakeRC<LControlDescriptor>();
    panel->className = L"Framework.Panel";
    EXPECT_EQ(Text(m_factory->GetStringTable(panel.Get(), L"mainControl"), L"LABEL"), "Inner");
    // An unknown control name gives a null table rather than an empty one.
    EXPECT_FALSE(m_factory->GetStringTable(nullptr, L"other"));
}

TEST_F(StringTableReadingTest, LocalesFallBackToTheLanguageThenEnglish)
{
    // Traced from the cases: 0x0404 and 0x0C04 both find the 0x7c04 entry, and 0x0804 finds
    // 0x0004. 0x0407 finds 0x0007 when present and otherwise the English 0x0009. 0x0409 takes its
    // exact entry.
    const struct
    {
        std::int32_t requested;
        std::string_view applicationLocale;
        std::string expected;
        // The framework document has English and German only; its re-read in English leaves the
        // factory's locale at English.
        bool german;
    } cases[] = {
        {0x0404, "0x7c04", "traditional", false}, {0x0C04, "0x7c04", "traditional", false},
        {0x0804, "0x0004", "simplified", false},  {0x0407, "0x0007", "german", true},
        {0x0407, "0x0009", "english", false},     {0x0409, "0x0409", "american", false},
    };
    for (const auto& c : cases)
    {
        // A new factory for each case keeps one case's tables and locale from leaking into the
        // next. The files are overwritten under the same names.
        m_factory = new LControlFactory(L"Tavik");
        const std::string application = "<R><StringTable ID=\"|Tavik\"><String ID=\"T\"><Locale LCID=\"" +
                                        std::string(c.applicationLocale) + "\">" + c.expected +
                                        "</Locale></String></StringTable></R>";
        const StringW applicationPath = Write("app.xml", application);
        const StringW frameworkPath = Write(
            "fw.xml", "<R><StringTable ID=\"Framework\"><String ID=\"F\"><Locale LCID=\"0x0009\">en</Locale>"
                      "<Locale LCID=\"0x0007\">de</Locale></String></StringTable></R>");
        EXPECT_EQ(m_factory->LoadStringTables(applicationPath, frameworkPath, c.requested), S_OK);
        EXPECT_EQ(Text(m_factory->GetApplicationStringTable(), L"T"), c.expected) << c.requested;
        EXPECT_EQ(m_factory->GetLocale(), c.german ? 0x0007 : 0x0009) << c.requested;
        EXPECT_EQ(Text(m_factory->GetFrameworkStringTable(), L"F"), c.german ? "de" : "en");
    }
}

TEST_F(StringTableReadingTest, MissingOrBrokenDocumentsAreSkipped)
{
    const StringW broken = Write("broken.xml", "<R><StringTable ID=\"|Tavik\"><String ID=\"T\">"
                                               "<Locale LCID=\"9\">kept</Locale></String>\n<oops></R>");
    // An empty framework document is skipped without failing the load.
    EXPECT_EQ(m_factory->LoadStringTables(broken, Write("none.xml", ""), 0x0409), S_OK);
    EXPECT_EQ(Text(m_factory->GetApplicationStringTable(), L"T"), "kept");
    ASSERT_FALSE(m_factory->GetParseFailures().empty());
    EXPECT_EQ(m_factory->GetParseFailures().front().message, "mismatched tag");
    EXPECT_EQ(m_factory->GetParseFailures().front().line, 2);
    // LoadResources fails when the folder has no Skins.xml, even though string tables were loaded.
    EXPECT_EQ(m_factory->LoadResources(StringW(m_folder.Path().c_str()), 0x0409), E_FAIL) << "no Skins.xml";
}

} // namespace
