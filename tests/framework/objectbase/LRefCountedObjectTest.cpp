#include "framework/objectbase/LRefCountedObject.h"
#include "framework/objectbase/LTaggableObject.h"
#include "framework/objectbase/RCPtr.h"
#include "framework/utilities/Exception.h"
#include "framework/utilities/StringT.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace Orvo
{
namespace
{

// Counts live instances so tests can see exactly when an object is destroyed.
class Tracked : public virtual LRefCountedObject
{
public:
    explicit Tracked(int value = 0) : value(value) { ++live; }
    Tracked(const Tracked& other) : LRefCountedObject(other), value(other.value) { ++live; }
    ~Tracked() override { --live; }
    int value;
    static inline int live = 0;
};

class Copyable : public Tracked
{
public:
    using Tracked::Tracked;
    RCPtr<LRefCountedObject> CreateCopy() const override
    {
        ++copies;
        return MakeRC<Copyable>(*this);
    }
    static inline int copies = 0;
};

// Holds a reference back on itself through its own registration, like a client registered with its
// own distributor.
class SelfRegistered : public Tracked
{
public:
    void Register()
    {
        m_self = this;
        AddInternalReference();
    }
    HRESULT ReleaseInternalReferences() override
    {
        ++releaseCalls;
        if (m_self)
        {
            RemoveInternalReference();
            m_self.Reset();
        }
        return LRefCountedObject::ReleaseInternalReferences();
    }
    int releaseCalls = 0;
    static inline int lastReleaseCalls = 0;
    ~SelfRegistered() override { lastReleaseCalls = releaseCalls; }

private:
    RCPtr<SelfRegistered> m_self;
};

class Other : public virtual LRefCountedObject
{
};

class RCPtrTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tracked::live = 0;
        Copyable::copies = 0;
    }
    void TearDown() override { EXPECT_EQ(Tracked::live, 0); }
};

TEST_F(RCPtrTest, CountFollowsHoldersAndLastResetDestroys)
{
    auto* object = new Tracked(1);
    EXPECT_EQ(object->GetRefCount(), 0);
    RCPtr<Tracked> first(object);
    EXPECT_EQ(object->GetRefCount(), 1);
    {
        RCPtr<Tracked> second = first;
        ConstRCPtr<Tracked> third = second;
        EXPECT_EQ(object->GetRefCount(), 3);
        EXPECT_TRUE(second == first);
        EXPECT_EQ(third->value, 1);
    }
    EXPECT_EQ(object->GetRefCount(), 1);
    RCPtr<Tracked> moved = std::move(first);
    EXPECT_TRUE(first.IsNull());
    EXPECT_EQ(object->GetRefCount(), 1);
    moved.Reset();
    EXPECT_EQ(Tracked::live, 0);
}

TEST_F(RCPtrTest, SelfAssignmentKeepsCount)
{
    auto pointer = MakeRC<Tracked>();
    RCPtr<Tracked>& alias = pointer;
    pointer = alias;
    pointer = pointer.Get();
    pointer = std::move(alias);
    ASSERT_TRUE(pointer);
    EXPECT_EQ(pointer->GetRefCount(), 1);
}

TEST_F(RCPtrTest, ReassignReleasesPreviousPointee)
{
    auto pointer = MakeRC<Tracked>(1);
    pointer = new Tracked(2);
    EXPECT_EQ(Tracked::live, 1);
    EXPECT_EQ(pointer->value, 2);
    pointer = nullptr;
    EXPECT_EQ(Tracked::live, 0);
}

TEST_F(RCPtrTest, ConversionsUseRunTimeCastAndFailToNull)
{
    auto tracked = MakeRC<Tracked>(7);
    RCPtr<LRefCountedObject> base = tracked;
    EXPECT_EQ(base->GetRefCount(), 2);

    RCPtr<Tracked> back(base);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->value, 7);

    RCPtr<Other> wrong(base);
    EXPECT_TRUE(wrong.IsNull());
    ConstRCPtr<Other> wrongConst(base);
    EXPECT_TRUE(wrongConst == nullptr);
    EXPECT_EQ(tracked->GetRefCount(), 3);
}

TEST_F(RCPtrTest, SetUnshareableOnlyWhileSingleHeld)
{
    auto first = MakeRC<Tracked>();
    first->SetUnshareable(true);
    EXPECT_FALSE(first->IsShareable());
    first->SetUnshareable(false);

    RCPtr<Tracked> second = first;
    try
    {
        first->SetUnshareable(true);
        FAIL() << "expected a runtime error";
    }
    catch (const Exception<std::runtime_error>& error)
    {
        EXPECT_STREQ(error.what(), "Runtime Error : Orvo::LRefCountedObject::SetUnshareable : "
                                   "ObjectBase\\RefCountedObject : Line 28");
    }
    EXPECT_TRUE(first->IsShareable());
}

TEST_F(RCPtrTest, UnshareableObjectIsClonedOnAssign)
{
    auto owner = MakeRC<Copyable>(5);
    owner->SetUnshareable(true);

    RCPtr<Copyable> other = owner;
    ASSERT_TRUE(other);
    EXPECT_NE(other.Get(), owner.Get());
    EXPECT_EQ(other->value, 5);
    EXPECT_EQ(Copyable::copies, 1);
    EXPECT_EQ(owner->GetRefCount(), 1);
    EXPECT_EQ(other->GetRefCount(), 1);

    // Moving does not add a holder, so nothing is cloned.
    RCPtr<Copyable> moved = std::move(owner);
    EXPECT_EQ(Copyable::copies, 1);
    EXPECT_EQ(moved->GetRefCount(), 1);
}

TEST_F(RCPtrTest, UnshareableWithoutCreateCopyThrowsAndLeavesNull)
{
    auto owner = MakeRC<Tracked>();
    owner->SetUnshareable(true);
    auto other = MakeRC<Tracked>();
    try
    {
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
    EXPECT_EQ(Tracked::live, 1);
}

// A copy of the wrong class cannot be held: Unshare reports the pointee's type.
class WrongCopy : public Tracked
{
public:
    RCPtr<LRefCountedObject> CreateCopy() const override { return MakeRC<Tracked>(); }
};

TEST_F(RCPtrTest, UnshareFailureNamesPointeeType)
{
    auto owner = MakeRC<WrongCopy>();
    owner->SetUnshareable(true);
    try
    {
        RCPtr<WrongCopy> other(owner);
        FAIL() << "expected a logic error";
    }
    catch (const std::logic_error& error)
    {
        const std::string type = "class Orvo::(anonymous namespace)::WrongCopy";
        EXPECT_EQ(std::string(error.what()), "Logic Error : " + type + " : Orvo::ConstRCPtr<" + type +
                                                 ">::Unshare : objectbase\\RefCountedObject : Line 363");
    }
    EXPECT_EQ(owner->GetRefCount(), 1);
}

TEST_F(RCPtrTest, DefaultTextIsTheBaseTypeName)
{
    auto tracked = MakeRC<Tracked>();
    auto taggable = MakeRC<LTaggableObject>();
    EXPECT_TRUE(tracked->ToString() == L"class Orvo::LRefCountedObject");
    EXPECT_TRUE(taggable->ToString() == tracked->ToString());
}

TEST_F(RCPtrTest, DefaultUndoAndReleaseInternalReferences)
{
    auto object = MakeRC<Tracked>();
    try
    {
        object->Undo();
        FAIL() << "expected a logic error";
    }
    catch (const std::exception& error)
    {
        EXPECT_STREQ(error.what(), "Logic Error : Undo() not implemented for RefCountedObject : "
                                   "Orvo::LRefCountedObject::Undo : objectbase\\RefCountedObject : Line 157");
    }

    struct Case
    {
        int extraHolders;
        int internalReferences;
        HRESULT expected;
    };
    for (const Case& c : {Case{0, 0, S_OK}, Case{1, 0, E_FAIL}, Case{0, 1, E_FAIL}})
    {
        std::vector<RCPtr<Tracked>> holders(static_cast<std::size_t>(c.extraHolders), object);
        for (int i = 0; i < c.internalReferences; ++i)
            object->AddInternalReference();
        EXPECT_EQ(object->ReleaseInternalReferences(), c.expected)
            << c.extraHolders << " extra holders, " << c.internalReferences << " internal";
        for (int i = 0; i < c.internalReferences; ++i)
            object->RemoveInternalReference();
    }
}

TEST_F(RCPtrTest, LastOutsideReleaseDropsInternalReferencesOnce)
{
    auto* object = new SelfRegistered;
    RCPtr<SelfRegistered> outside(object);
    object->Register();
    EXPECT_EQ(object->GetRefCount(), 2);
    EXPECT_EQ(object->GetInternalRefCount(), 1);

    SelfRegistered::lastReleaseCalls = -1;
    outside.Reset();
    EXPECT_EQ(Tracked::live, 0);
    EXPECT_EQ(SelfRegistered::lastReleaseCalls, 1);
}

TEST_F(RCPtrTest, ReleaseWithOtherHoldersLeftDoesNotDropInternalReferences)
{
    auto* object = new SelfRegistered;
    RCPtr<SelfRegistered> first(object);
    RCPtr<SelfRegistered> second(object);
    object->Register();
    second.Reset();
    EXPECT_EQ(object->releaseCalls, 0);
    EXPECT_EQ(object->GetRefCount(), 2);
    first.Reset();
    EXPECT_EQ(Tracked::live, 0);
}

TEST_F(RCPtrTest, TaggableObjectOwnsItsTag)
{
    auto item = MakeRC<LTaggableObject>();
    item->SetTag(MakeRC<Tracked>(3));
    EXPECT_EQ(RCPtr<Tracked>(item->GetTag())->value, 3);
    item.Reset();
    EXPECT_EQ(Tracked::live, 0);
}

// Copies and releases one object from several threads; the count must end where it started.
TEST_F(RCPtrTest, CopiesAndReleasesAcrossThreads)
{
    auto shared = MakeRC<Tracked>();
    constexpr int ThreadCount = 4;
    constexpr int Iterations = 20000;
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < ThreadCount; ++t)
        threads.emplace_back(
            [&shared, &ready, source = shared]
            {
                ready.fetch_add(1);
                while (ready.load() < ThreadCount)
                    std::this_thread::yield();
                for (int i = 0; i < Iterations; ++i)
                {
                    RCPtr<Tracked> copy = source;
                    ConstRCPtr<LRefCountedObject> base = copy;
                    RCPtr<Tracked> back{RCPtr<LRefCountedObject>(copy)};
                    EXPECT_TRUE(back);
                }
                (void)shared;
            });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(shared->GetRefCount(), 1);

    // Whichever thread drops the last reference destroys the object.
    std::vector<RCPtr<Tracked>> holders(ThreadCount, shared);
    shared.Reset();
    threads.clear();
    for (RCPtr<Tracked>& holder : holders)
        threads.emplace_back([held = std::move(holder)]() mutable { held.Reset(); });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(Tracked::live, 0);
}

} // namespace
} // namespace Orvo
