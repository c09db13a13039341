/*
 * Reads family and style names from a TrueType file or collection. Read parses the file header; a
 * collection yields a list of font offsets, and a single font is taken to be at offset 0. For each
 * font, FindNameTable walks the table directory to the naming table, and ReadNames pairs its
 * English family and style strings. Every byte goes through one BoundedReader, which checks each
 * range against the file size and spends a single read allowance shared by all fonts of the file.
 */
#include "framework/renderer/FontNameTable.h"

#include "framework/utilities/StringConversion.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>

namespace Orvo
{

namespace
{

constexpr std::uint32_t CollectionTag = 0x74746366; // "ttcf"
constexpr std::size_t FileHeaderSize = 12;
constexpr std::size_t OffsetTableSize = 12;
constexpr std::size_t TableRecordSize = 16;
constexpr std::size_t NameHeaderSize = 6;
constexpr std::size_t NameRecordSize = 12;
constexpr std::uint16_t FamilyNameId = 1;
constexpr std::uint16_t SubfamilyNameId = 2;
constexpr std::uint16_t MacintoshPlatform = 1;
constexpr std::uint16_t WindowsPlatform = 3;
constexpr std::uint16_t WindowsUsEnglish = 0x0409;
// Honest files read each byte about once; the slack covers the small fixed headers.
constexpr std::uint64_t ReadCapFactor = 4;
// With a factor of 4, a 1 MiB file may read 4 MiB plus 64 KiB in total.
constexpr std::uint64_t ReadCapSlack = 64 * 1024;

std::uint16_t Get16(const std::uint8_t* bytes)
{
    // Font fields are big-endian: bytes 0x01 0x02 give 0x0102.
    return static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1]);
}

std::uint32_t Get32(const std::uint8_t* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
           static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
}

// Big-endian UTF-16 to the framework's wide text; a lone surrogate becomes U+FFFD.
StringW DecodeUtf16(const std::vector<std::uint8_t>& bytes)
{
    std::wstring text;
    // An odd trailing byte is ignored.
    const std::size_t units = bytes.size() / 2;
    for (std::size_t i = 0; i < units; ++i)
    {
        const std::uint32_t unit = Get16(&bytes[2 * i]);
        // A high surrogate followed by a low one combines into one code point: D83D DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < units)
        {
            const std::uint32_t low = Get16(&bytes[2 * (i + 1)]);
            if (low >= 0xDC00 && low < 0xE000)
            {
                text.push_back(static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)));
                ++i;
                continue;
            }
        }
        text.push_back(unit >= 0xD800 && unit < 0xE000 ? L'\uFFFD' : static_cast<wchar_t>(unit));
    }
    return StringW(text.c_str());
}

class BoundedReader
{
public:
    explicit BoundedReader(FontBytes& bytes) : m_bytes(bytes), m_size(bytes.GetSize())
    {
        const std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
        // When size * factor + slack would overflow 64 bits, the allowance is simply the largest
        // value.
        m_allowance =
            m_size > (most - ReadCapSlack) / ReadCapFactor ? most : m_size * ReadCapFactor + ReadCapSlack;
    }

    std::uint64_t GetSize() const { return m_size; }

    bool Read(std::uint64_t offset, std::uint64_t size, std::vector<std::uint8_t>& out)
    {
        // Comparing size against m_size - offset, rather than adding offset and size, cannot
        // overflow. The allowance is spent before the underlying read, so failed reads count too.
        if (offset > m_size || size > m_size - offset || size > m_allowance)
            return false;
        m_allowance -= size;
        out.resize(static_cast<std::size_t>(size));
        // A zero-length read succeeds with an empty output and never reaches the byte source.
        return size == 0 || m_bytes.Read(offset, out.data(), out.size());
    }

private:
    FontBytes& m_bytes;
    std::uint64_t m_size;
    std::uint64_t m_allowance;
};

// The offset of the font's naming table; false when the file is malformed. A font without one
// gives true with no offset.
bool FindNameTable(BoundedReader& reader, std::uint64_t fontOffset, std::optional<std::uint64_t>& tableOffset)
{
    std::vector<std::uint8_t> header;
    if (!reader.Read(fontOffset, OffsetTableSize, header))
        return false;
    // The table count is the 16-bit field at byte 4 of the font's offset table.
    const std::uint64_t tableCount = Get16(&header[4]);
    const std::uint64_t recordsStart = fontOffset + OffsetTableSize;
    // Cannot underflow, because the successful header read proves that fontOffset + 12 is within
    // the file. Records past the end are dropped here, and the final return reports them.
    const std::uint64_t present = std::min(tableCount, (reader.GetSize() - recordsStart) / TableRecordSize);
    std::vector<std::uint8_t> records;
    if (!reader.Read(recordsStart, present * TableRecordSize, records))
        return false;
    for (std::uint64_t i = 0; i < present; ++i)
    {
        const std::uint8_t* record = &records[i * TableRecordSize];
        // A record starting with a zero byte ends the directory: the font has no naming table.
        if (record[0] == 0)
            return true;
        char tag[4];
        // Tags are lower-cased, so "NAME" matches as well as "name".
        for (std::size_t c = 0; c < 4; ++c)
            tag[c] =
                static_cast<char>(record[c] >= 'A' && record[c] <= 'Z' ? record[c] + ('a' - 'A') : record[c]);
        if (std::memcmp(tag, "name", 4) == 0)
        {
            // Only the offset at bytes 8 to 11 is taken; ReadNames range-checks its own reads.
            tableOffset = Get32(&record[8]);
            return true;
        }
    }
    // The directory claims more records than the file holds.
    return present == tableCount;
}

bool ReadNames(BoundedReader& reader, std::uint64_t tableOffset, std::vector<FontNameTable::Entry>& entries)
{
    std::vector<std::uint8_t> header;
    if (!reader.Read(tableOffset, NameHeaderSize, header))
        return false;
    // The record count is at byte 2; byte 4 holds the string area's offset from the table start.
    const std::uint64_t count = Get16(&header[2]);
    const std::uint64_t stringsStart = tableOffset + Get16(&header[4]);
    std::vector<std::uint8_t> records;
    // At most 65535 records of 12 bytes, so the product cannot overflow.
    if (!reader.Read(tableOffset + NameHeaderSize, count * NameRecordSize, records))
        return false;
    StringW family;
    StringW style;
    std::vector<std::uint8_t> text;
    for (std::uint64_t i = 0; i < count; ++i)
    {
        const std::uint8_t* record = &records[i * NameRecordSize];
        const std::uint16_t platform = Get16(&record[0]);
        const std::uint16_t language = Get16(&record[4]);
        const std::uint16_t nameId = Get16(&record[6]);
        const bool english = (platform == MacintoshPlatform && language == 0) ||
                             (platform == WindowsPlatform && language == WindowsUsEnglish);
        if ((nameId != FamilyNameId && nameId != SubfamilyNameId) || !english)
            continue;
        // Each string's length is at record byte 8 and its offset, relative to the string area, at
        // byte 10.
        if (!reader.Read(stringsStart + Get16(&record[10]), Get16(&record[8]), text))
            return false;
        // Windows-platform strings are decoded as UTF-16; Macintosh ones are passed to Wide as
        // their raw bytes.
        const StringW value =
            platform == WindowsPlatform
                ? DecodeUtf16(text)
                : Wide(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
        if (value.IsEmpty())
            continue;
        // The first family and first style since the last pair are kept, and a second family
        // before any style is ignored. Records ordered Mac family, Mac style, Windows family,
        // Windows style give two entries.
        if (nameId == FamilyNameId && family.IsEmpty())
            family = value;
        else if (nameId == SubfamilyNameId && style.IsEmpty())
            style = value.ToLower();
        if (!family.IsEmpty() && !style.IsEmpty())
        {
            entries.push_back({family, style});
            family = StringW();
            style = StringW();
        }
    }
    return true;
}

} // namespace

bool MemoryFontBytes::Read(std::uint64_t offset, void* buffer, std::size_t size)
{
    // Same overflow-free range check as the bounded reader.
    if (offset > m_size || size > m_size - offset)
        return false;
    std::memcpy(buffer, m_data + offset, size);
    return true;
}

std::optional<std::vector<FontNameTable::Entry>> FontNameTable::Read(FontBytes& bytes)
{
    BoundedReader reader(bytes);
    std::vector<std::uint8_t> header;
    // A single font is read with the 12-byte header too, so any file shorter than that is
    // malformed.
    if (!reader.Read(0, FileHeaderSize, header))
        return std::nullopt;
    std::vector<std::uint64_t> fontOffsets;
    if (Get32(&header[0]) == CollectionTag)
    {
        // The count comes from bytes 8 to 11, and count * 4 fits in 64 bits; an oversized count
        // fails the read against the file size.
        const std::uint64_t count = Get32(&header[8]);
        std::vector<std::uint8_t> offsets;
        if (!reader.Read(FileHeaderSize, count * 4, offsets))
            return std::nullopt;
        for (std::uint64_t i = 0; i < count; ++i)
            fontOffsets.push_back(Get32(&offsets[i * 4]));
    }
    else
    {
        fontOffsets.push_back(0);
    }
    std::vector<Entry> entries;
    for (const std::uint64_t fontOffset : fontOffsets)
    {
        std::optional<std::uint64_t> tableOffset;
        if (!FindNameTable(reader, fontOffset, tableOffset))
            return std::nullopt;
        // A font without a naming table adds no entries but does not fail the file.
        if (tableOffset && !ReadNames(reader, *tableOffset, entries))
            return std::nullopt;
    }
    // A file that names nothing gives an empty list, which is distinct from the malformed-file
    // result.
    return entries;
}

} // namespace Orvo
