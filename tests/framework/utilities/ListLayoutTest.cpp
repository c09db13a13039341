/*
 * Tests ListLayout, which packs Variants into records. Each record has three 32-bit header words
 * (size, reserved, kind) followed by a payload, and the size counts the header too. The tests
 * build lists, read elements back, round-trip every kind, and feed hand-built broken records.
 * Malformed input must come back as empty values and never cause reads past the block. Header
 * failures make ReadRecord return false and leave the value alone, while payload failures return
 * true and empty it.
 */
#include "framework/utilities/ListLayout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace Orvo
{
namespace
{

// Builds one record from the three header words and the payload. The words are copied in host byte
// order, so size is not checked against the payload length here.
std::vector<std::uint8_t> Record(std::uint32_t size, std::uint32_t reserved, std::uint32_t kind,
                                 const std::vector<std::uint8_t>& payload = {})
{
    // Sized once and filled by copies: GCC 12 at -O3 misreads an insert behind memcpy as out of bounds.
    std::vector<std::uint8_t> bytes(12 + payload.size());
    std::memcpy(bytes.data(), &size, 4);
    std::memcpy(bytes.data() + 4, &reserved, 4);
    std::memcpy(bytes.data() + 8, &kind, 4);
    if (!payload.empty())
        std::memcpy(bytes.data() + 12, payload.data(), payload.size());
    return bytes;
}

// Concatenates records into one block, to test a bad record that follows a good one.
std::vector<std::uint8_t> Join(std::initializer_list<std::vector<std::uint8_t>> parts)
{
    std::vector<std::uint8_t> joined;
    for (const auto& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

TEST(ListLayoutTest, ElementsOfTheDeviceListsReadBack)
{
    const Variant rates = ListLayout::MakeList(
        {Variant(std::int32_t{1}), Variant(std::int32_t{6}), Variant(44100.0), Variant(48000.0)});
    ASSERT_EQ(rates.GetKind(), VariantKind::List);
    EXPECT_EQ(ListLayout::GetCount(rates), 4);
    EXPECT_EQ(ListLayout::GetElement(rates, 0).ToInt32(), 1);
    EXPECT_EQ(ListLayout::GetElement(rates, 1).ToInt32(), 6);
    EXPECT_EQ(ListLayout::GetElement(rates, 3).ToDouble(), 48000.0);
    // An index at or past the count, or a negative one, gives an empty Variant rather than
    // throwing.
    EXPECT_TRUE(ListLayout::GetElement(rates, 4).IsEmpty());
    EXPECT_TRUE(ListLayout::GetElement(rates, -1).IsEmpty());

    // Clock sources: a list of lists of two integers.
    const Variant sources =
        ListLayout::MakeList({ListLayout::MakeList({Variant(std::int32_t{0}), Variant(std::int32_t{10})}),
                              ListLayout::MakeList({Variant(std::int32_t{1}), Variant(std::int32_t{11})})});
    // An element of a list of lists is itself a list Variant, so GetCount and GetElement apply to
    // it again.
    const Variant second = ListLayout::GetElement(sources, 1);
    EXPECT_EQ(ListLayout::GetCount(second), 2);
    EXPECT_EQ(ListLayout::GetElement(second, 1).ToInt32(), 11);
}

TEST(ListLayoutTest, EveryKindSurvivesARoundTrip)
{
    const std::uint8_t bytes[] = {1, 2, 3};
    const Variant values[] = {Variant(),
                              Variant(true),
                              Variant(std::int32_t{-7}),
                              Variant(std::int64_t{1} << 40),
                              Variant(1.5f),
                              Variant(-2.25),
                              Variant(VariantKind::Bytes, bytes, 3),
                              Variant("text"),
                              ListLayout::MakeList({Variant(true)}),
                              Variant(VariantKind::List, nullptr, 0)};
    for (const Variant& value : values)
    {
        std::vector<std::uint8_t> block;
        ListLayout::AppendRecord(block, value);
        // Starting from a non-empty int32 means a read that left the value untouched would fail
        // the kind check.
        Variant read(std::int32_t{99});
        ASSERT_TRUE(ListLayout::ReadRecord(block.data(), block.size(), read));
        EXPECT_EQ(read.GetKind(), value.GetKind());
        std::uint32_t readSize = 0;
        std::uint32_t valueSize = 0;
        const void* readData = read.GetData(readSize);
        const void* valueData = value.GetData(valueSize);
        // Empty values and the empty list have no payload, so only their sizes are compared.
        ASSERT_EQ(readSize, valueSize);
        if (valueSize > 0)
        {
            EXPECT_EQ(std::memcmp(readData, valueData, valueSize), 0);
        }
    }
    // Referenced blocks are written and read as owned bytes.
    std::vector<std::uint8_t> block;
    // ExternalBytes is written as a plain byte payload, so it reads back with the Bytes kind.
    ListLayout::AppendRecord(block, Variant(VariantKind::ExternalBytes, bytes, 3));
    Variant read;
    ASSERT_TRUE(ListLayout::ReadRecord(block.data(), block.size(), read));
    EXPECT_EQ(read.GetKind(), VariantKind::Bytes);
}

TEST(ListLayoutTest, MalformedRecordsReadAsEmptyWithoutReadingPastTheBlock)
{
    struct Case
    {
        const char* what;
        std::vector<std::uint8_t> block;
        std::int32_t count;
        std::int32_t index;
    };
    // The count column shows that a broken record can still be counted while its element reads as
    // empty. In the last case the first record, with size 16, is valid and only the second, which
    // claims 99 bytes, breaks.
    const Case cases[] = {
        {"four bytes hold no element", {12, 0, 0, 0}, 0, 0},
        {"header cut short", {20, 0, 0, 0, 0, 0, 0, 0, 2}, 1, 0},
        {"size past the block", Record(40, 0, 2, {1, 2, 3, 4}), 1, 0},
        {"reserved word set", Record(16, 1, 2, {1, 2, 3, 4}), 1, 0},
        {"unknown kind", Record(16, 0, 11, {1, 2, 3, 4}), 1, 0},
        {"size below the header", Record(4, 0, 2), 1, 0},
        {"size zero", Record(0, 0, 2), 1, 0},
        {"int32 with two bytes", Record(14, 0, 2, {1, 2}), 1, 0},
        {"double with four bytes", Record(16, 0, 5, {1, 2, 3, 4}), 1, 0},
        {"bool with two bytes", Record(14, 0, 1, {1, 1}), 1, 0},
        {"empty kind with payload", Record(13, 0, 0, {1}), 1, 0},
        {"int32 without payload", Record(12, 0, 2), 1, 0},
        {"second record broken", Join({Record(16, 0, 2, {1, 0, 0, 0}), Record(99, 0, 2, {1})}), 2, 1},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        // An exact-size heap copy, so that AddressSanitizer sees any read past the end.
        const std::vector<std::uint8_t> block(test.block);
        EXPECT_EQ(ListLayout::GetCount(block.data(), block.size()), test.count);
        EXPECT_TRUE(ListLayout::GetElement(block.data(), block.size(), test.index).IsEmpty());
    }
}

TEST(ListLayoutTest, HeaderFailuresLeaveTheValueUntouchedPayloadFailuresEmptyIt)
{
    Variant value(std::int32_t{5});
    const std::vector<std::uint8_t> shortBlock{12, 0, 0, 0};
    // Four bytes cannot hold a header, so the read fails before the value is touched.
    EXPECT_FALSE(ListLayout::ReadRecord(shortBlock.data(), shortBlock.size(), value));
    EXPECT_EQ(value.ToInt32(), 5);

    const std::vector<std::uint8_t> badKind = Record(16, 0, 12, {1, 0, 0, 0});
    EXPECT_FALSE(ListLayout::ReadRecord(badKind.data(), badKind.size(), value));
    EXPECT_EQ(value.ToInt32(), 5);

    // Size 14 gives a two-byte payload for an int32 kind; the header is accepted, so the result is
    // true and the value is emptied.
    const std::vector<std::uint8_t> wrongWidth = Record(14, 0, 2, {1, 0});
    EXPECT_TRUE(ListLayout::ReadRecord(wrongWidth.data(), wrongWidth.size(), value));
    EXPECT_TRUE(value.IsEmpty());
}

TEST(ListLayoutTest, TextStopsAtItsZeroOrAtTheRecordEnd)
{
    // Size 15 is the 12-byte header plus three letters with no terminator, so the text ends at the
    // record end.
    const std::vector<std::uint8_t> unterminated = Record(15, 0, 9, {'a', 'b', 'c'});
    Variant value;
    ASSERT_TRUE(ListLayout::ReadRecord(unterminated.data(), unterminated.size(), value));
    EXPECT_STREQ(value.GetText(), "abc");

    // The first zero ends the text, so "c" is dropped.
    const std::vector<std::uint8_t> innerZero = Record(16, 0, 9, {'a', 0, 'c', 0});
    ASSERT_TRUE(ListLayout::ReadRecord(innerZero.data(), innerZero.size(), value));
    EXPECT_STREQ(value.GetText(), "a");
}

TEST(ListLayoutTest, OnlyListsHaveElements)
{
    EXPECT_EQ(ListLayout::GetCount(Variant(std::int32_t{3})), 0);
    EXPECT_TRUE(ListLayout::GetElement(Variant("abc"), 0).IsEmpty());
    // A null block yields no elements even when the given size is non-zero.
    EXPECT_EQ(ListLayout::GetCount(nullptr, 100), 0);
}

} // namespace
} // namespace Orvo
