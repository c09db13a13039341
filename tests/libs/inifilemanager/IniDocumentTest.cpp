/*
 * Unit tests for the INI text layer. They cover IniDocument parsing and serializing, IniValueCodec
 * value encoding and integer parsing, and how IniKeyPath splits key texts. An unedited document
 * must serialize to its exact input bytes, and edits may change only the lines they touch. Section
 * and key lookups ignore case and take the first match, and arrays are read only from canonical
 * numbered keys.
 */
#include "libs/inifilemanager/IniDocument.h"
#include "libs/inifilemanager/IniKeyPath.h"
#include "libs/inifilemanager/IniValueCodec.h"

#include <gtest/gtest.h>

using namespace Ini;

namespace
{

TEST(IniDocumentTest, UnchangedDocumentWritesBackByteForByte)
{
    // The inputs include empty text, lone line ends, malformed headers, lines without '=' and
    // embedded null bytes. The explicit length 12 keeps the nulls inside the string, and every
    // input must come back unchanged.
    for (const std::string& text :
         {std::string(), std::string("\n"), std::string("\xEF\xBB\xBF"), std::string("a=b"),
          std::string("a=b\r\n\n\r"),
          std::string("[s]\r\nk = \"v\"\r\n; c\n#d\n\n  [broken\nline without equals\n=no name\n"),
          std::string("\0\0=\0\n\xFF\xFE[\x01]\n", 12), std::string("\r\r\r"), std::string("[]\n[ ]\nx\n")})
    {
        EXPECT_EQ(IniDocument::Parse(text).Serialize(), text);
    }
}

TEST(IniDocumentTest, ValuesSurviveEncoding)
{
    // Each encoded value must fit on one line and decode back to the original after TrimBlanks has
    // removed its surrounding blanks.
    for (const std::string value :
         {"", "plain", " lead", "trail ", "\t", "\"", "\"both\"", "a\"b", "x\\", "\\n literally",
          "two\nlines", "cr\r", "\r\n", "\\\"", "= equals", "; semi", "\v\f", "\xC3\xA9t\xC3\xA9"})
    {
        const std::string written = IniValueCodec::Encode(value);
        EXPECT_EQ(written.find_first_of("\r\n"), std::string::npos) << value;
        EXPECT_EQ(IniValueCodec::Decode(TrimBlanks(written)), value) << value;
    }
}

TEST(IniDocumentTest, HandWrittenQuotesAreRead)
{
    // Outer quotes and backslash escapes are removed; a lone or unmatched opening quote, as in
    // "\"" and "\"x", is kept as literal text.
    const std::vector<std::pair<std::string, std::string>> cases = {{"\"C:\\data\"", "C:\\data"},
                                                                    {"\"a \\\"b\\\"\"", "a \"b\""},
                                                                    {"\"\"", ""},
                                                                    {"\"", "\""},
                                                                    {"\"x", "\"x"}};
    for (const auto& [written, value] : cases)
        EXPECT_EQ(IniValueCodec::Decode(written), value) << written;
}

TEST(IniDocumentTest, IntegersParseStrictly)
{
    // An optional sign, surrounding blanks and a 0x prefix are accepted. Hex is taken as 32 bits,
    // so 0xFFFFFFFF gives -1 while 0x100000000 fails. A decimal outside the int32 range, trailing
    // text, inner blanks or a bare sign or prefix gives nullopt.
    const std::vector<std::pair<std::string, std::optional<std::int32_t>>> cases = {
        {"0", 0},
        {"-5", -5},
        {"+7", 7},
        {" 12 ", 12},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"0x1F", 31},
        {"0xFFFFFFFF", -1},
        {"2147483648", std::nullopt},
        {"0x100000000", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"+-1", std::nullopt},
        {"12abc", std::nullopt},
        {"1 2", std::nullopt},
        {"0x", std::nullopt},
    };
    for (const auto& [text, number] : cases)
        EXPECT_EQ(IniValueCodec::ParseInt(text), number) << text;
}

TEST(IniDocumentTest, KeyTextsNameSectionAndKey)
{
    // The last slash splits section from name, so "A/B/C" gives section "A/B". Blanks around each
    // part are trimmed, and a text without a slash names a key in the top section.
    const std::vector<std::tuple<std::string, std::string, std::string>> valid = {
        {"RendererType", "", "RendererType"}, {"Audio/Rate", "Audio", "Rate"}, {"A/B/C", "A/B", "C"},
        {" Audio / Rate ", "Audio", "Rate"},  {"List[3]", "", "List[3]"},
    };
    for (const auto& [text, section, name] : valid)
    {
        const auto path = IniKeyPath::ParseKey(text);
        ASSERT_TRUE(path) << text;
        EXPECT_EQ(path->section, section);
        EXPECT_EQ(path->name, name);
    }
    // Empty parts, '=', header or comment openers, ']' in the section, and line breaks each make a
    // key text invalid.
    for (const std::string text : {"", "/x", "x/", "a=b", "[x", ";x", "#x", "s]/x", "a\nb", "a\rb"})
        EXPECT_FALSE(IniKeyPath::ParseKey(text)) << text;
}

TEST(IniDocumentTest, NewKeysGoBesideTheirSection)
{
    IniDocument document = IniDocument::Parse("; head\n[A]\nx=1\n; about B\n[B]\n");
    // The expected text shows where edits land. A new key follows the last key of its section, so
    // y goes above the comment before [B]. A key matched regardless of case keeps its own spelling
    // and spacing ("x=changed"). A missing section is appended after a blank line, and an empty
    // value is written as "w =" with no trailing blank.
    document.SetValue("", "Top", "t");
    document.SetValue("A", "y", "2");
    document.SetValue("B", "z", "3");
    document.SetValue("A", "X", "changed");
    document.SetValue("C", "w", "");
    EXPECT_EQ(document.Serialize(),
              "; head\nTop = t\n[A]\nx=changed\ny = 2\n; about B\n[B]\nz = 3\n\n[C]\nw =\n");
    document.SetValue("C", "w", "filled");
    document.SetValue("A", "y", "");
    EXPECT_EQ(document.Serialize(),
              "; head\nTop = t\n[A]\nx=changed\ny =\n; about B\n[B]\nz = 3\n\n[C]\nw = filled\n");
}

TEST(IniDocumentTest, RepeatedSectionsAndKeysReadTheFirst)
{
    // k appears twice in [A] and again in [a]; the first one wins. [a] is the same section as [A],
    // since its m is found through "A" and "M", and duplicate names are listed once.
    const IniDocument document = IniDocument::Parse("[A]\nk=1\nk=2\n[B]\nk=3\n[a]\nk=4\nm=5\n");
    ASSERT_NE(document.FindValue("A", "k"), nullptr);
    EXPECT_EQ(*document.FindValue("A", "k"), "1");
    EXPECT_EQ(*document.FindValue("A", "M"), "5");
    EXPECT_EQ(document.GetKeyNames("a"), (std::vector<std::string>{"k", "m"}));
    EXPECT_EQ(document.FindValue("", "k"), nullptr);
}

TEST(IniDocumentTest, ArrayItemsAreTheCanonicalNumberedKeys)
{
    // Only L[0] and L[2] are items; a leading zero, a non-digit and an index too large are
    // ignored, and l[0] is shadowed by L[0]. The count is the highest index plus one, here 3, and
    // the gap at index 1 reads as empty.
    const IniDocument document = IniDocument::Parse(
        "L[2]=c\nL[0]=a\nL[01]=not an item\nL[x]=nor this\nL[99999]=too far\nl[0]=shadowed\n");
    EXPECT_EQ(document.GetArrayCount("", "L"), 3);
    EXPECT_EQ(document.GetArrayItems("", "L"), (std::vector<std::string>{"a", "", "c"}));
}

TEST(IniDocumentTest, RewrittenArraysStandWhereTheirFirstItemStood)
{
    // Rewriting puts the new block where L[1] stood, the first item in file order, and keeps the
    // comment that sat between the old items. [B]'s L is untouched, an empty list drops all item
    // lines, and items for a missing section go into a new section at the end.
    IniDocument document = IniDocument::Parse("[A]\nL[1]=b\n; note\nL[0]=a\nk=1\n[B]\nL[0]=other\n");
    document.SetArrayItems("A", "L", {"x", "y", "z"});
    EXPECT_EQ(document.Serialize(), "[A]\nL[0] = x\nL[1] = y\nL[2] = z\n; note\nk=1\n[B]\nL[0]=other\n");
    document.SetArrayItems("A", "L", {});
    EXPECT_EQ(document.Serialize(), "[A]\n; note\nk=1\n[B]\nL[0]=other\n");
    document.SetArrayItems("C", "L", {"new"});
    EXPECT_EQ(document.Serialize(), "[A]\n; note\nk=1\n[B]\nL[0]=other\n\n[C]\nL[0] = new\n");
}

} // namespace
