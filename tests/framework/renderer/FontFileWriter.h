#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Orvo::Test
{

// Writes the smallest TrueType files and collections the name reader accepts: an offset table,
// a table directory and a naming table, all numbers big-endian, so tests describe fonts by their
// names instead of committing binaries.
class FontFileWriter
{
public:
    struct NameRecord
    {
        std::uint16_t platform;
        std::uint16_t language;
        std::uint16_t nameId;
        std::string bytes;
    };

    static constexpr std::uint16_t Family = 1;
    static constexpr std::uint16_t Subfamily = 2;

    static NameRecord Mac(std::uint16_t nameId, const std::string& text) { return {1, 0, nameId, text}; }
    static NameRecord Windows(std::uint16_t nameId, const std::u16string& text,
                              std::uint16_t language = 0x0409)
    {
        std::string bytes;
        for (const char16_t unit : text)
        {
            bytes.push_back(static_cast<char>(unit >> 8));
            bytes.push_back(static_cast<char>(unit & 0xFF));
        }
        return {3, language, nameId, bytes};
    }
    // A Windows US English family and subfamily.
    static std::vector<NameRecord> Names(const std::u16string& family, const std::u16string& style)
    {
        return {Windows(Family, family), Windows(Subfamily, style)};
    }

    static std::string NameTable(const std::vector<NameRecord>& records)
    {
        std::string directory;
        std::string strings;
        for (const NameRecord& record : records)
        {
            Put16(directory, record.platform);
            Put16(directory, record.platform == 3 ? 1 : 0);
            Put16(directory, record.language);
            Put16(directory, record.nameId);
            Put16(directory, static_cast<std::uint16_t>(record.bytes.size()));
            Put16(directory, static_cast<std::uint16_t>(strings.size()));
            strings += record.bytes;
        }
        std::string table;
        Put16(table, 0);
        Put16(table, static_cast<std::uint16_t>(records.size()));
        Put16(table, static_cast<std::uint16_t>(6 + directory.size()));
        return table + directory + strings;
    }

    // One font placed at `base` in its file, with a few tables before its naming table (their
    // tags given, contents zero) so the reader must walk the directory.
    static std::string Font(const std::vector<NameRecord>& records, std::uint32_t base = 0,
                            const std::vector<std::string>& tagsBefore = {"OS/2", "head"},
                            const std::string& nameTag = "name")
    {
        std::vector<std::pair<std::string, std::string>> tables;
        for (const std::string& tag : tagsBefore)
            tables.emplace_back(tag, std::string(8, '\0'));
        tables.emplace_back(nameTag, NameTable(records));
        std::string font;
        Put32(font, 0x00010000);
        Put16(font, static_cast<std::uint16_t>(tables.size()));
        font.append(6, '\0');
        std::string body;
        const std::uint32_t bodyStart = base + 12 + 16 * static_cast<std::uint32_t>(tables.size());
        for (const auto& [tag, contents] : tables)
        {
            font += tag;
            Put32(font, 0);
            Put32(font, bodyStart + static_cast<std::uint32_t>(body.size()));
            Put32(font, static_cast<std::uint32_t>(contents.size()));
            body += contents;
            body.append((4 - body.size() % 4) % 4, '\0');
        }
        return font + body;
    }

    // A collection ("ttcf") of the fonts, version 2 (with the 12 bytes that follow its offsets) or 1.
    static std::string Collection(const std::vector<std::vector<NameRecord>>& fonts,
                                  std::uint32_t version = 0x00020000)
    {
        const auto count = static_cast<std::uint32_t>(fonts.size());
        std::uint32_t offset = 12 + 4 * count + (version == 0x00020000 ? 12 : 0);
        std::string header = "ttcf";
        Put32(header, version);
        Put32(header, count);
        std::string body;
        for (const std::vector<NameRecord>& records : fonts)
        {
            Put32(header, offset);
            const std::string font = Font(records, offset);
            body += font;
            offset += static_cast<std::uint32_t>(font.size());
        }
        if (version == 0x00020000)
            header.append(12, '\0');
        return header + body;
    }

    static void Put16(std::string& out, std::uint16_t value)
    {
        out.push_back(static_cast<char>(value >> 8));
        out.push_back(static_cast<char>(value & 0xFF));
    }
    static void Put32(std::string& out, std::uint32_t value)
    {
        Put16(out, static_cast<std::uint16_t>(value >> 16));
        Put16(out, static_cast<std::uint16_t>(value & 0xFFFF));
    }
};

} // namespace Orvo::Test
