/*
 * Tests the queue that stores posted notifications and later distributes them through its target
 * distributor. The fixture points the queue at a target and registers a recording client there, so
 * each delivery lands in received; Post and PostLatest only store, and nothing reaches a client
 * until Process drains. The tests cover order, the ring storage's growth by one slot, drains that
 * see only what was queued when they began, the idle notification, replacement by key, wakeups
 * from other threads, the posting receiver that turns sends into posts, and shutdown when the last
 * holder releases the queue.
 */
#include "framework/notification/LNotificationQueue.h"

#include "RecordingClient.h"
#include "framework/notification/NotificationParams.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Orvo
{
namespace
{

using Testing::RecordingClient;

constexpr const wchar_t* Status = L"NID_SET_STATUS_TEXT";

class LNotificationQueueTest : public ::testing::Test
{
protected:
    LNotificationQueueTest()
    {
        // The target must be set before posting; a queue without one rejects posts with E_FAIL.
        queue->SetTarget(target.Get());
        client->Register(target.Get(), Status);
        // Set after registering; several tests replace it to act during a delivery.
        client->onReceive = [this](LNotificationDistributor*, LNotification* notification)
        { received.push_back(notification); };
    }

    // Each call creates a new object, so two posts of Make() are never the same notification and
    // never refused as a repeat.
    RCPtr<LNotification> Make(const wchar_t* identifier = Status)
    {
        return LNotification::Create(identifier);
    }

    RCPtr<LNotificationDistributor> target{MakeRC<LNotificationDistributor>()};
    RCPtr<LNotificationQueue> queue{MakeRC<LNotificationQueue>()};
    RCPtr<RecordingClient> client{MakeRC<RecordingClient>("client")};
    std::vector<RCPtr<LNotification>> received;
};

TEST_F(LNotificationQueueTest, PostedNotificationsArriveOnlyWhenProcessed)
{
    const RCPtr<LNotification> notification = Make();
    ASSERT_EQ(queue->Post(notification), S_OK);
    // Post marks the notification queued, which is also what makes a second post of the same
    // object fail.
    EXPECT_TRUE(notification->IsQueued());
    EXPECT_EQ(queue->GetCount(), 1);
    EXPECT_TRUE(received.empty());

    // Process returns whether anything is still queued after the drain; the only post was
    // delivered, so false.
    EXPECT_FALSE(queue->Process(false));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], notification);
    EXPECT_FALSE(notification->IsQueued());
    EXPECT_EQ(queue->GetCount(), 0);
}

TEST_F(LNotificationQueueTest, PostFailures)
{
    EXPECT_EQ(queue->Post(nullptr), E_INVALIDARG);
    const RCPtr<LNotification> notification = Make();
    ASSERT_EQ(queue->Post(notification), S_OK);
    // An object that is still queued is refused and the count stays at one.
    EXPECT_EQ(queue->Post(notification), E_INVALIDARG);
    EXPECT_EQ(queue->GetCount(), 1);

    const auto untargeted = MakeRC<LNotificationQueue>();
    // A queue with no target cannot deliver, so Post fails with E_FAIL.
    EXPECT_EQ(untargeted->Post(Make()), E_FAIL);
}

TEST_F(LNotificationQueueTest, AThousandPostsArriveInOrder)
{
    std::vector<RCPtr<LNotification>> posted;
    for (int i = 0; i < 1000; ++i)
    {
        posted.push_back(Make());
        ASSERT_EQ(queue->Post(posted.back()), S_OK);
    }
    EXPECT_FALSE(queue->Process(false));
    // Order holds across a thousand posts, which makes the storage grow many times.
    EXPECT_EQ(received, posted);
}

TEST_F(LNotificationQueueTest, FullRingGrowsByOneSlotAndKeepsTheOrder)
{
    std::vector<RCPtr<LNotification>> posted;
    const auto post = [&]
    {
        posted.push_back(Make());
        queue->Post(posted.back());
    };
    // The ring keeps one slot free, so it holds one fewer notification than its slot count: one
    // post needs 2 slots, two need 3.
    post();
    EXPECT_EQ(queue->GetSlotCount(), 2);
    post();
    EXPECT_EQ(queue->GetSlotCount(), 3);

    // Wrap the ring around (head above tail) before it fills again.
    queue->Process(false);
    post();
    post();
    post();
    EXPECT_EQ(queue->GetSlotCount(), 4);
    post();
    // Four waiting notifications need five slots.
    EXPECT_EQ(queue->GetSlotCount(), 5);
    queue->Process(false);
    EXPECT_EQ(received, posted);
}

TEST_F(LNotificationQueueTest, DrainDeliversOnlyWhatWasQueuedWhenItBegan)
{
    client->onReceive = [this](LNotificationDistributor*, LNotification* notification)
    {
        received.push_back(notification);
        if (received.size() == 1)
            queue->Post(Make());
    };
    queue->Post(Make());
    // The post made during delivery is left for the next drain, so Process returns true to say the
    // queue is not empty.
    EXPECT_TRUE(queue->Process(false));
    EXPECT_EQ(received.size(), 1u);
    // The second Process delivers it and leaves the queue empty.
    EXPECT_FALSE(queue->Process(false));
    EXPECT_EQ(received.size(), 2u);
}

TEST_F(LNotificationQueueTest, IdleNotificationFollowsTheDrainWhenAsked)
{
    std::vector<std::wstring> order;
    const auto idleClient = MakeRC<RecordingClient>("idle");
    idleClient->Register(target.Get(), L"NID_IDLE");
    const auto record = [&order](LNotificationDistributor*, LNotification* notification)
    { order.emplace_back(notification->GetIdentifier()); };
    idleClient->onReceive = record;
    client->onReceive = record;

    queue->Post(Make());
    // Process(false) sends no idle notification.
    queue->Process(false);
    EXPECT_EQ(order, (std::vector<std::wstring>{Status}));
    queue->Post(Make());
    // Process(true) drains first and then distributes NID_IDLE on the target, so the idle comes
    // after both status notifications.
    queue->Process(true);
    EXPECT_EQ(order, (std::vector<std::wstring>{Status, Status, L"NID_IDLE"}));
    // An empty queue still ticks.
    queue->Process(true);
    // Two idle deliveries: one after the drain above and one from the empty queue.
    EXPECT_EQ(idleClient->receiveCount, 2);
}

TEST_F(LNotificationQueueTest, ProcessCalledWhileDrainingDeliversOnlyTheIdleTick)
{
    const auto idleClient = MakeRC<RecordingClient>("idle");
    idleClient->Register(target.Get(), L"NID_IDLE");
    std::vector<bool> stillQueued;
    // Each delivery calls Process(true) from inside the outer drain; the nested call delivers no
    // queued notification and only sends the idle one.
    client->onReceive = [&](LNotificationDistributor*, LNotification* notification)
    {
        received.push_back(notification);
        stillQueued.push_back(queue->Process(true));
    };
    queue->Post(Make());
    queue->Post(Make());
    queue->Process(false);
    EXPECT_EQ(received.size(), 2u);
    // The first nested call sees the second post still waiting; the second nested call, made while
    // that post is being delivered, sees none.
    EXPECT_EQ(stillQueued, (std::vector<bool>{true, false}));
    // One idle per nested call; the outer Process(false) sends none.
    EXPECT_EQ(idleClient->receiveCount, 2);
}

TEST_F(LNotificationQueueTest, DiscardAllDropsEverythingAndClearsTheQueuedFlags)
{
    const RCPtr<LNotification> notification = Make();
    queue->Post(notification);
    queue->Post(Make());
    // Returns false once everything is dropped, the same value Process gives for an empty queue.
    EXPECT_FALSE(queue->DiscardAll());
    EXPECT_EQ(queue->GetCount(), 0);
    // The dropped notification is no longer marked queued, so it could be posted again.
    EXPECT_FALSE(notification->IsQueued());
    queue->Process(false);
    EXPECT_TRUE(received.empty());
}

TEST_F(LNotificationQueueTest, LatestOnlyRegistrationHearsOnlyTheLastPostedOne)
{
    const auto latest = MakeRC<RecordingClient>("latest");
    std::vector<LNotification*> latestReceived;
    latest->onReceive = [&](LNotificationDistributor*, LNotification* notification)
    { latestReceived.push_back(notification); };
    // The LatestOnly flag makes this registration hear only queued deliveries, and of those only
    // the last one of its identifier in a drain.
    ASSERT_NE(latest->Register(target.Get(), Status, LNotificationDistributor::LatestOnly), nullptr);

    // Sent synchronously: never reaches it.
    target->Distribute(Make().Get());
    EXPECT_TRUE(latestReceived.empty());

    const RCPtr<LNotification> first = Make(), second = Make();
    queue->Post(first);
    queue->Post(second);
    queue->Process(false);
    // Only the second of the two posts reaches the latest-only client, while the ordinary client's
    // three are the synchronous send plus both posts.
    EXPECT_EQ(latestReceived, (std::vector<LNotification*>{second.Get()}));
    // Ordinary registrations still hear both.
    EXPECT_EQ(received.size(), 3u);

    // Delivered once; a second delivery of the same object does not reach it again.
    target->Distribute(second.Get());
    EXPECT_EQ(latestReceived.size(), 1u);
}

// A report replaces the one of its identifier and key still waiting; it goes where the latest
// post puts it. Other identifiers, other keys and plain posts are never dropped.
TEST_F(LNotificationQueueTest, PostLatestKeepsOneWaitingPerIdentifierAndKey)
{
    constexpr const wchar_t* Other = L"NID_VALUE_CHANGE";
    // Each post carries a name so delivered objects can be mapped back to letters; a key makes it
    // a PostLatest, no key a plain Post.
    struct Posted
    {
        const wchar_t* identifier;
        std::optional<std::int64_t> key; // none: a plain post
        const char* name;
    };
    struct Case
    {
        const char* title;
        std::vector<Posted> posts;
        std::vector<std::string> delivered;
    };
    // In the first case, c has the identifier and key of the waiting a, so a is dropped and c goes
    // after b, giving b then c.
    const Case cases[] = {
        {"a newer value of one key", {{Status, 1, "a"}, {Status, 2, "b"}, {Status, 1, "c"}}, {"b", "c"}},
        {"the same key under another identifier",
         {{Status, 1, "a"}, {Other, 1, "b"}, {Status, 1, "c"}},
         {"b", "c"}},
        {"plain posts between keyed ones",
         {{Status, std::nullopt, "a"}, {Status, 1, "b"}, {Status, std::nullopt, "c"}, {Status, 1, "d"}},
         {"a", "c", "d"}},
        {"a plain post of the same identifier is not replaced",
         {{Status, 1, "a"}, {Status, std::nullopt, "b"}, {Status, 1, "c"}},
         {"b", "c"}},
    };
    const auto otherClient = MakeRC<RecordingClient>("other");
    // The other identifier needs its own client on the target, or its deliveries would never
    // appear in received.
    ASSERT_NE(otherClient->Register(target.Get(), Other), nullptr);
    otherClient->onReceive = [this](LNotificationDistributor*, LNotification* notification)
    { received.push_back(notification); };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        received.clear();
        std::map<const LNotification*, std::string> names;
        std::vector<RCPtr<LNotification>> posted;
        for (const Posted& post : c.posts)
        {
            posted.push_back(Make(post.identifier));
            names[posted.back().Get()] = post.name;
            // A key selects PostLatest, otherwise plain Post; each must succeed.
            ASSERT_EQ(post.key ? queue->PostLatest(posted.back().Get(), *post.key)
                               : queue->Post(posted.back()),
                      S_OK);
        }
        // The count right after posting already equals the number expected to be delivered, so
        // replacement happens at post time, not during the drain.
        EXPECT_EQ(queue->GetCount(), static_cast<std::int32_t>(c.delivered.size()));
        queue->Process(false);
        std::vector<std::string> delivered;
        for (const RCPtr<LNotification>& notification : received)
            delivered.push_back(names[notification.Get()]);
        EXPECT_EQ(delivered, c.delivered);
        // A dropped one is no longer queued, so it can be posted again.
        for (const RCPtr<LNotification>& notification : posted)
            EXPECT_FALSE(notification->IsQueued());
    }
}

// However many reports come before the queue is drained, it holds one per key, and its storage
// stays what that needs.
TEST_F(LNotificationQueueTest, PostLatestFloodStaysBounded)
{
    constexpr int Keys = 12;
    std::vector<RCPtr<LNotification>> last(Keys);
    // Each round replaces the waiting report of key i % 12.
    for (int i = 0; i < 100000; ++i)
    {
        last[i % Keys] = Make();
        ASSERT_EQ(queue->PostLatest(last[i % Keys].Get(), i % Keys), S_OK);
        ASSERT_LE(queue->GetCount(), Keys);
    }
    // With at most twelve waiting and one slot kept free, thirteen slots suffice; the ring must
    // not grow with the number of posts.
    EXPECT_LE(queue->GetSlotCount(), Keys + 1);
    queue->Process(false);
    ASSERT_EQ(received.size(), static_cast<std::size_t>(Keys));
    // A replacement moves to the end, so the order is that of the last twelve posts, i from 99988
    // to 99999 with keys 4 to 11 then 0 to 3; since 100000 % 12 is 4, received[key] is
    // last[(100000 + key) % 12].
    for (int key = 0; key < Keys; ++key)
        EXPECT_EQ(received[static_cast<std::size_t>(key)], last[(100000 + key) % Keys]);
}

TEST_F(LNotificationQueueTest, OnlyPostsFromOtherThreadsWakeTheLoop)
{
    std::atomic<int> wakes{0};
    // The waker is set on the class, not on one queue, and is called with the context pointer on
    // each wake.
    LNotificationQueue::SetWaker([](void* context) { static_cast<std::atomic<int>*>(context)->fetch_add(1); },
                                 &wakes);
    EXPECT_EQ(queue->Post(Make()), S_OK);
    // A post from the test's own thread does not wake.
    EXPECT_EQ(wakes, 0);
    std::thread([&] { EXPECT_EQ(queue->Post(Make()), S_OK); }).join();
    EXPECT_EQ(wakes, 1);
    const RCPtr<LNotificationQueue> withoutTarget = MakeRC<LNotificationQueue>();
    // A rejected post does not wake either.
    std::thread([&] { EXPECT_EQ(withoutTarget->Post(Make()), E_FAIL); }).join();
    EXPECT_EQ(wakes, 1);

    // Clearing the waker stops it from touching wakes after this test and keeps it out of other
    // tests.
    LNotificationQueue::SetWaker(nullptr, nullptr);
    std::thread([&] { EXPECT_EQ(queue->Post(Make()), S_OK); }).join();
    EXPECT_EQ(wakes, 1);
    EXPECT_FALSE(queue->Process(false));
    // All three successful posts were still waiting and arrive through this thread's Process.
    EXPECT_EQ(received.size(), 3u);
}

TEST_F(LNotificationQueueTest, PostingReceiverTurnsSendsIntoPosts)
{
    const auto sender = MakeRC<LNotificationDistributor>();
    // The posting receiver is registered as an ordinary client of another distributor, so what
    // that distributor sends is turned into posts.
    ASSERT_EQ(sender->RegisterClient(queue->GetPostingReceiver(), Status), S_OK);
    const RCPtr<LRefCountedObject> parameter = MakeRC<LValueParam>(0.5, 1.0);
    const RCPtr<LNotification> sent = LNotification::Create(Status, parameter.Get());
    sender->Distribute(sent.Get());
    // Nothing arrives during Distribute and the sent object is not marked queued; the queue holds
    // something else.
    EXPECT_TRUE(received.empty());
    EXPECT_FALSE(sent->IsQueued());
    ASSERT_EQ(queue->GetCount(), 1);

    queue->Process(false);
    ASSERT_EQ(received.size(), 1u);
    // A fresh notification that shares the parameter.
    EXPECT_NE(received[0], sent);
    // The delivered notification is a different object that carries the same parameter.
    EXPECT_EQ(received[0]->GetParameter(), parameter.Get());
    // This registration was made from the distributor's side and Unregister on the receiver
    // answers E_FAIL, so cleanup goes through the sender.
    EXPECT_EQ(queue->GetPostingReceiver()->Unregister(sender.Get(), Status), E_FAIL);
    sender->UnregisterClient(queue->GetPostingReceiver(), Status);
}

TEST_F(LNotificationQueueTest, ReleasingTheLastHolderShutsTheQueueDown)
{
    const auto sender = MakeRC<LNotificationDistributor>();
    sender->RegisterClient(queue->GetPostingReceiver(), Status);
    const RCPtr<LNotification> pending = Make();
    queue->Post(pending);
    // Before the release the queue counts one internal reference.
    EXPECT_EQ(queue->GetInternalRefCount(), 1);
    // Dropping the fixture's holder is the last release and shuts the queue down.
    queue.Reset();
    EXPECT_FALSE(pending->IsQueued());
    // The shut-down queue has dropped the pending notification and cleared its queued flag,
    // leaving only the test's reference.
    EXPECT_EQ(pending->GetRefCount(), 1);
    // The detached posting receiver stays registered but forwards nothing.
    sender->Distribute(Make().Get());
    EXPECT_TRUE(received.empty());
    // The target is left with the fixture's reference plus two others.
    EXPECT_EQ(target->GetRefCount(), 1 + 2);
}

TEST(RCPtrQueueTest, DequeueFromAnEmptyRingThrows)
{
    std::recursive_mutex lock;
    // The ring is given the lock by reference, so the lock must outlive it.
    RCPtrQueue<LNotification, 256> ring(lock);
    try
    {
        // Dequeue on an empty ring throws an ExceptionBase whose message names the template
        // instance and where it was raised.
        ring.Dequeue();
        FAIL() << "no exception";
    }
    catch (const ExceptionBase& error)
    {
        EXPECT_STREQ(error.GetMessage(),
                     "Runtime Error : Orvo::RCPtrQueue<class Orvo::LNotification,256>::Dequeue : "
                     "utilities\\Storage/RCPtrQueue : Line 106");
    }
    const RCPtr<LNotification> notification = LNotification::Create(L"NID_IDLE");
    ring.Enqueue(notification.Get());
    EXPECT_EQ(ring.Dequeue(), notification);
    // TryDequeue is the non-throwing form and gives null when the ring is empty.
    EXPECT_EQ(ring.TryDequeue(), nullptr);
}

} // namespace
} // namespace Orvo
