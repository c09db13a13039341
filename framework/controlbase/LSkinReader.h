#pragma once

#include "framework/controlbase/LLookDescriptor.h"
#include "framework/controlbase/LSkinDescriptor.h"
#include "framework/controlbase/LStringTable.h"
#include "framework/controlbase/XmlEventParser.h"
#include "framework/objectbase/RCPtr.h"
#include "framework/utilities/Result.h"
#include "framework/utilities/StringT.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Orvo
{

class LControlDescriptor;
class LControlFactory;

// Turns skin and string-table documents into the factory's descriptors and tables, acting on
// each element as the parser reports it. Which format a document is read as is the caller's
// choice. Owned by the control factory; its reading state (current look, look list,
// create-parameter table, font locale) carries over from one document to the next.
class LSkinReader final : private IXmlEventSink
{
public:
    // What one document may make the program allocate, so that memory follows the document's
    // size by a fixed factor however it is written: a look list's slot count and a part's
    // width and height are numbers in the document (a part's pixels are made when it is drawn
    // tinted or filled), and every definition (descriptor, table, entry) costs many times its
    // own text. A document beyond them is refused. The application's skin uses 118 slots,
    // 268 definitions and 0.1 million part pixels.
    static constexpr std::int32_t MaxLookListSlots = 4096;
    static constexpr std::int64_t MaxDocumentLookListSlots = 65536;
    static constexpr std::int64_t MaxDocumentDefinitions = 65536;
    static constexpr std::int64_t MaxDocumentPartPixels = 64 * 1024 * 1024;

    explicit LSkinReader(LControlFactory& factory);
    ~LSkinReader() override;

    HRESULT ReadSkin(std::span<const unsigned char> document, XmlParseError& error);
    // Keeps the translations whose locale is the factory's; matches counts the Locale elements
    // that had it.
    HRESULT ReadStringTables(std::span<const unsigned char> document, XmlParseError& error,
                             std::int32_t& matches);

private:
    // The font settings of the latest SubControl, waiting for its Skin element.
    struct PendingFont
    {
        bool inheritsFromParent = false;
        bool sizeIsRelative = false;
        StringW name;
        float size = 0.0f;
        std::int32_t style = LSkinDescriptor::FontStyleNotGiven;
    };

    HRESULT Read(std::span<const unsigned char> document, XmlParseError& error);

    void StartElement(std::string_view name, const XmlAttributes& attributes) override;
    void EndElement(std::string_view name) override;
    void CharacterData(std::string_view text) override;

    // Takes amount from a budget of the document, or refuses the document.
    static void Spend(std::int64_t& left, std::int64_t amount, std::int64_t budget, const char* units);
    void SpendDefinition();

    void ReadApplication(const XmlAttributes& attributes);
    void ReadColorizer(const XmlAttributes& attributes);
    void ReadPart(const XmlAttributes& attributes);
    void ReadLookDefinition(const XmlAttributes& attributes);
    void ReadLookListEntry(const XmlAttributes& attributes);
    void ReadClientPart(const XmlAttributes& attributes);
    void ReadNonClientPart(const XmlAttributes& attributes);
    void ReadTextProperties(const XmlAttributes& attributes);
    void ReadLookList(const XmlAttributes& attributes);
    void ReadSkinElement(const XmlAttributes& attributes);
    void ReadFontTranslation(const XmlAttributes& attributes);
    void ReadSubControl(const XmlAttributes& attributes);
    void ReadCreateParam(const XmlAttributes& attributes);
    void StartLooks(const XmlAttributes& attributes);
    void ReadLook(const XmlAttributes& attributes);
    void StartLookLists(const XmlAttributes& attributes);
    void ReadFontLocale(const XmlAttributes& attributes);
    void StartCreateParamList(const XmlAttributes& attributes);
    void EndLooks();
    void EndSkin();
    void EndSubControl();
    void EndCreateParamList();
    void EndCreateParam();

    void ReadStringTable(const XmlAttributes& attributes);
    void ReadString(const XmlAttributes& attributes);
    void ReadLocale(const XmlAttributes& attributes);
    void EndStringTableElement();
    // The look list of the control the context stands for.
    void AttachLookList(const RCPtr<LLookList>& lookList) const;

    LControlFactory& m_factory;

    // State of one document.
    // Open elements, the root included: the root is skipped at both ends.
    std::int32_t m_depth = 0;
    std::int64_t m_definitionsLeft = 0;
    std::int64_t m_slotsLeft = 0;
    std::int64_t m_partPixelsLeft = 0;
    bool m_stringTableMode = false;
    LControlDescriptor* m_context = nullptr;
    LControlDescriptor* m_topLevelSkinRoot = nullptr;
    // The descriptors of the open SubControl elements, innermost last.
    std::vector<LControlDescriptor*> m_openSubControls;
    bool m_inLooks = false;
    bool m_collectingCreateParam = false;
    StringW m_createParamKey;
    // Character data waiting for the end of its element, in UTF-8.
    std::string m_text;

    // State that carries over.
    RCPtr<LLookDescriptor> m_currentLook;
    RCPtr<LLookList> m_currentLookList;
    RCPtr<LStringTable> m_currentCreateParameters;
    PendingFont m_pendingFont;
    std::int32_t m_fontLocale = 0;

    // String-table mode.
    RCPtr<LStringTable> m_currentTable;
    StringW m_currentStringId;
    bool m_insideMatchingLocale = false;
    std::int32_t m_matches = 0;
};

} // namespace Orvo
