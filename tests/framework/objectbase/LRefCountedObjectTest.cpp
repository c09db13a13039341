/*
 * These tests check the base reference-counted object. The unshareable flag may only be set while
 * one holder exists. The default ToString gives the base type name, and the default Undo throws.
 * ReleaseInternalReferences succeeds only when no extra holder or internal reference remains. When
 * the last outside holder of an object that holds itself is released, ReleaseInternalReferences
 * runs once, and that lets the object be destroyed. The fixture resets the counters and requires
 * every tracked object to be gone at the end.
 */
#include "framework/objectbase/LRefCountedObject.h"

#include "framework/objectbase/LTaggableObject.h"
#include "framework/objectbase/RCPtr.h"
#include "framework/utilities/Exception.h"
#include "framework/utilities/StringT.h"
#include "tests/framework/objectbase/TrackedObject.h"
#include "tests/support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <vector>

namespace Orvo
{
namespace
{

using Test::CopyableObject;
using Test::TrackedObject;

// Holds a reference back on itself through its own registration, like a client registered with its
// own distributor.
class SelfRegistered : public TrackedObject
{
public:
    void Register()
    {
        // Assigning `this` adds a holder (count 2), and AddInternalReference marks that holder as
        // internal (internal count 1).
        m_self = this;
        AddInternalReference();
    }
    // Drops the self-holder on the first call and counts every call.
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
    // The count goes into a static because the object no longer exists when the test reads it.
    ~SelfRegistered() override { lastReleaseCalls = releaseCalls; }

private:
    RCPtr<SelfRegistered> m_self;
};

class LRefCountedObjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TrackedObject::live = 0;
        CopyableObject::copies = 0;
    }
    void TearDown() override { EXPECT_EQ(TrackedObject::live, 0); }
};

TEST_F(LRefCountedObjectTest, SetUnshareableOnlyWhileSingleHeld)
{
    auto first = MakeRC<TrackedObject>();
    // Allowed here because `first` is the only holder.
    first->SetUnshareable(true);
    EXPECT_FALSE(first->IsShareable());
    first->SetUnshareable(false);

    RCPtr<TrackedObject> second = first;
    // With a second holder the call throws, and the flag stays unchanged, as the next check shows.
    EXPECT_EQ(
        Orvo::Test::ThrownMessage<Exception<std::runtime_error>>([&] { first->SetUnshareable(true); }),
        "Runtime Error : Orvo::LRefCountedObject::SetUnshareable : ObjectBase\\RefCountedObject : Line 28");
    EXPECT_TRUE(first->IsShareable());
}

TEST_F(LRefCountedObjectTest, DefaultTextIsTheBaseTypeName)
{
    auto tracked = MakeRC<TrackedObject>();
    auto taggable = MakeRC<LTaggableObject>();
    // Neither class changes ToString, so both give the base type name.
    EXPECT_TRUE(tracked->ToString() == L"class Orvo::LRefCountedObject");
    EXPECT_TRUE(taggable->ToString() == tracked->ToString());
}

TEST_F(LRefCountedObjectTest, DefaultUndoAndReleaseInternalReferences)
{
    auto object = MakeRC<TrackedObject>();
    EXPECT_EQ(Orvo::Test::ThrownMessage([&] { object->Undo(); }),
              "Logic Error : Undo() not implemented for RefCountedObject : "
              "Orvo::LRefCountedObject::Undo : objectbase\\RefCountedObject : Line 157");

    struct Case
    {
        int extraHolders;
        int internalReferences;
        HRESULT expected;
    };
    // The result is S_OK only when `object` is the only reference. One extra holder or one
    // internal reference gives E_FAIL.
    for (const Case& c : {Case{0, 0, S_OK}, Case{1, 0, E_FAIL}, Case{0, 1, E_FAIL}})
    {
        // The copies add `extraHolders` holders, and they are released at the end of each
        // iteration.
        std::vector<RCPtr<TrackedObject>> holders(static_cast<std::size_t>(c.extraHolders), object);
        for (int i = 0; i < c.internalReferences; ++i)
            object->AddInternalReference();
        EXPECT_EQ(object->ReleaseInternalReferences(), c.expected)
            << c.extraHolders << " extra holders, " << c.internalReferences << " internal";
        // Removing the internal references lets the next case start from the same counts.
        for (int i = 0; i < c.internalReferences; ++i)
            object->RemoveInternalReference();
    }
}

TEST_F(LRefCountedObjectTest, LastOutsideReleaseDropsInternalReferencesOnce)
{
    auto* object = new SelfRegistered;
    RCPtr<SelfRegistered> outside(object);
    object->Register();
    EXPECT_EQ(object->GetRefCount(), 2);
    EXPECT_EQ(object->GetInternalRefCount(), 1);

    SelfRegistered::lastReleaseCalls = -1;
    // The count is 2 with 1 internal, so this Reset leaves no outside holder.
    // ReleaseInternalReferences then runs once, and the self-holder is dropped, which destroys the
    // object.
    outside.Reset();
    EXPECT_EQ(TrackedObject::live, 0);
    EXPECT_EQ(SelfRegistered::lastReleaseCalls, 1);
}

TEST_F(LRefCountedObjectTest, ReleaseWithOtherHoldersLeftDoesNotDropInternalReferences)
{
    auto* object = new SelfRegistered;
    RCPtr<SelfRegistered> first(object);
    RCPtr<SelfRegistered> second(object);
    object->Register();
    // One outside holder is still left, so the internal references are not released.
    second.Reset();
    EXPECT_EQ(object->releaseCalls, 0);
    EXPECT_EQ(object->GetRefCount(), 2);
    first.Reset();
    EXPECT_EQ(TrackedObject::live, 0);
}

} // namespace
} // namespace Orvo
