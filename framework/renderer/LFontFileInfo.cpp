/*
 * Builds the table of font families from font files. Each readable file's name records register
 * its path in the slot of the record's family and style. GetFileID maps a font to a face number,
 * family index × 4 + style, caching the font's family and filling a missing style slot from the
 * nearest other style. FontFilePath turns that number back into a path. A malformed or unreadable
 * file is traced and skipped rather than stopping the scan.
 */
#include "framework/renderer/LFontFileInfo.h"

#include "framework/objectbase/DebugTracer.h"
#include "framework/objectbase/RCPtr.h"
#include "framework/platform/FontFolders.h"
#include "framework/renderer/FontNameTable.h"
#include "framework/renderer/LFont.h"
#include "framework/utilities/Exception.h"
#include "framework/utilities/OrvoFile.h"
#include "framework/utilities/RCPtrArray.h"
#include "framework/utilities/RCPtrMap.h"
#include "framework/utilities/StringConversion.h"

#include <optional>
#include <stdexcept>

namespace Orvo
{

namespace
{

struct FontFileTables
{
    RCPtrArray<LFontFileInfo> families;
    RCPtrMap<LFont, LFontFileInfo, 8> fontFamilies;
    StringW systemFontName;
};

FontFileTables& Tables()
{
    static FontFileTables s_tables;
    return s_tables;
}

LFontFileInfo* FindFamily(const StringW& name)
{
    const RCPtrArray<LFontFileInfo>& families = Tables().families;
    // Searches from the newest family and compares names exactly.
    for (std::int32_t index = families.GetCount() - 1; index >= 0; --index)
        if (families[index]->GetFamilyName() == name)
            return families[index];
    return nullptr;
}

// The order in which the files of other styles stand in for a missing one.
constexpr std::int32_t StyleFallbacks[4][4] = {
    {LFontFileInfo::Regular, LFontFileInfo::Bold, LFontFileInfo::Italic, LFontFileInfo::BoldItalic},
    {LFontFileInfo::Bold, LFontFileInfo::BoldItalic, LFontFileInfo::Regular, LFontFileInfo::Italic},
    {LFontFileInfo::Italic, LFontFileInfo::BoldItalic, LFontFileInfo::Regular, LFontFileInfo::Bold},
    {LFontFileInfo::BoldItalic, LFontFileInfo::Bold, LFontFileInfo::Italic, LFontFileInfo::Regular},
};

// A font file read through the framework's file object, a few records at a time.
class FontFile : public FontBytes
{
public:
    explicit FontFile(const StringW& path) : m_file(path, StringW(), 0), m_size(m_file.GetLength()) {}

    std::uint64_t GetSize() const override { return static_cast<std::uint64_t>(m_size); }

    // Loops because one read may return fewer bytes than asked for. A count of 0 or less, from end
    // of file or an error, fails the whole read.
    bool Read(std::uint64_t offset, void* buffer, std::size_t size) override
    {
        auto* bytes = static_cast<std::uint8_t*>(buffer);
        std::size_t done = 0;
        while (done < size)
        {
            const std::int32_t count = m_file.Read(bytes + done, static_cast<std::uint32_t>(size - done),
                                                   static_cast<std::int64_t>(offset + done));
            if (count <= 0)
                return false;
            done += static_cast<std::size_t>(count);
        }
        return true;
    }

private:
    OrvoFile m_file;
    std::int64_t m_size;
};

std::int32_t StyleNumberOf(const StringW& style)
{
    // Only these exact lower-case names count; any other, such as "Bold" or "condensed", registers
    // as Regular.
    if (style == L"bold")
        return LFontFileInfo::Bold;
    if (style == L"italic")
        return LFontFileInfo::Italic;
    if (style == L"bold italic")
        return LFontFileInfo::BoldItalic;
    return LFontFileInfo::Regular;
}

void Register(const FontNameTable::Entry& entry, const StringW& path)
{
    RCPtrArray<LFontFileInfo>& families = Tables().families;
    LFontFileInfo* family = FindFamily(entry.family);
    if (family == nullptr)
    {
        // A new family is appended with its position as its index, so GetFontFamily(index) finds
        // it again.
        family = new LFontFileInfo(entry.family, families.GetCount());
        families.Add(RCPtr<LFontFileInfo>(family));
    }
    family->SetPath(StyleNumberOf(entry.style), path);
}

// The names of one file, or nothing (with a trace) when it cannot be read or is malformed: one
// bad file must not cost the program every font after it.
std::optional<std::vector<FontNameTable::Entry>> ReadNames(const std::string& path)
{
    try
    {
        FontFile file(Wide(path));
        std::optional<std::vector<FontNameTable::Entry>> entries = FontNameTable::Read(file);
        if (!entries)
            DebugTracer::Instance().TraceLine(1, "Font file skipped, malformed: %s", path.c_str());
        return entries;
    }
    catch (const std::runtime_error& error)
    {
        DebugTracer::Instance().TraceLine(1, "Font file skipped, %s: %s", error.what(), path.c_str());
        return std::nullopt;
    }
}

} // namespace

LFontFileInfo::LFontFileInfo(const StringW& familyName, std::int32_t index)
    : m_familyName(familyName), m_index(index)
{
}

std::int32_t LFontFileInfo::GetFileID(const LFont& font)
{
    FontFileTables& tables = Tables();
    const ConstRCPtr<LFont> key(&font);
    // The family is looked up once per font object and cached. A font whose family isn't installed
    // falls back to the system font's family, and with neither the call throws.
    RCPtr<LFontFileInfo> family = tables.fontFamilies.Find(key);
    if (!family)
    {
        family = FindFamily(font.GetName());
        if (!family)
            family = FindFamily(tables.systemFontName);
        if (!family)
            Throw<std::runtime_error>(
                ThrowSite{"Orvo::LFontFileInfo::GetFileID", "Renderer\\FontRenderer\\FontFileInfo", 464});
        tables.fontFamilies.Set(key, family);
    }
    // Only the bold (1) and italic (2) bits choose the file; underline and strikeout are dropped,
    // so bold italic underlined (7) gives 3.
    const std::int32_t style = font.GetStyle() & 3;
    // The first style in the row that has a path wins. When it isn't the requested style, its path
    // is copied into the requested slot so FontFilePath finds a file for this id. If no style has
    // a path, nothing changes.
    for (const std::int32_t candidate : StyleFallbacks[style])
    {
        const StringW& path = family->GetPath(candidate);
        if (path.IsEmpty())
            continue;
        if (candidate != style)
            family->SetPath(style, path);
        break;
    }
    // Example: bold in the family at index 2 gives 9. FontFilePath(9) then reads family 9 / 4 = 2,
    // slot 9 % 4 = 1.
    return family->GetIndex() * 4 + style;
}

void LFontFileInfo::SetSystemFontName(const StringW& name)
{
    Tables().systemFontName = name;
}

HRESULT ScanSystemFonts()
{
    ClearFontFileTables();
    const std::optional<std::vector<std::string>> folders = Platform::FontFolders::GetFolders();
    // When the folders cannot be listed, the tables stay empty.
    if (!folders)
        return E_FAIL;
    return ScanFontFiles(Platform::FontFolders::ListFontFiles(*folders));
}

// Unreadable files are skipped, so this returns S_OK whatever the files held.
HRESULT ScanFontFiles(const std::vector<std::string>& paths)
{
    ClearFontFileTables();
    for (const std::string& path : paths)
    {
        if (const std::optional<std::vector<FontNameTable::Entry>> entries = ReadNames(path))
        {
            const StringW widePath = Wide(path);
            for (const FontNameTable::Entry& entry : *entries)
                Register(entry, widePath);
        }
    }
    return S_OK;
}

StringW FontFilePath(std::int32_t faceId)
{
    // Negative ids and ids past the last family give an empty path.
    const LFontFileInfo* family = faceId < 0 ? nullptr : GetFontFamily(faceId / 4);
    return family != nullptr ? family->GetPath(faceId % 4) : StringW();
}

void ClearFontFileTables()
{
    // Both tables empty together, so no cached font keeps a family from the previous scan.
    Tables().fontFamilies.Clear();
    Tables().families.SetCount(0);
}

std::int32_t GetFontFamilyCount()
{
    return Tables().families.GetCount();
}

const LFontFileInfo* GetFontFamily(std::int32_t index)
{
    return index >= 0 && index < GetFontFamilyCount() ? Tables().families[index] : nullptr;
}

} // namespace Orvo
