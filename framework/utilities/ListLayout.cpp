/*
 * Encodes and decodes the record layout declared in ListLayout.h. Counting walks the records by
 * their size words. GetElement counts first, then walks again to the record's offset and hands it
 * to ReadRecord, which checks the header and passes the payload to ReadPayload to build a Variant
 * of the recorded kind. AppendRecord and MakeList run the other way, writing the header words in
 * host byte order followed by the value's data bytes.
 */
#include "framework/utilities/ListLayout.h"

#include <cstring>
#include <string>

namespace Orvo
{

namespace
{

std::uint32_t ReadWord(const std::uint8_t* bytes)
{
    // memcpy rather than a pointer cast, because a record inside a block need not start on a
    // 4-byte boundary.
    std::uint32_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

void WriteWord(std::vector<std::uint8_t>& block, std::uint32_t word)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&word);
    block.insert(block.end(), bytes, bytes + sizeof word);
}

template <class Number> Variant ReadNumber(const std::uint8_t* payload, std::size_t size)
{
    // A payload that is not exactly the number's size, for example 3 bytes for an Int32, gives an
    // empty value instead of a partial read.
    if (size != sizeof(Number))
        return Variant();
    Number number;
    std::memcpy(&number, payload, sizeof number);
    return Variant(number);
}

Variant ReadPayload(VariantKind kind, const std::uint8_t* payload, std::uint32_t size)
{
    // An empty payload gives an empty list for kind List and an empty value for every other kind.
    if (size == 0)
        return kind == VariantKind::List ? Variant(VariantKind::List, nullptr, 0) : Variant();
    switch (kind)
    {
    case VariantKind::Bool:
        return size == 1 ? Variant(payload[0] != 0) : Variant();
    case VariantKind::Int32:
        return ReadNumber<std::int32_t>(payload, size);
    case VariantKind::Int64:
        return ReadNumber<std::int64_t>(payload, size);
    case VariantKind::Float:
        return ReadNumber<float>(payload, size);
    case VariantKind::Double:
        return ReadNumber<double>(payload, size);
    // External kinds come back as Bytes, matching how AppendRecord writes them.
    case VariantKind::ExternalBytes:
    case VariantKind::ExternalBlock:
    case VariantKind::Bytes:
        return Variant(VariantKind::Bytes, payload, size);
    case VariantKind::Text:
    {
        // The terminating zero is expected but not trusted.
        const auto* text = reinterpret_cast<const char*>(payload);
        // strnlen stops at the payload's end, so a text without a zero takes all size bytes.
        return Variant(std::string(text, strnlen(text, size)).c_str());
    }
    case VariantKind::List:
        return Variant(VariantKind::List, payload, size);
    default:
        return Variant();
    }
}

// The offset of record `index`, or `size` when the records end before it.
std::size_t RecordOffset(const std::uint8_t* bytes, std::size_t size, std::int32_t index)
{
    std::size_t offset = 0;
    for (std::int32_t i = 0; i < index; ++i)
    {
        const std::uint32_t recordSize = ReadWord(bytes + offset);
        // Same stop rules as GetCount: a size word below the header or past the block ends the
        // walk, and so does a record that leaves fewer than five bytes after it.
        if (recordSize < ListLayout::HeaderSize || recordSize > size - offset)
            return size;
        offset += recordSize;
        if (offset + sizeof(std::uint32_t) >= size)
            return size;
    }
    return offset;
}

} // namespace

std::int32_t ListLayout::GetCount(const void* block, std::size_t size)
{
    const auto* bytes = static_cast<const std::uint8_t*>(block);
    if (bytes == nullptr)
        return 0;
    std::int32_t count = 0;
    // A record is only started when more than four bytes remain. For two 16-byte records in 32
    // bytes, offsets 0 and 16 are counted and offset 32 ends the loop, giving 2.
    for (std::size_t offset = 0; offset + sizeof(std::uint32_t) < size;)
    {
        ++count;
        const std::uint32_t recordSize = ReadWord(bytes + offset);
        // A record that cannot be stepped over ends the list: it still counts, and reads as empty.
        if (recordSize < HeaderSize || recordSize > size - offset)
            break;
        offset += recordSize;
    }
    return count;
}

std::int32_t ListLayout::GetCount(const Variant& list)
{
    if (list.GetKind() != VariantKind::List)
        return 0;
    std::uint32_t size = 0;
    const void* block = list.GetData(size);
    return GetCount(block, size);
}

Variant ListLayout::GetElement(const void* block, std::size_t size, std::int32_t index)
{
    Variant element;
    // Counting first rejects indexes past the end. For a record that was counted but has a bad
    // header, ReadRecord fails and element stays empty.
    if (index < 0 || index >= GetCount(block, size))
        return element;
    const auto* bytes = static_cast<const std::uint8_t*>(block);
    const std::size_t offset = RecordOffset(bytes, size, index);
    if (offset < size)
        ReadRecord(bytes + offset, size - offset, element);
    return element;
}

Variant ListLayout::GetElement(const Variant& list, std::int32_t index)
{
    if (list.GetKind() != VariantKind::List)
        return Variant();
    std::uint32_t size = 0;
    const void* block = list.GetData(size);
    return GetElement(block, size, index);
}

bool ListLayout::ReadRecord(const void* record, std::size_t size, Variant& value)
{
    const auto* bytes = static_cast<const std::uint8_t*>(record);
    if (bytes == nullptr || size < HeaderSize)
        return false;
    const std::uint32_t recordSize = ReadWord(bytes);
    const std::uint32_t reserved = ReadWord(bytes + 4);
    const std::uint32_t kind = ReadWord(bytes + 8);
    if (recordSize < HeaderSize || recordSize > size || reserved != 0 ||
        kind > static_cast<std::uint32_t>(VariantKind::List))
        return false;
    // The payload is recordSize - HeaderSize bytes, which stays inside the given bytes because
    // recordSize was checked against size.
    value = ReadPayload(static_cast<VariantKind>(kind), bytes + HeaderSize, recordSize - HeaderSize);
    return true;
}

void ListLayout::AppendRecord(std::vector<std::uint8_t>& block, const Variant& value)
{
    VariantKind kind = value.GetKind();
    if (kind == VariantKind::ExternalBytes || kind == VariantKind::ExternalBlock)
        kind = VariantKind::Bytes;
    std::uint32_t size = 0;
    const void* data = value.GetData(size);
    // The size word counts the 12 header bytes too, so a 5-byte payload gives 17.
    WriteWord(block, HeaderSize + size);
    WriteWord(block, 0);
    WriteWord(block, static_cast<std::uint32_t>(kind));
    if (size > 0)
    {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        block.insert(block.end(), bytes, bytes + size);
    }
}

Variant ListLayout::MakeList(std::initializer_list<Variant> elements)
{
    std::vector<std::uint8_t> block;
    for (const Variant& element : elements)
        AppendRecord(block, element);
    // An empty initializer list gives a List with a zero-size block.
    return Variant(VariantKind::List, block.data(), static_cast<std::uint32_t>(block.size()));
}

} // namespace Orvo
