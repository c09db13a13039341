/*
 * Tests FontNameTable::Read on TrueType files and collections built in memory by FontFileWriter.
 * The tests check which family and style pairs Read yields, and that truncated or hostile inputs
 * make it return nothing rather than read outside the bytes. ReadNames wraps a string in
 * MemoryFontBytes and turns the result into wide-string pairs, so each case compares against a
 * plain list. std::nullopt means the file was refused, while an empty list means it was read but
 * named no complete pair.
 */
#include "framework/renderer/FontNameTable.h"
#include "tests/framework/renderer/FontFileWriter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using Orvo::Test::FontFileWriter;

namespace
{

using Names = std::vector<std::pair<std::wstring, std::wstring>>;

std::optional<Names> ReadNames(const std::string& file)
{
    // The bytes point into file, which must outlive the read.
    Orvo::MemoryFontBytes bytes(file.data(), file.size());
    const auto entries = Orvo::FontNameTable::Read(bytes);
    // Returns nullopt exactly when Read does; otherwise one pair per entry, in the order Read
    // gives them.
    if (!entries)
        return std::nullopt;
    Names names;
    for (const Orvo::FontNameTable::Entry& entry : *entries)
        names.emplace_back(entry.family.GetData(), entry.style.GetData());
    return names;
}

// The file with the 32-bit value at offset replaced.
std::string Patched(std::string file, std::size_t offset, std::uint32_t value)
{
    // The value is written big-endian, as the reader expects; the file is taken by value, so the
    // caller's string is untouched.
    std::string bytes;
    FontFileWriter::Put32(bytes, value);
    file.replace(offset, 4, bytes);
    return file;
}

// Styles come back lower-cased while families keep their case, so "Bold" becomes "bold". A pair is
// made once a family and a style have both been seen, in either order. A second family met before
// the style is ignored, and a style left without a family pairs with nothing.
TEST(FontNameTableTest, ReadsFamilyAndStylePairsAsTheNamingTableListsThem)
{
    using W = FontFileWriter;
    const W::NameRecord macFamily = W::Mac(W::Family, "Mac Family");
    const W::NameRecord macStyle = W::Mac(W::Subfamily, "Bold Italic");
    // Other cases here: a lone high surrogate becomes U+FFFD while a valid pair is decoded. The
    // tag "NAME" still matches. A tag of zero bytes stops the directory walk, so the naming table
    // after it is never reached. A missing naming table gives an empty list, but an empty or
    // too-short file is refused.
    const struct
    {
        const char* what;
        std::string file;
        std::optional<Names> expected;
    } cases[] = {
        {"Windows US English", W::Font(W::Names(u"Seed Sans", u"Bold")), Names{{L"Seed Sans", L"bold"}}},
        {"Macintosh then Windows registers twice",
         W::Font({macFamily, macStyle, W::Windows(W::Family, u"Win Family"),
                  W::Windows(W::Subfamily, u"Italic")}),
         Names{{L"Mac Family", L"bold italic"}, {L"Win Family", L"italic"}}},
        {"subfamily before family", W::Font({macStyle, macFamily}), Names{{L"Mac Family", L"bold italic"}}},
        {"the first family of a pair wins",
         W::Font(
             {macFamily, W::Windows(W::Family, u"Second"), macStyle, W::Windows(W::Subfamily, u"Regular")}),
         Names{{L"Mac Family", L"bold italic"}}},
        {"other languages, platforms and names are passed over",
         W::Font({W::Windows(W::Family, u"Deutsch", 0x0407),
                  W::Mac(4, "Full Name"),
                  {0, 0, W::Family, "Uni"},
                  {1, 1, W::Family, "Mac French"},
                  macFamily,
                  macStyle}),
         Names{{L"Mac Family", L"bold italic"}}},
        {"empty names are passed over", W::Font({W::Mac(W::Family, ""), macStyle, macFamily}),
         Names{{L"Mac Family", L"bold italic"}}},
        {"UTF-16 with a surrogate pair and a lone surrogate",
         W::Font(W::Names(u"Seed \U0001F600 \xD800x", u"BOLD")),
         Names{{L"Seed \U0001F600 \uFFFDx", L"bold"}}},
        {"an upper-case tag is still the naming table",
         W::Font(W::Names(u"Upper", u"Book"), 0, {"head"}, "NAME"), Names{{L"Upper", L"book"}}},
        {"a zero tag ends the search",
         W::Font(W::Names(u"Hidden", u"Bold"), 0, {"head", std::string("\0ab", 4)}), Names{}},
        {"no naming table", W::Font(W::Names(u"Hidden", u"Bold"), 0, {"head"}, "post"), Names{}},
        {"a family without a style", W::Font({macFamily}), Names{}},
        {"a collection of three",
         W::Collection(
             {W::Names(u"One", u"Regular"), W::Names(u"Two", u"Bold"), W::Names(u"Three", u"Italic")}),
         Names{{L"One", L"regular"}, {L"Two", L"bold"}, {L"Three", L"italic"}}},
        {"a version 1 collection", W::Collection({W::Names(u"Four", u"Bold Oblique")}, 0x00010000),
         Names{{L"Four", L"bold oblique"}}},
        {"an empty collection", W::Collection({}), Names{}},
        {"an empty file", "", std::nullopt},
        {"shorter than a header", std::string("ttcf\0\2\0\0", 8), std::nullopt},
    };
    // All cases run even after one fails, each labelled by its what text.
    for (const auto& c : cases)
        EXPECT_EQ(ReadNames(c.file), c.expected) << c.what;
}

TEST(FontNameTableTest, EveryTruncationOfAFontIsRefusedOrReadWithinTheFile)
{
    const std::string fonts[] = {
        FontFileWriter::Font(FontFileWriter::Names(u"Cut", u"Regular")),
        FontFileWriter::Collection(
            {FontFileWriter::Names(u"A", u"Bold"), FontFileWriter::Names(u"B", u"Italic")}),
    };
    for (const std::string& font : fonts)
    {
        // Both the single font and the two-font collection must read in full before their prefixes
        // are tried.
        ASSERT_TRUE(ReadNames(font).has_value());
        for (std::size_t length = 0; length < font.size(); ++length)
        {
            // A copy of exactly the prefix, so reading past it is caught by the sanitizers.
            const std::string prefix = font.substr(0, length);
            const std::optional<Names> names = ReadNames(prefix);
            // Only the padding after the last string may go without losing anything.
            if (length + 3 < font.size())
            {
                EXPECT_FALSE(names.has_value()) << "cut at " << length;
            }
        }
    }
}

TEST(FontNameTableTest, HostileStructuresAreRefused)
{
    using W = FontFileWriter;
    const std::string font = W::Font(W::Names(u"Seed", u"Bold"));
    const std::string collection = W::Collection({W::Names(u"Seed", u"Bold")});
    // Offsets in the single font: table count at 4, the directory from 12 (16 bytes a record, the
    // naming table's third), its header at nameOffset.
    const std::uint32_t nameOffset = 12 + 3 * 16 + 16;
    // Records are read one by one: a naming table among those present is still found.
    std::string longDirectory = font;
    // Byte 4 is the high byte of the table count, so the count becomes 0x7F03 with only three
    // records present, and the reader still finds the naming table among them.
    longDirectory[4] = '\x7F';
    ASSERT_EQ(ReadNames(longDirectory), (Names{{L"Seed", L"bold"}}));
    // The same count, but the 48 bytes after the header are filler with no naming table, so the
    // walk runs off the end and must be refused, unlike the plain missing-table case, which reads
    // as empty.
    std::string manyTables = font.substr(0, 12) + std::string(3 * 16, 'x');
    manyTables[4] = '\x7F';
    std::string manyNames = font;
    // nameOffset + 2 is the high byte of the name record count, giving 0x7F02 records in a table
    // that holds two.
    manyNames[nameOffset + 2] = '\x7F';
    // Patched offsets: in a collection, 8 is the font count and 12 the first font's offset. 12 + 2
    // * 16 + 8 is the offset field of the naming table's directory record. nameOffset + 6 + 8
    // covers the length and offset of the first name record.
    const struct
    {
        const char* what;
        std::string file;
    } cases[] = {
        {"a collection counting four billion fonts", Patched(collection, 8, 0xFFFFFFFF)},
        {"a collection font beyond the end", Patched(collection, 12, 0xFFFFFFF0)},
        {"a directory longer than the file without a naming table", manyTables},
        {"a naming table beyond the end", Patched(font, 12 + 2 * 16 + 8, 0xFFFFFFFF)},
        {"a naming table at the very end",
         Patched(font, 12 + 2 * 16 + 8, static_cast<std::uint32_t>(font.size()))},
        {"more name records than the file holds", manyNames},
        {"a string beyond the end", Patched(font, nameOffset + 6 + 8, 0xFFFFFFFF)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadNames(c.file), std::nullopt) << c.what;
}

TEST(FontNameTableTest, FontsThatShareOneOffsetTableCannotMultiplyTheWork)
{
    // 100 000 collection entries all pointing at the same small font: honest files read each byte
    // about once, this one would read fifty times its size.
    constexpr std::uint32_t Count = 100000;
    // 12 header bytes plus 4 per entry put the font at 400012; it is built with that base so its
    // table offsets count from the file's start.
    const std::uint32_t fontOffset = 12 + 4 * Count;
    std::string file = "ttcf";
    FontFileWriter::Put32(file, 0x00010000);
    FontFileWriter::Put32(file, Count);
    for (std::uint32_t i = 0; i < Count; ++i)
        FontFileWriter::Put32(file, fontOffset);
    file += FontFileWriter::Font(FontFileWriter::Names(u"Loop", u"Bold"), fontOffset);

    // The whole file is refused, not just the repeated entries.
    EXPECT_EQ(ReadNames(file), std::nullopt);

    // A few fonts sharing one table, as real collections may, are read in full.
    std::string shared = "ttcf";
    FontFileWriter::Put32(shared, 0x00010000);
    FontFileWriter::Put32(shared, 3);
    for (int i = 0; i < 3; ++i)
        FontFileWriter::Put32(shared, 24);
    shared += FontFileWriter::Font(FontFileWriter::Names(u"Shared", u"Bold"), 24);
    EXPECT_EQ(ReadNames(shared), (Names{{L"Shared", L"bold"}, {L"Shared", L"bold"}, {L"Shared", L"bold"}}));
}

} // namespace
