/*
 * Tests the process-wide LNotificationCenterManager and the named centres it hands out. GetCenter
 * looks names up exactly, and "application" is the default centre. Posting only queues a
 * notification; ProcessAllCenters drains the centres and reports whether any still hold
 * notifications. ReleaseInstance shuts every centre down, releasing queued notifications and
 * registrations.
 */
#include "framework/notification/LNotificationCenterManager.h"

#include "RecordingClient.h"

#include <gtest/gtest.h>

namespace Orvo
{
namespace
{

using Testing::RecordingClient;

class LNotificationCenterManagerTest : public ::testing::Test
{
protected:
    // Releasing the singleton after each test makes the next test start with a new manager and no
    // centres.
    void TearDown() override { LNotificationCenterManager::ReleaseInstance(); }
};

TEST_F(LNotificationCenterManagerTest, CentresAreFoundByName)
{
    const RCPtr<LNotificationCenterManager> manager = LNotificationCenterManager::GetInstance();
    // GetInstance returns the same manager while it lives.
    EXPECT_EQ(LNotificationCenterManager::GetInstance(), manager);
    const RCPtr<LNotificationCenter> application = manager->GetCenter(L"application");
    ASSERT_NE(application, nullptr);
    EXPECT_TRUE(application->GetName() == L"application");
    EXPECT_EQ(manager->GetCenter(StringW(L"application")), application);
    EXPECT_EQ(LNotificationCenterManager::GetDefaultCenter(), application);
    // Names are case-sensitive, so "Application" is a different centre.
    EXPECT_NE(manager->GetCenter(L"Application"), application);
    // An empty name gives no centre.
    EXPECT_EQ(manager->GetCenter(L""), nullptr);
}

TEST_F(LNotificationCenterManagerTest, CentreDeliversWhatIsPostedToItThroughItself)
{
    const RCPtr<LNotificationCenter> center = LNotificationCenterManager::GetDefaultCenter();
    // The centre is its own target, so what is posted to it comes back through it.
    EXPECT_EQ(center->GetTarget(), center.Get());
    const auto client = MakeRC<RecordingClient>("client");
    client->Register(center.Get(), L"NID_APP_EXIT_REQ");
    ASSERT_EQ(center->Post(LNotification::Create(L"NID_APP_EXIT_REQ")), S_OK);
    // Post only queues, so nothing arrives until the centres are processed.
    EXPECT_EQ(client->receiveCount, 0);
    // False means no centre still holds notifications after the pass.
    EXPECT_FALSE(LNotificationCenterManager::GetInstance()->ProcessAllCenters(true));
    EXPECT_EQ(client->receiveCount, 1);
}

TEST_F(LNotificationCenterManagerTest, ProcessAllReportsCentresThatStillHoldNotifications)
{
    // "first" is created first and so drained last. A receiver posts once into `target` while the
    // pass runs; only a post into a centre that was already drained stays queued.
    const struct
    {
        const wchar_t* receivingCentre;
        const wchar_t* target;
        bool stillQueued;
    } cases[] = {
        {L"second", L"first", false},
        {L"second", L"second", true},
        {L"first", L"second", true},
        {L"first", L"first", true},
    };
    // Tracing the table: with "second" drained first, a post from its receiver into "first" is
    // delivered later in the same pass, so nothing stays queued. Every other pairing posts into a
    // centre already being drained or done.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.receivingCentre << L" posts to " << c.target);
        const RCPtr<LNotificationCenterManager> manager = LNotificationCenterManager::GetInstance();
        // Asking for the centres in this order fixes their creation order, and with it the drain
        // order.
        manager->GetCenter(L"first");
        manager->GetCenter(L"second");
        const RCPtr<LNotificationCenter> receiving = manager->GetCenter(c.receivingCentre);
        const RCPtr<LNotificationCenter> target = manager->GetCenter(c.target);
        const auto client = MakeRC<RecordingClient>("client");
        client->Register(receiving.Get(), L"NID_SELECTION_CHANGE");
        // The handler clears itself first, so only the first delivery posts.
        client->onReceive = [&](LNotificationDistributor*, LNotification*)
        {
            client->onReceive = nullptr;
            target->Post(LNotification::Create(L"NID_APP_EXIT_REQ"));
        };
        receiving->Post(LNotification::Create(L"NID_SELECTION_CHANGE"));
        EXPECT_EQ(manager->ProcessAllCenters(false), c.stillQueued);
        EXPECT_EQ(target->GetCount(), c.stillQueued ? 1 : 0);
        // The second pass delivers the leftover post, and nothing new is queued.
        EXPECT_FALSE(manager->ProcessAllCenters(false));
        client->UnregisterFromAll();
        // Releasing the manager inside the loop gives each case fresh centres, created in the same
        // order.
        LNotificationCenterManager::ReleaseInstance();
    }
}

TEST_F(LNotificationCenterManagerTest, ReleasingTheManagerShutsEveryCentreDown)
{
    bool clientDestroyed = false;
    auto client = MakeRC<RecordingClient>("client", nullptr, &clientDestroyed);
    RCPtr<LNotificationCenter> center = LNotificationCenterManager::GetDefaultCenter();
    client->Register(center.Get(), L"NID_APP_EXIT_REQ");
    const RCPtr<LNotification> queued = LNotification::Create(L"NID_APP_EXIT_REQ");
    center->Post(queued);
    // Dropping the test's reference leaves the centre only to the manager when it is released.
    center.Reset();

    LNotificationCenterManager::ReleaseInstance();
    EXPECT_FALSE(queued->IsQueued());
    // The notification is taken off the queue and let go, so only the test's reference is left.
    EXPECT_EQ(queued->GetRefCount(), 1);
    EXPECT_EQ(client->GetRegistrationCount(), 0);
    // Shutdown removed the client's registration and the centre's hold on it, so clearing the last
    // outside reference below destroys it.
    EXPECT_EQ(client->GetRefCount(), 1);
    client.Reset();
    EXPECT_TRUE(clientDestroyed);
    // A new manager starts without centres.
    EXPECT_EQ(LNotificationCenterManager::GetDefaultCenter()->GetCount(), 0);
}

} // namespace
} // namespace Orvo
