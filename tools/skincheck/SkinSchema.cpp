/*
 * Holds the schema as constexpr tables: each Element pairs a name with a span over one of the
 * attribute arrays, and each Attribute gives a name, a value type and whether it is required.
 * GetElements picks the table for a document kind. FindElement and FindAttribute search those
 * tables linearly, comparing names exactly and case-sensitively. The spans and pointers they
 * return refer to static arrays, so they stay valid for the whole run.
 */
#include "tools/skincheck/SkinSchema.h"

namespace Orvo::SkinSchema
{

namespace
{

using enum ValueType;

// Shared by the Application element of both document kinds.
constexpr Attribute NameOnly[] = {{"Name", Text, true}};

// A colorizer needs its name, fill type and main colour; the gradient end colour and the gradient
// coordinates are optional.
constexpr Attribute ColorizerAttributes[] = {
    {"Name", Text, true},
    {"ColorType", ColorType, true},
    {"Color", Color, true},
    {"GradientEndColor", Color, false},
    {"GradientStartX", Real, false},
    {"GradientStartY", Real, false},
    {"GradientEndX", Real, false},
    {"GradientEndY", Real, false},
};

// Size and resize type are required, while image, colorizer and mask settings are all optional.
constexpr Attribute PartAttributes[] = {
    {"Name", Text, true},
    {"Width", IntOrHex, true},
    {"Height", IntOrHex, true},
    {"ResizeType", ResizeType, true},
    {"ImageFile", Text, false},
    {"ImageLocX", IntOrHex, false},
    {"ImageLocY", IntOrHex, false},
    {"ColorizerName", Text, false},
    {"ColorizerAlphaMod", Real, false},
    {"ColorizerMaskFile", Text, false},
    {"MaskLocX", IntOrHex, false},
    {"MaskLocY", IntOrHex, false},
};

// A look definition inside Looks takes only Name; a look-list entry also needs Index.
constexpr Attribute LookAttributes[] = {{"Name", Text, true}, {"Index", Int, false}};

// A client part needs all four offsets, whereas a non-client part below may give any of its
// offsets and sizes or none.
constexpr Attribute ClientPartAttributes[] = {
    {"Name", Text, true},
    {"OffsetLeft", IntOrHex, true},
    {"OffsetTop", IntOrHex, true},
    {"OffsetRight", IntOrHex, true},
    {"OffsetBottom", IntOrHex, true},
};

constexpr Attribute NonClientPartAttributes[] = {
    {"Name", Text, true},
    {"OffsetLeft", IntOrHex, false},
    {"OffsetTop", IntOrHex, false},
    {"OffsetRight", IntOrHex, false},
    {"OffsetBottom", IntOrHex, false},
    {"Width", IntOrHex, false},
    {"Height", IntOrHex, false},
};

// All eleven placement attributes are required and there is no Name, so a TextProperties element
// lacking any one of them is reported by CheckRequired.
constexpr Attribute TextPropertiesAttributes[] = {
    {"TextLeftRel", Real, true},      {"TextLeftAbs", IntOrHex, true},    {"TextRightRel", Real, true},
    {"TextRightAbs", IntOrHex, true}, {"TextHAlign", Real, true},         {"TextTopRel", Real, true},
    {"TextTopAbs", IntOrHex, true},   {"TextBottomRel", Real, true},      {"TextBottomAbs", IntOrHex, true},
    {"TextVAlign", Real, true},       {"TextForegroundPart", Text, true},
};

constexpr Attribute LookListAttributes[] = {{"Name", Text, true}, {"NumLooks", IntOrHex, true}};

// A top-level skin takes the font attributes, a control's skin its look list.
constexpr Attribute SkinAttributes[] = {
    {"Name", Text, true},           {"FontName", Text, false}, {"FontSize", Real, false},
    {"FontStyle", IntOrHex, false}, {"LookList", Text, false},
};

// Used by FontLocale in skins and by Locale in string tables.
constexpr Attribute LcidAttribute[] = {{"LCID", IntOrHex, true}};

constexpr Attribute FontXLatAttributes[] = {{"Name", Text, true}, {"XLat", Text, true}};

// Class and Name are the only required attributes; each axis has its own position, size, minimum
// and maximum set, and the *ToControl entries are references that CheckValue leaves unchecked.
constexpr Attribute SubControlAttributes[] = {
    {"Class", Text, true},
    {"Name", Text, true},
    {"ClipToParent", Bool, false},
    {"Z_Order", Int, false},
    {"TabStop", Int, false},
    {"LayoutOrder", IntOrHex, false},
    {"IsVisible", Bool, false},
    {"XIsDocked", Bool, false},
    {"YIsDocked", Bool, false},
    {"XPlacementAnchor", Real, false},
    {"YPlacementAnchor", Real, false},
    {"XPositionToControl", PositionReference, false},
    {"YPositionToControl", PositionReference, false},
    {"XPositionRel", Real, false},
    {"YPositionRel", Real, false},
    {"XPositionAbs", Int, false},
    {"YPositionAbs", Int, false},
    {"XSizeToControl", SizeReference, false},
    {"YSizeToControl", SizeReference, false},
    {"XSizeRel", Real, false},
    {"YSizeRel", Real, false},
    {"XSizeAbs", Int, false},
    {"YSizeAbs", Int, false},
    {"XMinSizeToControl", LimitReference, false},
    {"YMinSizeToControl", LimitReference, false},
    {"XMinSizeRel", Real, false},
    {"YMinSizeRel", Real, false},
    {"XMinSizeAbs", Int, false},
    {"YMinSizeAbs", Int, false},
    {"XMaxSizeToControl", LimitReference, false},
    {"YMaxSizeToControl", LimitReference, false},
    {"XMaxSizeRel", Real, false},
    {"YMaxSizeRel", Real, false},
    {"XMaxSizeAbs", Int, false},
    {"YMaxSizeAbs", Int, false},
    {"TextDecoration", Text, false},
    {"TextOverflowXType", TextOverflowX, false},
    {"TextOverflowYType", TextOverflowY, false},
    {"FontInheritsFromParent", Bool, false},
    {"FontSizeIsRelative", Bool, false},
    {"FontName", Text, false},
    {"FontSize", Real, false},
    {"FontStyle", IntOrHex, false},
};

// Also used by String in string tables.
constexpr Attribute IdRequired[] = {{"ID", Text, true}};

// A StringTable without ID is the table of the empty identifier.
constexpr Attribute IdOptional[] = {{"ID", Text, false}};

// An entry with {} takes no attributes, so CheckElement reports any attribute placed on a
// container such as Parts or Skins.
constexpr Element SkinElements[] = {
    {"Application", NameOnly},
    {"Colorizers", {}},
    {"Colorizer", ColorizerAttributes},
    {"Parts", {}},
    {"Part", PartAttributes},
    {"Looks", {}},
    {"Look", LookAttributes},
    {"ClientPart", ClientPartAttributes},
    {"NonClientParts", {}},
    {"NonClientPart", NonClientPartAttributes},
    {"TextProperties", TextPropertiesAttributes},
    {"LookLists", {}},
    {"LookList", LookListAttributes},
    {"Skins", {}},
    {"Skin", SkinAttributes},
    {"FontLocale", LcidAttribute},
    {"FontXLat", FontXLatAttributes},
    {"SubControl", SubControlAttributes},
    {"CreateParamList", {}},
    {"CreateParam", IdRequired},
};

// Application has an entry in both tables, so FindElement finds it for either kind.
constexpr Element StringTableElements[] = {
    {"Application", NameOnly},
    {"StringTable", IdOptional},
    {"String", IdRequired},
    {"Locale", LcidAttribute},
};

} // namespace

std::span<const Element> GetElements(DocumentKind kind)
{
    // Any kind other than Skin gets the string-table elements.
    if (kind == DocumentKind::Skin)
        return SkinElements;
    return StringTableElements;
}

const Element* FindElement(DocumentKind kind, std::string_view name)
{
    // Returns the first entry with exactly this name; a different case, such as "part" for "Part",
    // gives null.
    for (const Element& element : GetElements(kind))
        if (element.name == name)
            return &element;
    return nullptr;
}

const Attribute* FindAttribute(const Element& element, std::string_view name)
{
    // Searches only this element's own span, so an element with no attributes finds nothing and
    // returns null.
    for (const Attribute& attribute : element.attributes)
        if (attribute.name == name)
            return &attribute;
    return nullptr;
}

} // namespace Orvo::SkinSchema
