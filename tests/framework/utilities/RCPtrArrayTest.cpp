/*
 * Tests RCPtrArray, which holds one reference count per element, and its shared, taggable
 * LRCPtrArray form. LArrayItem counts its live instances, and the fixture checks that every test
 * ends with none alive, so any leaked or extra reference fails the test. The tests cover adding,
 * copying, replacing, moving elements out, range edits that release or null-fill, out-of-range
 * errors that change nothing, cloning of unshareable items, self-append, and a destructor that
 * reads the array while being released.
 */
#include "framework/utilities/RCPtrArray.h"
#include "framework/utilities/ArrayUtils.h"
#include "framework/utilities/LRCPtrArray.h"
#include "tests/support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <vector>

namespace Orvo
{

// Named outside the anonymous namespace so that messages show a stable class name.
class LArrayItem : public virtual LRefCountedObject
{
public:
    // Each construction, copy included, raises live, and the destructor lowers it, so live counts
    // the items still in existence.
    explicit LArrayItem(int value) : value(value) { ++live; }
    LArrayItem(const LArrayItem& other) : LRefCountedObject(other), value(other.value) { ++live; }
    ~LArrayItem() override { --live; }
    // Used when an unshareable item is added, so the array keeps a copy instead of the original.
    RCPtr<LRefCountedObject> CreateCopy() const override { return MakeRC<LArrayItem>(*this); }
    int value;
    static inline int live = 0;
};

namespace
{

using Items = RCPtrArray<LArrayItem, 1, 0>;

// Null entries show as -1, which is how the range tests see null-filled slots.
std::vector<int> Values(const Items& items)
{
    std::vector<int> values;
    for (const LArrayItem* item : items)
        values.push_back(item != nullptr ? item->value : -1);
    return values;
}

class RCPtrArrayTest : public ::testing::Test
{
protected:
    void SetUp() override { LArrayItem::live = 0; }
    // Every item must be released by the end of each test.
    void TearDown() override { EXPECT_EQ(LArrayItem::live, 0); }
};

TEST_F(RCPtrArrayTest, ElementsAreHeldByOneCountEach)
{
    auto first = MakeRC<LArrayItem>(1);
    {
        Items items;
        EXPECT_EQ(items.Add(first), 0);
        EXPECT_EQ(items.Add(new LArrayItem(3)), 1);
        EXPECT_EQ(items.InsertAt(1, new LArrayItem(2)), 1);
        // The local pointer and the array each hold one count.
        EXPECT_EQ(first->GetRefCount(), 2);
        EXPECT_EQ(Values(items), (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(items.IndexOf(first.Get()), 0);

        Items copy(items);
        // Copying the array adds one count per element.
        EXPECT_EQ(first->GetRefCount(), 3);
        EXPECT_EQ(items.SetAt(0, new LArrayItem(10)), S_OK);
        EXPECT_EQ(first->GetRefCount(), 2);
        // The old value 1 is still alive through first and copy, so there are four items: 1, 2, 3
        // and 10.
        EXPECT_EQ(LArrayItem::live, 4);
    }
    EXPECT_EQ(first->GetRefCount(), 1);
    EXPECT_EQ(LArrayItem::live, 1);
}

TEST_F(RCPtrArrayTest, RemoveItemMovesTheReferenceOut)
{
    Items items;
    items.Add(new LArrayItem(1));
    items.Add(new LArrayItem(2));
    auto out = MakeRC<LArrayItem>(99);
    // RemoveItem returns the count left and moves the element's reference into out without adding
    // a count.
    EXPECT_EQ(items.RemoveItem(0, out), 1);
    EXPECT_EQ(out->value, 1);
    EXPECT_EQ(out->GetRefCount(), 1);
    // Only item 1 in out and item 2 in the array remain, so the 99 that out held was released.
    EXPECT_EQ(LArrayItem::live, 2) << "what out held before is released";
    EXPECT_EQ(items.RemoveLast(out), 0);
    EXPECT_EQ(out->value, 2);
    // Removing the last element also releases the storage.
    EXPECT_EQ(items.GetCapacity(), 0);
}

TEST_F(RCPtrArrayTest, RemoveItemOutOfRangeThrowsAndChangesNothing)
{
    Items items;
    items.Add(new LArrayItem(1));
    RCPtr<LArrayItem> out;
    // Unlike the other range errors, RemoveItem throws std::out_of_range; the catch below takes it
    // as an ExceptionBase for the const array.
    EXPECT_EQ(Orvo::Test::ThrownMessage<std::out_of_range>([&] { items.RemoveItem(1, out); }),
              "Out of Range : Orvo::RCPtrArray<class Orvo::LArrayItem,1,0>::RemoveItem : "
              "utilities\\Storage/RCPtrArray : Line 177");
    ConstRCPtr<LArrayItem> constOut;
    ConstRCPtrArray<LArrayItem, 256, 256> queue;
    try
    {
        queue.RemoveItem(0, constOut);
        FAIL();
    }
    catch (const ExceptionBase& error)
    {
        EXPECT_STREQ(error.GetMessage(),
                     "Out of Range : Orvo::ConstRCPtrArray<class Orvo::LArrayItem,256,256>::"
                     "RemoveItem : utilities\\Storage/ConstRCPtrArray : Line 218");
    }
    // The failed removals left both the array and out as they were.
    EXPECT_EQ(Values(items), (std::vector<int>{1}));
    EXPECT_TRUE(out.IsNull());
}

TEST_F(RCPtrArrayTest, RangeEditsReleaseAndZeroFill)
{
    Items items;
    for (int v = 0; v < 5; ++v)
        items.Add(new LArrayItem(v));
    // Removing values 1 and 2 leaves {0, 3, 4} and releases two items.
    EXPECT_EQ(items.RemoveRange(1, 2), S_OK);
    EXPECT_EQ(LArrayItem::live, 3);
    EXPECT_EQ(items.InsertSpace(1, 2), S_OK);
    EXPECT_EQ(Values(items), (std::vector<int>{0, -1, -1, 3, 4}));
    // Shrinking to two releases items 3 and 4, leaving only item 0 alive.
    EXPECT_EQ(items.SetCount(2), S_OK);
    EXPECT_EQ(LArrayItem::live, 1);
    EXPECT_EQ(items.Swap(0, 1), S_OK);
    EXPECT_EQ(Values(items), (std::vector<int>{-1, 0}));

    struct Case
    {
        const char* name;
        HRESULT result;
    };
    for (const Case& c :
         {Case{"insert past end", items.InsertSpace(3, 1)}, Case{"remove past end", items.RemoveRange(1, 2)},
          Case{"swap past end", items.Swap(0, 2)}, Case{"set past end", items.SetAt(2, nullptr)},
          Case{"insert item past end", items.InsertAt(3, new LArrayItem(7))}})
        EXPECT_EQ(c.result, E_INVALIDARG) << c.name;
    EXPECT_EQ(Values(items), (std::vector<int>{-1, 0}));
}

TEST_F(RCPtrArrayTest, UnshareableItemsAreClonedOnTheWayIn)
{
    auto owner = MakeRC<LArrayItem>(4);
    owner->SetUnshareable(true);
    Items items;
    items.Add(owner);
    // The array holds a clone, so the owner gains no count.
    EXPECT_NE(items[0], owner.Get());
    EXPECT_EQ(items[0]->value, 4);
    EXPECT_EQ(owner->GetRefCount(), 1);
}

TEST_F(RCPtrArrayTest, SelfAppendAndAssignShareTheObjects)
{
    Items items;
    items.Add(new LArrayItem(1));
    items.Add(new LArrayItem(2));
    // Appending an array to itself doubles it, and each object is then counted twice.
    EXPECT_EQ(items.Append(items), S_OK);
    EXPECT_EQ(Values(items), (std::vector<int>{1, 2, 1, 2}));
    EXPECT_EQ(items[0]->GetRefCount(), 2);

    Items other;
    other.Add(new LArrayItem(9));
    // Assignment releases item 9 and adds another count to each shared object: two from items and
    // two from other.
    other = items;
    EXPECT_EQ(LArrayItem::live, 2);
    EXPECT_EQ(items[0]->GetRefCount(), 4);
    Items moved(std::move(other));
    // Moving leaves the source empty.
    EXPECT_EQ(other.GetCount(), 0);
    EXPECT_EQ(moved.GetCount(), 4);
}

// A destructor that reaches back into the array that held its object sees a consistent array.
class LReentrantItem : public LArrayItem
{
public:
    LReentrantItem(int value, Items* owner) : LArrayItem(value), m_owner(owner) {}
    // Records the owner's count at release time, showing whether the array had already shrunk.
    ~LReentrantItem() override { countSeenOnDestruction = m_owner->GetCount(); }
    static inline int countSeenOnDestruction = -1;

private:
    Items* m_owner;
};

TEST_F(RCPtrArrayTest, ReleasesHappenAfterTheArrayIsConsistent)
{
    Items items;
    items.Add(new LArrayItem(0));
    items.Add(new LReentrantItem(1, &items));
    items.Add(new LArrayItem(2));
    EXPECT_EQ(items.RemoveRange(1, 1), S_OK);
    // The removed item saw a count of two, so the array shrank before the object was released.
    EXPECT_EQ(LReentrantItem::countSeenOnDestruction, 2);
}

TEST_F(RCPtrArrayTest, SortsByPointee)
{
    Items items;
    for (int v : {3, 1, 2})
        items.Add(new LArrayItem(v));
    // The comparator receives element pointers, so the sort orders items by their values.
    ArrayUtils::Sort(items, 0, 3,
                     [](const LArrayItem* a, const LArrayItem* b) { return a->value < b->value; });
    EXPECT_EQ(Values(items), (std::vector<int>{1, 2, 3}));
}

TEST_F(RCPtrArrayTest, SharedListIsCountedAndTaggable)
{
    auto list = MakeRC<LRCPtrArray<LArrayItem>>();
    list->Add(new LArrayItem(1));
    list->SetTag(MakeRC<LArrayItem>(2));
    RCPtr<LTaggableObject> asTaggable = list;
    // One count comes from list and one from asTaggable, both pointing at the same object.
    EXPECT_EQ(list->GetRefCount(), 2);
    list.Reset();
    // The element and the tag stay alive through asTaggable; the final Reset releases them so
    // TearDown sees zero.
    EXPECT_EQ(LArrayItem::live, 2);
    asTaggable.Reset();
}

} // namespace
} // namespace Orvo
