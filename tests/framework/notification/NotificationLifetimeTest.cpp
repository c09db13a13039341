// Receivers that release objects in the middle of a delivery: nothing may be used after it is
// freed (run under the asan preset to prove it).
#include "framework/notification/LNotificationCenterManager.h"
#include "framework/notification/LNotificationDistributor.h"

#include "RecordingClient.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orvo
{
namespace
{

using Testing::RecordingClient;
using Testing::TrackedDistributor;
using Log = std::vector<std::string>;

// Identifier used for every registration and delivery in these tests.
constexpr const wchar_t* Click = L"NID_LEFT_CLICK";

TEST(NotificationLifetimeTest, ReceiverDroppingTheLastReferenceToItself)
{
    Log log;
    bool destroyed = false;
    const auto distributor = MakeRC<LNotificationDistributor>();
    const auto before = MakeRC<RecordingClient>("before", &log);
    auto self = MakeRC<RecordingClient>("self", &log, &destroyed);
    const auto after = MakeRC<RecordingClient>("after", &log);
    before->Register(distributor.Get(), Click);
    self->Register(distributor.Get(), Click);
    after->Register(distributor.Get(), Click);
    // The handler resets the only outside holder of this client while the client is being
    // delivered to, so the client is destroyed in the middle of Distribute.
    self->onReceive = [&self](LNotificationDistributor*, LNotification*) { self.Reset(); };

    // Distribute still returns S_OK although one receiver was destroyed during the delivery.
    EXPECT_EQ(distributor->Distribute(LNotification::Create(Click).Get()), S_OK);
    EXPECT_TRUE(destroyed);
    // Delivery runs in reverse order of registration, so "after" comes first, and "before" is
    // still reached after "self" is gone.
    EXPECT_EQ(log, (Log{"after", "self", "before"}));
    // The destroyed client no longer counts, which leaves two of the three registrations.
    EXPECT_EQ(distributor->GetRegisteredClientCount(), 2);
}

TEST(NotificationLifetimeTest, ReceiverDroppingTheLastReferenceToAnotherReceiver)
{
    Log log;
    bool destroyed = false;
    const auto distributor = MakeRC<LNotificationDistributor>();
    auto victim = MakeRC<RecordingClient>("victim", &log, &destroyed);
    const auto killer = MakeRC<RecordingClient>("killer", &log);
    victim->Register(distributor.Get(), Click);
    killer->Register(distributor.Get(), Click);
    // "killer" was registered after "victim", so it is delivered to first and releases "victim"
    // before that client's turn.
    killer->onReceive = [&victim](LNotificationDistributor*, LNotification*) { victim.Reset(); };

    distributor->Distribute(LNotification::Create(Click).Get());
    EXPECT_TRUE(destroyed);
    // Only "killer" is logged, because "victim" is destroyed before its turn and is skipped rather
    // than called.
    EXPECT_EQ(log, (Log{"killer"}));
}

TEST(NotificationLifetimeTest, ReceiverDroppingTheLastReferenceToTheSender)
{
    Log log;
    bool distributorDestroyed = false;
    // Held through a base-type RCPtr so that the handler's Reset drops the only holder of the
    // distributor.
    RCPtr<LNotificationDistributor> distributor = MakeRC<TrackedDistributor>(&distributorDestroyed);
    const auto first = MakeRC<RecordingClient>("first", &log);
    const auto second = MakeRC<RecordingClient>("second", &log);
    first->Register(distributor.Get(), Click);
    second->Register(distributor.Get(), Click);
    second->onReceive = [&distributor](LNotificationDistributor*, LNotification*) { distributor.Reset(); };

    // The raw pointer is taken before the call because the handler nulls `distributor` while
    // Distribute is still running on this object.
    LNotificationDistributor* sender = distributor.Get();
    sender->Distribute(LNotification::Create(Click).Get());
    // The delivery finished for everyone, then the sender shut down and went.
    EXPECT_EQ(log, (Log{"second", "first"}));
    EXPECT_TRUE(distributorDestroyed);
    // Destroying the distributor removed the registrations of both clients.
    EXPECT_EQ(first->GetRegistrationCount(), 0);
    EXPECT_EQ(second->GetRegistrationCount(), 0);
}

TEST(NotificationLifetimeTest, ReceiverReleasingEveryCentreWhileTheyDrain)
{
    Log log;
    RCPtr<LNotificationCenter> center = LNotificationCenterManager::GetDefaultCenter();
    const auto client = MakeRC<RecordingClient>("client", &log);
    client->Register(center.Get(), Click);
    // On the first delivery the handler drops the test's holder of the centre and then releases
    // the manager.
    client->onReceive = [&center](LNotificationDistributor*, LNotification*)
    {
        center.Reset();
        LNotificationCenterManager::ReleaseInstance();
    };
    center->Post(LNotification::Create(Click));
    center->Post(LNotification::Create(Click));
    // The raw pointer is kept because `center` is reset during the first delivery.
    LNotificationCenter* draining = center.Get();
    EXPECT_FALSE(draining->Process(true));
    // The drain holds the centre to its end; the shut-down follows it.
    EXPECT_EQ(log, (Log{"client", "client"}));
    // Once the centre has shut down, the client has no registrations left.
    EXPECT_EQ(client->GetRegistrationCount(), 0);
}

TEST(NotificationLifetimeTest, ReceiverDroppingTheLastReferenceToAClientOfTwoDistributors)
{
    Log log;
    bool destroyed = false;
    const auto first = MakeRC<LNotificationDistributor>();
    const auto second = MakeRC<LNotificationDistributor>();
    auto client = MakeRC<RecordingClient>("client", &log, &destroyed);
    client->Register(first.Get(), Click);
    client->Register(second.Get(), Click);
    // While the first distributor delivers to it, the client leaves the second one too.
    client->onReceive = [&client](LNotificationDistributor*, LNotification*) { client.Reset(); };
    first->Distribute(LNotification::Create(Click).Get());
    EXPECT_TRUE(destroyed);
    // The client's destruction removed it from both distributors, including the one that was not
    // delivering.
    EXPECT_EQ(first->GetRegisteredClientCount(), 0);
    EXPECT_EQ(second->GetRegisteredClientCount(), 0);
    // With no client registered, Distribute returns S_FALSE rather than S_OK.
    EXPECT_EQ(second->Distribute(LNotification::Create(Click).Get()), S_FALSE);
}

} // namespace
} // namespace Orvo
