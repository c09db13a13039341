/*
 * These tests check RCPtr and ConstRCPtr. They cover holder counting, moves and self-assignment,
 * the release of the old pointee on reassignment, and conversions through a run-time cast that
 * give null on a mismatch. Assigning an unshareable object clones it through CreateCopy. That
 * throws when CreateCopy is not implemented or returns another class, and the target pointer is
 * left null. Copying and releasing from several threads must leave the count where it started.
 * MakeRC must forward its arguments and be the first holder.
 */
#include "framework/objectbase/RCPtr.h"

#include "tests/framework/objectbase/TrackedObject.h"
#include "tests/support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Orvo
{
namespace
{

using Test::CopyableObject;
using Test::TrackedObject;

// A type unrelated to TrackedObject, used as the target of failing conversions.
class Other : public virtual LRefCountedObject
{
};

// A copy of the wrong class cannot be held: Unshare reports the pointee's type.
class WrongCopy : public TrackedObject
{
public:
    // Returns a plain TrackedObject, so the copy cannot be converted to WrongCopy during Unshare.
    RCPtr<LRefCountedObject> CreateCopy() const override { return MakeRC<TrackedObject>(); }
};

class RCPtrTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TrackedObject::live = 0;
        CopyableObject::copies = 0;
    }
    void TearDown() override { EXPECT_EQ(TrackedObject::live, 0); }
};

TEST_F(RCPtrTest, CountFollowsHoldersAndLastResetDestroys)
{
    auto* object = new TrackedObject(1);
    // A raw new starts at 0, and the first RCPtr makes the count 1.
    EXPECT_EQ(object->GetRefCount(), 0);
    RCPtr<TrackedObject> first(object);
    EXPECT_EQ(object->GetRefCount(), 1);
    {
        RCPtr<TrackedObject> second = first;
        // A ConstRCPtr is a holder too, so the count reaches 3.
        ConstRCPtr<TrackedObject> third = second;
        EXPECT_EQ(object->GetRefCount(), 3);
        EXPECT_TRUE(second == first);
        EXPECT_EQ(third->value, 1);
    }
    EXPECT_EQ(object->GetRefCount(), 1);
    // Moving transfers the holder without changing the count, and the source becomes null.
    RCPtr<TrackedObject> moved = std::move(first);
    EXPECT_TRUE(first.IsNull());
    EXPECT_EQ(object->GetRefCount(), 1);
    moved.Reset();
    EXPECT_EQ(TrackedObject::live, 0);
}

TEST_F(RCPtrTest, SelfAssignmentKeepsCount)
{
    auto pointer = MakeRC<TrackedObject>();
    RCPtr<TrackedObject>& alias = pointer;
    // Each self-assignment form (copy, raw pointer and move) must leave the count at 1.
    pointer = alias;
    pointer = pointer.Get();
    pointer = std::move(alias);
    ASSERT_TRUE(pointer);
    EXPECT_EQ(pointer->GetRefCount(), 1);
}

TEST_F(RCPtrTest, ReassignReleasesPreviousPointee)
{
    auto pointer = MakeRC<TrackedObject>(1);
    // Assigning a raw pointer releases the previous pointee, so only one tracked object stays
    // live.
    pointer = new TrackedObject(2);
    EXPECT_EQ(TrackedObject::live, 1);
    EXPECT_EQ(pointer->value, 2);
    pointer = nullptr;
    EXPECT_EQ(TrackedObject::live, 0);
}

TEST_F(RCPtrTest, ConversionsUseRunTimeCastAndFailToNull)
{
    auto tracked = MakeRC<TrackedObject>(7);
    RCPtr<LRefCountedObject> base = tracked;
    EXPECT_EQ(base->GetRefCount(), 2);

    RCPtr<TrackedObject> back(base);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->value, 7);

    RCPtr<Other> wrong(base);
    EXPECT_TRUE(wrong.IsNull());
    ConstRCPtr<Other> wrongConst(base);
    EXPECT_TRUE(wrongConst == nullptr);
    // `tracked`, `base` and `back` hold the object. The failed conversions added no holder, so the
    // count is 3.
    EXPECT_EQ(tracked->GetRefCount(), 3);
}

TEST_F(RCPtrTest, UnshareableObjectIsClonedOnAssign)
{
    auto owner = MakeRC<CopyableObject>(5);
    owner->SetUnshareable(true);

    // Copying an unshareable object makes a clone through CreateCopy, and the original and the
    // clone each keep one holder.
    RCPtr<CopyableObject> other = owner;
    ASSERT_TRUE(other);
    EXPECT_NE(other.Get(), owner.Get());
    EXPECT_EQ(other->value, 5);
    EXPECT_EQ(CopyableObject::copies, 1);
    EXPECT_EQ(owner->GetRefCount(), 1);
    EXPECT_EQ(other->GetRefCount(), 1);

    // Moving does not add a holder, so nothing is cloned.
    RCPtr<CopyableObject> moved = std::move(owner);
    EXPECT_EQ(CopyableObject::copies, 1);
    EXPECT_EQ(moved->GetRefCount(), 1);
}

TEST_F(RCPtrTest, UnshareableWithoutCreateCopyThrowsAndLeavesNull)
{
    auto owner = MakeRC<TrackedObject>();
    owner->SetUnshareable(true);
    auto other = MakeRC<TrackedObject>();
    try
    {
        // The copy throws, and `other` ends up null. Its previous object is also released, since
        // only `owner` stays live.
        other = owner;
        FAIL() << "expected a logic error";
    }
    catch (const ExceptionBase& error)
    {
        EXPECT_STREQ(error.GetMessage(),
                     "Logic Error : CreateCopy() not implemented for RefCountedObject : "
                     "Orvo::LRefCountedObject::CreateCopy : objectbase\\RefCountedObject : Line 225");
    }
    EXPECT_TRUE(other.IsNull());
    EXPECT_EQ(owner->GetRefCount(), 1);
    EXPECT_EQ(TrackedObject::live, 1);
}

TEST_F(RCPtrTest, UnshareFailureNamesPointeeType)
{
    auto owner = MakeRC<WrongCopy>();
    owner->SetUnshareable(true);
    const std::string type = "class Orvo::(anonymous namespace)::WrongCopy";
    // Constructing from an unshareable object whose CreateCopy returns another class throws a
    // logic_error naming the pointee type, and the owner's count is unchanged.
    EXPECT_EQ(Orvo::Test::ThrownMessage<std::logic_error>([&] { const RCPtr<WrongCopy> other(owner); }),
              "Logic Error : " + type + " : Orvo::ConstRCPtr<" + type +
                  ">::Unshare : objectbase\\RefCountedObject : Line 363");
    EXPECT_EQ(owner->GetRefCount(), 1);
}

// Copies and releases one object from several threads; the count must end where it started.
TEST_F(RCPtrTest, CopiesAndReleasesAcrossThreads)
{
    auto shared = MakeRC<TrackedObject>();
    constexpr int ThreadCount = 4;
    constexpr int Iterations = 20000;
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < ThreadCount; ++t)
        threads.emplace_back(
            [&shared, &ready, source = shared]
            {
                ready.fetch_add(1);
                // The threads wait until all four are ready so that their copies and releases
                // overlap.
                while (ready.load() < ThreadCount)
                    std::this_thread::yield();
                for (int i = 0; i < Iterations; ++i)
                {
                    RCPtr<TrackedObject> copy = source;
                    ConstRCPtr<LRefCountedObject> base = copy;
                    // Converts to the base type and back, adding and dropping holders through both
                    // conversions.
                    RCPtr<TrackedObject> back{RCPtr<LRefCountedObject>(copy)};
                    EXPECT_TRUE(back);
                }
                (void)shared;
            });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(shared->GetRefCount(), 1);

    // Whichever thread drops the last reference destroys the object.
    std::vector<RCPtr<TrackedObject>> holders(ThreadCount, shared);
    shared.Reset();
    threads.clear();
    for (RCPtr<TrackedObject>& holder : holders)
        threads.emplace_back([held = std::move(holder)]() mutable { held.Reset(); });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(TrackedObject::live, 0);
}

// One object and its first holder in one step, with the arguments passed on unchanged.
class Built : public TrackedObject
{
public:
    // Takes a move-only argument, so MakeRC must forward it rather than copy it.
    Built(std::unique_ptr<int> owned, const std::string& name) : TrackedObject(*owned), name(name) {}
    std::string name;
};

TEST_F(RCPtrTest, MakeRCForwardsItsArgumentsAndIsTheFirstHolder)
{
    const std::string name = "first";
    const RCPtr<Built> built = MakeRC<Built>(std::make_unique<int>(44100), name);
    // MakeRC's result is the only holder, so the count is 1.
    EXPECT_EQ(built->GetRefCount(), 1);
    EXPECT_EQ(built->value, 44100);
    EXPECT_EQ(built->name, "first");
    const RCPtr<LRefCountedObject> base = MakeRC<CopyableObject>(3);
    EXPECT_EQ(base->GetRefCount(), 1);
    // Both objects are still held here, so two tracked objects are live.
    EXPECT_EQ(TrackedObject::live, 2);
}

} // namespace
} // namespace Orvo
