/*
 * Tests a queue that carries command lines from one thread to another. Add reports whether the
 * taker must be asked for a take, and Take empties the queue into a batch of the waiting lines
 * plus a count of those dropped. The first test walks through the single-threaded rules. The
 * second floods the queue from a second thread and checks that waiting space stays bounded, that
 * every hand-over is accounted for, and that order and the newest hand-over survive.
 */
#include "framework/application/HandOverQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Orvo
{
namespace
{

TEST(HandOverQueueTest, OnlyTheNewestFewWaitAndOneTakeServesThemAll)
{
    HandOverQueue queue;
    // Only an Add into an empty queue returns true; later adds before the take return false,
    // because the one take already asked for serves them.
    EXPECT_TRUE(queue.Add("one"));
    EXPECT_FALSE(queue.Add("two"));
    HandOverQueue::Batch batch = queue.Take();
    EXPECT_EQ(batch.commandLines, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(batch.dropped, 0u);

    // Six adds before one take: the batch keeps the newest four, c to f, and dropped counts the
    // two oldest, a and b.
    EXPECT_TRUE(queue.Add("a"));
    for (const char* commandLine : {"b", "c", "d", "e", "f"})
        EXPECT_FALSE(queue.Add(commandLine));
    batch = queue.Take();
    EXPECT_EQ(batch.commandLines, (std::vector<std::string>{"c", "d", "e", "f"}));
    EXPECT_EQ(batch.dropped, 2u);

    // A take with nothing waiting gives an empty batch, and the next Add, even of an empty string,
    // asks for a take again.
    batch = queue.Take();
    EXPECT_TRUE(batch.commandLines.empty());
    EXPECT_EQ(batch.dropped, 0u);
    EXPECT_TRUE(queue.Add(""));
}

// The guard's thread hands over 64 KiB command lines as fast as it can while a slow user-interface
// thread takes them whenever it was asked to: what waits stays within the capacity, every hand-over
// is either taken or counted as dropped, and the last one is always taken, last.
TEST(HandOverQueueTest, AFloodWaitsInBoundedSpaceAndTheLastHandOverWins)
{
    constexpr int HandOvers = 3000;
    HandOverQueue queue;
    std::mutex mutex;
    std::condition_variable asked;
    int takesAsked = 0;
    std::atomic<bool> done{false};
    std::thread guard(
        [&]
        {
            for (int i = 0; i < HandOvers; ++i)
            {
                std::string commandLine = "--skin=" + std::to_string(i) + " ";
                commandLine.resize(64 * 1024, 'x');
                if (queue.Add(std::move(commandLine)))
                {
                    const std::lock_guard lock(mutex);
                    ++takesAsked;
                    asked.notify_all();
                }
            }
            // The last notify happens under the mutex so the waiting taker cannot miss that the
            // flood has ended.
            done = true;
            const std::lock_guard lock(mutex);
            asked.notify_all();
        });

    std::vector<int> applied;
    std::size_t dropped = 0;
    std::size_t largestBatch = 0;
    int takesDone = 0;
    for (;;)
    {
        std::unique_lock lock(mutex);
        asked.wait(lock, [&] { return takesAsked > takesDone || done; });
        // The counts can be equal here only when done is set, so the loop ends once every asked
        // take has been served.
        if (takesAsked == takesDone)
            break;
        ++takesDone;
        lock.unlock();
        // The pause makes takes slower than adds, so later adds find lines waiting and the oldest
        // of them get dropped.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        const HandOverQueue::Batch batch = queue.Take();
        largestBatch = std::max(largestBatch, batch.commandLines.size());
        dropped += batch.dropped;
        for (const std::string& commandLine : batch.commandLines)
            applied.push_back(std::stoi(commandLine.substr(7)));
    }
    guard.join();
    // Any lines left here would have been added without a take being asked for them.
    const HandOverQueue::Batch rest = queue.Take();
    dropped += rest.dropped;

    EXPECT_TRUE(rest.commandLines.empty()) << "a hand-over was left waiting without a take asked for";
    EXPECT_LE(largestBatch, HandOverQueue::Capacity);
    EXPECT_GT(dropped, 0u) << "the flood was not faster than the takes; the test proves nothing";
    EXPECT_EQ(applied.size() + dropped, static_cast<std::size_t>(HandOvers));
    EXPECT_TRUE(std::is_sorted(applied.begin(), applied.end()));
    ASSERT_FALSE(applied.empty());
    EXPECT_EQ(applied.back(), HandOvers - 1);
}

} // namespace
} // namespace Orvo
