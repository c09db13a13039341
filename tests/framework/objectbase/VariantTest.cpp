/*
 * Checks Variant's conversions between kinds and what GetData and GetRawData report for each kind.
 * It also covers the ownership rules for owned and external blocks, and that only block kinds may
 * be built from a pointer and a size. Most tests run a table of cases and stream each case's name
 * into a failing expectation. Owned kinds copy their bytes on construction and on copy. External
 * kinds keep pointing at the caller's memory, which the caller must keep alive.
 */
#include "framework/objectbase/Variant.h"

#include "framework/objectbase/VariantEx.h"
#include "framework/utilities/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

using namespace Orvo;

namespace
{

// One row of the conversion table; asFloat defaults to asDouble narrowed, and only the block rows
// set it apart.
struct ConversionCase
{
    const char* name;
    Variant value;
    bool asBool;
    std::int32_t asInt32;
    std::int64_t asInt64;
    double asDouble;
    // Blocks reach float through the 32-bit conversion and double through the 64-bit one.
    float asFloat = static_cast<float>(asDouble);
};

const unsigned char blockBytes[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09};

} // namespace

TEST(VariantTest, ConversionsBetweenKinds)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Int64 0x100000005 keeps only its low 32 bits, 5, for ToInt32 but stays 4294967301.0 as a
    // double. Doubles round half away from zero, NaN gives false and 0, and values out of range
    // saturate. Text gives its length, not a parsed number. A block reads its leading bytes as a
    // little-endian number, zero-filled when short, so two bytes give 0x0201, which is 513. Blocks
    // give false for ToBool even when nonzero, and a list gives zero everywhere.
    const ConversionCase cases[] = {
        {"empty", Variant(), false, 0, 0, 0.0},
        {"bool true", Variant(true), true, 1, 1, 1.0},
        {"bool false", Variant(false), false, 0, 0, 0.0},
        {"int32", Variant(std::int32_t{-7}), true, -7, -7, -7.0},
        {"int32 zero", Variant(std::int32_t{0}), false, 0, 0, 0.0},
        {"int64 truncated to 32 bits", Variant(std::int64_t{0x100000005}), true, 5, 0x100000005,
         4294967301.0},
        {"double 2.5", Variant(2.5), true, 3, 3, 2.5},
        {"double -2.5", Variant(-2.5), true, -3, -3, -2.5},
        {"double 2.4", Variant(2.4), true, 2, 2, 2.4},
        {"float 0.5", Variant(0.5f), true, 1, 1, 0.5},
        {"double NaN", Variant(nan), false, 0, 0, nan},
        {"float NaN", Variant(std::numeric_limits<float>::quiet_NaN()), false, 0, 0, nan},
        {"double too large saturates", Variant(1e300), true, std::numeric_limits<std::int32_t>::max(),
         std::numeric_limits<std::int64_t>::max(), 1e300},
        {"double too small saturates", Variant(-1e300), true, std::numeric_limits<std::int32_t>::min(),
         std::numeric_limits<std::int64_t>::min(), -1e300},
        {"text gives its length", Variant("abcd"), false, 4, 4, 4.0},
        {"owned bytes read their first bytes", Variant(VariantKind::Bytes, blockBytes, 9), false, 0x04030201,
         0x0807060504030201, static_cast<double>(0x0807060504030201), static_cast<float>(0x04030201)},
        {"a short block is zero-filled", Variant(VariantKind::Bytes, blockBytes, 2), false, 0x0201, 0x0201,
         513.0},
        {"external bytes", Variant(VariantKind::ExternalBytes, blockBytes, 4), false, 0x04030201, 0x04030201,
         static_cast<double>(0x04030201)},
        {"a list converts to nothing", Variant(VariantKind::List, blockBytes, 9), false, 0, 0, 0.0},
    };
    for (const ConversionCase& c : cases)
    {
        EXPECT_EQ(c.value.ToBool(), c.asBool) << c.name;
        EXPECT_EQ(c.value.ToInt32(), c.asInt32) << c.name;
        EXPECT_EQ(c.value.ToInt64(), c.asInt64) << c.name;
        // NaN never compares equal to itself, so these rows test isnan instead and skip the float
        // check.
        if (std::isnan(c.asDouble))
        {
            EXPECT_TRUE(std::isnan(c.value.ToDouble())) << c.name;
            continue;
        }
        EXPECT_DOUBLE_EQ(c.value.ToDouble(), c.asDouble) << c.name;
        EXPECT_FLOAT_EQ(c.value.ToFloat(), c.asFloat) << c.name;
    }
}

TEST(VariantTest, DataAndRawDataReportPayloadsAndSizes)
{
    struct Case
    {
        const char* name;
        Variant value;
        std::uint32_t dataSize;
        std::uint32_t rawSize;
        bool rawCovered;
    };
    // Scalars report their own width as data size but a raw size of 1. Text counts its terminator,
    // so "abc" gives 4. External blocks and lists report no raw data, as null with size 0.
    const Case cases[] = {
        {"empty", Variant(), 0, 0, false},
        {"bool", Variant(true), 1, 1, true},
        {"int32", Variant(std::int32_t{1}), 4, 1, true},
        {"int64", Variant(std::int64_t{1}), 8, 1, true},
        {"float", Variant(1.0f), 4, 1, true},
        {"double", Variant(1.0), 8, 1, true},
        {"external bytes", Variant(VariantKind::ExternalBytes, blockBytes, 3), 3, 3, true},
        {"external block", Variant(VariantKind::ExternalBlock, blockBytes, 3), 3, 0, false},
        {"bytes", Variant(VariantKind::Bytes, blockBytes, 5), 5, 5, true},
        {"text", Variant("abc"), 4, 4, true},
        {"list", Variant(VariantKind::List, blockBytes, 6), 6, 0, false},
    };
    for (const Case& c : cases)
    {
        // The size starts at 99, so a call that left it untouched would fail the check.
        std::uint32_t size = 99;
        const void* data = c.value.GetData(size);
        EXPECT_EQ(size, c.dataSize) << c.name;
        // A null pointer is expected exactly when the data size is zero.
        EXPECT_EQ(data == nullptr, c.dataSize == 0) << c.name;
        const void* raw = c.value.GetRawData(size);
        EXPECT_EQ(size, c.rawSize) << c.name;
        EXPECT_EQ(raw != nullptr, c.rawCovered) << c.name;
    }
    std::uint32_t size = 0;
    const Variant number(std::int32_t{0x01020304});
    std::int32_t read = 0;
    // GetData of an int32 points at the value's own bytes. memcpy reads them back without assuming
    // the pointer is aligned for an int32.
    std::memcpy(&read, number.GetData(size), sizeof read);
    EXPECT_EQ(read, 0x01020304);
    EXPECT_STREQ(Variant("text").GetText(), "text");
    // GetText is null for kinds other than text. A text Variant built from a null pointer reads as
    // an empty string, not as null.
    EXPECT_EQ(Variant(1.0).GetText(), nullptr);
    EXPECT_STREQ(Variant(static_cast<const char*>(nullptr)).GetText(), "");
}

TEST(VariantTest, OwnedBlocksAreCopiedAndFreedExternalOnesNever)
{
    // The array lives on the stack; the ExternalBytes Variants below only point at it.
    unsigned char external[4] = {1, 2, 3, 4};
    {
        const Variant refers(VariantKind::ExternalBytes, external, sizeof external);
        std::uint32_t size = 0;
        EXPECT_EQ(refers.GetData(size), external);
        // A copy of an external Variant keeps the caller's pointer instead of copying the bytes.
        const Variant copy(refers);
        EXPECT_EQ(copy.GetData(size), external);
    }
    // Freeing the stack array above would have stopped the address sanitizer.
    EXPECT_EQ(external[0], 1);

    // Bytes copies its input, so its pointer differs from the array's. Each later copy gets its
    // own block with equal contents.
    const Variant owned(VariantKind::Bytes, external, sizeof external);
    std::uint32_t size = 0;
    EXPECT_NE(owned.GetData(size), external);
    Variant copy(owned);
    EXPECT_NE(copy.GetData(size), owned.GetData(size));
    EXPECT_EQ(std::memcmp(copy.GetData(size), external, sizeof external), 0);

    copy = Variant("replaced");
    EXPECT_EQ(copy.GetKind(), VariantKind::Text);
    // Self-assignment through a reference must leave the text intact.
    Variant& self = copy;
    copy = self;
    EXPECT_STREQ(copy.GetText(), "replaced");
    // Clear leaves an empty Variant whose size is 0.
    copy.Clear();
    EXPECT_TRUE(copy.IsEmpty());
    EXPECT_EQ(copy.GetSize(), 0u);
}

TEST(VariantTest, OnlyBlockKindsMakeBlocks)
{
    // Building a scalar or text kind from a pointer and a size throws. An empty Bytes block built
    // from null and 0 is allowed and reads as 0.
    EXPECT_THROW(Variant(VariantKind::Int32, blockBytes, 4), std::invalid_argument);
    EXPECT_THROW(Variant(VariantKind::Text, blockBytes, 4), ExceptionBase);
    const Variant emptyBlock(VariantKind::Bytes, nullptr, 0);
    EXPECT_EQ(emptyBlock.GetKind(), VariantKind::Bytes);
    EXPECT_EQ(emptyBlock.ToInt64(), 0);
}
