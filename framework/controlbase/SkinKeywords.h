#pragma once

#include "framework/controlbase/LColorizer.h"
#include "framework/controlbase/LLayoutDescriptor.h"
#include "framework/controlbase/LVisualPartDescriptor.h"

#include <cstddef>
#include <optional>
#include <string_view>

// The keywords of skin attributes with the value each stands for. The skin reader converts with
// these tables and the skin checker names their keywords when a value is none of them, so a
// keyword is added in one place.
namespace Orvo::SkinKeywords
{

template <class T> struct Keyword
{
    std::string_view text;
    T value;
};

// Keywords compare exactly and case-sensitively; nothing when text is none of them.
template <class T, std::size_t N> std::optional<T> Find(const Keyword<T> (&table)[N], std::string_view text)
{
    for (const Keyword<T>& keyword : table)
        if (keyword.text == text)
            return keyword.value;
    return std::nullopt;
}

// Any other ColorType is a solid colour.
inline constexpr Keyword<LColorizer::Kind> ColorTypes[] = {
    {"SolidFill", LColorizer::Kind::Solid},
    {"LinearGradient", LColorizer::Kind::LinearGradient},
    {"RadialGradient", LColorizer::Kind::RadialGradient},
};

// Any other ResizeType stretches.
inline constexpr Keyword<LVisualPartDescriptor::ResizeType> ResizeTypes[] = {
    {"Stretch", LVisualPartDescriptor::ResizeType::Stretch},
    {"Tile", LVisualPartDescriptor::ResizeType::Tile},
    {"Center", LVisualPartDescriptor::ResizeType::Center},
};

// Any other XPositionToControl or YPositionToControl names a sibling.
inline constexpr Keyword<PositionReference> PositionReferences[] = {
    {"Parent", PositionReference::ParentFrame},
    {"Screen", PositionReference::ParentFrame},
    {"Client", PositionReference::ClientArea},
    {"Active Window", PositionReference::ClientArea},
};

// Any other XSizeToControl or YSizeToControl names a sibling.
inline constexpr Keyword<SizeReference> SizeReferences[] = {
    {"Parent", SizeReference::ParentFrame}, {"Screen", SizeReference::ParentFrame},
    {"Client", SizeReference::ClientArea},  {"Active Window", SizeReference::ClientArea},
    {"Self", SizeReference::Self},
};

// Minimum and maximum sizes refer to the control itself or, by any other text, to a named control.
inline constexpr Keyword<bool> LimitReferences[] = {
    {"Self", false},
};

// Any other value leaves the default (Clip).
inline constexpr Keyword<LLayoutDescriptor::TextOverflow> TextOverflowsX[] = {
    {"Clip", LLayoutDescriptor::TextOverflow::Clip},
    {"Expand", LLayoutDescriptor::TextOverflow::Expand},
    {"Wrap", LLayoutDescriptor::TextOverflow::Wrap},
};

// Text does not wrap vertically: "Wrap" leaves the default like any other value.
inline constexpr Keyword<LLayoutDescriptor::TextOverflow> TextOverflowsY[] = {
    {"Clip", LLayoutDescriptor::TextOverflow::Clip},
    {"Expand", LLayoutDescriptor::TextOverflow::Expand},
};

} // namespace Orvo::SkinKeywords
