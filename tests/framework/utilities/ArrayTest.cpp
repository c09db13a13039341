/*
 * Checks the IArray contract against the value array and two buffer array setups in one typed
 * suite, then covers where the two kinds differ and tests the sorting helpers. Contents copies any
 * IArray into a std::vector through its iterators, so whole arrays compare in one expectation. The
 * typed tests work through an IArray reference, so only the interface is exercised.
 */
#include "framework/utilities/Array.h"
#include "framework/utilities/ArrayBuffer.h"
#include "framework/utilities/ArrayUtils.h"
#include "tests/support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orvo
{
namespace
{

template <class T> std::vector<T> Contents(const IArray<T>& array)
{
    return std::vector<T>(array.begin(), array.end());
}

// The contract of IArray, run against both implementations.
template <class ArrayType> class IArrayContractTest : public ::testing::Test
{
};
using Implementations = ::testing::Types<Array<int>, ArrayBuffer<int>, ArrayBuffer<int, 4, 1600, 1, 8>>;
TYPED_TEST_SUITE(IArrayContractTest, Implementations);

TYPED_TEST(IArrayContractTest, EditsKeepIndexOrder)
{
    TypeParam array;
    IArray<int>& items = array;
    // An empty array has no block: null data, equal iterators, and a maximum count of 0x7FFFFFFF,
    // the largest int.
    EXPECT_EQ(items.GetData(), nullptr);
    EXPECT_EQ(items.begin(), items.end());
    EXPECT_EQ(items.GetMaxCount(), 0x7FFFFFFF);

    EXPECT_EQ(items.Add(1), 0);
    EXPECT_EQ(items.Add(3), 1);
    // InsertAt returns the new item's index and accepts the count as an index: [1,3] becomes
    // [1,2,3], then [0,1,2,3], then 4 goes in at index 4.
    EXPECT_EQ(items.InsertAt(1, 2), 1);
    EXPECT_EQ(items.InsertAt(0, 0), 0);
    EXPECT_EQ(items.InsertAt(4, 4), 4);
    EXPECT_EQ(Contents(items), (std::vector<int>{0, 1, 2, 3, 4}));

    int out = -1;
    // RemoveItem and RemoveLast return the new count and hand out the removed value: [0,1,2,3,4]
    // loses 2, leaving count 4, then loses 4, leaving 3.
    EXPECT_EQ(items.RemoveItem(2, out), 4);
    EXPECT_EQ(out, 2);
    EXPECT_EQ(items.RemoveLast(out), 3);
    EXPECT_EQ(out, 4);
    EXPECT_EQ(items.Swap(0, 2), S_OK);
    EXPECT_EQ(Contents(items), (std::vector<int>{3, 1, 0}));

    // InsertSpace adds zeroes: inserting two at index 1 of [3,1,0] gives [3,0,0,1,0];
    // RemoveRange(1,3) then removes three items from index 1, leaving [3,0].
    EXPECT_EQ(items.InsertSpace(1, 2), S_OK);
    EXPECT_EQ(Contents(items), (std::vector<int>{3, 0, 0, 1, 0}));
    EXPECT_EQ(items.RemoveRange(1, 3), S_OK);
    EXPECT_EQ(Contents(items), (std::vector<int>{3, 0}));

    EXPECT_EQ(items.Append(items), S_OK);
    EXPECT_EQ(Contents(items), (std::vector<int>{3, 0, 3, 0}));
    TypeParam other;
    EXPECT_EQ(other.Assign(items), S_OK);
    EXPECT_EQ(Contents<int>(other), Contents(items));
    EXPECT_EQ(items.Clear(), S_OK);
    EXPECT_EQ(items.GetCount(), 0);
}

TYPED_TEST(IArrayContractTest, BadRangesAreRejectedAndChangeNothing)
{
    TypeParam array;
    IArray<int>& items = array;
    items.Add(10);
    items.Add(20);
    struct Case
    {
        const char* name;
        HRESULT (*operation)(IArray<int>&);
    };
    // Each operation runs on [10,20] and must both return E_INVALIDARG and leave the items alone;
    // for example, RemoveRange(1,2) fails because 1 + 2 is past the count of 2.
    const Case cases[] = {
        {"insert space past the end", [](IArray<int>& a) { return a.InsertSpace(3, 1); }},
        {"insert space at negative index", [](IArray<int>& a) { return a.InsertSpace(-1, 1); }},
        {"remove range past the end", [](IArray<int>& a) { return a.RemoveRange(1, 2); }},
        {"insert item past the end", [](IArray<int>& a) { return static_cast<HRESULT>(a.InsertAt(3, 1)); }},
        {"swap out of range", [](IArray<int>& a) { return a.Swap(0, 2); }},
        {"negative count", [](IArray<int>& a) { return a.SetCount(-1); }},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.operation(items), E_INVALIDARG) << c.name;
        EXPECT_EQ(Contents(items), (std::vector<int>{10, 20})) << c.name;
    }
}

TYPED_TEST(IArrayContractTest, SetCountGrowsWithZeroes)
{
    TypeParam array;
    array.Add(7);
    ASSERT_EQ(array.SetCount(4), S_OK);
    EXPECT_EQ(Contents<int>(array), (std::vector<int>{7, 0, 0, 0}));
    ASSERT_EQ(array.SetCount(1), S_OK);
    EXPECT_EQ(Contents<int>(array), (std::vector<int>{7}));
}

TEST(ArrayTest, ValueArrayIndexErrorsThrowTheSubscriptError)
{
    Array<std::string> names{"a", "b"};
    std::string out;
    for (int index : {-1, 2})
    {
        // The value array throws on a bad index instead of returning a code, and its items stay;
        // the buffer array below rejects the same case with E_INVALIDARG.
        EXPECT_EQ(Orvo::Test::ThrownMessage<std::out_of_range>([&] { names.RemoveItem(index, out); }),
                  "invalid vector<T> subscript")
            << index;
        EXPECT_THROW(names.GetAt(index), ExceptionBase);
    }
    EXPECT_EQ(names.GetCount(), 2);
}

TEST(ArrayTest, BufferArrayRemoveItemOutOfRangeIsRejected)
{
    ArrayBuffer<double> values;
    values.Add(1.5);
    double out = 0;
    EXPECT_EQ(values.RemoveItem(1, out), E_INVALIDARG);
    EXPECT_EQ(values.GetCount(), 1);
}

TEST(ArrayTest, BufferArrayGrowsByItsGranule)
{
    ArrayBuffer<int, 4, 1600> pool;
    // With a granule of 4, the first item allocates room for 4 and the fifth grows the block to 8.
    pool.Add(1);
    EXPECT_EQ(pool.GetCapacity(), 4u);
    for (int i = 0; i < 4; ++i)
        pool.Add(i);
    EXPECT_EQ(pool.GetCapacity(), 8u);
    ASSERT_EQ(pool.SetCount(1), S_OK);
    EXPECT_EQ(pool.GetCapacity(), 8u) << "shrinking within the slack keeps the block";
}

TEST(ArrayUtilsTest, SortOrdersTheRangeOnly)
{
    ArrayBuffer<int> values;
    for (int v : {9, 4, 7, 1, 8, 0})
        values.Add(v);
    // Start 1 with count 4 sorts only [4,7,1,8] into [1,4,7,8]; the 9 and the 0 at the ends stay
    // put.
    ArrayUtils::Sort(values, 1, 4, std::less<int>());
    EXPECT_EQ(Contents<int>(values), (std::vector<int>{9, 1, 4, 7, 8, 0}));

    ArrayUtils::Sort(values, 100, 1, std::less<int>()); // fewer than two elements: nothing to do
    // Start 3 with count 4 needs seven items, but there are six, so this throws.
    EXPECT_EQ(Orvo::Test::ThrownMessage<std::out_of_range>(
                  [&] { ArrayUtils::Sort(values, 3, 4, std::less<int>()); }),
              "Out of Range : Orvo::ArrayUtils::Sort : utilities\\Storage/ArrayUtils : Line 254");
}

TEST(ArrayUtilsTest, SortIndeciesLeavesTheSourceAlone)
{
    Array<std::string> names{"pear", "apple", "fig"};
    ArrayBuffer<std::int32_t> order;
    // order receives indices into names, sorted by their strings: apple at 1, fig at 2, pear at 0.
    ArrayUtils::SortIndecies(order, names, 0, 3, std::less<std::string>());
    EXPECT_EQ(Contents<std::int32_t>(order), (std::vector<std::int32_t>{1, 2, 0}));
    EXPECT_EQ(names[0], "pear");

    try
    {
        // Start 1 with count 3 runs past the three names; if nothing is thrown, FAIL reports it,
        // and a throw that is not an ExceptionBase escapes and fails the test.
        ArrayUtils::SortIndecies(order, names, 1, 3, std::less<std::string>());
        FAIL();
    }
    catch (const ExceptionBase& error)
    {
        EXPECT_STREQ(
            error.GetMessage(),
            "Out of Range : Orvo::ArrayUtils::SortIndecies : utilities\\Storage/ArrayUtils : Line 266");
    }
}

} // namespace
} // namespace Orvo
