// Feeds arbitrary bytes to the value-record reader as a list block and as the block of a C record
// of every kind, as a device library or the host might hand them over. Whatever is read must
// write back to a block that reads the same, through the list layout and through the C record.
#include "fuzz/FuzzRequire.h"
#include "libs/deviceinterface/DeviceValue.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

using DeviceSim::DeviceValue;

namespace
{

using Fuzz::Require;

// Compared as written blocks, so that a NaN read back counts as the same value.
void RequireStableThroughList(const DeviceValue::List& items)
{
    const DeviceValue::Bytes written = DeviceValue::EncodeList(items);
    Require(DeviceValue::EncodeList(DeviceValue::DecodeList(written.data(), written.size())) == written);
}

void RequireStableThroughRecord(const DeviceValue& value)
{
    QUOR_Variant record{};
    Require(value.WriteRecord(record));
    const DeviceValue copy = DeviceValue::ReadRecord(record);
    DeviceValue::FreeRecord(record);
    Require(DeviceValue::EncodeList({copy}) == DeviceValue::EncodeList({value}));
}

void Inspect(const DeviceValue& value, int depth)
{
    Require(depth <= 16);
    if (const std::optional<std::int64_t> integer = value.GetExactInteger())
        Require(value.GetNumber() && static_cast<double>(*integer) == *value.GetNumber());
    if (const DeviceValue::List* items = value.GetItems())
        for (const DeviceValue& item : *items)
            Inspect(item, depth + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const DeviceValue::List items = DeviceValue::DecodeList(data, size);
    // Every element but the last takes at least one byte of the block.
    Require(items.size() <= size);
    for (const DeviceValue& item : items)
        Inspect(item, 0);
    RequireStableThroughList(items);
    RequireStableThroughRecord(DeviceValue::MakeList(items));

    // The first word names the kind of a C record whose block is the rest; an exact-size copy
    // puts a read past the block's end outside the allocation.
    if (size < 4)
        return 0;
    QUOR_Variant record{};
    std::memcpy(&record.kind, data, sizeof record.kind);
    std::vector<std::uint8_t> block(data + 4, data + size);
    if (!block.empty())
        std::memcpy(&record.value, block.data(), std::min(block.size(), sizeof record.value));
    const bool hasBlock = record.kind >= QUOR_KIND_BYTES_REF && record.kind <= QUOR_KIND_LIST;
    if (hasBlock)
    {
        record.value.block = block.empty() ? nullptr : block.data();
        record.size = static_cast<std::uint32_t>(block.size());
    }
    const DeviceValue value = DeviceValue::ReadRecord(record);
    Inspect(value, 0);
    RequireStableThroughRecord(value);
    return 0;
}
