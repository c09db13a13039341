/*
 * Reads skin and string-table XML documents into the control factory as an event handler for
 * XmlEventParser. StartElement and EndElement dispatch by element name to one reader method each,
 * with a separate table for each mode. State shared across events ties nested elements together:
 * the current control context and open SubControl stack, the current look, look list and string
 * table, and the text being collected. Definitions land in the factory's name maps, so names must
 * be defined earlier in the document than where they are referenced. Per-document budgets cap the
 * amount of content and throw std::runtime_error when exceeded.
 */
#include "framework/controlbase/LSkinReader.h"

#include "framework/controlbase/LColorizer.h"
#include "framework/controlbase/LControlDescriptor.h"
#include "framework/controlbase/LControlFactory.h"
#include "framework/controlbase/LDockedPart.h"
#include "framework/controlbase/LLayoutDescriptor.h"
#include "framework/controlbase/LSkinDescriptor.h"
#include "framework/controlbase/LVisualPartDescriptor.h"
#include "framework/controlbase/SkinKeywords.h"
#include "framework/controlbase/SkinValues.h"
#include "framework/utilities/Exception.h"
#include "framework/utilities/StringConversion.h"

#include <algorithm>
#include <optional>

namespace Orvo
{

namespace
{

// Every refusal of a document's content is reported from where the factory took elements in.
constexpr ThrowSite StartElementSite{"Orvo::LControlFactory::XMLStartElement", "ControlBase\\ControlFactory",
                                     1084};

// An attribute that is present but empty still yields a value, an empty string.
std::optional<StringW> ReadText(const XmlAttributes& attributes, std::string_view name)
{
    if (const auto value = attributes.Find(name))
        return Wide(*value);
    return std::nullopt;
}

// The optional's type follows from what the reader function returns, so one template serves
// integers, reals and booleans.
template <class Read>
auto ReadValue(const XmlAttributes& attributes, std::string_view name, Read read)
    -> std::optional<decltype(read(std::string_view()))>
{
    if (const auto value = attributes.Find(name))
        return read(*value);
    return std::nullopt;
}

std::optional<std::int32_t> ReadInt(const XmlAttributes& attributes, std::string_view name)
{
    return ReadValue(attributes, name, SkinValues::ReadInt);
}

std::optional<std::int32_t> ReadIntOrHex(const XmlAttributes& attributes, std::string_view name)
{
    return ReadValue(attributes, name, SkinValues::ReadIntOrHex);
}

std::optional<float> ReadReal(const XmlAttributes& attributes, std::string_view name)
{
    return ReadValue(attributes, name, SkinValues::ReadReal);
}

std::optional<bool> ReadBool(const XmlAttributes& attributes, std::string_view name)
{
    return ReadValue(attributes, name, SkinValues::ReadBool);
}

// Leaves field alone when the attribute is absent.
template <class T, class U> void Assign(T& field, const std::optional<U>& value)
{
    if (value)
        field = static_cast<T>(*value);
}

// Null both when the name attribute is absent and when nothing of that name is defined; callers
// treat the two the same.
template <class T>
RCPtr<T> FindByName(const LControlFactory::NameMap<T>& map, const std::optional<StringW>& name)
{
    if (!name)
        return nullptr;
    const auto found = map.find(*name);
    return found != map.end() ? found->second : nullptr;
}

// First definition wins: a later one of the same name is never found.
template <class T> void Define(LControlFactory::NameMap<T>& map, const RCPtr<T>& definition)
{
    map.emplace(definition->name, definition);
}

void ReadPosition(const XmlAttributes& attributes, char axis, AxisPosition& position)
{
    // Attribute names are the axis letter plus a suffix: for 'X' they are "XPlacementAnchor",
    // "XPositionToControl", "XPositionRel" and "XPositionAbs".
    const std::string prefix(1, axis);
    Assign(position.anchor, ReadReal(attributes, prefix + "PlacementAnchor"));
    if (const auto reference = attributes.Find(prefix + "PositionToControl"))
    {
        // Text that is not a reference keyword is taken as the name of a sibling control.
        // XPositionToControl="OkButton" gives Sibling with the referenceName "OkButton".
        position.reference = SkinKeywords::Find(SkinKeywords::PositionReferences, *reference)
                                 .value_or(PositionReference::Sibling);
        if (position.reference == PositionReference::Sibling)
            position.referenceName = Wide(*reference);
    }
    Assign(position.relative, ReadReal(attributes, prefix + "PositionRel"));
    Assign(position.absolute, ReadInt(attributes, prefix + "PositionAbs"));
}

void ReadSize(const XmlAttributes& attributes, char axis, AxisSize& size)
{
    const std::string prefix(1, axis);
    if (const auto reference = attributes.Find(prefix + "SizeToControl"))
    {
        size.reference =
            SkinKeywords::Find(SkinKeywords::SizeReferences, *reference).value_or(SizeReference::Sibling);
        if (size.reference == SizeReference::Sibling)
            size.referenceName = Wide(*reference);
    }
    Assign(size.relative, ReadReal(attributes, prefix + "SizeRel"));
    Assign(size.absolute, ReadInt(attributes, prefix + "SizeAbs"));
}

// The prefix already names the limit, so "XMinSize" reads "XMinSizeToControl", "XMinSizeRel" and
// "XMinSizeAbs".
void ReadLimit(const XmlAttributes& attributes, const std::string& prefix, AxisLimit& limit)
{
    if (const auto reference = attributes.Find(prefix + "ToControl"))
    {
        // A known keyword gives its own flag; any other text means the limit follows the named
        // control.
        limit.refersToControl = SkinKeywords::Find(SkinKeywords::LimitReferences, *reference).value_or(true);
        if (limit.refersToControl)
            limit.referenceName = Wide(*reference);
    }
    Assign(limit.relative, ReadReal(attributes, prefix + "Rel"));
    Assign(limit.absolute, ReadInt(attributes, prefix + "Abs"));
}

RCPtr<LLayoutDescriptor> ReadLayout(const XmlAttributes& attributes, bool childOfSkinRoot)
{
    // Fields whose attributes are absent keep the LLayoutDescriptor defaults.
    auto layout = MakeRC<LLayoutDescriptor>();
    Assign(layout->clipToParent, ReadBool(attributes, "ClipToParent"));
    Assign(layout->zOrder, ReadInt(attributes, "Z_Order"));
    // Top-level controls are always shown and never reached by tabbing among themselves.
    if (!childOfSkinRoot)
    {
        Assign(layout->tabStop, ReadInt(attributes, "TabStop"));
        Assign(layout->visible, ReadBool(attributes, "IsVisible"));
    }
    Assign(layout->layoutOrder, ReadIntOrHex(attributes, "LayoutOrder"));
    Assign(layout->dockedX, ReadBool(attributes, "XIsDocked"));
    Assign(layout->dockedY, ReadBool(attributes, "YIsDocked"));
    ReadPosition(attributes, 'X', layout->positionX);
    ReadPosition(attributes, 'Y', layout->positionY);
    ReadSize(attributes, 'X', layout->sizeX);
    ReadSize(attributes, 'Y', layout->sizeY);
    ReadLimit(attributes, "XMinSize", layout->minX);
    ReadLimit(attributes, "YMinSize", layout->minY);
    ReadLimit(attributes, "XMaxSize", layout->maxX);
    ReadLimit(attributes, "YMaxSize", layout->maxY);
    Assign(layout->textDecoration, ReadText(attributes, "TextDecoration"));
    if (const auto overflow = attributes.Find("TextOverflowXType"))
        Assign(layout->textOverflowX, SkinKeywords::Find(SkinKeywords::TextOverflowsX, *overflow));
    if (const auto overflow = attributes.Find("TextOverflowYType"))
        Assign(layout->textOverflowY, SkinKeywords::Find(SkinKeywords::TextOverflowsY, *overflow));
    return layout;
}

// Edge offsets and fixed sizes of a docked part; the attributes present decide the edges.
DockingRecord ReadDocking(const XmlAttributes& attributes)
{
    DockingRecord docking;
    const struct
    {
        const char* attribute;
        std::int32_t edge;
        std::int32_t DockingRecord::*offset;
    } edges[] = {
        {"OffsetLeft", DockingRecord::EdgeLeft, &DockingRecord::left},
        {"OffsetTop", DockingRecord::EdgeTop, &DockingRecord::top},
        {"OffsetRight", DockingRecord::EdgeRight, &DockingRecord::right},
        {"OffsetBottom", DockingRecord::EdgeBottom, &DockingRecord::bottom},
    };
    // Each offset present adds its edge bit. OffsetLeft="0" and OffsetRight="4" give edges
    // Left|Right with left 0 and right 4, and top and bottom stay unset.
    for (const auto& edge : edges)
        if (const auto offset = ReadIntOrHex(attributes, edge.attribute))
        {
            docking.edges |= edge.edge;
            docking.*edge.offset = *offset;
        }
    // A zero or negative Width or Height counts as not given.
    if (const auto width = ReadIntOrHex(attributes, "Width"); width && *width > 0)
    {
        docking.hasWidth = true;
        docking.width = *width;
    }
    if (const auto height = ReadIntOrHex(attributes, "Height"); height && *height > 0)
    {
        docking.hasHeight = true;
        docking.height = *height;
    }
    return docking;
}

} // namespace

// The reader writes straight into the factory's maps and fields, so the factory must outlive it.
LSkinReader::LSkinReader(LControlFactory& factory) : m_factory(factory) {}

LSkinReader::~LSkinReader() = default;

HRESULT LSkinReader::ReadSkin(std::span<const unsigned char> document, XmlParseError& error)
{
    m_stringTableMode = false;
    return Read(document, error);
}

HRESULT LSkinReader::ReadStringTables(std::span<const unsigned char> document, XmlParseError& error,
                                      std::int32_t& matches)
{
    // Only matching Locale elements are counted, and the count is handed back even when the parse
    // fails.
    m_stringTableMode = true;
    m_matches = 0;
    m_insideMatchingLocale = false;
    const HRESULT result = Read(document, error);
    matches = m_matches;
    return result;
}

// Clears the per-document state so one reader can parse several documents in turn, each with fresh
// budgets.
HRESULT LSkinReader::Read(std::span<const unsigned char> document, XmlParseError& error)
{
    m_depth = 0;
    m_definitionsLeft = MaxDocumentDefinitions;
    m_slotsLeft = MaxDocumentLookListSlots;
    m_partPixelsLeft = MaxDocumentPartPixels;
    m_context = nullptr;
    m_topLevelSkinRoot = nullptr;
    m_openSubControls.clear();
    m_inLooks = false;
    m_collectingCreateParam = false;
    m_text.clear();
    return XmlEventParser::Parse(document, *this, error);
}

// A request larger than what is left throws before anything is deducted. With 3 left, spending 5
// throws; with 5 left, spending 5 leaves 0, and the next non-zero spend throws.
void LSkinReader::Spend(std::int64_t& left, std::int64_t amount, std::int64_t budget, const char* units)
{
    if (amount > left)
        Throw<std::runtime_error>("Skin Budget Exceeded : more than " + std::to_string(budget) + " " + units +
                                      " in one document",
                                  StartElementSite);
    left -= amount;
}

void LSkinReader::SpendDefinition()
{
    Spend(m_definitionsLeft, 1, MaxDocumentDefinitions, "definitions");
}

void LSkinReader::StartElement(std::string_view name, const XmlAttributes& attributes)
{
    // The document root is skipped whatever its name, so its attributes are never read; EndElement
    // matches this with its own depth check.
    if (++m_depth == 1)
        return;
    using Start = void (LSkinReader::*)(const XmlAttributes&);
    // Member pointers keyed by element name. Application appears in both tables, so either kind of
    // document can set the application name.
    static constexpr SkinKeywords::Keyword<Start> skinElements[] = {
        {"Application", &LSkinReader::ReadApplication},
        {"Colorizer", &LSkinReader::ReadColorizer},
        {"Part", &LSkinReader::ReadPart},
        {"Looks", &LSkinReader::StartLooks},
        {"Look", &LSkinReader::ReadLook},
        {"ClientPart", &LSkinReader::ReadClientPart},
        {"NonClientPart", &LSkinReader::ReadNonClientPart},
        {"TextProperties", &LSkinReader::ReadTextProperties},
        {"LookLists", &LSkinReader::StartLookLists},
        {"LookList", &LSkinReader::ReadLookList},
        {"Skin", &LSkinReader::ReadSkinElement},
        {"FontLocale", &LSkinReader::ReadFontLocale},
        {"FontXLat", &LSkinReader::ReadFontTranslation},
        {"SubControl", &LSkinReader::ReadSubControl},
        {"CreateParamList", &LSkinReader::StartCreateParamList},
        {"CreateParam", &LSkinReader::ReadCreateParam},
    };
    static constexpr SkinKeywords::Keyword<Start> stringTableElements[] = {
        {"Application", &LSkinReader::ReadApplication},
        {"StringTable", &LSkinReader::ReadStringTable},
        {"String", &LSkinReader::ReadString},
        {"Locale", &LSkinReader::ReadLocale},
    };
    // Elements of any other name are transparent: their contents are read as if they were not there.
    const auto start = m_stringTableMode ? SkinKeywords::Find(stringTableElements, name)
                                         : SkinKeywords::Find(skinElements, name);
    if (start)
        (this->**start)(attributes);
}

void LSkinReader::EndElement(std::string_view name)
{
    // The root's end must not undo what its skipped start never did (a SubControl root).
    if (--m_depth == 0)
        return;
    // In string-table mode every end tag below the root closes any matching Locale text, whatever
    // the element's name.
    if (m_stringTableMode)
    {
        EndStringTableElement();
        return;
    }
    using End = void (LSkinReader::*)();
    static constexpr SkinKeywords::Keyword<End> skinElements[] = {
        {"Looks", &LSkinReader::EndLooks},
        {"Skin", &LSkinReader::EndSkin},
        {"SubControl", &LSkinReader::EndSubControl},
        {"CreateParamList", &LSkinReader::EndCreateParamList},
        {"CreateParam", &LSkinReader::EndCreateParam},
    };
    if (const auto end = SkinKeywords::Find(skinElements, name))
        (this->**end)();
}

void LSkinReader::CharacterData(std::string_view text)
{
    // The parser may hand over one run of text in several pieces, so the pieces are appended until
    // the element ends.
    if (m_stringTableMode ? m_insideMatchingLocale : m_collectingCreateParam)
        m_text.append(text);
}

void LSkinReader::StartLooks(const XmlAttributes&)
{
    m_inLooks = true;
}

void LSkinReader::EndLooks()
{
    m_inLooks = false;
}

// One element name means two things: inside Looks it defines a look, elsewhere it fills a slot of
// the current look list.
void LSkinReader::ReadLook(const XmlAttributes& attributes)
{
    if (m_inLooks)
        ReadLookDefinition(attributes);
    else
        ReadLookListEntry(attributes);
}

// With no context, the look lists read here are only registered, and AttachLookList attaches none
// of them to a skin.
void LSkinReader::StartLookLists(const XmlAttributes&)
{
    m_context = nullptr;
}

void LSkinReader::ReadFontLocale(const XmlAttributes& attributes)
{
    // Stays in force for every later FontXLat element until another FontLocale changes it.
    Assign(m_fontLocale, ReadIntOrHex(attributes, "LCID"));
}

void LSkinReader::StartCreateParamList(const XmlAttributes&)
{
    SpendDefinition();
    // Each list starts a new table. EndCreateParamList hands it to the context that is current at
    // its end.
    m_currentCreateParameters = new LStringTable;
}

void LSkinReader::EndSkin()
{
    // Only the top-level root's Skin end clears the context. A SubControl's Skin end leaves it to
    // EndSubControl, which restores the parent.
    if (m_context != nullptr && m_context == m_topLevelSkinRoot)
        m_context = nullptr;
}

void LSkinReader::EndSubControl()
{
    // Every SubControl start below the root either pushed its descriptor or ended the parse.
    LControlDescriptor* descriptor = m_openSubControls.back();
    m_openSubControls.pop_back();
    auto& children = descriptor->children;
    // A stable sort keeps document order among equal orders. Children with orders 2, 1, 1 end up
    // as the second, the third, then the first.
    std::stable_sort(children.GetData(), children.GetData() + children.GetCount(),
                     [](const LControlDescriptor* left, const LControlDescriptor* right)
                     { return left->layout->layoutOrder < right->layout->layoutOrder; });
    m_context = descriptor->parent;
}

void LSkinReader::EndCreateParamList()
{
    if (m_context != nullptr)
        m_context->createParameters = m_currentCreateParameters;
}

void LSkinReader::EndCreateParam()
{
    // A CreateParam without an ID never started collecting, so its end does nothing.
    if (!m_collectingCreateParam)
        return;
    m_collectingCreateParam = false;
    if (m_currentCreateParameters)
        m_currentCreateParameters->SetValue(m_createParamKey, Wide(m_text));
    m_text.clear();
}

void LSkinReader::ReadApplication(const XmlAttributes& attributes)
{
    // The root control created by a later top-level Skin takes this name, so Application must come
    // before Skin.
    Assign(m_factory.m_applicationName, ReadText(attributes, "Name"));
}

void LSkinReader::ReadColorizer(const XmlAttributes& attributes)
{
    const auto name = ReadText(attributes, "Name");
    const auto type = attributes.Find("ColorType");
    const auto color = attributes.Find("Color");
    // Incomplete colorizers are dropped before any budget is spent.
    if (!name || !type || !color)
        return;
    SpendDefinition();
    auto colorizer = MakeRC<LColorizer>();
    colorizer->name = *name;
    colorizer->color = SkinValues::ReadColor(*color);
    const LColorizer::Kind kind =
        SkinKeywords::Find(SkinKeywords::ColorTypes, *type).value_or(LColorizer::Kind::Solid);
    // An unknown ColorType reads as Solid. A gradient kind is kept only with all five gradient
    // attributes; otherwise the colorizer keeps its default kind with only the start colour set.
    if (kind != LColorizer::Kind::Solid)
    {
        const auto endColor = attributes.Find("GradientEndColor");
        const auto startX = ReadReal(attributes, "GradientStartX");
        const auto startY = ReadReal(attributes, "GradientStartY");
        const auto endX = ReadReal(attributes, "GradientEndX");
        const auto endY = ReadReal(attributes, "GradientEndY");
        if (endColor && startX && startY && endX && endY)
        {
            colorizer->kind = kind;
            colorizer->endColor = SkinValues::ReadColor(*endColor);
            colorizer->gradientStartX = *startX;
            colorizer->gradientStartY = *startY;
            colorizer->gradientEndX = *endX;
            colorizer->gradientEndY = *endY;
        }
    }
    Define(m_factory.m_colorizers, colorizer);
}

void LSkinReader::ReadPart(const XmlAttributes& attributes)
{
    const auto name = ReadText(attributes, "Name");
    const auto width = ReadIntOrHex(attributes, "Width");
    const auto height = ReadIntOrHex(attributes, "Height");
    const auto resizeType = attributes.Find("ResizeType");
    if (!name || !width || !height || !resizeType)
        return;
    SpendDefinition();
    auto part = MakeRC<LVisualPartDescriptor>();
    const auto imageFile = ReadText(attributes, "ImageFile");
    const auto imageX = ReadIntOrHex(attributes, "ImageLocX");
    const auto imageY = ReadIntOrHex(attributes, "ImageLocY");
    // The image rectangle takes the part's own width and height at the given location in the file,
    // with the path relative to the factory's base location.
    if (imageFile && !imageFile->IsEmpty() && imageX && imageY)
        part->image =
            ImageReference{m_factory.m_baseLocation + *imageFile, *imageX, *imageY, *width, *height};
    part->colorizer = FindByName(m_factory.m_colorizers, ReadText(attributes, "ColorizerName"));
    // A part with neither an image nor a colorizer is dropped, though its definition has already
    // been counted.
    if (part->image.IsEmpty() && !part->colorizer)
        return;
    // Negative sizes count as 0, and the product is taken in 64 bits: 100000 by 100000 is 10^10
    // pixels, beyond the range of a 32-bit int.
    Spend(m_partPixelsLeft, std::int64_t{std::max(*width, 0)} * std::max(*height, 0), MaxDocumentPartPixels,
          "part pixels");
    part->name = *name;
    part->width = *width;
    part->height = *height;
    part->resizeType = SkinKeywords::Find(SkinKeywords::ResizeTypes, *resizeType)
                           .value_or(LVisualPartDescriptor::ResizeType::Stretch);
    Assign(part->alphaModifier, ReadReal(attributes, "ColorizerAlphaMod"));
    const auto maskFile = ReadText(attributes, "ColorizerMaskFile");
    const auto maskX = ReadIntOrHex(attributes, "MaskLocX");
    const auto maskY = ReadIntOrHex(attributes, "MaskLocY");
    if (maskFile && !maskFile->IsEmpty() && maskX && maskY)
        part->mask = ImageReference{m_factory.m_baseLocation + *maskFile, *maskX, *maskY, *width, *height};
    Define(m_factory.m_parts, part);
}

void LSkinReader::ReadLookDefinition(const XmlAttributes& attributes)
{
    const auto name = ReadText(attributes, "Name");
    if (!name)
        return;
    SpendDefinition();
    // Until the next look definition, ClientPart, NonClientPart and TextProperties elements add to
    // this look.
    m_currentLook = new LLookDescriptor;
    m_currentLook->name = *name;
    Define(m_factory.m_looks, m_currentLook);
}

void LSkinReader::ReadLookListEntry(const XmlAttributes& attributes)
{
    const auto look = FindByName(m_factory.m_looks, ReadText(attributes, "Name"));
    const auto index = ReadInt(attributes, "Index");
    // The index must lie in 0..NumLooks-1: with NumLooks="4", Index 4 is ignored. An unknown look
    // name or a missing current list is ignored too.
    if (!m_currentLookList || !look || !index || *index < 0 || *index >= m_currentLookList->GetCount())
        return;
    m_currentLookList->SetAt(*index, look);
}

void LSkinReader::ReadClientPart(const XmlAttributes& attributes)
{
    const auto part = FindByName(m_factory.m_parts, ReadText(attributes, "Name"));
    if (!m_currentLook || !part)
        return;
    const DockingRecord docking = ReadDocking(attributes);
    // A client part must give all four offsets. Width and Height are read but never copied into
    // the record.
    if (docking.edges != DockingRecord::AllEdges)
        return;
    SpendDefinition();
    auto docked = MakeRC<LDockedPart>();
    docked->part = part;
    docked->docking.edges = docking.edges;
    docked->docking.left = docking.left;
    docked->docking.top = docking.top;
    docked->docking.right = docking.right;
    docked->docking.bottom = docking.bottom;
    m_currentLook->clientPart = docked;
}

void LSkinReader::ReadNonClientPart(const XmlAttributes& attributes)
{
    const auto part = FindByName(m_factory.m_parts, ReadText(attributes, "Name"));
    if (!m_currentLook || !part)
        return;
    // Any set of edges is accepted, and parts keep their document order.
    SpendDefinition();
    auto docked = MakeRC<LDockedPart>();
    docked->part = part;
    docked->docking = ReadDocking(attributes);
    m_currentLook->nonClientParts.Add(docked);
}

void LSkinReader::ReadTextProperties(const XmlAttributes& attributes)
{
    const auto leftRel = ReadReal(attributes, "TextLeftRel");
    const auto leftAbs = ReadIntOrHex(attributes, "TextLeftAbs");
    const auto rightRel = ReadReal(attributes, "TextRightRel");
    const auto rightAbs = ReadIntOrHex(attributes, "TextRightAbs");
    const auto hAlign = ReadReal(attributes, "TextHAlign");
    const auto topRel = ReadReal(attributes, "TextTopRel");
    const auto topAbs = ReadIntOrHex(attributes, "TextTopAbs");
    const auto bottomRel = ReadReal(attributes, "TextBottomRel");
    const auto bottomAbs = ReadIntOrHex(attributes, "TextBottomAbs");
    const auto vAlign = ReadReal(attributes, "TextVAlign");
    const auto foreground = FindByName(m_factory.m_parts, ReadText(attributes, "TextForegroundPart"));
    // All eleven attributes are needed. Otherwise the look keeps no text box, and any earlier text
    // properties stay as they were.
    if (!m_currentLook || !leftRel || !leftAbs || !rightRel || !rightAbs || !hAlign || !topRel || !topAbs ||
        !bottomRel || !bottomAbs || !vAlign || !foreground)
        return;
    m_currentLook->hasTextProperties = true;
    m_currentLook->text = TextProperties{*leftRel, *leftAbs,   *rightRel,  *rightAbs, *hAlign,   *topRel,
                                         *topAbs,  *bottomRel, *bottomAbs, *vAlign,   foreground};
}

void LSkinReader::AttachLookList(const RCPtr<LLookList>& lookList) const
{
    // A LookList before its SubControl's Skin element has no skin to go to.
    if (m_context != nullptr && m_context->skin)
        m_context->skin->lookList = lookList;
}

void LSkinReader::ReadLookList(const XmlAttributes& attributes)
{
    const auto name = ReadText(attributes, "Name");
    const auto count = ReadIntOrHex(attributes, "NumLooks");
    // A missing name or count, or a negative count, is ignored without error. A count over the
    // per-list limit throws.
    if (!name || !count || *count < 0)
        return;
    if (*count > MaxLookListSlots)
        Throw<std::runtime_error>("Skin Budget Exceeded : a LookList of more than " +
                                      std::to_string(MaxLookListSlots) + " slots",
                                  StartElementSite);
    // A repeated name reuses the first list without spending budget, and clearing the current list
    // makes its Look entries below be ignored.
    if (const auto existing = m_factory.m_lookLists.find(*name); existing != m_factory.m_lookLists.end())
    {
        AttachLookList(existing->second);
        m_currentLookList = nullptr;
        return;
    }
    SpendDefinition();
    Spend(m_slotsLeft, *count, MaxDocumentLookListSlots, "look-list slots");
    auto lookList = MakeRC<LLookList>();
    // The slots were already counted against the budget; if sizing fails the list is neither
    // registered nor attached.
    if (Failed(lookList->SetCount(*count)))
        return;
    m_factory.m_lookLists.emplace(*name, lookList);
    m_currentLookList = lookList;
    AttachLookList(lookList);
}

void LSkinReader::ReadSkinElement(const XmlAttributes& attributes)
{
    const auto name = ReadText(attributes, "Name");
    if (!name)
        return;
    SpendDefinition();
    auto skin = MakeRC<LSkinDescriptor>();
    skin->name = *name;
    // A Skin with no context starts a new skin. Its root control takes the font attributes
    // directly and becomes the factory's current skin, and the font translations of any earlier
    // skin are dropped.
    if (m_context == nullptr)
    {
        auto root = MakeRC<LControlDescriptor>();
        root->className = LControlDescriptor::SkinRootClass;
        root->name = m_factory.m_applicationName;
        root->skin = skin;
        Assign(skin->fontName, ReadText(attributes, "FontName"));
        Assign(skin->fontSize, ReadReal(attributes, "FontSize"));
        Assign(skin->fontStyle, ReadIntOrHex(attributes, "FontStyle"));
        m_factory.m_skins.Add(root);
        m_factory.m_currentSkinIndex = m_factory.m_skins.GetCount() - 1;
        m_factory.m_fontTranslations.clear();
        m_context = root.Get();
        m_topLevelSkinRoot = root.Get();
        return;
    }
    // Inside a SubControl the font comes from that SubControl's attributes, translated when a
    // translation is already known for that font name.
    skin->fontInheritsFromParent = m_pendingFont.inheritsFromParent;
    skin->fontSizeIsRelative = m_pendingFont.sizeIsRelative;
    skin->fontName = m_pendingFont.name;
    if (const auto translation = m_factory.m_fontTranslations.find(skin->fontName);
        translation != m_factory.m_fontTranslations.end())
        skin->fontName = translation->second;
    skin->fontSize = m_pendingFont.size;
    skin->fontStyle = m_pendingFont.style;
    // The look list must already be defined under this name; otherwise the skin has none until a
    // later LookList attaches one.
    skin->lookList = FindByName(m_factory.m_lookLists, ReadText(attributes, "LookList"));
    m_context->skin = skin;
}

void LSkinReader::ReadFontTranslation(const XmlAttributes& attributes)
{
    const auto name = ReadText(attributes, "Name");
    const auto translation = ReadText(attributes, "XLat");
    // Only translations for the factory's locale count, and only inside a skin. Of repeated names,
    // the first translation wins.
    if (!name || !translation || m_fontLocale != m_factory.m_locale || m_context == nullptr)
        return;
    SpendDefinition();
    m_factory.m_fontTranslations.emplace(*name, *translation);
    // Also renames the font of a skin read before the translation. With FontName="A" on the
    // current skin, then Name="A" XLat="B", the skin's font becomes "B".
    if (m_context->skin && m_context->skin->fontName == *name)
        m_context->skin->fontName = *translation;
}

void LSkinReader::ReadSubControl(const XmlAttributes& attributes)
{
    const auto className = ReadText(attributes, "Class");
    const auto name = ReadText(attributes, "Name");
    if (!className || !name)
        Throw<std::runtime_error>("Bad Subcontrol Element", StartElementSite);
    if (m_context == nullptr)
        Throw<std::runtime_error>("SubControl outside a skin", StartElementSite);
    SpendDefinition();
    auto descriptor = MakeRC<LControlDescriptor>();
    descriptor->className = *className;
    descriptor->name = *name;
    descriptor->parent = m_context;
    // TabStop and IsVisible are read only for controls below a top-level control.
    descriptor->layout = ReadLayout(attributes, m_context->IsSkinRoot());
    m_context->children.Add(descriptor);

    // Reset per SubControl so one control's font settings never reach the next control's Skin.
    m_pendingFont = PendingFont{};
    Assign(m_pendingFont.inheritsFromParent, ReadBool(attributes, "FontInheritsFromParent"));
    Assign(m_pendingFont.name, ReadText(attributes, "FontName"));
    Assign(m_pendingFont.style, ReadIntOrHex(attributes, "FontStyle"));
    if (const auto size = ReadReal(attributes, "FontSize"))
    {
        m_pendingFont.size = *size;
        // FontSizeIsRelative is read only when FontSize is given.
        Assign(m_pendingFont.sizeIsRelative, ReadBool(attributes, "FontSizeIsRelative"));
    }

    m_context = descriptor.Get();
    // The stack lets EndSubControl sort the right children and climb back to the parent.
    m_openSubControls.push_back(descriptor.Get());
}

void LSkinReader::ReadCreateParam(const XmlAttributes& attributes)
{
    const auto key = ReadText(attributes, "ID");
    if (!key)
        return;
    SpendDefinition();
    m_collectingCreateParam = true;
    m_createParamKey = *key;
    m_text.clear();
}

void LSkinReader::ReadStringTable(const XmlAttributes& attributes)
{
    // A missing ID files the strings under the empty id.
    const StringW id = ReadText(attributes, "ID").value_or(StringW());
    RCPtr<LStringTable>& table = m_factory.m_stringTables[id];
    // Tables with the same id, from this or another document, fill one table; only a new one is
    // counted.
    if (!table)
    {
        SpendDefinition();
        table = new LStringTable;
    }
    m_currentTable = table;
}

void LSkinReader::ReadString(const XmlAttributes& attributes)
{
    // Names the entry that the following Locale elements write to.
    m_currentStringId = ReadText(attributes, "ID").value_or(StringW());
}

void LSkinReader::ReadLocale(const XmlAttributes& attributes)
{
    const auto locale = ReadIntOrHex(attributes, "LCID");
    // Locales other than the factory's are skipped, and their text is never collected.
    if (!locale || *locale != m_factory.m_locale)
        return;
    SpendDefinition();
    ++m_matches;
    if (m_currentTable)
        m_currentTable->Entry(m_currentStringId);
    m_insideMatchingLocale = true;
    m_text.clear();
}

void LSkinReader::EndStringTableElement()
{
    // The text is appended, so two matching Locale elements under one String join their texts.
    if (m_insideMatchingLocale && m_currentTable)
        m_currentTable->Entry(m_currentStringId) += Wide(m_text);
    m_insideMatchingLocale = false;
    m_text.clear();
}

} // namespace Orvo
