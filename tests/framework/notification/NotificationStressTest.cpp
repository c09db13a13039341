// Several threads post while the owning thread drains: nothing is lost or delivered twice, and
// each sender's order is kept (run under the tsan preset to prove the locking).
#include "framework/notification/LNotificationCenterManager.h"

#include "RecordingClient.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace Orvo
{
namespace
{

using Testing::RecordingClient;

constexpr const wchar_t* Tick = L"NID_STRESS_TICK";

// Who posted a notification, and its place in that sender's sequence.
class StampParam : public virtual LRefCountedObject
{
public:
    StampParam(int sender, int sequence) : sender(sender), sequence(sequence) {}

    const int sender;
    const int sequence;
};

struct StressCase
{
    bool recycling;
};

class NotificationStressTest : public ::testing::TestWithParam<StressCase>
{
protected:
    void SetUp() override
    {
        if (GetParam().recycling)
            LNotification::EnableRecycling();
    }
    void TearDown() override
    {
        LNotificationCenterManager::ReleaseInstance();
        LNotification::DisableRecycling();
    }
};

TEST_P(NotificationStressTest, FourPostersOneDrainer)
{
    constexpr int Senders = 4;
    constexpr int PerSender = 20000;

    const RCPtr<LNotificationCenter> center = LNotificationCenterManager::GetDefaultCenter();
    std::vector<int> nextExpected(Senders, 0);
    int received = 0;
    int outOfOrder = 0;
    const auto client = MakeRC<RecordingClient>("client");
    client->onReceive = [&](LNotificationDistributor*, LNotification* notification)
    {
        const auto* stamp = notification->GetParameterAs<StampParam>();
        ASSERT_NE(stamp, nullptr);
        if (stamp->sequence != nextExpected[static_cast<std::size_t>(stamp->sender)])
            ++outOfOrder;
        nextExpected[static_cast<std::size_t>(stamp->sender)] = stamp->sequence + 1;
        ++received;
    };
    ASSERT_NE(client->Register(center.Get(), Tick), nullptr);

    // A latest-only receiver must end with the very last notification posted.
    const auto latest = MakeRC<RecordingClient>("latest");
    RCPtr<LRefCountedObject> latestSeen;
    latest->onReceive = [&](LNotificationDistributor*, LNotification* notification)
    { latestSeen = notification->GetParameter(); };
    ASSERT_NE(latest->Register(center.Get(), Tick, LNotificationDistributor::LatestOnly), nullptr);

    std::atomic<int> finished{0};
    std::vector<std::thread> senders;
    for (int s = 0; s < Senders; ++s)
    {
        senders.emplace_back(
            [s, &finished]
            {
                // Posting threads find the centre themselves and intern from text.
                const RCPtr<LNotificationCenter> target = LNotificationCenterManager::GetDefaultCenter();
                for (int i = 0; i < PerSender; ++i)
                    EXPECT_EQ(target->Post(LNotification::Create(Tick, new StampParam(s, i))), S_OK);
                finished.fetch_add(1);
            });
    }

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    const RCPtr<LNotificationCenterManager> manager = LNotificationCenterManager::GetInstance();
    while ((finished.load() < Senders || center->GetCount() != 0) &&
           std::chrono::steady_clock::now() < deadline)
    {
        if (!manager->ProcessAllCenters(true))
            std::this_thread::yield();
    }
    for (std::thread& sender : senders)
        sender.join();
    manager->ProcessAllCenters(false);

    EXPECT_EQ(received, Senders * PerSender);
    EXPECT_EQ(outOfOrder, 0);
    EXPECT_EQ(nextExpected, std::vector<int>(Senders, PerSender));
    // Whichever sender posted last, its final notification was the last one latest-only saw.
    const auto* last = dynamic_cast<const StampParam*>(latestSeen.Get());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->sequence, PerSender - 1);
    EXPECT_LE(latest->receiveCount, received);
}

INSTANTIATE_TEST_SUITE_P(Recycling, NotificationStressTest,
                         ::testing::Values(StressCase{false}, StressCase{true}),
                         [](const auto& info) { return info.param.recycling ? "Pooled" : "Unpooled"; });

} // namespace
} // namespace Orvo
