/*
 * Tests how notifications are created and how their optional recycling pool works. Create interns
 * the identifier, holds the parameter by reference, and gives null for a null or empty identifier;
 * GetParameterAs down-casts the parameter or gives null. With recycling on, the last release drops
 * the parameter and puts the object in a process-wide pool that the next Create reuses with its
 * state reset; turning recycling off empties the pool.
 */
#include "framework/notification/LNotification.h"

#include "framework/notification/NotificationParams.h"

#include <gtest/gtest.h>

namespace Orvo
{
namespace
{

// Recycling is process-wide; every test leaves it off and the pool empty.
class LNotificationTest : public ::testing::Test
{
protected:
    // Runs after every test, failed ones too, so no test leaves recycling on or objects pooled for
    // the next.
    void TearDown() override { LNotification::DisableRecycling(); }
};

class TrackedParameter : public virtual LRefCountedObject
{
public:
    explicit TrackedParameter(bool* destroyed) : m_destroyed(destroyed) {}
    // The flag lets a test see exactly when the parameter is destroyed.
    ~TrackedParameter() override { *m_destroyed = true; }

private:
    bool* m_destroyed;
};

TEST_F(LNotificationTest, CreateInternsTheIdentifierAndHoldsTheParameter)
{
    const auto value = MakeRC<LValueParam>(0.25, 5.0);
    const RCPtr<LNotification> notification = LNotification::Create(L"NID_VALUE_CHANGE", value.Get());
    ASSERT_NE(notification, nullptr);
    EXPECT_EQ(notification->GetIdentifier(), InternNotificationId(L"NID_VALUE_CHANGE"));
    EXPECT_EQ(notification->GetParameter(), value.Get());
    // Two references: the test's holder and the notification's.
    EXPECT_EQ(value->GetRefCount(), 2);
    EXPECT_FALSE(notification->IsQueued());
}

TEST_F(LNotificationTest, ParameterDownCastGivesNullOnMismatch)
{
    const RCPtr<LNotification> notification =
        LNotification::Create(L"NID_VALUE_CHANGE", new LValueParam(1.0, 10.0));
    ASSERT_NE(notification->GetParameterAs<LValueParam>(), nullptr);
    EXPECT_DOUBLE_EQ(notification->GetParameterAs<LValueParam>()->scaledValue, 10.0);
    // A parameter of another type gives null rather than a wrong cast.
    EXPECT_EQ(notification->GetParameterAs<LConditionsParam>(), nullptr);
    // A notification with no parameter also gives null.
    EXPECT_EQ(LNotification::Create(L"NID_IDLE")->GetParameterAs<LValueParam>(), nullptr);
}

TEST_F(LNotificationTest, EmptyIdentifierGivesNoNotification)
{
    EXPECT_EQ(LNotification::Create(L""), nullptr);
    EXPECT_EQ(LNotification::Create(nullptr), nullptr);
}

TEST_F(LNotificationTest, WithoutRecyclingTheLastReleaseDestroysTheParameterToo)
{
    bool parameterDestroyed = false;
    RCPtr<LNotification> notification =
        LNotification::Create(L"NID_IDLE", new TrackedParameter(&parameterDestroyed));
    // The last release destroys the notification and, with it, its parameter; nothing is pooled.
    notification.Reset();
    EXPECT_TRUE(parameterDestroyed);
    EXPECT_EQ(LNotification::GetPooledCount(), 0u);
}

TEST_F(LNotificationTest, RecyclingReturnsTheSameObjectWithoutItsParameter)
{
    LNotification::EnableRecycling();
    bool parameterDestroyed = false;
    RCPtr<LNotification> first =
        LNotification::Create(L"NID_MOUSE_MOVE", new TrackedParameter(&parameterDestroyed));
    const LNotification* address = first.Get();
    first.Reset();
    // Even when the object goes to the pool, its parameter is released at once.
    EXPECT_TRUE(parameterDestroyed);
    EXPECT_EQ(LNotification::GetPooledCount(), 1u);

    const auto value = MakeRC<LValueParam>(0.5, 1.0);
    const RCPtr<LNotification> second = LNotification::Create(L"NID_VALUE_CHANGE", value.Get());
    // The pooled object comes back at the same address with the new identifier and parameter and a
    // count of one.
    EXPECT_EQ(second.Get(), address);
    EXPECT_EQ(second->GetIdentifier(), InternNotificationId(L"NID_VALUE_CHANGE"));
    EXPECT_EQ(second->GetParameter(), value.Get());
    EXPECT_EQ(second->GetRefCount(), 1);
    EXPECT_EQ(LNotification::GetPooledCount(), 0u);
}

TEST_F(LNotificationTest, ReleasingANonLastReferenceDoesNotRecycle)
{
    LNotification::EnableRecycling();
    RCPtr<LNotification> first = LNotification::Create(L"NID_IDLE");
    RCPtr<LNotification> second = first;
    first.Reset();
    // Only the last release pools; one reference still remains here.
    EXPECT_EQ(LNotification::GetPooledCount(), 0u);
    second.Reset();
    EXPECT_EQ(LNotification::GetPooledCount(), 1u);
}

TEST_F(LNotificationTest, DisablingRecyclingEmptiesThePool)
{
    LNotification::EnableRecycling();
    {
        const RCPtr<LNotification> a = LNotification::Create(L"NID_IDLE");
        const RCPtr<LNotification> b = LNotification::Create(L"NID_IDLE");
    }
    EXPECT_EQ(LNotification::GetPooledCount(), 2u);
    // Turning recycling off destroys the pooled objects as well as stopping further pooling.
    LNotification::DisableRecycling();
    EXPECT_FALSE(LNotification::IsRecyclingEnabled());
    EXPECT_EQ(LNotification::GetPooledCount(), 0u);
    // Now released notifications are destroyed, not pooled (the leak checker sees it under asan).
    LNotification::Create(L"NID_IDLE").Reset();
    EXPECT_EQ(LNotification::GetPooledCount(), 0u);
}

TEST_F(LNotificationTest, AQueuedNotificationReturnsToThePoolClean)
{
    LNotification::EnableRecycling();
    RCPtr<LNotification> notification = LNotification::Create(L"NID_IDLE");
    // Marked queued before release to check that reuse clears the flag; a stale flag would make a
    // queue refuse the reused object's first post.
    notification->SetQueued(true);
    notification.Reset();
    const RCPtr<LNotification> reused = LNotification::Create(L"NID_IDLE");
    EXPECT_FALSE(reused->IsQueued());
}

} // namespace
} // namespace Orvo
