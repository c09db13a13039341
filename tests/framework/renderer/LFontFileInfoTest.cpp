/*
 * Tests the font tables that ScanSystemFonts and ScanFontFiles fill: families read from each
 * file's naming table, four style slots per family, the file ID that LFontFileInfo::GetFileID
 * gives a font, and the path FontFilePath returns for that ID. The fixture writes FontFileWriter
 * fonts into a temporary folder. Its destructor clears the tables and the system font name, so no
 * test sees another's scan. File IDs are family index times four plus slot, with slots 0 to 3 for
 * regular, bold, italic and bold italic.
 */
#include "framework/renderer/LFontFileInfo.h"

#include "framework/objectbase/DebugTracer.h"
#include "framework/renderer/LFont.h"
#include "framework/utilities/StringConversion.h"
#include "tests/framework/renderer/FontFileWriter.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Orvo
{
namespace
{

using Orvo::Test::FontFileWriter;
using Orvo::Test::ThrownMessage;

// One trace line of a skipped file.
std::string SkipTrace(const char* why, const std::string& path)
{
    // Builds the exact text DebugTracer receives for one skipped file: the reason, then the path
    // and a newline.
    std::string line = "Font file skipped, ";
    line.append(why).append(path).append("\n");
    return line;
}

class LFontFileInfoTest : public ::testing::Test
{
protected:
    ~LFontFileInfoTest() override
    {
        ClearFontFileTables();
        LFontFileInfo::SetSystemFontName(StringW());
    }

    std::string Write(const std::string& name, const std::string& bytes)
    {
        // Returns the full path, which the scans take as input.
        const std::string path = m_folder.GetPath() + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    static std::string PathOf(const StringW& family, float size, std::int32_t style)
    {
        // The family match and any fallback happen in GetFileID, not in GetFont.
        return Narrow(FontFilePath(LFontFileInfo::GetFileID(*LFont::GetFont(family, size, style))));
    }

    static const LFontFileInfo* FindFamily(const wchar_t* name)
    {
        // Linear search by exact family name; null when the scan registered no such family.
        for (std::int32_t index = 0; index < GetFontFamilyCount(); ++index)
        {
            if (GetFontFamily(index)->GetFamilyName() == name)
                return GetFontFamily(index);
        }
        return nullptr;
    }

    Orvo::Test::TemporaryFolder m_folder;
};

TEST_F(LFontFileInfoTest, InstalledLiberationFontsAreFoundWithTheirStyles)
{
    // Depends on the Liberation fonts being installed where ScanSystemFonts looks.
    ASSERT_EQ(ScanSystemFonts(), S_OK);
    const char* const styleSuffixes[] = {"Regular", "Bold", "Italic", "BoldItalic"};
    const struct
    {
        const wchar_t* family;
        const char* filePrefix;
    } families[] = {
        {L"Liberation Sans", "LiberationSans-"},
        {L"Liberation Serif", "LiberationSerif-"},
        {L"Liberation Mono", "LiberationMono-"},
    };
    for (const auto& family : families)
    {
        for (std::int32_t style = 0; style < 4; ++style)
        {
            // The ID's remainder by four must be the requested slot, and its quotient the family,
            // checked against both the family name and the file name.
            const std::int32_t id = LFontFileInfo::GetFileID(*LFont::GetFont(family.family, 9.0f, style));
            EXPECT_EQ(id % 4, style);
            EXPECT_EQ(GetFontFamily(id / 4)->GetFamilyName(), StringW(family.family));
            EXPECT_EQ(std::filesystem::path(Narrow(FontFilePath(id))).filename().string(),
                      std::string(family.filePrefix) + styleSuffixes[style] + ".ttf");
        }
    }
}

TEST_F(LFontFileInfoTest, AMissingStyleTakesTheNearestStyleAndKeepsIt)
{
    constexpr std::uint8_t R = 1, B = 2, I = 4, BI = 8;
    const char* const fileOf[] = {"regular.ttf", "bold.ttf", "italic.ttf", "bolditalic.ttf"};
    const std::u16string styleNames[] = {u"Regular", u"Bold", u"Italic", u"Bold Italic"};
    const struct
    {
        std::uint8_t present;
        std::int32_t requested;
        std::int32_t chosen;
    } cases[] = {
        {B, 0, 1},
        {R | I, 3, 2},
        {R | I, 1, 0},
        {I | B, 0, 1},
        {BI, 2, 3},
        {R | B, 2, 0},
        {B, 2, 1},
        {I, 3, 2},
        {R, 3, 0},
        {B | I, 3, 1},
        {I | BI, 0, 2},
        {R | I | BI, 1, 3},
        {R | B, 5, 1}, // bold and underline: the bold file
        {R | B | I | BI, 6, 2},
    };
    // Traced examples: bold requested with regular and italic present takes regular; bold with
    // regular, italic and bold italic takes bold italic; style 6 masks to slot 2 and, with every
    // file present, takes italic itself.
    for (const auto& c : cases)
    {
        std::vector<std::string> paths;
        for (std::int32_t style = 0; style < 4; ++style)
        {
            if ((c.present & (1 << style)) != 0)
                paths.push_back(Write(fileOf[style], FontFileWriter::Font(FontFileWriter::Names(
                                                         u"Seed Styles", styleNames[style]))));
        }
        // Each case rescans only its own files, so the family is always index 0.
        ASSERT_EQ(ScanFontFiles(paths), S_OK);
        std::string what = "present ";
        what.append(std::to_string(c.present)).append(", style ").append(std::to_string(c.requested));
        const std::int32_t id = LFontFileInfo::GetFileID(*LFont::GetFont(L"Seed Styles", 10.0f, c.requested));
        const std::int32_t styleNumber = c.requested & 3;
        // With family 0, the ID equals the slot number.
        EXPECT_EQ(id, styleNumber) << what;
        const std::string expected = m_folder.GetPath() + "/" + fileOf[c.chosen];
        EXPECT_EQ(Narrow(FontFilePath(id)), expected) << what;
        // The stand-in fills only the requested slot; other missing styles stay empty.
        const LFontFileInfo* family = GetFontFamily(0);
        for (std::int32_t style = 0; style < 4; ++style)
        {
            const bool filled = (c.present & (1 << style)) != 0 || style == styleNumber;
            EXPECT_EQ(family->GetPath(style).IsEmpty(), !filled) << what << ", slot " << style;
        }
        // The folder is emptied and recreated so the next case starts with only its own files.
        std::filesystem::remove_all(m_folder.GetPath());
        std::filesystem::create_directory(m_folder.GetPath());
    }
}

TEST_F(LFontFileInfoTest, FamilyMatchIsCaseSensitiveWithTheSystemFontAsFallback)
{
    const std::string own =
        Write("own.ttf", FontFileWriter::Font(FontFileWriter::Names(u"Seed Case", u"Regular")));
    const std::string fallback =
        Write("fallback.ttf", FontFileWriter::Font(FontFileWriter::Names(u"Seed Default", u"Regular")));
    ASSERT_EQ(ScanFontFiles({own, fallback}), S_OK);

    // Fonts are interned ignoring case, so the lower-case font is made before any other.
    const ConstRCPtr<LFont> lower = LFont::GetFont(L"seed case", 9.25f, 0);
    const ConstRCPtr<LFont> unknown = LFont::GetFont(L"Seed Unknown", 9.25f, 0);
    // "seed case" differs from "Seed Case" only in case and the match is exact, so with no system
    // font set GetFileID throws.
    EXPECT_EQ(
        ThrownMessage<std::runtime_error>([&] { LFontFileInfo::GetFileID(*lower); }),
        "Runtime Error : Orvo::LFontFileInfo::GetFileID : Renderer\\FontRenderer\\FontFileInfo : Line 464");

    LFontFileInfo::SetSystemFontName(L"Seed Default");
    // Once a system font is named, both the mismatched and the unknown family resolve to its file,
    // while the exact name at another size finds its own.
    EXPECT_EQ(Narrow(FontFilePath(LFontFileInfo::GetFileID(*lower))), fallback);
    EXPECT_EQ(Narrow(FontFilePath(LFontFileInfo::GetFileID(*unknown))), fallback);
    EXPECT_EQ(PathOf(L"Seed Case", 9.5f, 0), own);

    // The family chosen for a font is remembered until the next scan.
    LFontFileInfo::SetSystemFontName(L"Seed Case");
    // lower keeps the fallback chosen earlier; only after the rescan does it look again and reach
    // own, now named as the system font.
    EXPECT_EQ(Narrow(FontFilePath(LFontFileInfo::GetFileID(*lower))), fallback);
    ASSERT_EQ(ScanFontFiles({own, fallback}), S_OK);
    EXPECT_EQ(Narrow(FontFilePath(LFontFileInfo::GetFileID(*lower))), own);
}

TEST_F(LFontFileInfoTest, NamingTablesDecideFamilyAndSlot)
{
    using W = FontFileWriter;
    // All three collection fonts share one path, each placed in the slot its style names.
    const std::string collection =
        Write("three.ttc", W::Collection({W::Names(u"Seed One", u"Bold"), W::Names(u"Seed Two", u"Italic"),
                                          W::Names(u"Seed Three", u"Regular")}));
    const std::string twoPlatforms =
        Write("platforms.ttf",
              W::Font({W::Mac(W::Family, "Seed Mac"), W::Mac(W::Subfamily, "Bold"),
                       W::Windows(W::Family, u"Seed Windows"), W::Windows(W::Subfamily, u"Bold")}));
    const std::string boldOblique = Write("oblique.ttf", W::Font(W::Names(u"Seed Slant", u"Bold Oblique")));
    const std::string upperCase = Write("upper.ttf", W::Font(W::Names(u"Seed Slant", u"BOLD ITALIC")));
    // Families are numbered in the order first met: the collection's three, then Seed Mac and Seed
    // Windows, then Seed Slant.
    ASSERT_EQ(ScanFontFiles({collection, twoPlatforms, boldOblique, upperCase}), S_OK);

    const struct
    {
        const wchar_t* family;
        std::int32_t index;
        std::string paths[4];
    } expected[] = {
        {L"Seed One", 0, {"", collection, "", ""}},
        {L"Seed Two", 1, {"", "", collection, ""}},
        {L"Seed Three", 2, {collection, "", "", ""}},
        {L"Seed Mac", 3, {"", twoPlatforms, "", ""}},
        {L"Seed Windows", 4, {"", twoPlatforms, "", ""}},
        {L"Seed Slant", 5, {boldOblique, "", "", upperCase}},
    };
    // One file with Mac and Windows names makes two families, both with that file in the bold
    // slot. "Bold Oblique" lands in the regular slot, while "BOLD ITALIC" reaches bold italic
    // despite its case.
    ASSERT_EQ(GetFontFamilyCount(), 6);
    for (const auto& family : expected)
    {
        const LFontFileInfo* info = FindFamily(family.family);
        ASSERT_NE(info, nullptr) << Narrow(family.family);
        EXPECT_EQ(info->GetIndex(), family.index) << Narrow(family.family);
        for (std::int32_t style = 0; style < 4; ++style)
            EXPECT_EQ(Narrow(info->GetPath(style)), family.paths[style])
                << Narrow(family.family) << " " << style;
    }
}

TEST_F(LFontFileInfoTest, BadFilesAreSkippedAndTheScanGoesOn)
{
    using W = FontFileWriter;
    std::vector<std::string> traces;
    // Every trace piece is collected, so the list must hold the skip lines and nothing more.
    DebugTracer::Instance().SetDebuggerOutput([&](std::string_view piece) { traces.emplace_back(piece); });
    const std::string font = W::Font(W::Names(u"Seed Broken", u"Bold"));
    const std::string first = Write("first.ttf", W::Font(W::Names(u"Seed Kept", u"Regular")));
    // Eight bytes short, this font loses part of its strings and is refused as malformed.
    const std::string truncated = Write("truncated.ttf", font.substr(0, font.size() - 8));
    std::string hostileBytes = W::Collection({W::Names(u"Seed Broken", u"Italic")});
    // Byte 8 is the high byte of the collection's font count, which now claims far more fonts than
    // the file holds.
    hostileBytes[8] = '\x7F';
    const std::string hostile = Write("hostile.ttc", hostileBytes);
    const std::string empty = Write("empty.ttf", "");
    const std::string missing = m_folder.GetPath() + "/missing.ttf";
    const std::string later = Write("later.ttf", W::Font(W::Names(u"Seed Kept", u"Regular")));
    const std::string bold = Write("bold.ttf", W::Font(W::Names(u"Seed Kept", u"Bold")));

    // Each bad entry is skipped with one trace and the scan still returns S_OK; the folder itself
    // fails at reading, not at opening.
    EXPECT_EQ(ScanFontFiles(std::vector<std::string>{first, truncated, hostile, empty, missing,
                                                     m_folder.GetPath(), later, bold}),
              S_OK);
    // Output is reset before traces, a local, goes out of scope.
    DebugTracer::Instance().SetDebuggerOutput({});

    // Seed Broken gets no family, since both of its files are refused.
    ASSERT_EQ(GetFontFamilyCount(), 1);
    EXPECT_EQ(Narrow(GetFontFamily(0)->GetPath(LFontFileInfo::Regular)), later) << "the later file wins";
    EXPECT_EQ(Narrow(GetFontFamily(0)->GetPath(LFontFileInfo::Bold)), bold);
    const std::vector<std::string> expected = {
        SkipTrace("malformed: ", truncated),
        SkipTrace("malformed: ", hostile),
        SkipTrace("malformed: ", empty),
        SkipTrace("Runtime Error : open : Orvo::OrvoFile::Open : Utilities\\Storage\\OrvoFile : Line 212: ",
                  missing),
        SkipTrace("Runtime Error : read : Orvo::OrvoFile::Read : Utilities\\Storage\\OrvoFile : Line 262: ",
                  m_folder.GetPath()),
    };
    EXPECT_EQ(traces, expected);
}

TEST_F(LFontFileInfoTest, FaceIdentifiersOutsideTheTablesHaveNoFile)
{
    const std::string path =
        Write("one.ttf", FontFileWriter::Font(FontFileWriter::Names(u"Seed Only", u"Italic")));
    ASSERT_EQ(ScanFontFiles({path}), S_OK);
    const struct
    {
        std::int32_t faceId;
        std::string expected;
    } cases[] = {{2, path}, {0, ""}, {-1, ""}, {-2, ""}, {4, ""}, {6, ""}, {0x7FFFFFFF, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(Narrow(FontFilePath(c.faceId)), c.expected) << c.faceId;

    // After clearing, the ID that found the file gives "".
    ClearFontFileTables();
    EXPECT_EQ(GetFontFamilyCount(), 0);
    EXPECT_EQ(Narrow(FontFilePath(2)), "");
}

} // namespace
} // namespace Orvo
