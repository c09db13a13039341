#pragma once

#include "framework/objectbase/Variant.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace Orvo
{

// The byte layout of list values (kind List) and of single serialized values: element records
// {uint32 record size including the 12-byte header, uint32 0, uint32 kind, payload} back to back.
// The device library produces lists in this layout and binary registry values hold one record.
// Decoding trusts nothing in the bytes: it never reads outside the given block and never loops on
// a record that does not advance. Stateless; callable from any thread.
class ListLayout
{
public:
    static constexpr std::uint32_t HeaderSize = 12;

    // The number of element records in a list block.
    static std::int32_t GetCount(const void* block, std::size_t size);
    static std::int32_t GetCount(const Variant& list);

    // Element `index` of a list block; an empty value for an index out of range or a malformed record.
    static Variant GetElement(const void* block, std::size_t size, std::int32_t index);
    static Variant GetElement(const Variant& list, std::int32_t index);

    // Decodes the record at the start of `bytes`. False, with `value` untouched, when the header is
    // not a record's (too short, a size past the bytes, a non-zero reserved word, an unknown kind);
    // a sound header whose payload does not fit its kind yields an empty value.
    static bool ReadRecord(const void* bytes, std::size_t size, Variant& value);

    // Appends the record of `value` to `block`; external blocks are written as owned bytes.
    static void AppendRecord(std::vector<std::uint8_t>& block, const Variant& value);
    // A List variant holding the given elements.
    static Variant MakeList(std::initializer_list<Variant> elements);
};

} // namespace Orvo
