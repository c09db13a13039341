#pragma once

#include "framework/objectbase/LRefCountedObject.h"
#include "framework/utilities/Result.h"
#include "framework/utilities/StringT.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Orvo
{

class LFont;

// One font family found among the system's TrueType files: the file for each of the four styles,
// and the family's place in the process-wide family list. The glyph pipeline turns a font into a
// face identifier (family index * 4 + style number) with GetFileID and opens FontFilePath of it.
// The family list and the font-to-family map own every family; ScanSystemFonts rebuilds them and
// ClearFontFileTables empties them. User-interface thread only.
class LFontFileInfo : public virtual LRefCountedObject
{
public:
    // The low two bits of a font's style.
    enum StyleNumber : std::int32_t
    {
        Regular = 0,
        Bold = 1,
        Italic = 2,
        BoldItalic = 3,
    };

    LFontFileInfo(const StringW& familyName, std::int32_t index);

    // The face identifier of the font's family and style; a family missing a style is given the
    // nearest style's file, remembered for the next request. A font whose family and the system
    // font's family are both unknown raises a runtime error.
    static std::int32_t GetFileID(const LFont& font);

    // The family searched for a font whose own family is not installed: the application's system
    // font. Empty (no fallback) until the application names it.
    static void SetSystemFontName(const StringW& name);

    const StringW& GetFamilyName() const { return m_familyName; }
    const StringW& GetPath(std::int32_t styleNumber) const { return m_paths[styleNumber & 3]; }
    void SetPath(std::int32_t styleNumber, const StringW& path) { m_paths[styleNumber & 3] = path; }
    std::int32_t GetIndex() const { return m_index; }

private:
    StringW m_familyName;
    // Regular, bold, italic and bold italic, by style number; empty when the family has none.
    std::array<StringW, 4> m_paths;
    std::int32_t m_index;
};

// Rebuilds the family tables from fontconfig's font folders: E_FAIL (tables empty) when there are
// none, else S_OK. A file that cannot be read or is malformed is skipped with a trace.
HRESULT ScanSystemFonts();

// Rebuilds the family tables from the given files, in order (later files replace the paths of
// earlier ones for the same family and style).
HRESULT ScanFontFiles(const std::vector<std::string>& paths);

// The file of a face identifier, or an empty text for one outside the tables.
StringW FontFilePath(std::int32_t faceId);

// Empties the family list and the font-to-family map.
void ClearFontFileTables();

// The family list, in order of discovery (index = position).
std::int32_t GetFontFamilyCount();
const LFontFileInfo* GetFontFamily(std::int32_t index);

} // namespace Orvo
