/*
 * Converts parameter values between the simulator's variant form, the C value records the host
 * exchanges, and the packed list blocks those records point to. A record holds scalars inline and
 * bytes, text and lists in a malloc'd block; WriteRecord fills one, FreeRecord releases it, and
 * ReadRecord copies a foreign record back into a value. Lists are element records laid end to end,
 * built recursively by EncodeList and AppendRecord and read in one pass by DecodeListAt and
 * ReadElement, which turn each malformed element into an empty value and cap the nesting depth.
 */
#include "libs/deviceinterface/DeviceValue.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>

namespace DeviceSim
{

namespace
{

// The host relies on this layout: payload, then size, then kind, 16 bytes in all.
static_assert(sizeof(QUOR_Variant) == 16 && offsetof(QUOR_Variant, size) == 8 &&
              offsetof(QUOR_Variant, kind) == 12);

// Three 4-byte words in front of each list element: its total size including this header, a word
// that must be zero, and its kind.
constexpr size_t RecordHeaderSize = 12;
// Nesting deeper than any real parameter uses; bounds the recursion on hostile blocks.
constexpr int MaxListDepth = 16;

// memcpy permits unaligned offsets inside a block; words are read and written in the host's native
// byte order.
uint32_t ReadWord(const uint8_t* at)
{
    uint32_t word = 0;
    std::memcpy(&word, at, sizeof word);
    return word;
}

void AppendWord(DeviceValue::Bytes& out, uint32_t word)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(&word);
    out.insert(out.end(), bytes, bytes + sizeof word);
}

template <typename T> void AppendScalar(DeviceValue::Bytes& out, T value)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof value);
}

template <typename T> T ReadScalar(const uint8_t* at)
{
    T value{};
    std::memcpy(&value, at, sizeof value);
    return value;
}

// strnlen stops at the first NUL or at size, so a block with no terminator is never read past its
// end.
std::string TextFromBlock(const uint8_t* block, size_t size)
{
    const auto* text = reinterpret_cast<const char*>(block);
    return std::string(text, strnlen(text, size));
}

} // namespace

DeviceValue DeviceValue::Bool(bool value)
{
    return DeviceValue(Data(value));
}
DeviceValue DeviceValue::Int32(int32_t value)
{
    return DeviceValue(Data(value));
}
DeviceValue DeviceValue::Int64(int64_t value)
{
    return DeviceValue(Data(value));
}
DeviceValue DeviceValue::Float(float value)
{
    return DeviceValue(Data(value));
}
DeviceValue DeviceValue::Double(double value)
{
    return DeviceValue(Data(value));
}
DeviceValue DeviceValue::OwnedBytes(Bytes bytes)
{
    return DeviceValue(Data(std::move(bytes)));
}
DeviceValue DeviceValue::Text(std::string text)
{
    return DeviceValue(Data(std::move(text)));
}
DeviceValue DeviceValue::MakeList(List items)
{
    return DeviceValue(Data(std::move(items)));
}

QUOR_Kind DeviceValue::GetKind() const
{
    // The entries must follow the order of the alternatives in Data, since index() picks the kind;
    // the assert checks only their count.
    static constexpr QUOR_Kind Kinds[] = {QUOR_KIND_EMPTY, QUOR_KIND_BOOL,  QUOR_KIND_INT32,
                                          QUOR_KIND_INT64, QUOR_KIND_FLOAT, QUOR_KIND_DOUBLE,
                                          QUOR_KIND_BYTES, QUOR_KIND_TEXT,  QUOR_KIND_LIST};
    static_assert(std::size(Kinds) == std::variant_size_v<Data>);
    return Kinds[m_data.index()];
}

std::optional<int64_t> DeviceValue::GetExactInteger() const
{
    if (const auto* value = std::get_if<int32_t>(&m_data))
        return *value;
    if (const auto* value = std::get_if<int64_t>(&m_data))
        return *value;
    // A double such as 256.0 becomes 256, while 256.5, NaN and infinity (trunc keeps it, but the
    // bound fails) all give nullopt; a bool is not a number and gives nullopt too.
    const std::optional<double> number = GetNumber();
    // The bounds keep the conversion defined; no parameter comes near them.
    if (!number || std::trunc(*number) != *number || std::fabs(*number) > 9.0e15)
        return std::nullopt;
    return static_cast<int64_t>(*number);
}

std::optional<double> DeviceValue::GetNumber() const
{
    if (const auto* value = std::get_if<int32_t>(&m_data))
        return *value;
    if (const auto* value = std::get_if<int64_t>(&m_data))
        return static_cast<double>(*value);
    if (const auto* value = std::get_if<float>(&m_data))
        return *value;
    if (const auto* value = std::get_if<double>(&m_data))
        return *value;
    return std::nullopt;
}

bool DeviceValue::WriteRecord(QUOR_Variant& record) const
{
    // Clearing first means every early return leaves an empty record, and kind is set last, only
    // once the block is in place.
    record = QUOR_Variant{};
    Bytes block;
    // Only the copies that allocate sit in the try, so running out of memory while encoding a
    // nested list also ends in false.
    try
    {
        if (const auto* value = std::get_if<Bytes>(&m_data))
            block = *value;
        else if (const auto* value = std::get_if<std::string>(&m_data))
            block.assign(value->c_str(), value->c_str() + value->size() + 1);
        else if (const auto* value = std::get_if<List>(&m_data))
            block = EncodeList(*value);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }

    if (const auto* value = std::get_if<bool>(&m_data))
        record.value.boolean = *value ? 1 : 0;
    else if (const auto* value = std::get_if<int32_t>(&m_data))
        record.value.int32 = *value;
    else if (const auto* value = std::get_if<int64_t>(&m_data))
        record.value.int64 = *value;
    else if (const auto* value = std::get_if<float>(&m_data))
        record.value.real32 = *value;
    else if (const auto* value = std::get_if<double>(&m_data))
        record.value.real64 = *value;
    else if (!block.empty())
    {
        // The block is allocated with malloc so that whoever receives the record can release it
        // with free, as FreeRecord does.
        void* memory = std::malloc(block.size());
        if (memory == nullptr)
            return false;
        std::memcpy(memory, block.data(), block.size());
        record.value.block = memory;
        record.size = static_cast<uint32_t>(block.size());
    }
    record.kind = GetKind();
    return true;
}

DeviceValue DeviceValue::ReadRecord(const QUOR_Variant& record)
{
    const auto* block = static_cast<const uint8_t*>(record.value.block);
    switch (record.kind)
    {
    case QUOR_KIND_BOOL:
        return Bool(record.value.boolean != 0);
    case QUOR_KIND_INT32:
        return Int32(record.value.int32);
    case QUOR_KIND_INT64:
        return Int64(record.value.int64);
    case QUOR_KIND_FLOAT:
        return Float(record.value.real32);
    case QUOR_KIND_DOUBLE:
        return Double(record.value.real64);
    // Both reference kinds are copied into owned bytes, so the value never points into the
    // caller's memory.
    case QUOR_KIND_BYTES_REF:
    case QUOR_KIND_BYTES_REF2:
    case QUOR_KIND_BYTES:
        if (block == nullptr)
            return OwnedBytes({});
        return OwnedBytes(Bytes(block, block + record.size));
    case QUOR_KIND_TEXT:
        if (block == nullptr)
            return Text({});
        return Text(TextFromBlock(block, record.size));
    case QUOR_KIND_LIST:
        if (block == nullptr)
            return MakeList({});
        return MakeList(DecodeList(block, record.size));
    // Unknown kinds, and the empty kind itself, read as an empty value.
    default:
        return {};
    }
}

void DeviceValue::FreeRecord(QUOR_Variant& record)
{
    // These are the kinds for which WriteRecord allocates; records of any other kind, the two
    // reference kinds included, are only cleared.
    if (record.kind == QUOR_KIND_BYTES || record.kind == QUOR_KIND_TEXT || record.kind == QUOR_KIND_LIST)
        std::free(record.value.block);
    record = QUOR_Variant{};
}

DeviceValue::Bytes DeviceValue::EncodeList(const List& items)
{
    Bytes out;
    for (const DeviceValue& item : items)
        item.AppendRecord(out);
    return out;
}

void DeviceValue::AppendRecord(Bytes& out) const
{
    Bytes payload;
    if (const auto* value = std::get_if<bool>(&m_data))
        payload.push_back(*value ? 1 : 0);
    else if (const auto* value = std::get_if<int32_t>(&m_data))
        AppendScalar(payload, *value);
    else if (const auto* value = std::get_if<int64_t>(&m_data))
        AppendScalar(payload, *value);
    else if (const auto* value = std::get_if<float>(&m_data))
        AppendScalar(payload, *value);
    else if (const auto* value = std::get_if<double>(&m_data))
        AppendScalar(payload, *value);
    else if (const auto* value = std::get_if<Bytes>(&m_data))
        payload = *value;
    else if (const auto* value = std::get_if<std::string>(&m_data))
        payload.assign(value->c_str(), value->c_str() + value->size() + 1);
    else if (const auto* value = std::get_if<List>(&m_data))
        payload = EncodeList(*value);

    // Int32(7) gives size word 16, then 0, then its kind, then its four bytes; Text("ab") gives
    // size 15 and three payload bytes.
    AppendWord(out, static_cast<uint32_t>(RecordHeaderSize + payload.size()));
    AppendWord(out, 0);
    AppendWord(out, GetKind());
    out.insert(out.end(), payload.begin(), payload.end());
}

DeviceValue::List DeviceValue::DecodeList(const uint8_t* block, size_t size)
{
    return DecodeListAt(block, size, 0);
}

DeviceValue::List DeviceValue::DecodeListAt(const uint8_t* block, size_t size, int depth)
{
    // One pass over the records: stepping from the start for every element would make a long
    // hostile block quadratic.
    List items;
    size_t offset = 0;
    while (offset + 4 < size)
    {
        const uint32_t recordSize = ReadWord(block + offset);
        // The element gets the rest of the block as its bound, so ReadElement can reject a size
        // word that runs past the end.
        items.push_back(ReadElement(block + offset, size - offset, depth));
        // A zero size would step in place forever; nothing after it can be located.
        if (recordSize == 0)
            break;
        offset += recordSize;
    }
    return items;
}

DeviceValue DeviceValue::ReadElement(const uint8_t* record, size_t available, int depth)
{
    if (available < RecordHeaderSize)
        return {};
    const uint32_t recordSize = ReadWord(record);
    const uint32_t reserved = ReadWord(record + 4);
    const uint32_t kind = ReadWord(record + 8);
    // A kind above QUOR_KIND_LIST, a nonzero reserved word or a size smaller than the header or
    // larger than what remains makes the element empty; the caller still steps by the size it
    // read.
    if (recordSize < RecordHeaderSize || recordSize > available || reserved != 0 || kind > QUOR_KIND_LIST)
        return {};

    const uint8_t* payload = record + RecordHeaderSize;
    const size_t payloadSize = recordSize - RecordHeaderSize;
    if (payloadSize == 0)
        return kind == QUOR_KIND_LIST ? MakeList({}) : DeviceValue();

    switch (kind)
    {
    case QUOR_KIND_BOOL:
        // Each scalar kind needs its exact width; a 3-byte int32, for instance, reads as empty.
        return payloadSize == 1 ? Bool(payload[0] != 0) : DeviceValue();
    case QUOR_KIND_INT32:
        return payloadSize == 4 ? Int32(ReadScalar<int32_t>(payload)) : DeviceValue();
    case QUOR_KIND_FLOAT:
        return payloadSize == 4 ? Float(ReadScalar<float>(payload)) : DeviceValue();
    case QUOR_KIND_INT64:
        return payloadSize == 8 ? Int64(ReadScalar<int64_t>(payload)) : DeviceValue();
    case QUOR_KIND_DOUBLE:
        return payloadSize == 8 ? Double(ReadScalar<double>(payload)) : DeviceValue();
    case QUOR_KIND_BYTES_REF:
    case QUOR_KIND_BYTES_REF2:
    case QUOR_KIND_BYTES:
        return OwnedBytes(Bytes(payload, payload + payloadSize));
    case QUOR_KIND_TEXT:
        return Text(TextFromBlock(payload, payloadSize));
    case QUOR_KIND_LIST:
        // DecodeList starts at depth 0, so lists nested up to fifteen levels below it are decoded
        // and the sixteenth reads as empty.
        if (depth + 1 >= MaxListDepth)
            return {};
        return MakeList(DecodeListAt(payload, payloadSize, depth + 1));
    default:
        return {};
    }
}

} // namespace DeviceSim
