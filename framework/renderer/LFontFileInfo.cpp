#include "framework/renderer/LFontFileInfo.h"

#include "framework/objectbase/RCPtr.h"
#include "framework/renderer/LFont.h"
#include "framework/utilities/Exception.h"
#include "framework/utilities/RCPtrArray.h"
#include "framework/utilities/RCPtrMap.h"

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

} // namespace

LFontFileInfo::LFontFileInfo(const StringW& familyName, std::int32_t index)
    : m_familyName(familyName), m_index(index)
{
}

std::int32_t LFontFileInfo::GetFileID(const LFont& font)
{
    FontFileTables& tables = Tables();
    const ConstRCPtr<LFont> key(&font);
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
    const std::int32_t style = font.GetStyle() & 3;
    for (const std::int32_t candidate : StyleFallbacks[style])
    {
        const StringW& path = family->GetPath(candidate);
        if (path.IsEmpty())
            continue;
        if (candidate != style)
            family->SetPath(style, path);
        break;
    }
    return family->GetIndex() * 4 + style;
}

void LFontFileInfo::SetSystemFontName(const StringW& name)
{
    Tables().systemFontName = name;
}

HRESULT ScanSystemFonts()
{
    ClearFontFileTables();
    return E_FAIL;
}

HRESULT ScanFontFiles(const std::vector<std::string>&)
{
    ClearFontFileTables();
    return S_OK;
}

StringW FontFilePath(std::int32_t faceId)
{
    const LFontFileInfo* family = faceId < 0 ? nullptr : GetFontFamily(faceId / 4);
    return family != nullptr ? family->GetPath(faceId % 4) : StringW();
}

void ClearFontFileTables()
{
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
