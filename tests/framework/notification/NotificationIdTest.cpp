/*
 * Tests the interning of notification identifier texts. Equal texts give one pointer to a copy the
 * registry owns, so identifiers compare by address; an interned pointer interns to itself, null
 * and empty texts give null, and case matters. Four threads interning the same fifty new texts at
 * once must all get the same pointers.
 */
#include "framework/notification/NotificationId.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace Orvo
{
namespace
{

TEST(NotificationIdTest, EqualTextsInternToOneAddress)
{
    const std::wstring copy = L"NID_IDLE";
    const NotificationId fromLiteral = InternNotificationId(L"NID_IDLE");
    ASSERT_NE(fromLiteral, nullptr);
    // A different buffer with equal text yields the same pointer, so identifier equality is
    // pointer equality.
    EXPECT_EQ(InternNotificationId(copy.c_str()), fromLiteral);
    EXPECT_STREQ(fromLiteral, L"NID_IDLE");
    // The registry keeps its own copy, not the caller's buffer.
    EXPECT_NE(fromLiteral, copy.c_str());
}

TEST(NotificationIdTest, InterningAnInternedPointerReturnsIt)
{
    const NotificationId interned = InternNotificationId(L"NID_VALUE_CHANGE");
    // Passing the registry's own copy back returns it unchanged.
    EXPECT_EQ(InternNotificationId(interned), interned);
}

TEST(NotificationIdTest, NullAndEmptyTextsHaveNoIdentifier)
{
    EXPECT_EQ(InternNotificationId(nullptr), nullptr);
    EXPECT_EQ(InternNotificationId(L""), nullptr);
}

TEST(NotificationIdTest, ComparisonIsCaseSensitive)
{
    EXPECT_NE(InternNotificationId(L"nid_idle"), InternNotificationId(L"NID_IDLE"));
}

TEST(NotificationIdTest, ThreadsInterningTheSameNewTextsAgree)
{
    constexpr int Threads = 4;
    constexpr int Texts = 50;
    std::vector<std::vector<NotificationId>> results(Threads);
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
    {
        threads.emplace_back(
            [t, &results]
            {
                for (int i = 0; i < Texts; ++i)
                    results[static_cast<std::size_t>(t)].push_back(
                        InternNotificationId((L"NID_THREAD_TEST_" + std::to_wstring(i)).c_str()));
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 1; t < Threads; ++t)
        EXPECT_EQ(results[static_cast<std::size_t>(t)], results[0]);
}

} // namespace
} // namespace Orvo
