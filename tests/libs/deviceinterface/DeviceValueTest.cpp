/*
 * Tests DeviceValue's list encoding. Each element is a record with a 12-byte header of three
 * 32-bit words (total size including the header, a reserved word that must be zero, and the kind),
 * followed by the payload. Elements are packed back to back. The tests check that every kind
 * round-trips, including through the C QUOR_Variant record. They also check that malformed records
 * decode to empty values, that reading stops at the block end or at a zero size, that deep nesting
 * is cut off, and that numbers convert to integers only when exact.
 */
#include "libs/deviceinterface/DeviceValue.h"

#include <gtest/gtest.h>

#include <cstring>

using DeviceSim::DeviceValue;

namespace
{

// Builds one raw record with the given header words and payload, in host byte order, so tests can
// forge headers that lie.
DeviceValue::Bytes Record(uint32_t size, uint32_t reserved, uint32_t kind, DeviceValue::Bytes payload = {})
{
    // Sized once and filled by copies: GCC 12 at -O3 misreads an insert behind memcpy as out of bounds.
    DeviceValue::Bytes out(12 + payload.size());
    std::memcpy(out.data(), &size, 4);
    std::memcpy(out.data() + 4, &reserved, 4);
    std::memcpy(out.data() + 8, &kind, 4);
    if (!payload.empty())
        std::memcpy(out.data() + 12, payload.data(), payload.size());
    return out;
}

// DecodeList walks a flat block of records.
DeviceValue::List Decode(const DeviceValue::Bytes& block)
{
    return DeviceValue::DecodeList(block.data(), block.size());
}

} // namespace

TEST(DeviceValueTest, ListsSurviveTheRecordLayoutAndTheCRecord)
{
    // The list covers every kind, including an empty value, an empty list and a nested list, so
    // one round trip checks them all.
    const DeviceValue value = DeviceValue::MakeList({
        DeviceValue::Int32(-7),
        DeviceValue::Double(44100.0),
        DeviceValue::Bool(true),
        DeviceValue::Int64(1LL << 40),
        DeviceValue::Float(1.5f),
        DeviceValue::Text("Word Clock"),
        DeviceValue::OwnedBytes({1, 2, 3}),
        DeviceValue(),
        DeviceValue::MakeList({}),
        DeviceValue::MakeList({DeviceValue::Int32(0x73706466), DeviceValue::Int32(2)}),
    });
    QUOR_Variant record{};
    // WriteRecord fills the C record; FreeRecord releases what it allocated and resets the kind to
    // empty.
    ASSERT_TRUE(value.WriteRecord(record));
    EXPECT_EQ(record.kind, QUOR_KIND_LIST);
    EXPECT_EQ(DeviceValue::ReadRecord(record), value);
    DeviceValue::FreeRecord(record);
    EXPECT_EQ(record.kind, QUOR_KIND_EMPTY);
}

TEST(DeviceValueTest, ElementRecordsAreTightlyPacked)
{
    const DeviceValue::Bytes block =
        DeviceValue::EncodeList({DeviceValue::Int32(32), DeviceValue::Double(2.0), DeviceValue::Bool(false)});
    // An Int32 record is 12 + 4 bytes, a Double 12 + 8 and a Bool 12 + 1, with no padding between
    // them, for 49 bytes in all.
    ASSERT_EQ(block.size(), 16u + 20u + 13u);
    uint32_t word = 0;
    std::memcpy(&word, block.data(), 4);
    EXPECT_EQ(word, 16u);
    // Offset 16 + 8 is the kind word of the second record, which follows the 16-byte first record
    // directly.
    std::memcpy(&word, block.data() + 16 + 8, 4);
    EXPECT_EQ(word, static_cast<uint32_t>(QUOR_KIND_DOUBLE));
}

TEST(DeviceValueTest, MalformedElementsReadAsEmpty)
{
    const DeviceValue::Bytes four = {4, 0, 0, 0};
    struct Case
    {
        const char* name;
        DeviceValue::Bytes element;
        DeviceValue expected;
    };
    // Each case is one record whose first decoded element is checked.
    const Case cases[] = {
        {"reserved field set", Record(16, 1, QUOR_KIND_INT32, four), DeviceValue()},
        {"kind past the list kind", Record(16, 0, 11, four), DeviceValue()},
        {"size below the header", Record(8, 0, QUOR_KIND_INT32, four), DeviceValue()},
        {"bool with four bytes", Record(16, 0, QUOR_KIND_BOOL, four), DeviceValue()},
        {"double with four bytes", Record(16, 0, QUOR_KIND_DOUBLE, four), DeviceValue()},
        {"integer without payload", Record(12, 0, QUOR_KIND_INT32), DeviceValue()},
        {"empty kind with payload", Record(16, 0, QUOR_KIND_EMPTY, four), DeviceValue()},
        {"header-only list", Record(12, 0, QUOR_KIND_LIST), DeviceValue::MakeList({})},
        {"referenced bytes become owned", Record(16, 0, QUOR_KIND_BYTES_REF, four),
         DeviceValue::OwnedBytes(four)},
        {"well-formed integer", Record(16, 0, QUOR_KIND_INT32, four), DeviceValue::Int32(4)},
    };
    for (const Case& c : cases)
    {
        // Records are located by the sizes they claim, so a lying size may make more elements.
        const DeviceValue::List items = Decode(c.element);
        ASSERT_FALSE(items.empty()) << c.name;
        EXPECT_EQ(items[0], c.expected) << c.name;
    }
}

TEST(DeviceValueTest, CountingStopsAtTheBlockEndAndAtZeroSizes)
{
    // Four bytes are shorter than any header, so they yield no elements.
    EXPECT_TRUE(Decode({1, 2, 3, 4}).empty());
    // A record claiming more than is left is one empty element, and nothing follows it.
    EXPECT_EQ(Decode(Record(400, 0, QUOR_KIND_INT32, {1, 0, 0, 0})), DeviceValue::List{DeviceValue()});
    // A zero size would never advance; it ends the list instead of hanging the reader.
    DeviceValue::Bytes zero = Record(0, 0, QUOR_KIND_INT32, {1, 0, 0, 0});
    // This well-formed record after the zero-size one must not be read.
    const DeviceValue::Bytes next = Record(16, 0, QUOR_KIND_INT32, {2, 0, 0, 0});
    zero.insert(zero.end(), next.begin(), next.end());
    EXPECT_EQ(Decode(zero), DeviceValue::List{DeviceValue()});
}

TEST(DeviceValueTest, DeepNestingIsCutOffInsteadOfExhaustingTheStack)
{
    // A hostile block: lists nested a hundred thousand deep around one integer.
    constexpr uint32_t Levels = 100000;
    DeviceValue::Bytes block;
    for (uint32_t level = Levels; level > 0; --level)
    {
        // Each list header claims its own 12 bytes, the headers inside it, and the 16-byte
        // integer. For the innermost list, level 1, that is 12 + 16 = 28 = 16 + 12 * 1.
        const DeviceValue::Bytes header = Record(16 + 12 * level, 0, QUOR_KIND_LIST);
        block.insert(block.end(), header.begin(), header.end());
    }
    const DeviceValue::Bytes innermost = Record(16, 0, QUOR_KIND_INT32, {1, 0, 0, 0});
    block.insert(block.end(), innermost.begin(), innermost.end());

    const DeviceValue::List items = Decode(block);
    // The outermost list still decodes as one list element; only the depth beyond the cut-off is
    // dropped.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].GetKind(), QUOR_KIND_LIST);
}

TEST(DeviceValueTest, NumbersConvertOnlyWhenExact)
{
    // GetExactInteger gives a value only for integer kinds and for doubles with no fraction that
    // fit. 1e300 is too large. GetNumber refuses Bool and Text, even when the text spells a
    // number.
    EXPECT_EQ(DeviceValue::Double(256.0).GetExactInteger(), 256);
    EXPECT_EQ(DeviceValue::Int64(-3).GetExactInteger(), -3);
    EXPECT_FALSE(DeviceValue::Double(256.5).GetExactInteger());
    EXPECT_FALSE(DeviceValue::Double(1e300).GetExactInteger());
    EXPECT_FALSE(DeviceValue::Bool(true).GetNumber());
    EXPECT_FALSE(DeviceValue::Text("48000").GetNumber());
    EXPECT_EQ(DeviceValue::Int32(48000).GetNumber(), 48000.0);
}

TEST(DeviceValueTest, RecordsWithoutBlocksReadSafely)
{
    QUOR_Variant record{};
    // No block is attached, so a list kind with a claimed size of 100 must read as an empty list
    // and not dereference anything.
    record.kind = QUOR_KIND_LIST;
    record.size = 100;
    EXPECT_EQ(DeviceValue::ReadRecord(record), DeviceValue::MakeList({}));
    // An unknown kind reads as empty.
    record.kind = 77;
    EXPECT_TRUE(DeviceValue::ReadRecord(record).IsEmpty());
    const char text[] = "abc\0def";
    record.kind = QUOR_KIND_TEXT;
    record.value.block = const_cast<char*>(text);
    record.size = sizeof text;
    // Text is cut at the first NUL, so "abc\0def" reads as "abc".
    EXPECT_EQ(DeviceValue::ReadRecord(record), DeviceValue::Text("abc"));
}
