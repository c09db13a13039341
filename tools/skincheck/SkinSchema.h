#pragma once

#include <span>
#include <string_view>

// The elements of skin and string-table documents and the attributes each takes, with the type
// of every value, as the skin reader interprets them. The skin checker compares documents with
// it; the reader itself needs no schema, since it ignores whatever it does not know.
namespace Orvo::SkinSchema
{

enum class ValueType
{
    Text,
    Bool,
    Int,
    IntOrHex,
    Real,
    Color,
    ColorType,
    ResizeType,
    // A keyword, or the name of a sibling.
    PositionReference,
    SizeReference,
    // "Self", or the name of a control.
    LimitReference,
    TextOverflowX,
    TextOverflowY,
};

struct Attribute
{
    std::string_view name;
    ValueType type;
    // Without it the element has no effect.
    bool required;
};

struct Element
{
    std::string_view name;
    std::span<const Attribute> attributes;
};

enum class DocumentKind
{
    Skin,
    StringTable,
};

std::span<const Element> GetElements(DocumentKind kind);
// Null for an element the documents of that kind do not have.
const Element* FindElement(DocumentKind kind, std::string_view name);
const Attribute* FindAttribute(const Element& element, std::string_view name);

} // namespace Orvo::SkinSchema
